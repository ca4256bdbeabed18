#pragma once
// --record: the session in the window written as a headless script, so that a session played by
// hand replays to the same screens (marvolantica-headless --script FILE).
// Shared by the window and the browser host; no SDL or browser here, so it is tested headless.
//
// The headless host runs a script's commands at the start of a poll until a `wait`, and `wait N`
// lets N polls pass counting the current one. So the lines of each poll that had key events are
// written after a `wait` covering the polls since the previous such poll, and a clock read after a
// poll (by a reseed) belongs to that poll's lines: that is why a poll's lines are held back until
// the next poll starts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_texts.h"

namespace hosts {

struct SessionRecording {
    std::string output;                  // finished script text not yet written out
    std::vector<std::string> pollLines;  // lines of the poll in progress
    std::uint64_t gap = 0;               // polls since the last poll with lines, that one included
    std::uint64_t gapBeforePoll = 0;     // the gap when the poll in progress started
    bool polled = false;
    bool ended = false;
};

// The comment lines a recorded script starts with, and the language the session is played in,
// so that it replays in that language.
void recordHeader(SessionRecording& recording, platform::Language language);
// A keyboard poll begins; the previous poll's lines are final now.
void recordPollStart(SessionRecording& recording);
// A command (or # comment) for the poll in progress, e.g. "down a".
void recordLine(SessionRecording& recording, std::string line);
// seedRandomFromClock read `seconds` after the poll in progress.
void recordClock(SessionRecording& recording, double seconds);
// The end. `duringPoll`: the window was closed while the poll in progress pumped its events, so
// the replay quits at that poll; otherwise the program ended after it.
void recordEnd(SessionRecording& recording, bool duringPoll);
// Hands over the finished text (and forgets it).
std::string takeRecordedText(SessionRecording& recording);

// One physical key event of the window, as the recorder sees it.
struct KeyEventRecord {
    bool press = true;    // false: a release
    bool repeat = false;  // the host's auto-repeat of a held key: text only, no new scan code
    int makeCode = 0;     // PC set-1; 0 for a key the game never sees
    std::string text;     // what readKey got from this press (code page 437), maybe ""
    bool shifted = false;
    std::string label;  // the host's name of the key, for comments
};

// The script lines that replay one key event. `scanCodeBefore` is the scan code the game could
// read just before it. What the script language cannot say exactly is written as the nearest
// thing the battle cannot tell apart (the scan code is what it acts on), with a comment:
// a key with no script name, or a press that typed nothing (an Alt or Ctrl chord), stands as a
// release code, which no screen acts on; text typed on another layout stands as the key at that
// place.
std::vector<std::string> scriptLinesForKey(const KeyEventRecord& event, int scanCodeBefore);

}  // namespace hosts
