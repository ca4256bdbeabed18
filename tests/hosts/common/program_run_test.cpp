// Running a program in a host: the host is installed for the run, the recording is
// finished and the report shown whichever way the game ends, and the status tells all of it.
#include "hosts/common/program_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/errors.h"
#include "platform/host.h"

namespace {

using namespace hosts;

// Runs small games through runProgramInHost with a fake host, and compares the exit status,
// standard error and the report shown with what each case expects. The runner owns the host
// through a unique_ptr, so the host writes what it was told into a Seen that belongs to the test
// and can still be read after the run. Games end by returning or by throwing, and a factory that
// throws stands for a host that cannot start.
struct Seen {
    bool installedDuringGame = false;
    bool finished = false;
    std::string report;
};

class FakeHost : public ProgramHost {
public:
    FakeHost(Seen& seen, bool recordingKept) : seen_(seen), recordingKept_(recordingKept) {}
    void poll() override {}
    void frameFinished() override {}
    double now() override { return 0; }
    void sleepUntil(double) override {}
    double secondsSinceMidnight() override { return 0; }
    void startTone(float, double) override {}
    // The case decides the answer: false turns a clean end into status 1, while a game that ended
    // with status 4 keeps its 4.
    bool finishRecording() override {
        seen_.finished = true;
        return recordingKept_;
    }
    // Both texts go into one string, so a single comparison checks the report and its closing
    // line; without a call it stays empty, which the cases write as "".
    void showErrorReport(const std::string& report, const std::string& lastLine) override {
        seen_.report = report + " / " + lastLine;
    }

private:
    Seen& seen_;
    bool recordingKept_;
};

TEST(ProgramRun, TheStatusTellsHowTheGameAndItsRecordingEnded) {
    struct Case {
        const char* what;
        std::function<void()> game;
        bool recordingKept;
        int status;
        std::string report;  // as shown, "" for none
        std::string errors;  // standard error
    } cases[] = {
        {"a clean end", [] {}, true, 0, "", ""},
        {"the game ends the program", [] { throw platform::ProgramExit{3}; }, true, 3, "", ""},
        {"a run-time error", [] { platform::raiseError("Out of data", {}); }, true, 1,
         "Out of data / press a key", "Out of data\n"},
        {"out of memory", [] { throw std::bad_alloc(); }, true, 1, "Out of memory / press a key",
         "prog: Out of memory\n"},
        {"a clean end whose recording was lost", [] {}, false, 1, "", ""},
        {"an error whose recording was lost", [] { throw platform::ProgramExit{4}; }, false, 4, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        const ProgramRun run{"prog", std::nullopt, "press a key"};
        // Only compared with null after the run and not dereferenced there, since the host may be
        // gone by then.
        platform::Host* installed = nullptr;
        testing::internal::CaptureStderr();
        const int status = runProgramInHost(
            run, [&] { return std::make_unique<FakeHost>(seen, c.recordingKept); },
            [&] {
                // Noted before the game starts, because a game that throws would skip anything
                // placed after it.
                installed = &platform::host();
                c.game();
            });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(installed, nullptr) << "the host is installed while the game runs";
        EXPECT_TRUE(seen.finished);
        EXPECT_EQ(seen.report, c.report);
    }
}

TEST(ProgramRun, AHostThatCannotStartEndsTheProgramWithItsReason) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ProgramHost>()> make;
        std::string errors;
    } cases[] = {
        {"no display", []() -> std::unique_ptr<ProgramHost> { throw std::runtime_error("no display"); },
         "prog: no display\n"},
        {"out of memory", []() -> std::unique_ptr<ProgramHost> { throw std::bad_alloc(); },
         "prog: Out of memory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        testing::internal::CaptureStderr();
        // The factory throws before there is a host to show a report on, so the reason is expected
        // on standard error, after the program's name.
        const int status =
            runProgramInHost(ProgramRun{"prog", std::nullopt, ""}, c.make, [&] { ran = true; });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(ran);
    }
}

// A host's own ways out (a script's error) are its program's to tell.
TEST(ProgramRun, WhatAHostThrowsOfItsOwnPassesThrough) {
    // Not derived from std::exception and not one of the program's own ways to end, so the runner
    // has to let it out instead of turning it into a status.
    struct ScriptFailed {};
    Seen seen;
    EXPECT_THROW(runProgramInHost(
                     ProgramRun{"prog", std::nullopt, ""},
                     [&] { return std::make_unique<FakeHost>(seen, true); }, [] { throw ScriptFailed{}; }),
                 ScriptFailed);
}

}  // namespace
