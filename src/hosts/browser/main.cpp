// marvolantica in a web page. The page calls main with either
//   --script FILE [--clock SECONDS]   a headless script, as marvolantica-headless runs it, or
//   [--fps N] [--data FOLDER] [--lang en|es]   the game, played on the page's canvas and keyboard.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/browser/browser_host.h"
#include "hosts/browser/continue_session.h"
#include "hosts/browser/page_protocol.h"
#include "hosts/browser/script_run.h"
#include "hosts/common/game_speed.h"
#include "hosts/common/guarded_run.h"
#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
#include "hosts/common/program_run.h"
#include "hosts/headless/script.h"
#include "hosts/headless/session_replay.h"
#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/game_texts.h"
#include "platform/host.h"
#include "shell/driver.h"
#include "world/battle_settings.h"
#include "world/battle_state.h"
#include "world/mission_data.h"

namespace {

constexpr const char* kContinueFile = "/continue.script";

struct PageOptions {
    std::string scriptPath;
    double clockSeconds = 0;
    int fps = hosts::kDefaultFps;
    std::string dataFolder = "/game";
    platform::Language language = platform::Language::Spanish;
};

bool parseOptions(const std::vector<std::string>& args, PageOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return false;
        const std::string& value = args[++i];
        try {
            std::size_t used = 0;
            if (option == "--script") {
                options.scriptPath = value;
            } else if (option == "--clock") {
                options.clockSeconds = std::stod(value, &used);
                if (used != value.size() || !(options.clockSeconds >= 0)) return false;
            } else if (option == "--lang") {
                const auto language = platform::languageFromCode(value);
                if (!language) return false;
                options.language = *language;
            } else if (option == "--fps") {
                options.fps = std::stoi(value, &used);
                if (used != value.size() || options.fps < hosts::kMinFps || options.fps > hosts::kMaxFps)
                    return false;
            } else if (option == "--data") {
                options.dataFolder = value;
            } else {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

int runScript(const PageOptions& options) {
    const hosts::ScriptRunResult result =
        hosts::runScriptInPage(options.scriptPath, options.clockSeconds, [](platform::Language language) {
            // A script says the player left the game only where the window paused for it.
            shell::runProgram({language, true});
        });
    std::string message = std::to_string(result.status) + "\n" + result.message;
    for (const std::string& output : result.outputs) message += "\n" + output;
    hosts::showPageState("script-done", message);
    return result.status;
}

// The session the page left to be continued (its "Continue" and "Load session"), "" for none.
std::string takeContinueFile() {
    std::ifstream in(kContinueFile, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::remove(kContinueFile);
    return text.str();
}

// A session replayed up to its end before the page's host takes over. ScriptError when it
// cannot be read, or is no session the page keeps (hosts/headless/session_replay.h).
std::unique_ptr<hosts::ContinuingHost> continuingHost(const std::string& session, hosts::BrowserHost& host,
                                                      platform::Language& language) {
    hosts::SessionReplay replay = hosts::sessionReplay(session);
    // A session goes on in the language it was played in.
    if (replay.language) language = *replay.language;
    auto continuing = std::make_unique<hosts::ContinuingHost>(std::move(replay), host);
    host.continueRecording(hosts::withoutQuit(session));
    return continuing;
}

hosts::BrowserHost* livePageHost = nullptr;  // for the page's marv_session_now

// The game again and again: after its end or an error the page offers a fresh start, and the
// page's data control restarts it with other data files. A session to continue is replayed
// first; should its replay fail (a line it cannot run, an error of the game, an end before its
// own), the page is told with the line, and the game given up for it comes back as it was.
void play(const PageOptions& options) {
    std::string folder = options.dataFolder;
    std::string comeBack, comeBackFolder;  // the session given up for one being continued
    std::string replayNext;                // the session to come back to, on the next run
    for (;;) {
        if (chdir(folder.c_str()) != 0) folder = "/";  // the game then reports the missing files
        platform::resetPlatform();
        platform::Language language = options.language;
        hosts::BrowserHost host(options.fps, language);
        livePageHost = &host;
        const auto failed = [&](const std::string& why) {
            hosts::showPageState("session-failed", why);
            replayNext = std::exchange(comeBack, "");
            if (!replayNext.empty()) folder = comeBackFolder;
        };
        std::unique_ptr<hosts::ContinuingHost> continuing;
        std::string session = takeContinueFile();
        if (session.empty()) session = std::exchange(replayNext, "");
        try {
            if (!session.empty()) continuing = continuingHost(session, host, language);
        } catch (const hosts::ScriptError& error) {
            failed(error.message);
            continue;
        }
        const hosts::InstalledHost installed(continuing ? continuing->host() : host);
        hosts::showPageState("running", folder);
        try {
            // The page's data are in its current folder: no other was searched.
            const hosts::DataSearch data{{}, ""};
            hosts::runInstalled(
                host, [language] { shell::runProgram({language}); }, data, "marvolantica",
                std::string(platform::gameTexts(language).restartPrompt));
            if (continuing && !continuing->handedOver()) {
                failed("line " + std::to_string(continuing->lineReached()) + ": " +
                       (host.report().empty() ? "the game came to its end before the session did"
                                              : host.report()));
                continue;
            }
            comeBack.clear();
            hosts::showPageState(host.report().empty() ? "ended" : "error", host.report());
            folder = host.waitForRestart(folder);
        } catch (const hosts::RestartRequest& restart) {
            comeBack = restart.continueSession ? restart.sessionLeft : "";
            comeBackFolder = folder;
            folder = restart.dataFolder;
        } catch (const hosts::ScriptError& error) {
            failed(error.message);  // a line of the replayed session that cannot run
        }
    }
}

}  // namespace

// For the page, called between the game's polls.
extern "C" {

// The script name of the key at a USB HID usage ("z", "UP", "ESC"), "" when it has none: the
// page's touch controls carry the names the recorder writes.
EMSCRIPTEN_KEEPALIVE const char* marv_key_name(int usage) {
    static std::string name;
    name = hosts::keyNameForScanCode(hosts::set1MakeCode(usage));
    return name.c_str();
}

// What the page and the program say to each other, as JSON (page_protocol.h).
EMSCRIPTEN_KEEPALIVE const char* marv_protocol() {
    static const std::string json = hosts::pageProtocolJson();
    return json.c_str();
}

// The session so far, for the page to keep as it is hidden or closed; "" when there is none to keep.
EMSCRIPTEN_KEEPALIVE const char* marv_session_now() {
    static std::string text;
    text = livePageHost != nullptr ? livePageHost->sessionNow() : "";
    return text.c_str();
}

// Whether the session the page left in /continue.script (a file of the player's) can be
// continued: "" when its lines read, else why not ("line 3: unknown key name FOO"), before the
// game is given up for it.
EMSCRIPTEN_KEEPALIVE const char* marv_check_session() {
    static std::string error;
    error.clear();
    std::ifstream in(kContinueFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        hosts::sessionReplay(text.str());
    } catch (const hosts::ScriptError& e) {
        error = e.message;
    }
    return error.c_str();
}

// The data files' names, separated by blanks, for the page's "your own data".
EMSCRIPTEN_KEEPALIVE const char* marv_data_files() {
    static std::string names;
    names.clear();
    for (const char* name : platform::kDataFiles) names += (names.empty() ? "" : " ") + std::string(name);
    return names.c_str();
}

// Reads the data files the page put in /custom as the battle does, for every mission type: the
// report of the first that fails, "" when all load.
EMSCRIPTEN_KEEPALIVE const char* marv_check_data() {
    static std::string report;
    report.clear();
    platform::setDataFolder("/custom");
    try {
        // The data files know a mission by its Spanish name, whatever the menu shows.
        for (const std::string_view mission : platform::gameTexts(platform::Language::Spanish).missionNames) {
            world::BattleSettings settings;
            settings.missionName = std::string(mission);
            auto state = std::make_unique<world::BattleState>();
            state->settings = &settings;
            world::loadMission(*state, settings.missionName);
        }
    } catch (const platform::RuntimeError& error) {
        report = error.report();
    } catch (const std::exception& error) {
        report = error.what();
    }
    platform::setDataFolder("");
    return report.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    PageOptions options;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        hosts::showPageState("error", "Bad page options");
        return 2;
    }
    if (!options.scriptPath.empty()) return runScript(options);
    play(options);
    return 0;
}
