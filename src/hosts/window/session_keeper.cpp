/*
 * Keeps the session being played in a file, so that a later run can go on from it. Text gathers in
 * text_ through add; keepDue holds the writing to a steady pace and calls keepNow, which joins
 * text_ with the pending recording and replaces the whole file. Once stopped_ is set, by a
 * failure, an overlong session or forget, nothing more is written. The two free functions at the
 * end serve the next run: one reads the file, the other renames it out of the way.
 */
#include "hosts/window/session_keeper.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>

#include "hosts/common/atomic_file.h"
#include "hosts/common/printable.h"
#include "hosts/common/session_bounds.h"
#include "platform/paths.h"

namespace hosts {

// A relative XDG_STATE_HOME is passed over for HOME, since it would change meaning with the
// current folder.
std::filesystem::path keptSessionPath(const char* xdgStateHome, const char* home) {
    std::filesystem::path state;
    if (xdgStateHome != nullptr && *xdgStateHome == '/') {
        state = xdgStateHome;
    } else if (home != nullptr && *home != '\0') {
        state = std::filesystem::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return state / "marvolantica" / "session.txt";
}

SessionKeeper::SessionKeeper(std::filesystem::path file, std::string continued)
    : file_(std::move(file)), text_(std::move(continued)) {}

void SessionKeeper::add(std::string_view text) {
    if (file_.empty() || text.empty()) return;
    text_ += text;
    changed_ = true;
}

// The time moves on even when there was nothing to write, so the next look is a second away. The
// first call passes because lastKept_ starts far in the past.
void SessionKeeper::keepDue(double now, const SessionRecording& pending) {
    if (now - lastKept_ < 1.0) return;
    if (changed_ || !pending.pollLines.empty()) keepNow(pending);
    lastKept_ = now;
}

void SessionKeeper::keepNow(const SessionRecording& pending) {
    if (file_.empty() || stopped_) return;
    // Up to the poll in progress, and the game's waits since: the replay ends where the player is.
    SessionRecording copy = pending;
    // The end is put on a copy and never added to text_: the live recording goes on, and the next
    // keep builds a new end.
    recordEnd(copy, false);
    const std::string text = text_ + takeRecordedText(copy);
    changed_ = false;
    // A session where no key was pressed is nothing to continue.
    if (text.find("\nkey ") == std::string::npos && text.find("\ndown ") == std::string::npos) return;
    if (text.size() > kMaxSessionBytes) {
        // The file written last stays in place, still short enough to continue from.
        stopped_ = true;
        std::cerr << "marvolantica: the session is longer than " << (kMaxSessionBytes >> 20)
                  << " MiB and is kept no further; --continue goes on from where it was then\n";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    if (!writeFileAtomically(file_, text, error)) {
        stopped_ = true;
        std::cerr << "marvolantica: the session cannot be kept for --continue: " << printable(error) << "\n";
    }
}

void SessionKeeper::forget() {
    if (file_.empty()) return;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at this path is left alone.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ec)))
        std::filesystem::remove(file_, ec);
    stopped_ = true;  // and nothing more is kept of this run
}

std::optional<std::string> readKeptSession(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit, so that an overlong file still shows as too long after
    // reading.
    std::string text(kMaxSessionBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::optional<std::filesystem::path> keepSessionAside(const std::filesystem::path& file, std::string& error) {
    for (int n = 0; n <= 999; ++n) {
        const std::filesystem::path aside =
            file.parent_path() /
            (n == 0 ? std::string("session-failed.txt") : "session-failed-" + std::to_string(n) + ".txt");
        std::error_code ec;
        // A rename may replace an existing file without a word, so taken names are passed over, a
        // dangling link's included.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(file, aside, ec);
        if (!ec) return aside;
        error = printable(platform::utf8FromPath(file)) + ": " + ec.message();
        return std::nullopt;
    }
    error = printable(platform::utf8FromPath(file)) + ": no free name beside it";
    return std::nullopt;
}

}  // namespace hosts
