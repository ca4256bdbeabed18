#pragma once
// Test support: a virtual X server of our own (Xvfb, on the first free display), for the tests
// that open a real window.
#include <sys/types.h>

#include <string>

namespace testsupport {

// Started by the constructor, stopped by its process id.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":N", or empty when it did not start.
    const std::string& display() const { return display_; }
    void stop();

private:
    void start();

    pid_t pid_ = -1;
    std::string display_;
};

// Whether the shell finds the program.
bool haveProgram(const char* name);

}  // namespace testsupport
