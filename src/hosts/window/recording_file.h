#pragma once
// The window's --record file: the session written as a headless script as it is played, under a
// temporary name that takes its own when the session ends. A write that fails (a full disk) stops
// the recording and keeps what was written beside the name asked for, never over a file.
// The same recording feeds the session kept for --continue (session_keeper.h), when there is one.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <string>

#include "hosts/common/atomic_file.h"
#include "hosts/common/recorder.h"
#include "hosts/window/session_keeper.h"
#include "platform/game_texts.h"

namespace hosts {

class RecordingFile {
public:
    // Nothing is recorded when `path` is empty and there is no `keeper`. Throws std::runtime_error
    // when the file cannot be written: made before anything of SDL, so that a file we cannot
    // write stops us first. `continued`: the session this one goes on from (--continue), which
    // the file starts with instead of a header.
    RecordingFile(const std::string& path, bool overwrite, platform::Language language,
                  SessionKeeper* keeper = nullptr, const std::string& continued = {});
    // A session cut off (an error thrown past the host) keeps what was recorded as PATH.part.
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // The session's recording while it is written or kept; nullptr when neither is (or no more).
    SessionRecording* recording() { return on_ || keeping_ ? &recording_ : nullptr; }
    // Writes out what the recording has taken since the last write.
    void write();
    // The program ends now, inside a poll or not (the window was closed).
    void end(bool inPoll);
    // The session ended: the file takes its name. False when a recording was asked for and could
    // not be written (whole). Again after that: the same answer.
    bool finish();
    // The session was cut off before its end (`why`): the kept session is written as it is, and
    // once the session has polled, what the file recorded is finished and kept as PATH.part, and
    // standard error says where; before that, nothing is kept. Also called when the program exits
    // with the recording still open (Xlib ends the program when the X server is lost).
    void abandon(const std::string& why);

private:
    PendingFile file_;
    bool on_ = false;  // the file is being written
    bool keeping_ = false;
    bool lost_ = false;  // asked for, and not (or not all) written
    bool overwrite_ = false;
    std::string path_;
    std::string start_;  // the continued session, for the file's first write
    SessionKeeper* keeper_ = nullptr;
    SessionRecording recording_;
};

}  // namespace hosts
