#pragma once
// What the window writes back to the settings file as the player plays: the window's size out of
// fullscreen (once it has held for half a second, not at every step of a drag) and the fullscreen
// switch. A file that cannot be written is a warning; the game goes on.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <filesystem>
#include <string>

#include "hosts/common/layout.h"

namespace hosts {

class SettingsSaver {
public:
    // Nothing is saved when `file` is empty.
    explicit SettingsSaver(std::filesystem::path file) : file_(std::move(file)) {}
    // A resize not saved yet is saved now.
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    // The window's size out of fullscreen as the settings know it (where the window was placed).
    void windowPlaced(WindowSize size) { windowed_ = size; }
    // The player resized the window (out of fullscreen) at `now`.
    void windowResized(WindowSize size, double now);
    // Saves a resize that has held long enough by `now`.
    void saveDue(double now);
    void save(const char* section, const char* key, const std::string& value);

private:
    void saveSize();

    std::filesystem::path file_;
    WindowSize windowed_;  // the window's size out of fullscreen, as the settings know it
    WindowSize pending_;   // a resize not saved yet (the player may still be dragging)
    double pendingSince_ = 0;
};

}  // namespace hosts
