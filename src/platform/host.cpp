#include "platform/host.h"

#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "platform/tone.h"

namespace platform {

namespace {

// Stands in until main installs the real host: no input, a clock that stands still unless waited on.
class NullHost : public Host {
public:
    void poll() override {}
    void frameFinished() override {}
    double now() override { return now_; }
    void sleepUntil(double time) override {
        if (time > now_) now_ = time;
    }
    double secondsSinceMidnight() override { return 0; }
    void startTone(float, double) override {}

private:
    double now_ = 0;
};

NullHost nullHost;
Host* installed = &nullHost;

}  // namespace

void installHost(Host* h) { installed = h ? h : &nullHost; }

Host& host() { return *installed; }

void resetPlatform() {
    resetDisplay();
    resetKeyboard();
    resetTones();
    resetRandom();
    closeAllFiles();
    setDataFolder("");
    resetShapePen();
    forgetDecodedShapes();
}

}  // namespace platform
