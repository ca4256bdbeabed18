/*
 * Turns the command line into a WindowOptions and supplies the texts that document it. One table
 * pairs each option's description with the function that checks and stores its value. Parsing runs
 * the arguments through that table, and usage and help are built from the same table, so an option
 * added there reaches both. Whether a recording may go where it was asked is a separate question
 * put to the file system, asked after parsing has succeeded. The settings' descriptions here are
 * text alone and parse nothing.
 */
#include "hosts/window/options.h"

#include <filesystem>
#include <system_error>

#include "hosts/common/data_search.h"
#include "hosts/common/language_option.h"
#include "platform/paths.h"

namespace hosts {

namespace {

// The speed's texts, made from its default and bounds (kept for the tables' views of them).
const std::string& fpsSummary() {
    // Built on the first call and kept until the program exits, so a view of it stays valid. A
    // string put together inside the table's initialiser would be destroyed when that initialiser
    // ends, and the view would dangle.
    static const std::string text = "frames per second, " + fpsRange() + " (default " +
                                    std::to_string(kDefaultFps) +
                                    "): the speed of the battle, the credits and the ceremony";
    return text;
}
const std::string& fpsDefault() {
    static const std::string text = std::to_string(kDefaultFps);
    return text;
}
const std::string& fpsSettingText() {
    static const std::string text = "the game's speed, " + fpsRange() +
                                    ": the battle, the credits and the ceremony run one step per frame, "
                                    "so more frames a second is a faster game, as `--fps`";
    return text;
}

// The value of a text option: anything but empty.
bool setText(std::string& field, const std::string& value) {
    // The field keeps its old value on refusal. An empty recordPath means that nothing is
    // recorded, so accepting an empty name would silently turn the recording off.
    if (value.empty()) return false;
    field = value;
    return true;
}

}  // namespace

// Each entry's function returns whether it accepted the value, and a flag's function returns the
// true it has just assigned. The functions write straight into the WindowOptions they are given,
// which parseWindowOptions throws away if parsing fails.
const std::vector<Option<WindowOptions>>& windowOptionTable() {
    static const std::vector<Option<WindowOptions>> table = {
        {{"--scale", "N", "a window of 640{N} × 480{N} pixels ({N} = 1–8)",
          "Without it the window is 1280×960, or the largest 4:3 size that fits the desktop. The window "
          "can be resized; the picture stays 4:3 with black bars"},
         [](WindowOptions& o, const std::string& v) {
             // "8" is the largest value accepted; "9" yields no number, so scale stays 0, which
             // means fit the desktop.
             const auto scale = parseWholeNumber(v, 1, kMaxWindowScale);
             if (scale) o.scale = *scale;
             return scale.has_value();
         }},
        {{"--fullscreen", "", "start in desktop fullscreen (Alt+Enter switches)",
          "On a bare X server (no window manager, e.g. a plain Xvfb or `startx` with no desktop) the "
          "window stays its own size: fullscreen needs a window manager"},
         [](WindowOptions& o, const std::string&) { return o.fullscreen = true; }},
        {{"--fps", "N", fpsSummary(),
          "This is the game's speed, not only how often it is shown: each frame moves the vessels, the "
          "shells and the view one step, so `--fps 48` plays twice as fast"},
         [](WindowOptions& o, const std::string& v) {
             const auto fps = parseWholeNumber(v, kMinFps, kMaxFps);
             if (fps) o.fps = *fps;
             // The assignment is also the answer: fpsGiven is true exactly when the number was
             // accepted. The flag is needed because an --fps equal to the default could not
             // otherwise be told from none at all.
             return o.fpsGiven = fps.has_value();
         }},
        {{"--pause-on-focus-loss", "", "the battle pauses, as with P, while the window is not focused",
          "The setting `pause-on-focus-loss` does the same for every run"},
         [](WindowOptions& o, const std::string&) { return o.pauseOnFocusLoss = true; }},
        {{"--record", "FILE",
          "write the session as a script that `marvolantica-headless` replays; {FILE} must not exist yet",
          "`marvolantica-headless --script` {FILE} replays it to the same screens. Where you pressed "
          "PrintScreen the script has a comment line; replace it with `shot NAME.png` to get the same "
          "picture from the replay. An existing {FILE} is refused (\"FILE exists already\", exit status "
          "2), so that no file is lost to a slip such as `--record vehic.zel`",
          OptionUse::optional, "", true},
         [](WindowOptions& o, const std::string& v) {
             // Both recording options fill recordPath, so each must set the overwrite flag too. If
             // --record-overwrite a is applied and then --record b, the result is b without leave
             // to replace it; without this line the earlier permission would carry over to b.
             o.recordOverwrite = false;
             return setText(o.recordPath, v);
         }},
        {{"--record-overwrite", "FILE", "the same, replacing {FILE} if it exists"},
         [](WindowOptions& o, const std::string& v) {
             o.recordOverwrite = true;
             return setText(o.recordPath, v);
         }},
        {kDataOption,
         [](WindowOptions& o, const std::string& v) {
             // dataFolder is an optional, so absence already says that no folder was given; an
             // empty name is refused instead of becoming a second way to say it.
             if (v.empty()) return false;
             o.dataFolder = v;
             return true;
         }},
        {{kLanguageOption.name, kLanguageOption.argument, kLanguageOption.summary,
          "Wins over the setting `language` for this run; a recording says which, and replays in it"},
         [](WindowOptions& o, const std::string& v) {
             // The local optional takes the parsed language, and the option's own field is written
             // only after success. languageGiven is set as well, since Spanish asked for and
             // Spanish by default are the same value.
             std::optional<platform::Language> language;
             if (!applyLanguage(language, v)) return false;
             o.language = *language;
             return o.languageGiven = true;
         }},
        {{"--continue", "", "go on with the session kept when the game last stopped before its end",
          "The window keeps the session it plays in `$XDG_STATE_HOME/marvolantica/session.txt` "
          "(`~/.local/state/marvolantica/` when that is unset) until the game comes to its own end. "
          "After the window was closed, killed or lost its display, `--continue` replays that session "
          "at full speed, in the language it was played in, and the game goes on from where it was. "
          "A kept session that cannot be replayed is said so and kept aside as `session-failed.txt`, "
          "and a new game starts, as it does when there is none"},
         [](WindowOptions& o, const std::string&) { return o.continueSession = true; }},
        {kHelpOption, [](WindowOptions& o, const std::string&) { return o.help = true; }},
        {kVersionOption, [](WindowOptions& o, const std::string&) { return o.version = true; }},
    };
    return table;
}

// Apart from the speed, the defaults are written out here as literals. A changed default in
// WindowOptions, such as language or fullscreen, has to be repeated here by hand.
const std::vector<SettingDoc>& windowSettingDocs() {
    static const std::vector<SettingDoc> settings = {
        {"window", "size", "`auto` | {N} | {WIDTH}`x`{HEIGHT}", "auto",
         "`auto`: 1280×960, or the largest 4:3 size that fits the desktop; a scale {N} of 1–8: "
         "640{N} × 480{N}, as `--scale`; {WIDTH}`x`{HEIGHT}: what a resize writes"},
        {"window", "fullscreen", "`yes` | `no`", "no",
         "start in desktop fullscreen (also `true`/`false`, `on`/`off`, `1`/`0`); Alt+Enter writes it"},
        {"window", "fps", "{N}", fpsDefault(), fpsSettingText()},
        {"window", "pictures", "{FOLDER}", "",
         "where PrintScreen saves: an absolute folder or one under `~/`. Empty (the default), or a folder "
         "that does not exist, means `$XDG_PICTURES_DIR`, else the pictures folder named in "
         "`~/.config/user-dirs.dirs`, else the settings folder; never the current (data) folder"},
        {"window", "pause-on-focus-loss", "`yes` | `no`", "no",
         "when the window loses the focus during a battle, the battle's next frame opens its own pause "
         "box, as P does, which holds the battle until a key is pressed (the game always ran on, so this "
         "is off by default; the other screens go on as ever)"},
        {"window", "language", "`es` | `en`", "es",
         "the language of the game's texts: Spanish, the game's own, or English, as `--lang`"},
    };
    return settings;
}

// Made afresh for each call. The options come from the table, but the exit statuses are plain text
// that must be kept in step with what main returns.
ProgramDoc windowProgramDoc() {
    return {
        "marvolantica",
        "A naval gunnery game: set up a mission on the menu, then fight it from the bridge.",
        {},
        optionDocs(windowOptionTable()),
        dataSearchSummary() +
            "\n\nExit status: 0 when the game ends (S on the menu, or the window closed), 1 on a run-time "
            "error or a recording lost part way, 2 on a bad option or a recording refused. See "
            "marvolantica(6)."};
}

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string* refused) {
    WindowOptions options;
    if (!applyOptions(windowOptionTable(), args, options, refused)) return std::nullopt;
    return options;
}

std::optional<std::string> recordingRefusal(const WindowOptions& options) {
    if (options.recordPath.empty() || options.recordOverwrite) return std::nullopt;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link that points nowhere counts as an
    // existing name. A missing path can also set ec, hence not_found is tested first; the other
    // order would refuse every new file.
    const auto status = std::filesystem::symlink_status(platform::pathFromUtf8(options.recordPath), ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) return options.recordPath + ": " + ec.message();
    // A folder, a device or a pipe is no file to replace either: the check of where the
    // recording can go says what it is, rather than offering --record-overwrite.
    const auto target = std::filesystem::status(platform::pathFromUtf8(options.recordPath), ec).type();
    // status follows links: a link to a folder leaves here without a refusal, while a dangling
    // link gives not_found and gets the message below. If this second look fails, the type is
    // neither of the two, and the decision is left to the later attempt to open the file.
    if (target != std::filesystem::file_type::regular && target != std::filesystem::file_type::not_found)
        return std::nullopt;
    // The path goes in as it was typed; main passes the whole message through printable before
    // showing it.
    return options.recordPath +
           " exists already: the recording never replaces a file unless given as "
           "--record-overwrite " +
           options.recordPath;
}

std::string windowUsage() { return usageText(windowProgramDoc()); }

std::string windowHelp() { return helpText(windowProgramDoc()); }

}  // namespace hosts
