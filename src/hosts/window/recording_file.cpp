#include "hosts/window/recording_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "hosts/common/printable.h"
#include "platform/paths.h"

namespace hosts {

namespace {

// The recording being written, for a program that exits without unwinding (Xlib calls exit when
// the X server goes away).
RecordingFile* open = nullptr;

void abandonAtExit() {
    if (open != nullptr)
        open->abandon("the game was cut off (the display was lost, or it ended with an error)");
}

}  // namespace

RecordingFile::RecordingFile(const std::string& path, bool overwrite, platform::Language language,
                             SessionKeeper* keeper, const std::string& continued)
    : keeper_(keeper) {
    if (path.empty() && keeper == nullptr) return;
    if (!path.empty()) {
        std::string error;
        if (!file_.open(platform::pathFromUtf8(path), error))
            throw std::runtime_error("cannot write the recording " + printable(path) + " (" +
                                     printable(error) + ")");
        on_ = true;
        path_ = path;
        overwrite_ = overwrite;
    }
    keeping_ = keeper != nullptr;
    static const bool registered = std::atexit(abandonAtExit) == 0;
    static_cast<void>(registered);
    open = this;
    if (continued.empty())
        recordHeader(recording_, language);
    else
        start_ = continued;
    write();
}

RecordingFile::~RecordingFile() {
    abandon("the game ended with an error");
    if (open == this) open = nullptr;
}

void RecordingFile::write() {
    if (!on_ && !keeping_) return;
    const std::string text = takeRecordedText(recording_);
    if (keeping_) keeper_->add(text);
    if (!on_ || (text.empty() && start_.empty())) return;
    const std::string bytes = std::exchange(start_, std::string()) + text;
    std::FILE* file = file_.stream();
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        const int code = errno != 0 ? errno : EIO;
        on_ = false;
        lost_ = true;
        // What was written until then is kept under a name of its own, never over a file.
        std::string error;
        const auto kept = file_.salvage(platform::pathFromUtf8(path_ + ".part"), error);
        std::cerr << "marvolantica: writing the recording " << printable(path_) << " failed ("
                  << std::strerror(code) << "); recording stops and " << printable(path_)
                  << " is left as it was; "
                  << (kept ? "the part recorded until then is in " + printable(platform::utf8FromPath(*kept))
                           : std::string("nothing of it could be kept"))
                  << "\n";
    }
}

void RecordingFile::abandon(const std::string& why) {
    if (keeping_) keeper_->keepNow(recording_);
    if (!on_) return;
    if (!recording_.polled) {
        // Nothing was played: nothing to keep, and nothing left behind.
        on_ = false;
        file_.discard();
        return;
    }
    end(false);
    if (!on_) return;  // the write failed, and said where the part is
    on_ = false;
    lost_ = true;
    std::string error;
    const auto kept = file_.salvage(platform::pathFromUtf8(path_ + ".part"), error);
    std::cerr << "marvolantica: " << why << "; the recording " << printable(path_) << " was not finished: "
              << (kept ? "what it recorded is in " + printable(platform::utf8FromPath(*kept))
                       : "nothing of it could be kept (" + printable(error) + ")")
              << "\n";
}

void RecordingFile::end(bool inPoll) {
    if (!on_ && !keeping_) return;
    recordEnd(recording_, inPoll);
    write();
}

bool RecordingFile::finish() {
    if (!on_) return !lost_;
    end(false);
    if (!on_) return !lost_;
    on_ = false;
    std::string error;
    bool exists = false;
    const auto replace = overwrite_ ? PendingFile::Replace::Yes : PendingFile::Replace::No;
    if (file_.commit(replace, error, {}, &exists)) return true;
    // A file of that name appeared during the session: it stays, the recording goes beside it.
    for (int n = 1; exists && n <= 999; ++n) {
        const std::string other = path_ + "-" + std::to_string(n);
        if (file_.commit(PendingFile::Replace::No, error, platform::pathFromUtf8(other), &exists)) {
            std::cerr << "marvolantica: " << printable(path_)
                      << " appeared during the session; the recording is " << printable(other) << "\n";
            return true;
        }
    }
    // What was recorded is kept all the same, as a write that fails part way keeps it.
    std::string why;
    const auto kept = file_.salvage(platform::pathFromUtf8(path_ + ".part"), why);
    std::cerr << "marvolantica: the recording could not be written: " << printable(error) << "; "
              << (kept ? "what it recorded is in " + printable(platform::utf8FromPath(*kept))
                       : std::string("nothing of it could be kept"))
              << "\n";
    lost_ = true;
    return false;
}

}  // namespace hosts
