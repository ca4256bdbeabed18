// What check and sheet share: composing the battle's command texts and a clean page to draw on.
#include <cstddef>

#include "platform/drawing.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "workbench.h"

namespace workbench {

// The text doubles as the label checkCost puts before a position, as in "ta 90 at 300, 249". There
// is no default case, so a value outside the three poses falls through to the empty string.
const char* poseName(Pose pose) {
    switch (pose) {
        case Pose::TurnedLeft:
            return "ta 90";
        case Pose::TurnedRight:
            return "ta -90";
        case Pose::Upright:
            return "ta 0";
    }
    return "";
}

// Each call starts from a fresh BattleState and copies in just the shapes and their origins, so
// nothing else in data can affect the text. Upright goes through object slot 1, the two turned
// poses through target slot 1.
world::ComposedShape vehicleText(const Data& data, int shape, Pose pose, int x, int y) {
    world::BattleState state;
    state.vehicleShapes = data.state.vehicleShapes;
    state.vehicleOrigins = data.state.vehicleOrigins;
    if (pose == Pose::Upright) {
        state.object[1].shape = static_cast<float>(shape);
        state.object[1].screenX = static_cast<float>(x);
        state.object[1].screenY = static_cast<float>(y);
        return world::composeObjectText(state, 1);
    }
    // Target 1 turns against the sign of its speed: falling bearing, moving left, ta 90.
    state.target[1].shape = static_cast<float>(shape);
    state.target[1].speed = pose == Pose::TurnedLeft ? -0.1f : 0.1f;
    state.target[1].screenX = static_cast<float>(x);
    state.target[1].screenY = static_cast<float>(y);
    return world::composeTargetText(state, 1);
}

// Unlike vehicleText, this writes into the caller's data and leaves the scenario and position
// there. The settings pointer is set again on each call, so it refers to this Data's own settings,
// which must outlive any use of the state.
world::ComposedShape sceneryText(Data& data, int scenario, int x, int y) {
    data.settings.scenarioIndex = scenario;
    data.state.settings = &data.settings;
    data.state.sceneryX = static_cast<float>(x);
    data.state.sceneryY = static_cast<float>(y);
    return world::composeSceneryText(data.state);
}

// Copies everything but the P commands: "U10P4,4R5" becomes "U10R5", since after the P the scan
// takes 4, the comma and 4, then stops at R.
std::string withoutFills(const std::string& commands) {
    // P is the only command with that letter, and its two numbers are all that follow it.
    std::string out;
    std::size_t i = 0;
    auto skip = [&](auto accept) {
        while (i < commands.size() && (commands[i] == ' ' || commands[i] == '\t' || accept(commands[i]))) ++i;
    };
    auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; };
    while (i < commands.size()) {
        const char c = commands[i];
        if (c == 'P' || c == 'p') {
            ++i;
            skip(isNumberChar);
            // The comma may be missing: in "P4 4" the first skip has already taken both numbers,
            // because it passes over blanks too.
            if (i < commands.size() && commands[i] == ',') ++i;
            skip(isNumberChar);
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

void clearDrawingPage() {
    platform::setGraphicsMode(1);
    // The far corner is inclusive, hence the - 1 on both sides.
    platform::fillBox(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, 0);
    platform::setLastPoint(0, 0);
    platform::setPenColour(15);
}

namespace {

std::filesystem::path filesFolder;  // "" for the current folder

// An empty name must stay empty, since joining it to the folder would turn "no file" into the
// folder's own path.
std::string fileName(const std::string& file) {
    return filesFolder.empty() || file.empty()
               ? file
               : platform::utf8FromPath(filesFolder / platform::pathFromUtf8(file));
}

}  // namespace

// A folder of "." is stored as empty so that messages show a bare file name without "./" in front.
void nameFilesIn(const std::filesystem::path& folder) { filesFolder = folder == "." ? "" : folder; }

// checkCost also uses this text as its map key, so pieces from the same file and line share one
// entry.
std::string originText(const platform::TextOrigin& origin) {
    if (origin.file.empty()) return "(program text)";
    return fileName(origin.file) + ", line " + std::to_string(origin.line);
}

// Rebuilds the error with the same message and line but the folder in its file name, leaving the
// layout to report().
std::string errorText(const platform::RuntimeError& error) {
    const platform::TextOrigin& origin = error.origin();
    return platform::RuntimeError(error.message(), {fileName(origin.file), origin.line}).report();
}

}  // namespace workbench
