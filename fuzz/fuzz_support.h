#pragma once
// What every fuzz target shares: a fresh platform with a headless host per input, and a scratch
// directory to write data files into.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fuzzsupport {

// Runs `body` on a freshly reset platform. A platform error or a normal end is an ordinary
// outcome for a fuzz input; anything else escapes and is reported by the fuzzer.
// With keepPolling the keyboard only ever reads empty, so screens that poll run on; otherwise the
// first poll ends the program as a script that runs out does.
void runIsolated(const std::function<void()>& body, bool keepPolling = false);

// A scratch directory for this fuzzing process, made the current directory on first use.
const std::filesystem::path& scratchDirectory();
void writeFile(const std::string& name, std::string_view contents);

}  // namespace fuzzsupport
