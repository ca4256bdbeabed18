// A script read as it runs, through a pipe, taken in chunks of random sizes, against the same
// text parsed whole. Property: the same commands, and the same error at the same line.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <sched.h>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/script.h"

namespace {

bool sameCommand(const hosts::ScriptCommand& a, const hosts::ScriptCommand& b) {
    return a.kind == b.kind && a.argument == b.argument && a.number == b.number && a.line == b.line;
}

struct Outcome {
    std::vector<hosts::ScriptCommand> commands;
    std::optional<std::string> error;
};

// Writes `text` into the pipe a chunk at a time, each once the reader has taken the one before,
// so that the reader's reads end where the chunks end.
void feed(int fd, const std::string& text, std::uint32_t seed, const std::atomic<bool>& done) {
    std::size_t at = 0;
    while (at < text.size() && !done) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t most = (seed >> 28) == 0 ? 70000 : (seed >> 24) % 64 + 1;
        const std::size_t chunk = std::min(text.size() - at, (seed >> 8) % most + 1);
        const ssize_t wrote = ::write(fd, text.data() + at, chunk);
        if (wrote <= 0) break;  // the reader has stopped
        at += static_cast<std::size_t>(wrote);
        int waiting = 0;
        while (!done && ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) sched_yield();
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    static const bool ignored = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
    const std::uint32_t seed =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    Outcome whole;
    try {
        whole.commands = hosts::parseScript(text);
    } catch (const hosts::ScriptError& e) {
        whole.error = e.message;
    }

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    std::string error;
    auto reader = hosts::ScriptReader::open("/proc/self/fd/" + std::to_string(fds[0]), error);
    ::close(fds[0]);
    if (!reader) std::abort();
    std::atomic<bool> done{false};
    std::thread writer(feed, fds[1], std::cref(text), seed, std::cref(done));
    Outcome streamed;
    try {
        while (auto command = reader->next()) streamed.commands.push_back(std::move(*command));
    } catch (const hosts::ScriptError& e) {
        streamed.error = e.message;
    }
    done = true;
    reader.reset();  // the writer's next write fails: nobody reads
    writer.join();

    if (streamed.error != whole.error) std::abort();
    // Parsed whole, an error leaves no commands to compare; read as it runs, those before it came.
    if (!whole.error) {
        if (streamed.commands.size() != whole.commands.size()) std::abort();
        for (std::size_t i = 0; i < whole.commands.size(); ++i)
            if (!sameCommand(streamed.commands[i], whole.commands[i])) std::abort();
    }
    return 0;
}
