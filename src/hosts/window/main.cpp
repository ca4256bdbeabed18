// marvolantica: the game in a window.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/host.h"
#include "hosts/window/sdl_host.h"
#include "hosts/window/options.h"
#include "shell/driver.h"

namespace {

// Runs the game in the open window; every way it can end becomes an exit status.
int runGame(hosts::SdlHost& host) {
    try {
        shell::runProgram();
        host.finishRecording();
        return 0;
    } catch (const platform::ProgramExit& exit) {
        host.finishRecording();
        return exit.status;
    } catch (const platform::RuntimeError& error) {
        std::cerr << error.report() << "\n";
        host.finishRecording();
        host.showErrorReport(error.report());
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "marvolantica: out of memory\n";
        host.finishRecording();
        host.showErrorReport("Out of memory");
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "marvolantica: internal error: " << error.what() << "\n";
        host.finishRecording();
        host.showErrorReport(std::string("Internal error: ") + error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = hosts::parseWindowOptions(args);
    if (!options) {
        std::cerr << hosts::windowUsage() << "\n";
        return 2;
    }
    if (const auto refusal = hosts::recordingRefusal(*options)) {
        std::cerr << "marvolantica: " << *refusal << "\n";
        return 2;
    }
    try {
        platform::resetPlatform();
        hosts::SdlHost host(*options);
        platform::installHost(&host);
        const int status = runGame(host);
        platform::installHost(nullptr);
        return status;
    } catch (const platform::ProgramExit& exit) {
        // Closed while the error report was on screen.
        platform::installHost(nullptr);
        return exit.status;
    } catch (const std::bad_alloc&) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: " << error.what() << "\n";
        return 1;
    } catch (...) {
        platform::installHost(nullptr);
        std::cerr << "marvolantica: unexpected error\n";
        return 1;
    }
}
