// A kept session replayed and handed over to a live host, as the window's --continue does: the
// script reader and the session's rules, then the game itself through the hand-over.
// Properties: a session is either refused with a ScriptError or replayed; the live host takes
// over once, at the poll after the session's waits, and the replay is polled no more after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hosts/common/hand_over_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/session_replay.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/driver.h"

namespace {

// Each input must run in moments: longer sessions are read, and their replay left out.
constexpr std::uint64_t kMostPolls = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    hosts::SessionReplay replay;
    try {
        replay = hosts::sessionReplay(text);
    } catch (const hosts::ScriptError& error) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    if (replay.polls > kMostPolls) return 0;
    const std::uint64_t replayed = replay.polls;

    hosts::HeadlessHost replayHost(std::move(replay.commands), replay.clockBeforeFirstPoll);
    hosts::ScriptCommand wait;
    wait.kind = hosts::ScriptCommand::Kind::Wait;
    wait.number = 20;
    hosts::HeadlessHost live({wait, hosts::ScriptCommand{}});  // 20 polls, then quit
    int handOvers = 0;
    std::uint64_t replayPollsAtHandOver = 0;
    hosts::HandOverHost* joined = nullptr;
    hosts::HandOverHost host(replayHost, replayed, live, [&] {
        ++handOvers;
        if (joined->polls() != replayed + 1) std::abort();
        replayPollsAtHandOver = replayHost.polls();
    });
    joined = &host;
    platform::installHost(&host);
    platform::resetPlatform();
    platform::setDataFolder(MARVOLANTICA_FUZZ_DATA);
    try {
        shell::runProgram({replay.language.value_or(platform::Language::Spanish)});
    } catch (const platform::RuntimeError&) {
    } catch (const platform::ProgramExit&) {
    }
    platform::closeAllFiles();
    platform::installHost(nullptr);
    if (handOvers > 1) std::abort();
    // The game polled past the session: the live host took it over, and the replay stopped there.
    if ((host.polls() > replayed) != (handOvers == 1)) std::abort();
    if (handOvers == 1 && (replayPollsAtHandOver != replayed + 1 || replayHost.polls() != replayed + 1))
        std::abort();
    return 0;
}
