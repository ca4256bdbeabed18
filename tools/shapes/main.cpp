// marvolantica-shapes: a workbench for whoever edits the mission data files.
//   marvolantica-shapes check [DIR]              problems of the four files of DIR, exit 1 if any
//   marvolantica-shapes sheet [DIR] --out FILE [--stretch]
//                                                contact sheet of every shape as a PNG; with
//                                                --stretch as tall as on a 4:3 monitor
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/headless/headless_host.h"
#include "platform/host.h"
#include "workbench.h"

namespace {

int usage() {
    std::fputs(
        "usage: marvolantica-shapes check [DIR]\n"
        "       marvolantica-shapes sheet [DIR] --out FILE.png [--stretch]\n"
        "DIR holds modos.zel, opciones.zel, escenari.zel and vehic.zel (default: the current directory).\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string command = args[0];
    std::filesystem::path dir = ".";
    std::filesystem::path out;
    bool haveDir = false, stretch = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--out" && command == "sheet" && i + 1 < args.size() && out.empty()) {
            out = args[++i];
        } else if (args[i] == "--stretch" && command == "sheet" && !stretch) {
            stretch = true;
        } else if (!haveDir && !args[i].empty() && args[i][0] != '-') {
            dir = args[i];
            haveDir = true;
        } else {
            return usage();
        }
    }
    if (command == "sheet" && out.empty()) return usage();
    if (command != "check" && command != "sheet") return usage();
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "marvolantica-shapes: %s is not a directory\n", dir.string().c_str());
        return 2;
    }
    hosts::HeadlessHost host({});
    platform::installHost(&host);
    platform::resetPlatform();
    // Output paths are taken as given, before the data directory becomes the current one.
    if (!out.empty()) out = std::filesystem::absolute(out);
    return command == "check" ? workbench::runCheck(dir) : workbench::runSheet(dir, out, stretch);
}
