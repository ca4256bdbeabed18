// marvolantica-shapes: a workbench for whoever edits the mission data files (options.cpp lists
// its commands and options).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/printable.h"
#include "hosts/common/program_arguments.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "options.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "workbench.h"

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    std::string refused;
    const auto options = workbench::parseWorkbenchOptions(hosts::programArguments(argc, argv), &refused);
    if (!options) {
        std::fprintf(stderr, "marvolantica-shapes: %s\n%s\n", refused.c_str(),
                     hosts::usageText(workbench::workbenchProgramDoc()).c_str());
        return 2;
    }
    // Answered before the folder is looked at, so help and version work even where DIR does not
    // exist.
    if (options->help || options->version) {
        const std::string text =
            options->help ? hosts::helpText(workbench::workbenchProgramDoc()) : hosts::versionLine() + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    const std::string& command = options->command;
    std::filesystem::path dir = options->dir;
    std::filesystem::path out = options->out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        // symlink_status does not follow a link, so a link whose target is gone still counts as
        // existing and is reported as "is not a folder". The error_code overloads keep a failed
        // lookup from throwing.
        const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(dir, ec));
        std::fprintf(stderr, "marvolantica-shapes: %s %s\n",
                     hosts::printable(platform::utf8FromPath(dir)).c_str(),
                     missing ? "does not exist" : "is not a folder");
        return 2;
    }
    workbench::nameFilesIn(dir);
    // The platform is given a pointer to this local, so it has to live until the command has
    // finished, which it does by staying in main's scope.
    hosts::HeadlessHost host({});
    platform::installHost(&host);
    platform::resetPlatform();
    // Output paths are taken as given, before the data directory becomes the current one.
    if (!out.empty()) out = std::filesystem::absolute(out);
    // The parser lets through just "check" and "sheet" once help and version are dealt with, so
    // anything but "check" here is "sheet".
    return command == "check" ? workbench::runCheck(dir) : workbench::runSheet(dir, out, options->stretch);
}
