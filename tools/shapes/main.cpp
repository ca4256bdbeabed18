// marvolantica-shapes: a workbench for whoever edits the mission data files (options.cpp lists
// its commands and options).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/program_arguments.h"
#include "hosts/common/version.h"
#include "hosts/headless/headless_host.h"
#include "options.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "workbench.h"

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    const auto options = workbench::parseWorkbenchOptions(hosts::programArguments(argc, argv));
    if (!options) {
        std::fprintf(stderr, "%s\n", hosts::usageText(workbench::workbenchProgramDoc()).c_str());
        return 2;
    }
    if (options->help || options->version) {
        const std::string text =
            options->help ? hosts::helpText(workbench::workbenchProgramDoc()) : hosts::versionLine() + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    const std::string& command = options->command;
    std::filesystem::path dir = options->dir;
    std::filesystem::path out = options->out;
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "marvolantica-shapes: %s is not a directory\n",
                     platform::utf8FromPath(dir).c_str());
        return 2;
    }
    hosts::HeadlessHost host({});
    platform::installHost(&host);
    platform::resetPlatform();
    // Output paths are taken as given, before the data directory becomes the current one.
    if (!out.empty()) out = std::filesystem::absolute(out);
    return command == "check" ? workbench::runCheck(dir) : workbench::runSheet(dir, out, options->stretch);
}
