/*
 * Plays a script to the game through the game's own polling. Each poll first releases the keys
 * pressed by `key` in the poll before, then either counts down a wait or runs commands until the
 * next wait. Time is virtual: finished frames and sleeps move it, and the time of day is a
 * separate value set by the script. The run ends by throwing ProgramExit, at `quit` or when the
 * commands run out.
 */
#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <memory>

#include "hosts/common/game_speed.h"
#include "hosts/common/key_names.h"
#include "hosts/headless/display_dumps.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace hosts {

HeadlessHost::HeadlessHost(std::vector<ScriptCommand> script, double clockSeconds) : clock_(clockSeconds) {
    // The closure owns the commands and its place among them, and goes on returning nullopt once
    // past the end.
    script_ = [commands = std::move(script),
               next = std::size_t{0}]() mutable -> std::optional<ScriptCommand> {
        if (next >= commands.size()) return std::nullopt;
        return commands[next++];
    };
}

HeadlessHost::HeadlessHost(ScriptReader& reader, double clockSeconds)
    : script_([&reader] { return reader.next(); }), clock_(clockSeconds) {}

void HeadlessHost::poll() {
    ++polls_;
    // Releases come before the wait is counted, so a key is held for one poll even when a long
    // wait follows it. With `key` and then `wait 3`, the press comes in the first poll and the
    // release in the second.
    for (int code : pendingBreaks_) platform::deliverScanCode(code);
    pendingBreaks_.clear();
    if (waitLeft_ > 0) {
        --waitLeft_;
        return;
    }
    runCommands();
}

// Leaves by a wait of 1 or more, or by an exception. Commands with no wait between them therefore
// all run within one poll, and two `key` commands in a row are both down until the next.
void HeadlessHost::runCommands() {
    while (std::optional<ScriptCommand> next = script_()) {
        const ScriptCommand& command = *next;
        // Read before the flag is set, so a command doesn't count itself. `lang` leaves the flag
        // alone, so several of them may open a script.
        const bool late = commandsRun_;
        if (command.kind != ScriptCommand::Kind::Lang) commandsRun_ = true;
        switch (command.kind) {
            case ScriptCommand::Kind::Key:
            case ScriptCommand::Kind::Down: {
                // The argument must already be a key name that lookUpKey knows.
                const KeyDefinition key = *lookUpKey(command.argument);
                platform::queueKeyText(key.text);
                platform::deliverScanCode(key.scanCode);
                // A release code is the press code plus 128: 30 is released by 158.
                if (command.kind == ScriptCommand::Kind::Key) pendingBreaks_.push_back(key.scanCode + 128);
                // A key without text leaves nothing to rebind, so a `bound down` after it queues
                // its own entry. Waits, focus changes and dumps don't touch this flag.
                lastQueuedText_ = !key.text.empty();
                break;
            }
            case ScriptCommand::Kind::Up:
                platform::deliverScanCode(lookUpKey(command.argument)->scanCode + 128);
                lastQueuedText_ = false;
                break;
            case ScriptCommand::Kind::BoundDown: {
                const KeyDefinition key = *lookUpKey(command.argument);
                // The press before typed a text of its own: as bound, it types this key's.
                if (lastQueuedText_)
                    platform::rebindLastKey(key.text);
                else
                    platform::queueKeyText("", key.text);
                platform::deliverBoundScanCode(key.scanCode);
                lastQueuedText_ = false;
                break;
            }
            case ScriptCommand::Kind::BoundUp:
                platform::deliverBoundScanCode(lookUpKey(command.argument)->scanCode + 128);
                lastQueuedText_ = false;
                break;
            case ScriptCommand::Kind::FocusLost:
            case ScriptCommand::Kind::FocusBack:
                platform::reportFocus(command.kind == ScriptCommand::Kind::FocusBack);
                break;
            case ScriptCommand::Kind::Wait:
                // `wait 3` stores 2: this poll and the next two pass, and the fourth runs the next
                // command. A wait below 1 goes straight on to the next command in the same poll.
                if (command.number >= 1) {
                    // This poll is the first of those that pass. A script's waits are at most
                    // kMaxWait; a command made in code may hold more, and never converts out of range.
                    waitLeft_ = command.number < 0x1p64 ? static_cast<std::uint64_t>(command.number) - 1
                                                        : ~std::uint64_t{0};
                    return;
                }
                break;
            case ScriptCommand::Kind::Shot:
            case ScriptCommand::Kind::Text:
                try {
                    if (command.kind == ScriptCommand::Kind::Shot)
                        writeScreenshot(command.argument);
                    else
                        writeTextDump(command.argument);
                } catch (const ScriptError& error) {
                    // The dump writers don't know which command called them, so the line number is
                    // added here.
                    throw ScriptError{"line " + std::to_string(command.line) + ": " + error.message};
                }
                break;
            case ScriptCommand::Kind::Clock:
                // Changes the time of day alone; now() runs on undisturbed.
                clock_ = command.number;
                break;
            case ScriptCommand::Kind::Quit:
                throw platform::ProgramExit{0};
            case ScriptCommand::Kind::Lang:
                // The program chose its language from the script's first lines before the game
                // started; a later one would come too late.
                if (late)
                    throw ScriptError{"line " + std::to_string(command.line) +
                                      ": lang comes before every other command"};
                break;
        }
    }
    // Running out of commands ends the program just as `quit` does, with status 0.
    throw platform::ProgramExit{0};
}

// The virtual clock runs at the window's default speed.
void HeadlessHost::frameFinished() { now_ += kDefaultFrameSeconds; }

double HeadlessHost::now() { return now_; }

// Returns at once and can't turn the clock back: at 5 seconds, sleeping until 7 gives 7, but
// sleeping until 3 leaves 5.
void HeadlessHost::sleepUntil(double time) {
    if (time > now_) now_ = time;
}

double HeadlessHost::secondsSinceMidnight() { return clock_; }

// A tone is dropped and takes no virtual time.
void HeadlessHost::startTone(float, double) {}

}  // namespace hosts
