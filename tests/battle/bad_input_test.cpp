// Everything a player or a data editor can get wrong, tried on the real program: a broken data
// file ends it with the error report naming the file and line, exit status 1; odd keys do nothing
// worse than their screen allows; and the folder of the data is left exactly as it was.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/common/data_search.h"
#include "platform/files.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDirectory;

// ---- a small mission data set that plays -------------------------------------------------------
// Defensa with two armed destroyers (shape 1) and a freighter (2); a harbour (3) straight ahead at
// bearing 90 and the scenery anchored there too, so the first frame draws vehic.zel line 3 and,
// for the menu's default scenario 2, escenari.zel lines 2 and 6. The vessels start out of view:
// holding Z for some twenty frames brings vessel 1 (vehic.zel line 1) in.

const std::string kModos =
    "Misiones de prueba: tras el nombre, los 13 numeros del registro.\r\n"
    "Defensa\r\n"
    "1,1,2, 3,90, 0,0, 0,0, 0,0, 90, 2\r\n";
const std::string kOpciones = "4,8\r\n";
const std::string kEscenari =
    "c2r40e10r20f10r40\r\n"
    "c2r30e20r10f20r30\r\n"
    "c6r60e5r10f5r60\r\n"
    "c2r20e30f30r20\r\n"
    "c2r30\r\n"
    "c2r20\r\n"
    "c6r10\r\n"
    "c2r40\r\n";
const std::string kVehic =
    "c12bl10r20u6l20d6bu3br10p12,12\r\n"
    "c11bl8r16u4l16d4\r\n"
    "c14u20r10d10l10\r\n"
    "c7u8r30d8\r\n"
    "c5u5r5d5l5\r\n"
    "c3u3\r\n"
    "c3u4\r\n"
    "c13u12r6d12l6\r\n";

const std::map<std::string, std::string>& goodData() {
    static const std::map<std::string, std::string> data = {{"modos.zel", kModos},
                                                            {"opciones.zel", kOpciones},
                                                            {"escenari.zel", kEscenari},
                                                            {"vehic.zel", kVehic}};
    return data;
}

// `text` with its line `line` (1-based, CR LF ends) replaced.
std::string withLine(const std::string& text, int line, const std::string& replacement) {
    std::size_t start = 0;
    for (int l = 1; l < line; ++l) start = text.find("\r\n", start) + 2;
    const std::size_t end = text.find("\r\n", start);
    return text.substr(0, start) + replacement + text.substr(end);
}

// `text` cut after its first `lines` lines.
std::string firstLines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int l = 0; l < lines; ++l) end = text.find("\r\n", end) + 2;
    return text.substr(0, end);
}

// What a program, a picture or a packed file looks like to a text reader: every byte value,
// NUL, CR, LF and those above 127 included.
std::string binaryBytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// A line of fills each covering the whole open page: far more drawing than a frame can afford.
std::string costlyFills() {
    std::string text = "c7bm-5,0r10bm-5,5";
    for (int i = 0; i < 80; ++i) text += "p4,7";
    return text;
}
const std::string kCostlyFills = costlyFills();
// The same fills, begun after a blind move `move` away: off the page while the shape stands in
// the middle of it, on the page only where the battle puts the shape near an edge.
std::string costlyFillsAfter(const std::string& move) {
    std::string text = "c7bm-5,0r10bm-5,5" + move;
    for (int i = 0; i < 80; ++i) text += "p4,7";
    return text;
}

// ---- running the game ------------------------------------------------------------------------

// Menu to battle: the key that ends the title, accept with the default choices, ten frames.
const std::string kBattle = "key x\nwait 2\nkey a\nwait 10\n";
// Then turn left until vessel 1 has come into view.
const std::string kTurnToVessel1 = kBattle + "down Z\nwait 30\nup Z\nwait 2\n";

constexpr const char* kNoUserData = "/nonexistent/user-data";
constexpr const char* kNoSystemData = "/nonexistent/system-data";

// What the game says when a data file is missing: the report, then the folders it searched.
std::string notFoundErrors(const std::string& report, const fs::path& dataDir) {
    const fs::path installed =
        (fs::canonical(testsupport::binaryPath("marvolantica-headless")).parent_path() /
         hosts::kInstalledDataFromProgram)
            .lexically_normal();
    return report + "\nSe buscaron los archivos de datos en: " + fs::canonical(dataDir).string() + ", " +
           kNoUserData + "/marvolantica, " + kNoSystemData + "/marvolantica, " + installed.string() + "\n";
}

// Standard error of a run that ends with `report` (none: a run that plays).
std::string expectedErrors(const std::string& report, const fs::path& dataDir) {
    if (report.empty()) return "";
    if (report.starts_with("File not found")) return notFoundErrors(report, dataDir);
    return report + "\n";
}

struct GameRun {
    int status = -1;  // exit status; -1 when the program did not exit by itself
    std::string errors;
    long peakKilobytes = 0;
    long long bytesRead = -1;  // by read() and its kind, every file together; -1 when unknown
    long long readCalls = -1;
};

// The names and contents of the files in `dir`.
std::map<std::string, std::string> folderContents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        contents[entry.path().filename().string()] =
            fs::is_regular_file(entry.path()) ? testsupport::readFile(entry.path()) : "(not a file)";
    return contents;
}

// A run of marvolantica-headless under way: its script and what it says on standard error live
// in a folder of their own, away from the data.
struct StartedGame {
    pid_t pid = -1;
    std::unique_ptr<TempDirectory> work = std::make_unique<TempDirectory>();
};

StartedGame startGame(const fs::path& dataDir, const std::string& script) {
    StartedGame game;
    const fs::path binary = testsupport::binaryPath("marvolantica-headless");
    if (!fs::exists(binary)) {
        ADD_FAILURE() << binary << " is missing: build the marvolantica-headless target";
        return game;
    }
    game.work->write("guion.txt", script);
    const std::string binaryText = binary.string(), dirText = dataDir.string();
    const std::string scriptText = (game.work->path() / "guion.txt").string();
    const std::string errorsText = (game.work->path() / "errores.txt").string();
    const auto environment = testsupport::hermeticEnvironment();
    game.pid = ::fork();
    if (game.pid == 0) {
        // A run that loops for ever is stopped by a limit on its processor time (not the time on
        // the clock, which a loaded machine stretches) and fails as killed.
        const rlimit cpu{300, 300};
        ::setrlimit(RLIMIT_CPU, &cpu);
        const int in = ::open("/dev/null", O_RDWR);
        const int err = ::open(errorsText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || err < 0 || ::chdir(dirText.c_str()) != 0) ::_exit(126);
        // Folders of its own, so that an installed copy of the game cannot stand in for the files
        // a case leaves out; the data folders by names the expected report can give.
        for (const auto& [variable, value] : environment) ::setenv(variable.c_str(), value.c_str(), 1);
        ::setenv("XDG_DATA_HOME", kNoUserData, 1);
        ::setenv("XDG_DATA_DIRS", kNoSystemData, 1);
        ::dup2(in, 0);
        ::dup2(in, 1);
        ::dup2(err, 2);
        ::execl(binaryText.c_str(), binaryText.c_str(), "--script", scriptText.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (game.pid < 0) ADD_FAILURE() << "cannot start " << binary;
    return game;
}

GameRun finishGame(StartedGame& game) {
    GameRun run;
    if (game.pid <= 0) return run;
    // Its reading, counted by the kernel: read while it has ended but is not yet reaped.
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(game.pid), &ended, WEXITED | WNOWAIT) == 0) {
        std::ifstream io("/proc/" + std::to_string(game.pid) + "/io");
        std::string name;
        long long value = 0;
        while (io >> name >> value) {
            if (name == "rchar:") run.bytesRead = value;
            if (name == "syscr:") run.readCalls = value;
        }
    }
    int raw = 0;
    rusage usage{};
    if (::wait4(game.pid, &raw, 0, &usage) != game.pid) {
        ADD_FAILURE() << "lost the game of pid " << game.pid;
        return run;
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (WIFSIGNALED(raw)) run.errors = "killed by signal " + std::to_string(WTERMSIG(raw)) + "\n";
    run.errors += testsupport::readFile(game.work->path() / "errores.txt");
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// Runs marvolantica-headless with `script` in `dataDir`. The game writes nothing, so the folder
// must hold the same files with the same contents afterwards.
GameRun runGame(const fs::path& dataDir, const std::string& script, bool compareFolder = true) {
    std::map<std::string, std::string> before;
    if (compareFolder) before = folderContents(dataDir);
    StartedGame game = startGame(dataDir, script);
    const GameRun run = finishGame(game);
    if (compareFolder) {
        EXPECT_EQ(folderContents(dataDir), before) << "the game changed its folder";
    }
    return run;
}

// The data set with `file` replaced by `contents`, or removed when there are none.
struct DataFolder {
    TempDirectory dir;
    explicit DataFolder(const std::string& file = "",
                        const std::optional<std::string>& contents = std::nullopt) {
        for (const auto& [name, text] : goodData()) {
            if (name != file)
                dir.write(name, text);
            else if (contents)
                dir.write(name, *contents);
        }
    }
};

// ---- broken data files -------------------------------------------------------------------------

struct BadData {
    const char* what;
    const char* file;
    std::optional<std::string> contents;  // none: the file is missing
    std::string script;
    std::string report;  // the whole of standard error; "" when the game plays on
};

TEST(BadInput, EveryBrokenDataFileEndsWithTheReportOfItsFileAndLine) {
    const BadData cases[] = {
        // Missing and empty files.
        {"missing", "modos.zel", std::nullopt, kBattle, "File not found (modos.zel)"},
        {"missing", "opciones.zel", std::nullopt, kBattle, "File not found (opciones.zel)"},
        {"missing", "escenari.zel", std::nullopt, kBattle, "File not found (escenari.zel)"},
        {"missing", "vehic.zel", std::nullopt, kBattle, "File not found (vehic.zel)"},
        {"empty", "modos.zel", "", kBattle, "Input past end of file (modos.zel, line 1)"},
        {"empty", "opciones.zel", "", kBattle, "Input past end of file (opciones.zel, line 1)"},
        {"empty", "escenari.zel", "", kBattle, "Input past end of file (escenari.zel, line 1)"},
        {"empty", "vehic.zel", "", kBattle, "Input past end of file (vehic.zel, line 1)"},

        // The mission record.
        {"no record of the mission", "modos.zel", withLine(kModos, 2, "Escolta"), kBattle,
         "Input past end of file (modos.zel, line 4)"},
        {"name with a trailing blank", "modos.zel", withLine(kModos, 2, "Defensa "), kBattle,
         "Input past end of file (modos.zel, line 4)"},
        {"cut off in the middle of the record", "modos.zel", kModos.substr(0, kModos.find("90,") + 1),
         kBattle, "Input past end of file (modos.zel, line 3)"},
        {"record short of numbers, the next record's name read as one", "modos.zel",
         withLine(kModos, 3, "1,1,2, 3,90, 0,0") + "Escolta\r\n1,1,2, 3,90, 0,0, 0,0, 0,0, 90, 2\r\n",
         kBattle, "Malformed number (modos.zel, line 4)"},
        {"letter O for a zero", "modos.zel", withLine(kModos, 3, "1,1,2, 3,9O, 0,0, 0,0, 0,0, 90, 2"),
         kBattle, "Malformed number (modos.zel, line 3)"},
        {"empty field between two commas", "modos.zel",
         withLine(kModos, 3, "1,1,2, 3,,90, 0,0, 0,0, 0,0, 90, 2"), kBattle,
         "Malformed number (modos.zel, line 3)"},
        {"bearing beyond single precision", "modos.zel",
         withLine(kModos, 3, "1,1,2, 3,9E99, 0,0, 0,0, 0,0, 90, 2"), kBattle, "Overflow (modos.zel, line 3)"},
        {"no sinkings needed", "modos.zel", withLine(kModos, 3, "1,1,2, 3,90, 0,0, 0,0, 0,0, 90, 0"), kBattle,
         "Bad kill count (modos.zel, line 3)"},
        {"shape index past the table", "modos.zel", withLine(kModos, 3, "1,1,9, 3,90, 0,0, 0,0, 0,0, 90, 2"),
         kBattle, "Shape index out of range (modos.zel, line 3)"},
        {"negative shape index", "modos.zel", withLine(kModos, 3, "1,1,2, -1,90, 0,0, 0,0, 0,0, 90, 2"),
         kBattle, "Shape index out of range (modos.zel, line 3)"},

        // The table sizes.
        {"one count only", "opciones.zel", "4\r\n", kBattle, "Input past end of file (opciones.zel, line 2)"},
        {"count in words", "opciones.zel", "cuatro,8\r\n", kBattle,
         "Malformed number (opciones.zel, line 1)"},
        {"saved with a UTF-8 byte-order mark", "opciones.zel", "\xEF\xBB\xBF" + kOpciones, kBattle,
         "Malformed number (opciones.zel, line 1)"},
        {"negative count", "opciones.zel", "4,-8\r\n", kBattle, "Bad count (opciones.zel, line 1)"},
        {"fractional count", "opciones.zel", "4.5,8\r\n", kBattle, "Bad count (opciones.zel, line 1)"},
        {"absurd count", "opciones.zel", "4,1E30\r\n", kBattle, "Bad count (opciones.zel, line 1)"},
        {"a million shapes", "opciones.zel", "4,1000000\r\n", kBattle, "Bad count (opciones.zel, line 1)"},
        {"too few scenery shapes for four scenarios", "opciones.zel", "3,8\r\n", kBattle,
         "Too few scenery shapes (opciones.zel, line 1)"},
        {"too few vessel shapes for the hidden key", "opciones.zel", "4\r\n7\r\n", kBattle,
         "Too few vehicle shapes (opciones.zel, line 2)"},
        // The largest count accepted makes the tables and then finds the file too short.
        {"largest count, far too few lines", "opciones.zel", "4,10000\r\n", kBattle,
         "Input past end of file (vehic.zel, line 9)"},

        // The shape tables.
        {"one scenery line short", "escenari.zel", firstLines(kEscenari, 7), kBattle,
         "Input past end of file (escenari.zel, line 8)"},
        {"cut off inside line 3", "escenari.zel", kEscenari.substr(0, kEscenari.find("e5r")), kBattle,
         "Input past end of file (escenari.zel, line 4)"},
        {"cut off inside line 3", "vehic.zel", kVehic.substr(0, kVehic.find("d10l10")), kBattle,
         "Input past end of file (vehic.zel, line 4)"},
        {"one vessel line short", "vehic.zel", firstLines(kVehic, 7), kBattle,
         "Input past end of file (vehic.zel, line 8)"},
        {"longest line accepted", "vehic.zel",
         withLine(kVehic, 3, "c14u20r10d10l10" + std::string(platform::kMaxLineLength - 15, ' ')), kBattle,
         ""},
        {"one character longer", "vehic.zel",
         withLine(kVehic, 3, "c14u20r10d10l10" + std::string(platform::kMaxLineLength - 14, ' ')), kBattle,
         "Line too long (vehic.zel, line 3)"},

        // Broken shapes end the program when a frame draws them, not before.
        {"scenery, letter that is no command", "escenari.zel", withLine(kEscenari, 2, "c2r30Q"), kBattle,
         "Illegal function call (escenari.zel, line 2)"},
        {"scenery second part, colour 16", "escenari.zel", withLine(kEscenari, 6, "c16r20"), kBattle,
         "Illegal function call (escenari.zel, line 6)"},
        {"scenery of another scenario", "escenari.zel", withLine(kEscenari, 3, "c2r30Q"), kBattle, ""},
        {"harbour ahead, scale without a number", "vehic.zel", withLine(kVehic, 3, "c14u20r10d10l10s"),
         kBattle, "Illegal function call (vehic.zel, line 3)"},
        {"harbour ahead, six digits", "vehic.zel", withLine(kVehic, 3, "c14u20r123456"), kBattle,
         "Illegal function call (vehic.zel, line 3)"},
        {"harbour ahead, fill without its border", "vehic.zel", withLine(kVehic, 3, "c14u20r10d10l10bh1p14"),
         kBattle, "Illegal function call (vehic.zel, line 3)"},
        {"vessel 1 out of view", "vehic.zel", withLine(kVehic, 1, "c12ta400r20"), kBattle, ""},
        {"vessel 1 turned into view", "vehic.zel", withLine(kVehic, 1, "c12ta400r20"), kTurnToVessel1,
         "Illegal function call (vehic.zel, line 1)"},
        {"shape no mission uses", "vehic.zel", withLine(kVehic, 5, "c5u5r5d5l5x"), kTurnToVessel1, ""},
        {"shape 8 put on every fixed object by the hidden key", "vehic.zel", withLine(kVehic, 8, "c13a4"),
         kBattle + "key F9\nwait 5\n", "Illegal function call (vehic.zel, line 8)"},

        // What would make every frame slow is refused at load, with its line; only the lines this
        // battle may draw are judged.
        {"vessel of fills that each cover the open page", "vehic.zel", withLine(kVehic, 2, kCostlyFills),
         kBattle, "Too costly to draw (vehic.zel, line 2)"},
        {"scenery of fills that each cover the open page", "escenari.zel",
         withLine(kEscenari, 6, kCostlyFills), kBattle, "Too costly to draw (escenari.zel, line 6)"},
        {"the same in a shape no battle of this mission draws", "vehic.zel",
         withLine(kVehic, 5, kCostlyFills), kBattle, ""},
        // Costly only in some of the places and turns the battle draws a line in: judged in each.
        // Far below and to one side, the fills reach the page only with the vessel turned one way,
        // high up and near one side of the view (tests/world/scene_test.cpp shows it).
        {"vessel costly in one turn, high up at one side", "vehic.zel",
         withLine(kVehic, 2, costlyFillsAfter("bm+400,+400")), kBattle,
         "Too costly to draw (vehic.zel, line 2)"},
        {"vessel costly in one turn, high up at the other side", "vehic.zel",
         withLine(kVehic, 2, costlyFillsAfter("bm-400,+400")), kBattle,
         "Too costly to draw (vehic.zel, line 2)"},
        // A fixed object stands where the heading puts it: 400 to its right is on the page only
        // in the headings that show it in the left third of the view.
        {"fixed object costly in some headings", "vehic.zel",
         withLine(kVehic, 3, "c14u20r10d10l10" + costlyFillsAfter("bm+400,0")), kBattle,
         "Too costly to draw (vehic.zel, line 3)"},
        {"scenery costly in some headings", "escenari.zel",
         withLine(kEscenari, 6, costlyFillsAfter("bm+700,0")), kBattle,
         "Too costly to draw (escenari.zel, line 6)"},
        // NUL bytes are no text but count towards a line's length.
        {"nothing but NUL bytes", "modos.zel", std::string(100000, '\0'), kBattle,
         "Line too long (modos.zel, line 1)"},

        // Binary files.
        {"binary", "modos.zel", binaryBytes(), kBattle, "Input past end of file (modos.zel, line 10)"},
        {"binary", "opciones.zel", binaryBytes(), kBattle, "Malformed number (opciones.zel, line 1)"},
        {"binary", "escenari.zel", binaryBytes(), kBattle, "Illegal function call (escenari.zel, line 2)"},
        {"binary", "vehic.zel", binaryBytes(), kBattle, "Illegal function call (vehic.zel, line 3)"},
    };
    for (const BadData& c : cases) {
        const DataFolder data(c.file, c.contents);
        const GameRun run = runGame(data.dir.path(), c.script);
        EXPECT_EQ(run.errors, expectedErrors(c.report, data.dir.path())) << c.file << ": " << c.what;
        EXPECT_EQ(run.status, c.report.empty() ? 0 : 1) << c.file << ": " << c.what;
    }
}

TEST(BadInput, ADataFileThatIsNoFileIsNotFound) {
    // A pipe would wait for a writer for ever and a device would never end: neither is opened.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to nowhere", [](const fs::path& p) { fs::create_symlink("no-existe.zel", p); }},
    };
    for (const auto& [what, make] : cases) {
        const DataFolder data("vehic.zel");
        make(data.dir.path() / "vehic.zel");
        const GameRun run = runGame(data.dir.path(), kBattle);
        EXPECT_EQ(run.errors, notFoundErrors("File not found (vehic.zel)", data.dir.path())) << what;
        EXPECT_EQ(run.status, 1) << what;
    }
}

// ---- very large files --------------------------------------------------------------------------

// Writes `head`, then `fill` again and again until the file holds `bytes`, then `tail`.
void writeLarge(const fs::path& path, const std::string& head, const std::string& fill, std::size_t bytes,
                const std::string& tail = "") {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < (1u << 20)) block += fill;
    std::size_t written = head.size();
    while (written + block.size() <= bytes) {
        out << block;
        written += block.size();
    }
    for (std::size_t i = 0; written < bytes; ++i, ++written) out << fill[i % fill.size()];
    out << tail;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct LargeFile {
    const char* what;
    const char* file;
    std::string head;
    std::string fill;
    std::size_t bytes;
    std::string tail;
    std::string report;         // "" when the game plays on
    bool readToTheEnd = false;  // the game must look through the whole file
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;  // the sanitizer keeps freed memory back
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif
#else
constexpr bool kMemoryMeasurable = true;
#endif

TEST(BadInput, HugeFilesAreReadOnlyAsFarAsNeededAndNeverWhole) {
    constexpr std::size_t kHundredMegabytes = 100'000'000;
    constexpr std::size_t kTenMegabytes = 10'000'000;
    const std::string remark = "relleno\r\n";
    const LargeFile cases[] = {
        // After what the game needs comes a line that would be refused if it were read.
        {"record, then 100 MB never read", "modos.zel", kModos, "x", kHundredMegabytes, "", ""},
        {"table sizes, then 100 MB never read", "opciones.zel", kOpciones, "x", kHundredMegabytes, "", ""},
        {"shapes, then 100 MB never read", "vehic.zel", kVehic, "x", kHundredMegabytes, "", ""},
        // The search for a record reads to the end.
        {"100 MB of remarks and no record", "modos.zel", "", remark, kHundredMegabytes, "",
         "Input past end of file (modos.zel, line " + std::to_string(kHundredMegabytes / remark.size() + 2) +
             ")",
         true},
        {"100 MB in one line", "escenari.zel", "", "c2r1", kHundredMegabytes, "",
         "Line too long (escenari.zel, line 1)"},
        // Lines of 10 MB are refused wherever they stand and however they are read.
        {"10 MB remark before the record", "modos.zel", "", "-", kTenMegabytes, "\r\n" + kModos,
         "Line too long (modos.zel, line 1)"},
        {"10 MB of digits", "opciones.zel", "4,", "8", kTenMegabytes, "\r\n",
         "Line too long (opciones.zel, line 1)"},
        {"10 MB of blanks between the counts", "opciones.zel", "4,", " ", kTenMegabytes, "8\r\n",
         "Line too long (opciones.zel, line 1)"},
        {"10 MB shape", "vehic.zel", firstLines(kVehic, 2), "r1", kTenMegabytes, "\r\n" + kVehic,
         "Line too long (vehic.zel, line 3)"},
    };
    const DataFolder small;
    const GameRun usual = runGame(small.dir.path(), kBattle);
    ASSERT_EQ(usual.status, 0) << usual.errors;
    if (fs::exists("/proc/self/io")) {
        ASSERT_GE(usual.bytesRead, 0) << "the count of bytes read was not taken";
    }
    for (const LargeFile& c : cases) {
        const DataFolder data(c.file, "");
        writeLarge(data.dir.path() / c.file, c.head, c.fill, c.bytes, c.tail);
        const GameRun run = runGame(data.dir.path(), kBattle, false);
        EXPECT_EQ(run.errors, expectedErrors(c.report, data.dir.path())) << c.file << ": " << c.what;
        EXPECT_EQ(run.status, c.report.empty() ? 0 : 1) << c.file << ": " << c.what;
        // A reader that took the file whole would need its size again in memory.
        if (kMemoryMeasurable) {
            EXPECT_LT(run.peakKilobytes, usual.peakKilobytes + 8 * 1024) << c.file << ": " << c.what;
        }
        // What was read, counted by the kernel: of a file never needed whole, at most what the
        // usual run reads and a little more; of one looked through, in large pieces, never a
        // byte at a time.
        if (run.bytesRead < 0) continue;  // no /proc/PID/io here
        if (c.readToTheEnd) {
            EXPECT_GE(run.bytesRead, static_cast<long long>(c.bytes)) << c.file << ": " << c.what;
            EXPECT_LT(run.readCalls, usual.readCalls + static_cast<long long>(c.bytes / 1024))
                << c.file << ": " << c.what;
        } else {
            EXPECT_LT(run.bytesRead, usual.bytesRead + (1 << 20)) << c.file << ": " << c.what;
        }
    }
}

// The shape tables have a ceiling of their own, far above any drawing, well below the memory
// that lines of the longest length would take; and a sparse file of 8 GiB, all NUL bytes, is a
// line too long at once, not a long read.
TEST(BadInput, ShapeTablesAndSparseFilesHaveCeilings) {
    DataFolder data;
    data.dir.write("opciones.zel", "4,40\r\n");
    std::string vessels;
    for (int i = 0; i < 40; ++i) vessels += "c3" + std::string(29998, ' ') + "\r\n";
    data.dir.write("vehic.zel", vessels);
    GameRun run = runGame(data.dir.path(), kBattle);
    EXPECT_EQ(run.errors, "Shape table too large (vehic.zel, line 35)\n");
    EXPECT_EQ(run.status, 1);

    const DataFolder sparse("modos.zel", "");
    std::error_code ec;
    fs::resize_file(sparse.dir.path() / "modos.zel", std::uintmax_t{8} << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 8 GiB here: " << ec.message();
    run = runGame(sparse.dir.path(), kBattle, false);
    EXPECT_EQ(run.errors, "Line too long (modos.zel, line 1)\n");
    EXPECT_EQ(run.status, 1);
    if (run.bytesRead >= 0) {
        EXPECT_LT(run.bytesRead, 1 << 20);
    }
}

// ---- odd keys ----------------------------------------------------------------------------------

// Every key of the keyboard that the host knows and that means something somewhere, and the
// printable ones that mean nothing anywhere, pressed at every screen: each does what that screen
// does with it, and none ends the program or makes it report an error.
TEST(BadInput, OddKeysAtEveryScreenEndNothingBadly) {
    const std::string madera = "key c\nwait 1\nkey c\nwait 1\nkey c\nwait 1\n";  // hull of 200 hits
    // Turn until vessel 1 stands ahead, raise the sight onto it, progress to one short of the
    // goal with the hidden key, and fire until it sinks.
    const std::string complete =
        "key x\nwait 2\nkey a\nwait 1\ndown Z\nwait 21\nup Z\nwait 1\n"
        "key UP\nwait 1\nkey UP\nwait 1\nkey UP\nwait 1\nkey F10\nwait 18\n"
        "down SPACE\nwait 40\nup SPACE\nwait 20\n";
    struct Screen {
        const char* name;
        std::string reach;  // the script that gets there
        const char* shows;  // a text on it, to know it was reached ("" for the graphic ones)
    };
    const Screen screens[] = {
        {"title", "", ""},
        {"menu", "key x\nwait 2\n", "Presione F1"},
        {"battle", kBattle, ""},
        {"pause", kBattle + "key p\nwait 3\n", "Pausa"},
        {"help", kBattle + "key F1\nwait 3\n", "Instrucciones"},
        {"captured", kBattle + "key ESC\nwait 5\n", "capturado"},
        // Turning all the while, the armed vessels pass the bow again and again and fire.
        {"sunk", "key x\nwait 2\n" + madera + "key a\nwait 1\ndown Z\nwait 3000\nup Z\nwait 5\n", "hundido"},
        {"mission complete", complete, "Completada"},
        {"ceremony", complete + "key ESC\nwait 5\n", "Cruz"},
        {"credits", "key x\nwait 2\nkey s\nwait 3\n", "Diseño"},
    };
    const char* keys[] = {
        "ESC",
        "ENTER",
        "SPACE",
        "TAB",
        "BACKSPACE",
        "UP",
        "DOWN",
        "LEFT",
        "RIGHT",
        "HOME",
        "END",
        "PGUP",
        "PGDN",
        "INS",
        "DEL",
        "F1",
        "F2",
        "F3",
        "F4",
        "F5",
        "F6",
        "F7",
        "F8",
        "F9",
        "F10",
        "F11",
        "F12",
        // Menu and battle letters in both cases, and characters that a text reader might choke on.
        "m",
        "M",
        "e",
        "E",
        "p",
        "P",
        "c",
        "C",
        "u",
        "U",
        "a",
        "A",
        "s",
        "S",
        "l",
        "L",
        "z",
        "Z",
        "v",
        "V",
        "b",
        "B",
        "n",
        "N",
        "x",
        "0",
        "9",
        "\"",
        ",",
        ";",
        "\\",
        "`",
        "~",
        "/",
        "?",
        "'",
        "%",
    };
    const DataFolder data;
    const TempDirectory dumps;
    for (const Screen& screen : screens) {
        if (screen.shows[0] != '\0') {
            const fs::path dump = dumps.path() / "pantalla.txt";
            const GameRun run = runGame(data.dir.path(), screen.reach + "text " + dump.string() + "\n");
            EXPECT_EQ(run.status, 0) << screen.name << ": " << run.errors;
            EXPECT_NE(testsupport::readFile(dump).find(screen.shows), std::string::npos)
                << screen.name << " not reached";
        }
        // A few runs at a time: most of their time goes into starting the program.
        std::deque<std::pair<std::string, StartedGame>> running;
        auto finishOldest = [&running] {
            const GameRun run = finishGame(running.front().second);
            EXPECT_EQ(run.status, 0) << running.front().first << ": " << run.errors;
            EXPECT_EQ(run.errors, "") << running.front().first;
            running.pop_front();
        };
        for (const char* key : keys) {
            const std::string k = key;
            running.emplace_back(
                std::string(screen.name) + ", key " + k,
                startGame(data.dir.path(), screen.reach + "key " + k + "\nwait 3\ndown " + k +
                                               "\nwait 30\nup " + k + "\nwait 3\nkey " + k + "\nwait 3\n"));
            if (running.size() == 4) finishOldest();
        }
        while (!running.empty()) finishOldest();
    }
    EXPECT_EQ(folderContents(data.dir.path()), folderContents(DataFolder().dir.path()))
        << "the game changed its folder";
}

}  // namespace
