// A kept session as the replay takes it, and the hand-over from the replay to the live host.
#include "hosts/headless/session_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/hand_over_host.h"
#include "hosts/headless/headless_host.h"
#include "platform/keyboard.h"

namespace {

using namespace hosts;

TEST(SessionReplay, TakesWhatTheRecorderWritesAndRefusesTheRest) {
    const SessionReplay replay = sessionReplay(
        "# Marvolantica session recorded in the window.\n"
        "lang en\n"
        "# The clock was read before the first poll: replay with --clock 61.5\n"
        "clock 61.5\n"
        "wait 3\nkey x\nwait 2\ndown a\nwait 10\nup a\n"
        "quit\n");
    EXPECT_EQ(replay.polls, 15u);
    EXPECT_EQ(replay.language, platform::Language::English);
    EXPECT_EQ(replay.clockBeforeFirstPoll, 61.5);
    ASSERT_FALSE(replay.commands.empty());
    EXPECT_EQ(replay.commands.back().kind, ScriptCommand::Kind::Wait);  // then it holds still
    EXPECT_EQ(replay.commands.back().number, static_cast<double>(kMaxWait));

    const struct {
        std::string script;
        const char* refusal;
    } refused[] = {
        {"wait 3\nshot /tmp/x.png\n", "line 2: a session writes no files (shot)"},
        {"wait 3\ntext /etc/motd\n", "line 2: a session writes no files (text)"},
        {"wait 3\nquit\nwait 5\n", "line 2: the session ends before its end"},
        {"key x\nlang en\n", "line 2: lang comes before every other command"},
        // A session that never ends would hold the player's start for ever.
        {"wait 4000000000\n",
         "line 1: the session runs more than 10000000 polls, which no kept session does"},
        {"wait 9999999\nwait 2\n", "line 2: the session runs more than 10000000 polls"},
        {"wait 3\nfly away\n", "line 2: unknown command"},
        {std::string(kMaxSessionBytes + 1, '#'),
         "the session is longer than 4 MiB, which no kept session is"},
    };
    for (const auto& c : refused) {
        try {
            sessionReplay(c.script);
            ADD_FAILURE() << "accepted: " << c.script.substr(0, 60);
        } catch (const ScriptError& error) {
            EXPECT_TRUE(error.message.starts_with(c.refusal)) << error.message;
        }
    }
    EXPECT_EQ(withoutQuit("wait 2\nquit\r\nquit\n\n"), "wait 2\n");
    EXPECT_EQ(withoutQuit("quit\n"), "");
}

// The game polls the replay for the session's polls and once more (the breaks of its last keys),
// then the live host from that same poll on, on a clock that goes on from the replay's.
TEST(SessionReplay, TheLiveHostTakesOverAtThePollAfterTheSession) {
    SessionReplay replay = sessionReplay("wait 2\nkey x\nwait 3\n");
    HeadlessHost replayHost(std::move(replay.commands));
    ScriptCommand wait;
    wait.kind = ScriptCommand::Kind::Wait;
    wait.number = 100;
    HeadlessHost live({wait});
    std::vector<std::uint64_t> handedOverAt;
    HandOverHost* joined = nullptr;
    HandOverHost host(replayHost, replay.polls, live, [&] { handedOverAt.push_back(joined->polls()); });
    joined = &host;
    for (int i = 0; i < 5; ++i) host.poll();
    EXPECT_TRUE(host.replaying());
    host.sleepUntil(host.now() + 2.5);
    const double replayTime = host.now();
    host.poll();
    EXPECT_FALSE(host.replaying());
    EXPECT_EQ(handedOverAt, std::vector<std::uint64_t>{6});
    EXPECT_EQ(replayHost.polls(), 6u);
    EXPECT_EQ(live.polls(), 1u);
    EXPECT_EQ(host.now(), replayTime);  // the clock goes on where the replay's was
    host.poll();
    EXPECT_EQ(replayHost.polls(), 6u);
    EXPECT_EQ(live.polls(), 2u);
    EXPECT_EQ(handedOverAt.size(), 1u);
}

}  // namespace
