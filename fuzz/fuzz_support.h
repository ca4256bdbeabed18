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
void runIsolated(const std::function<void()>& body);

// A scratch directory for this fuzzing process, made the current directory on first use.
const std::filesystem::path& scratchDirectory();
void writeFile(const std::string& name, std::string_view contents);

}  // namespace fuzzsupport
