/*
 * Lets a resize settle before it reaches the settings file: every new size restarts the wait,
 * saveDue writes it once the wait is over, and the destructor writes one still waiting.
 */
#include "hosts/window/settings_saver.h"

#include <iostream>

#include "hosts/window/settings.h"

namespace hosts {

namespace {

constexpr double kResizeHeldSeconds = 0.5;

}  // namespace

SettingsSaver::~SettingsSaver() {
    try {
        saveSize();
    } catch (...) {
        // Out of memory at the very end: the size is not remembered, nothing else is lost.
    }
}

void SettingsSaver::windowResized(WindowSize size, double now) {
    // The saved size counts as news while another is pending: with 800x600 saved and 900x700
    // waiting, going back to 800x600 must replace the 900x700, and saveSize then writes nothing.
    if (size == windowed_ && pending_ == WindowSize{}) return;
    pending_ = size;
    pendingSince_ = now;
}

void SettingsSaver::saveDue(double now) {
    if (pending_ == WindowSize{} || now - pendingSince_ < kResizeHeldSeconds) return;
    saveSize();
}

void SettingsSaver::saveSize() {
    if (pending_ == WindowSize{}) return;
    const WindowSize size = pending_;
    // Cleared before the write, so a failed save warns once and is not tried again at each
    // saveDue.
    pending_ = {};
    if (size == windowed_) return;
    windowed_ = size;
    save("window", "size", sizeSettingValue(size.w, size.h));
}

void SettingsSaver::save(const char* section, const char* key, const std::string& value) {
    if (file_.empty()) return;
    std::string error;
    if (!saveSetting(file_, section, key, value, error))
        std::cerr << "marvolantica: the settings were not saved: " << error << "\n";
}

}  // namespace hosts
