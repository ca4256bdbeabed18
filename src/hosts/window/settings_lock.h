#pragma once
// What saving the settings asks of the system: a lock two games take turns on, and whether the
// player made the file read-only (settings_lock.cpp; settings_lock_windows.cpp on Windows).
#include <cstdint>
#include <filesystem>

namespace hosts {

// Two games share one settings file: each save holds this lock from its read to its rename, so
// neither writes back a copy that misses the other's change. The lock is on a file of its own
// beside the settings (the settings file itself is replaced by every save, so a lock on it would
// be on the old file). Where no lock can be had the save goes on unlocked, as a game that cannot
// save its size is worse than a race that is rare.
class SettingsLock {
public:
    explicit SettingsLock(const std::filesystem::path& file);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    std::intptr_t handle_ = -1;  // a descriptor, or Windows' handle
};

// True when `file` is there and may not be written by us (or has no write permission at all).
bool isReadOnlyFile(const std::filesystem::path& file);

}  // namespace hosts
