#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include "support/headless_fixture.h"

namespace testsupport {

namespace {

// Whether a client is taken by the server of display ":N", as Xlib would be: an X connection set
// up (no authorisation, as our servers ask none) and answered with success, through the abstract
// socket that clients try first, else the file.
bool answers(const std::string& display) {
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() + 1 >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // Little-endian byte order, protocol 11.0, no authorisation.
        const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        unsigned char reply = 0;
        const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                        ::write(fd, setup, sizeof setup) == static_cast<ssize_t>(sizeof setup) &&
                        ::read(fd, &reply, 1) == 1 && reply == 1;
        ::close(fd);
        if (ok) return true;
    }
    return false;
}

}  // namespace

// Many tests start servers at once, and other programs on the machine may too: a server that
// said it was ready but does not take a client is replaced by another.
VirtualDisplay::VirtualDisplay() {
    // (Up to half a minute each, only as a guard: a starved server can be slow to answer.)
    for (int attempt = 0; attempt < 2; ++attempt) {
        start();
        for (int wait = 0; wait < 300 && !display_.empty(); ++wait) {
            if (answers(display_)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stop();
        display_.clear();
    }
}

void VirtualDisplay::start() {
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
