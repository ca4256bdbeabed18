#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/headless_fixture.h"

namespace testsupport {

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[32] = {};
    const ssize_t got = pid_ > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : -1;  // when it is ready
    ::close(fds[0]);
    if (got > 0) display_ = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
}

void VirtualDisplay::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool haveProgram(const char* name) {
    return shellStatus(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

}  // namespace testsupport
