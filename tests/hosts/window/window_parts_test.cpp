// The window host's parts that need no SDL: the settings it writes back while the player plays,
// and the recording's file, named when the session ends and never put over another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/window/recording_file.h"
#include "hosts/window/settings.h"
#include "hosts/window/settings_saver.h"
#include "support/headless_fixture.h"

namespace {

using namespace hosts;

// The size line the settings file holds, "" for none.
std::string sizeLine(const std::filesystem::path& file) {
    for (const std::string& line : testsupport::readLines(file)) {
        if (line.rfind("size = ", 0) == 0) return line;
    }
    return "";
}

TEST(SettingsSaver, AResizeIsSavedOnceItHeldHalfASecondOrAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::pair<WindowSize, double>> resizes;  // size, at
        double checkedAt;
        bool destroyed;
        std::string saved;
    } cases[] = {
        {"held", {{{800, 600}, 1.0}}, 1.5, false, "size = 800x600"},
        {"still dragging", {{{800, 600}, 1.0}}, 1.4, false, ""},
        {"the drag's last size", {{{700, 500}, 1.0}, {{800, 600}, 1.2}}, 1.7, false, "size = 800x600"},
        {"not held, but the game ends", {{{800, 600}, 1.0}}, 1.1, true, "size = 800x600"},
        {"back to the size it was placed at", {{{800, 600}, 1.0}, {{1280, 960}, 1.1}}, 2.0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDirectory dir;
        const auto file = dir.path() / "marvolantica.ini";
        {
            SettingsSaver saver(file);
            saver.windowPlaced({1280, 960});
            for (const auto& [size, at] : c.resizes) saver.windowResized(size, at);
            saver.saveDue(c.checkedAt);
            if (!c.destroyed) {
                EXPECT_EQ(sizeLine(file), c.saved);
                continue;
            }
        }
        EXPECT_EQ(sizeLine(file), c.saved);
    }
}

TEST(SettingsSaver, NoFileNoSaving) {
    SettingsSaver saver{std::filesystem::path{}};
    saver.save("window", "fullscreen", "yes");  // nothing to write to, and no harm done
    saver.windowResized({800, 600}, 0);
}

// The recording of a session with one poll, finished.
bool recordSession(RecordingFile& file) {
    recordPollStart(*file.recording());
    recordLine(*file.recording(), "down a");
    file.write();
    return file.finish();
}

TEST(RecordingFile, TheSessionTakesItsNameAtTheEndAndNeverAnotherFilesPlace) {
    testsupport::TempDirectory dir;
    const std::string path = (dir.path() / "session.txt").string();
    {
        RecordingFile file(path, false, platform::Language::Spanish);
        EXPECT_FALSE(std::filesystem::exists(path)) << "under a temporary name while it is played";
        EXPECT_TRUE(recordSession(file));
        EXPECT_TRUE(file.finish()) << "again: the same answer";
        EXPECT_EQ(file.recording(), nullptr);
    }
    const std::string first = testsupport::readFile(path);
    EXPECT_NE(first.find("down a\n"), std::string::npos) << first;
    EXPECT_NE(first.find("quit"), std::string::npos) << first;

    // A file of that name appeared during the session: it stays, the recording goes beside it.
    {
        RecordingFile file(path, false, platform::Language::Spanish);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(recordSession(file));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("appeared during the session"),
                  std::string::npos);
    }
    EXPECT_EQ(testsupport::readFile(path), first);
    EXPECT_TRUE(std::filesystem::exists(path + "-1"));

    // Asked to overwrite: it replaces the file.
    {
        RecordingFile file(path, true, platform::Language::English);
        EXPECT_TRUE(recordSession(file));
    }
    EXPECT_NE(testsupport::readFile(path), first);

    // Asked to overwrite, but a folder took the name meanwhile: it is not replaced, and the
    // recording is kept beside it all the same.
    std::filesystem::remove(path);
    {
        RecordingFile file(path, true, platform::Language::Spanish);
        std::filesystem::create_directory(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(recordSession(file));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("is a folder, not a regular file"), std::string::npos) << said;
        EXPECT_NE(said.find("; what it recorded is in " + path + ".part\n"), std::string::npos) << said;
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(testsupport::readFile(path + ".part").find("down a\n"), std::string::npos);
}

TEST(RecordingFile, NoPathNoRecordingAndAFolderItCannotWriteStopsTheStart) {
    RecordingFile none("", false, platform::Language::Spanish);
    EXPECT_EQ(none.recording(), nullptr);
    EXPECT_TRUE(none.finish());
    EXPECT_THROW(RecordingFile("/nonexistent/folder/session.txt", false, platform::Language::Spanish),
                 std::runtime_error);
}

// A session cut off by an error thrown past the host: once played, what it recorded is kept as
// NAME.part, with a message; a session that never polled leaves nothing.
TEST(RecordingFile, ASessionCutOffKeepsWhatItRecordedAsAPart) {
    testsupport::TempDirectory dir;
    const std::string path = (dir.path() / "session.txt").string();
    testing::internal::CaptureStderr();
    {
        RecordingFile file(path, false, platform::Language::Spanish);
        recordPollStart(*file.recording());
        recordLine(*file.recording(), "down a");
        file.write();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the game ended with an error; the recording " + path +
                        " was not finished: what it recorded is in " + path + ".part"),
              std::string::npos)
        << said;
    const std::string part = testsupport::readFile(path + ".part");
    EXPECT_NE(part.find("down a\n"), std::string::npos) << part;
    EXPECT_TRUE(part.ends_with("quit\n")) << part;
    EXPECT_FALSE(std::filesystem::exists(path));

    std::filesystem::remove(path + ".part");
    { RecordingFile unplayed(path, false, platform::Language::Spanish); }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{});
}

TEST(SessionKeeper, KeepsTheSessionOnceASecondAndForgetsItAtTheGamesEnd) {
    EXPECT_EQ(keptSessionPath("/state", "/home/ana"),
              std::filesystem::path("/state/marvolantica/session.txt"));
    EXPECT_EQ(keptSessionPath("state", "/home/ana"),
              std::filesystem::path("/home/ana/.local/state/marvolantica/session.txt"));
    EXPECT_EQ(keptSessionPath(nullptr, nullptr), std::filesystem::path());

    testsupport::TempDirectory dir;
    const std::filesystem::path file = dir.path() / "state" / "marvolantica" / "session.txt";
    SessionKeeper keeper(file);
    RecordingFile recording("", false, platform::Language::English, &keeper);
    SessionRecording& r = *recording.recording();
    recordPollStart(r);
    recording.write();
    keeper.keepDue(10.0, r);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no key pressed: nothing to continue";
    recordPollStart(r);
    recordLine(r, "down x");
    recordPollStart(r);
    recording.write();
    keeper.keepDue(10.5, r);  // within the second
    EXPECT_FALSE(std::filesystem::exists(file));
    keeper.keepDue(11.0, r);
    const std::string kept = testsupport::readFile(file);
    EXPECT_TRUE(kept.starts_with("# Marvolantica session recorded in the window.\n")) << kept;
    EXPECT_NE(kept.find("lang en\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("wait 1\ndown x\n"), std::string::npos) << kept;
    EXPECT_TRUE(kept.ends_with("quit\n")) << kept;  // replays to this poll
    keeper.forget();
    EXPECT_FALSE(std::filesystem::exists(file));
    keeper.keepNow(r);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing more is kept of a game that ended";

    // A continued session goes on from the one before: no second header.
    SessionKeeper next(file, "lang en\nwait 3\ndown x\nwait 2\n");
    RecordingFile more("", false, platform::Language::English, &next, "lang en\nwait 3\ndown x\nwait 2\n");
    recordPollStart(*more.recording());
    recordLine(*more.recording(), "down a");
    more.write();
    next.keepNow(*more.recording());
    EXPECT_EQ(testsupport::readFile(file), "lang en\nwait 3\ndown x\nwait 2\ndown a\nwait 1\nquit\n");

    // Put aside, never over another one put aside before.
    std::string error;
    EXPECT_EQ(keepSessionAside(file, error), file.parent_path() / "session-failed.txt") << error;
    dir.write("state/marvolantica/session.txt", "again");
    EXPECT_EQ(keepSessionAside(file, error), file.parent_path() / "session-failed-1.txt") << error;
    EXPECT_EQ(readKeptSession(file), std::nullopt);
    EXPECT_EQ(readKeptSession(file.parent_path() / "session-failed-1.txt"), "again");
}

}  // namespace
