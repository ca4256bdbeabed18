// The settings file: what it gives, what it warns about, and how a change is written back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "bridge/controls.h"
#include "hosts/common/printable.h"
#include "hosts/window/bindings.h"
#include "hosts/window/settings.h"
#include "support/headless_fixture.h"

namespace {

using namespace hosts;
namespace fs = std::filesystem;

// Both ends of each range the settings accept: the window's smallest size is 320x240, a 4:3
// quarter of the picture; one pixel less on either side is refused.
TEST(SettingsFile, TheEndsOfTheWindowSizesAccepted) {
    struct Case {
        const char* text;
        int scale, width, height;
        bool accepted;
    } cases[] = {
        {"size = 320x240", 0, 320, 240, true}, {"size = 319x240", 0, 0, 0, false},
        {"size = 320x239", 0, 0, 0, false},    {"size = 16384x16384", 0, 16384, 16384, true},
        {"size = 16385x1000", 0, 0, 0, false}, {"size = 1000x16385", 0, 0, 0, false},
        {"size = 1", 1, 0, 0, true},           {"size = 8", 8, 0, 0, true},
        {"size = 0", 0, 0, 0, false},          {"size = 320X240", 0, 320, 240, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const Settings s = parseSettings(c.text, "m.ini", warnings);
        EXPECT_EQ(warnings.empty(), c.accepted) << c.text;
        EXPECT_EQ(s.scale, c.scale) << c.text;
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
    }
}

TEST(SettingsFile, FollowsXdgConfigHomeElseHome) {
    EXPECT_EQ(settingsFilePath("/cfg", "/home/ana"), fs::path("/cfg/marvolantica/marvolantica.ini"));
    EXPECT_EQ(settingsFilePath(nullptr, "/home/ana"),
              fs::path("/home/ana/.config/marvolantica/marvolantica.ini"));
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(settingsFilePath("cfg", "/home/ana"),
              fs::path("/home/ana/.config/marvolantica/marvolantica.ini"));
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), fs::path());
}

TEST(SettingsFile, ReadsEverySettingItKnows) {
    std::vector<std::string> warnings;
    const Settings s = parseSettings(
        "# mine\r\n"
        "[Window]\r\n"
        "size = 1024x768   # a comment after a blank\r\n"
        "FullScreen = yes\r\n"
        "fps = 30\r\n"
        "pictures = ~/My Shots #1 a comment too\r\n"
        "pause-on-focus-loss = on\r\n"
        "language = EN\r\n"
        "[keys]\r\n"
        "fire = Left Ctrl\r\n"
        "[gamepad]\r\n"
        "a = ENTER\r\n"
        "[my own]\r\n"
        "anything = at all\r\n",
        "m.ini", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 768);
    EXPECT_EQ(s.scale, 0);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.picturesFolder, "~/My Shots");
    EXPECT_TRUE(s.pauseOnFocusLoss);
    EXPECT_EQ(s.language, platform::Language::English);
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys[0].name, "fire");
    EXPECT_EQ(s.keys[0].value, "Left Ctrl");
    EXPECT_EQ(s.keys[0].line, 10);
    ASSERT_EQ(s.gamepad.size(), 1u);
    EXPECT_EQ(s.gamepad[0].value, "ENTER");

    EXPECT_EQ(parseSettings("size = 3\n", "m.ini", warnings).scale, 3);
    EXPECT_EQ(parseSettings("size = 3\nsize = auto\n", "m.ini", warnings).scale, 0);
    EXPECT_TRUE(warnings.empty());
}

TEST(SettingsFile, EachBrokenLineIsAWarningWithItsLineAndTheDefault) {
    struct Case {
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {"fps = 0", "m.ini:1: fps must be a whole number 1-240; the default is used"},
        {"\n\nfps = fast", "m.ini:3: fps must be a whole number 1-240; the default is used"},
        {"fullscreen = maybe", "m.ini:1: fullscreen must be yes or no; the default is used"},
        {"pause-on-focus-loss =", "m.ini:1: pause-on-focus-loss must be yes or no; the default is used"},
        {"size = 9", "m.ini:1: size must be auto, a scale 1-8 or WIDTHxHEIGHT; the default is used"},
        {"size = 100x100", "m.ini:1: size must be auto, a scale 1-8 or WIDTHxHEIGHT; the default is used"},
        {"size = 1280x", "m.ini:1: size must be auto, a scale 1-8 or WIDTHxHEIGHT; the default is used"},
        {"[window\nfps = 30", "m.ini:1: not a setting (name = value) nor a [section]; the default is used"},
        {"fps 30", "m.ini:1: not a setting (name = value) nor a [section]; the default is used"},
        {"= 30", "m.ini:1: not a setting (name = value) nor a [section]; the default is used"},
        {"fulscreen = yes", "m.ini:1: unknown setting \"fulscreen\"; the default is used"},
        {"language = fr", "m.ini:1: language must be es or en; the default is used"},
        {"language = english", "m.ini:1: language must be es or en; the default is used"},
        {"\xff\xfe\x00binary", "m.ini:1: not a setting (name = value) nor a [section]; the default is used"},
        // What reaches the terminal cannot drive it: bytes that are not printable are shown escaped.
        {"ful\x1b[2Jscreen\r = yes",
         "m.ini:1: unknown setting \"ful\\x1b[2jscreen\\x0d\"; the default is used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const Settings s = parseSettings(c.text, "m.ini", warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_EQ(warnings[0], c.warning);
        EXPECT_FALSE(s.fullscreen);
        EXPECT_EQ(s.scale + s.width + s.height, 0) << c.text;
        EXPECT_EQ(s.language, platform::Language::Spanish) << c.text;
    }
    std::vector<std::string> escaped;
    parseSettings("fps = 0\n", "/home/\x07\xc3\xa9/m.ini", escaped);
    EXPECT_EQ(escaped,
              std::vector<std::string>{"/home/\\x07\xc3\xa9/m.ini:1: fps must be a whole number 1-240; "
                                       "the default is used"});
    // A bad line spoils only itself.
    std::vector<std::string> warnings;
    const Settings s = parseSettings("fps = 500\nfullscreen = yes\n", "m.ini", warnings);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(s.fps, 24);
    EXPECT_TRUE(s.fullscreen);
}

TEST(SettingsFile, AFileThatCannotBeReadIsTheDefaultsWithAWarning) {
    testsupport::TempDirectory dir;
    std::vector<std::string> warnings;
    EXPECT_EQ(loadSettings(dir.path() / "none.ini", warnings).fps, 24);
    EXPECT_TRUE(warnings.empty());  // no file yet: nothing to say
    fs::create_directories(dir.path() / "folder.ini");
    EXPECT_EQ(loadSettings(dir.path() / "folder.ini", warnings).fps, 24);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("folder.ini: not a file; the defaults are used"), std::string::npos)
        << warnings[0];
    dir.write("m.ini", "fps = 60\n");
    EXPECT_EQ(loadSettings(dir.path() / "m.ini", warnings).fps, 60);
}

TEST(SettingsFile, TheCommandLineWinsForTheRun) {
    Settings s;
    s.width = 1000;
    s.height = 750;
    s.fps = 30;
    s.fullscreen = true;
    s.pauseOnFocusLoss = true;
    s.language = platform::Language::English;
    WindowOptions given;
    WindowOptions run = mergeOptions(given, s);
    EXPECT_EQ(run.language, platform::Language::English);
    EXPECT_EQ(run.width, 1000);
    EXPECT_EQ(run.fps, 30);
    EXPECT_TRUE(run.fullscreen);
    EXPECT_TRUE(run.pauseOnFocusLoss);
    given = *parseWindowOptions({"--scale", "2", "--fps", "24"});
    run = mergeOptions(given, s);
    EXPECT_EQ(run.scale, 2);
    EXPECT_EQ(run.width, 0);
    EXPECT_EQ(run.fps, 24);
    EXPECT_TRUE(parseWindowOptions({"--pause-on-focus-loss"})->pauseOnFocusLoss);
    EXPECT_EQ(mergeOptions(*parseWindowOptions({"--lang", "es"}), s).language, platform::Language::Spanish);
    EXPECT_EQ(mergeOptions(*parseWindowOptions({"--lang", "en"}), Settings{}).language,
              platform::Language::English);
    EXPECT_EQ(parseWindowOptions({"--lang", "EN"})->language, platform::Language::English);
    for (const char* bad : {"fr", "english", ""}) EXPECT_FALSE(parseWindowOptions({"--lang", bad})) << bad;
    EXPECT_FALSE(parseWindowOptions({"--lang"}));
}

TEST(SettingsFile, AChangeEditsItsOwnLineAndKeepsEveryOther) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        // In place, comment and spacing kept.
        {"# mine\n[window]\nsize   =  2   # big\nfps = 30\n", "window", "size", "1000x750",
         "# mine\n[window]\nsize   =  1000x750   # big\nfps = 30\n"},
        // Names in any case; of a setting written twice, the last, which is the one the reader keeps,
        // also across a second [window] and the lines above every section.
        {"[WINDOW]\nFullscreen = no\nfullscreen = no\n", "window", "fullscreen", "yes",
         "[WINDOW]\nFullscreen = no\nfullscreen = yes\n"},
        {"size = 2\n[window]\nsize = 3\n[keys]\nsize = 4\n[window]\nfps = 30\nsize = bad\n[mine]\n", "window",
         "size", "5",
         "size = 2\n[window]\nsize = 3\n[keys]\nsize = 4\n[window]\nfps = 30\nsize = 5\n[mine]\n"},
        // Every line keeps its own line end, and the bytes the reader does not take as a line end.
        {"[window]\r\nfps = 30\nsize = 2\r\n[keys]\r\r\n", "window", "fps", "60",
         "[window]\r\nfps = 60\nsize = 2\r\n[keys]\r\r\n"},
        {"[window]\r\nfps = 30\n\n[keys\r\r\n", "window", "size", "2",
         "[window]\r\nfps = 30\n\n[keys\r\r\nsize = 2\r\n"},  // "[keys" and a CR is no section
        // An empty value.
        {"[window]\nsize =\n", "window", "size", "auto", "[window]\nsize = auto\n"},
        // Missing: added at the end of its section, before the blank lines that part it from the next.
        {"[window]\nfps = 30\n\n[mine]\nsize = 5\n", "window", "size", "2",
         "[window]\nfps = 30\nsize = 2\n\n[mine]\nsize = 5\n"},
        // Settings above every section are the window's.
        {"fps = 30\n[keys]\nfire = A\n", "window", "size", "2", "fps = 30\nsize = 2\n[keys]\nfire = A\n"},
        // No such section: a new one at the end. CR LF stays CR LF; a last line gets its end.
        {"[mine]\r\nx = 1", "window", "fullscreen", "yes",
         "[mine]\r\nx = 1\r\n\r\n[window]\r\nfullscreen = yes\r\n"},
        // Another section's line of the same name is not ours.
        {"[mine]\nsize = 5\n", "window", "size", "2", "[mine]\nsize = 5\n\n[window]\nsize = 2\n"},
        // A CR at the very end ends no line: a line added after it gets its LF.
        {"[window]\nfps = 30\r", "window", "size", "2", "[window]\nfps = 30\r\nsize = 2\n"},
        // A line we could not read stays as it was.
        {"[window]\nthis is mine\nfps = 30\n", "window", "fps", "60", "[window]\nthis is mine\nfps = 60\n"},
    };
    for (const Case& c : cases) {
        const std::string after = withSetting(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after) << c.before;
        // The change sticks, and writing it again changes nothing.
        std::vector<std::string> warnings;
        const Settings read = parseSettings(after, "m.ini", warnings);
        const std::string_view key = c.key;
        if (key == "fps") {
            EXPECT_EQ(read.fps, std::stoi(c.value)) << c.before;
        } else if (key == "fullscreen") {
            EXPECT_TRUE(read.fullscreen) << c.before;
        } else if (key == "size" && std::string_view(c.section) == "window" &&
                   std::string_view(c.value).find('x') == std::string_view::npos &&
                   std::isdigit(c.value[0])) {
            EXPECT_EQ(read.scale, std::stoi(c.value)) << c.before;
        }
        EXPECT_EQ(withSetting(after, c.section, c.key, c.value), after) << c.before;
    }
    // A new file starts from the commented template, which reads as the defaults.
    const std::string fresh = withSetting("", "window", "fullscreen", "yes");
    std::vector<std::string> warnings;
    const Settings s = parseSettings(fresh, "m.ini", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.fps, 24);
    EXPECT_NE(fresh.find("[window]\n# size = auto"), std::string::npos);
    EXPECT_NE(fresh.find("fullscreen = yes\n\n[keys]"), std::string::npos) << fresh;

    // Its commented lines, uncommented, are the defaults they show.
    std::string uncommented;
    std::istringstream lines(fresh);
    for (std::string line; std::getline(lines, line);) {
        const bool example =
            line.rfind("# ", 0) == 0 && line.find(" = ") != std::string::npos && line.find(' ', 2) != 2;
        uncommented += (example ? line.substr(2) : line) + "\n";
    }
    const Settings defaults = parseSettings(uncommented, "m.ini", warnings);
    for (const std::string& w : warnings) ADD_FAILURE() << w << "\n" << uncommented;
    EXPECT_EQ(defaults.fps, 24);
    EXPECT_FALSE(defaults.pauseOnFocusLoss);
    EXPECT_EQ(defaults.keys.size(), bridge::kControlKeys.size());
    EXPECT_EQ(buildGamepadLayout(defaults.gamepad, "m.ini", warnings).key, defaultGamepadLayout().key);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(SettingsFile, SavingWritesAtomicallyAndKeepsLinksAndPermissions) {
    testsupport::TempDirectory dir;
    const fs::path file = dir.path() / "config" / "marvolantica" / "marvolantica.ini";
    std::string error;
    ASSERT_TRUE(saveSetting(file, "window", "size", "1000x750", error)) << error;  // folders made
    std::vector<std::string> warnings;
    EXPECT_EQ(loadSettings(file, warnings).width, 1000);
    EXPECT_TRUE(warnings.empty());
    // Nothing else is left in the folder but the lock: the temporary file became the file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"marvolantica.ini", "marvolantica.ini.lock"}));

    // A file kept elsewhere and linked: the target changes, the link stays a link.
    dir.write("dotfiles.ini", "# my dotfiles\n[window]\nfps = 30\n");
    chmod((dir.path() / "dotfiles.ini").c_str(), 0600);
    fs::remove(file);
    fs::create_symlink(dir.path() / "dotfiles.ini", file);
    ASSERT_TRUE(saveSetting(file, "window", "fullscreen", "yes", error)) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(testsupport::readFile(dir.path() / "dotfiles.ini"),
              "# my dotfiles\n[window]\nfps = 30\nfullscreen = yes\n");
    struct stat info {};
    ASSERT_EQ(stat((dir.path() / "dotfiles.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A dangling link stays a link: the file it names is made.
    fs::remove(file);
    fs::create_symlink(dir.path() / "made-later.ini", file);
    ASSERT_TRUE(saveSetting(file, "window", "fps", "30", error)) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(loadSettings(dir.path() / "made-later.ini", warnings).fps, 30);

    // A read-only file is left as it is, even where it could be replaced (root, a writable
    // folder), and the error says so (the window says the settings were not saved).
    dir.write("locked.ini", "[window]\nfps = 30\n");
    chmod((dir.path() / "locked.ini").c_str(), 0444);
    EXPECT_FALSE(saveSetting(dir.path() / "locked.ini", "window", "fps", "60", error));
    EXPECT_NE(error.find("locked.ini is read-only, so it is left as it is"), std::string::npos) << error;
    EXPECT_EQ(testsupport::readFile(dir.path() / "locked.ini"), "[window]\nfps = 30\n");

    // A file that is not one is never replaced, nor waited on (a pipe), and a folder we cannot
    // write is an error, not a crash.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.ini").c_str(), 0644), 0);
    EXPECT_FALSE(saveSetting(dir.path() / "pipe.ini", "window", "fps", "30", error));
    EXPECT_EQ(fs::status(dir.path() / "pipe.ini").type(), fs::file_type::fifo);
    const fs::path folderFile = dir.path() / "folder.ini";
    fs::create_directories(folderFile);
    EXPECT_FALSE(saveSetting(folderFile, "window", "fps", "30", error));
    EXPECT_TRUE(fs::is_directory(folderFile));
    EXPECT_FALSE(saveSetting("/proc/marvolantica/m.ini", "window", "fps", "30", error));
    EXPECT_FALSE(error.empty());
}

// Two games saving into one file at once: each save reads, edits and renames under a lock, so
// no save writes back a stale copy over the other's change. Each process saves its own ten keys
// in turn, 300 saves, each a new value; at the end every key holds the last value written to it.
TEST(SettingsFile, TwoGamesSavingAtOnceLoseNoChange) {
    testsupport::TempDirectory dir;
    const fs::path file = dir.path() / "marvolantica" / "marvolantica.ini";
    constexpr int kSaves = 300;
    constexpr int kKeys = 10;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (const char* who : {"a", "b"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            char go = 0;
            if (read(gate[0], &go, 1) < 0) _exit(3);  // both start when the gate opens
            std::string error;
            for (int i = 1; i <= kSaves; ++i) {
                const std::string key = std::string(who) + "-" + std::to_string(i % kKeys);
                if (!saveSetting(file, "race", key, std::to_string(i), error)) _exit(4);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // the gate opens: each child's read returns
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string text = testsupport::readFile(file);
    for (const char* who : {"a", "b"}) {
        for (int k = 0; k < kKeys; ++k) {
            const int last = kSaves - ((kSaves - k) % kKeys);  // the last i with i % kKeys == k
            const std::string line =
                std::string(who) + "-" + std::to_string(k) + " = " + std::to_string(last) + "\n";
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
    }
    // Only the settings and their lock are left: no temporary file of either game.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"marvolantica.ini", "marvolantica.ini.lock"}));
}

// The file's bounds: a byte order mark is no part of the first line; a name of any length is
// quoted by its start only; a file of many broken lines gives a bounded list of warnings.
TEST(SettingsFile, AMarkLongNamesAndManyBrokenLinesStayInBounds) {
    std::vector<std::string> warnings;
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(parseSettings(mark + "fps = 30\n", "m.ini", warnings).fps, 30);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // A save keeps the mark ahead of the lines and edits the first line as the reader saw it.
    EXPECT_EQ(withSetting(mark + "fps = 30\r\n", "window", "fps", "60"), mark + "fps = 60\r\n");

    parseSettings(std::string(100'000, 'k') + " = 1\n[gamepad]\n" + std::string(100'000, 'g') + " = x\n",
                  "m.ini", warnings);
    Settings pads = parseSettings("[gamepad]\n" + std::string(5000, '\x1b') + " = x\n", "m.ini", warnings);
    buildGamepadLayout(pads.gamepad, "m.ini", warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "m.ini:1: unknown setting \"" + std::string(40, 'k') + "...\"; the default is used");
    EXPECT_EQ(warnings[1].size(),
              std::string("m.ini:2: no gamepad control \"\"; the default is used").size() + 40 * 4 + 3)
        << warnings[1];  // each escape byte shown as \x1b
    // A cut never splits a character.
    EXPECT_EQ(printablePrefix(std::string(39, 'a') + "\xc3\xa9" + "z"), std::string(39, 'a') + "...");
    EXPECT_EQ(printablePrefix("short"), "short");

    warnings.clear();
    std::string broken;
    for (int i = 0; i < 100'000; ++i) broken += "not a line\n";
    parseSettings(broken, "m.ini", warnings);
    EXPECT_EQ(warnings.size(), 100'000u);
    limitWarnings(warnings, "m.ini");
    ASSERT_EQ(warnings.size(), kShownWarnings + 1);
    EXPECT_EQ(warnings[kShownWarnings - 1],
              "m.ini:20: not a setting (name = value) nor a [section]; the default is used");
    EXPECT_EQ(warnings.back(),
              "m.ini: 99980 more warnings like these; those settings keep their defaults too");
    // One more than those shown is shown, rather than counted.
    std::vector<std::string> few(kShownWarnings + 1, "w");
    limitWarnings(few, "m.ini");
    EXPECT_EQ(few.size(), kShownWarnings + 1);
    EXPECT_EQ(few.back(), "w");
}

// A settings file is a few kilobytes: of a huge one (sparse, so the test costs no disk) the
// lines of its first MiB are read, with a warning, and a save leaves it as it is.
TEST(SettingsFile, AHugeFileIsReadOnlyToItsLimitAndNeverSavedInto) {
    testsupport::TempDirectory dir;
    const fs::path file = dir.path() / "m.ini";
    std::string start = "fullscreen = yes\n";
    while (start.size() < kSettingsFileLimit - 4) start += "#\n";
    start += "fps = 30\n";  // cut by the limit: no part of what is read
    dir.write("m.ini", start);
    fs::resize_file(file, std::uintmax_t{64} << 20);
    std::vector<std::string> warnings;
    const Settings s = loadSettings(file, warnings);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.fps, 24);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("m.ini: longer than 1 MiB, which no settings file is; only the lines of its "
                               "first 1 MiB are read"),
              std::string::npos)
        << warnings[0];
    std::string error;
    EXPECT_FALSE(saveSetting(file, "window", "fps", "60", error));
    EXPECT_NE(error.find("m.ini: longer than 1 MiB, so it is left as it is"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(file), std::uintmax_t{64} << 20);

    // At the limit exactly is a whole file.
    dir.write("limit.ini", std::string(kSettingsFileLimit - 10, '#') + "\nfps = 30\n");
    warnings.clear();
    EXPECT_EQ(loadSettings(dir.path() / "limit.ini", warnings).fps, 30);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(saveSetting(dir.path() / "limit.ini", "window", "fps", "31", error)) << error;
}

}  // namespace
