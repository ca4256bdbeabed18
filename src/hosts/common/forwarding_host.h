#pragma once
// A host that hands every call to another: the base of hosts that add one thing to an existing
// one (the page yielding to the browser while the headless host runs a script, a test watching
// the polls).
#include "platform/host.h"

namespace hosts {

class ForwardingHost : public platform::Host {
public:
    explicit ForwardingHost(platform::Host& inner) : inner_(inner) {}
    void poll() override { inner_.poll(); }
    void frameFinished() override { inner_.frameFinished(); }
    double now() override { return inner_.now(); }
    void sleepUntil(double time) override { inner_.sleepUntil(time); }
    double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }
    void startTone(float frequency, double seconds) override { inner_.startTone(frequency, seconds); }

private:
    platform::Host& inner_;
};

}  // namespace hosts
