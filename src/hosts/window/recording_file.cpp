#include "hosts/window/recording_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "hosts/common/printable.h"

namespace hosts {

RecordingFile::RecordingFile(const std::string& path, bool overwrite, platform::Language language) {
    if (path.empty()) return;
    std::string error;
    if (!file_.open(path, error))
        throw std::runtime_error("cannot write the recording " + printable(path) + " (" + printable(error) +
                                 ")");
    on_ = true;
    path_ = path;
    overwrite_ = overwrite;
    recordHeader(recording_, language);
    write();
}

void RecordingFile::write() {
    if (!on_) return;
    const std::string text = takeRecordedText(recording_);
    if (text.empty()) return;
    std::FILE* file = file_.stream();
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        const int code = errno != 0 ? errno : EIO;
        on_ = false;
        lost_ = true;
        // What was written until then is kept under a name of its own, never over a file.
        std::string error;
        const auto kept = file_.salvage(path_ + ".part", error);
        std::cerr << "marvolantica: writing the recording " << printable(path_) << " failed ("
                  << std::strerror(code) << "); recording stops and " << printable(path_)
                  << " is left as it was; "
                  << (kept ? "the part recorded until then is in " + printable(kept->string())
                           : std::string("nothing of it could be kept"))
                  << "\n";
    }
}

void RecordingFile::end(bool inPoll) {
    if (!on_) return;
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
        if (file_.commit(PendingFile::Replace::No, error, other, &exists)) {
            std::cerr << "marvolantica: " << printable(path_)
                      << " appeared during the session; the recording is " << printable(other) << "\n";
            return true;
        }
    }
    std::cerr << "marvolantica: the recording could not be written: " << printable(error) << "\n";
    file_.discard();
    lost_ = true;
    return false;
}

}  // namespace hosts
