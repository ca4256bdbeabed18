#pragma once
// Continue in the window: the session being played is kept, as the recorder's script, in the
// state folder ($XDG_STATE_HOME/marvolantica/session.txt), written whole through a temporary file
// at most once a second and when the game is cut off, so that `marvolantica --continue` can
// replay it after the window was closed, killed or lost its display. A game that comes to its
// own end leaves nothing to continue. No SDL here: this is the window host's pure logic.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/recorder.h"

namespace hosts {

// $XDG_STATE_HOME (when absolute), else $HOME/.local/state, then marvolantica/session.txt. Empty
// when neither is set. Null arguments stand for unset variables.
std::filesystem::path keptSessionPath(const char* xdgStateHome, const char* home);

class SessionKeeper {
public:
    // Keeps nothing when `file` is empty. `continued`: the session this one goes on from.
    explicit SessionKeeper(std::filesystem::path file, std::string continued = {});

    // The recording's text as it is taken from it.
    void add(std::string_view text);
    // The session so far, up to the poll in progress (`pending`), written when it changed and a
    // second has passed since the last write (`now` in seconds), or at once.
    void keepDue(double now, const SessionRecording& pending);
    void keepNow(const SessionRecording& pending);
    // The game came to its own end: nothing is left to continue.
    void forget();

private:
    std::filesystem::path file_;
    std::string text_;
    bool changed_ = false;
    bool stopped_ = false;  // too long to keep, or it cannot be written: said once
    double lastKept_ = -1e300;
};

// The kept session's text; nullopt when there is none. A file longer than kMaxSessionBytes (or
// one that cannot be read) is given whole as far as read, for the replay to refuse.
std::optional<std::string> readKeptSession(const std::filesystem::path& file);

// A kept session that cannot be continued is put aside beside it (session-failed.txt, or
// session-failed-N.txt, never over another), for the player to look at or replay by hand; the
// name it took, or nullopt with `error` set.
std::optional<std::filesystem::path> keepSessionAside(const std::filesystem::path& file, std::string& error);

}  // namespace hosts
