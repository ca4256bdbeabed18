#pragma once
// What is on display, written to files: the headless host's `shot` and `text`. Each file is
// complete or not there: a failed write throws ScriptError and leaves an old file as it was.
#include <string>

namespace hosts {

// Writes what is on display as an indexed 640x350 PNG (palette index = colour index).
void writeScreenshot(const std::string& pngPath);
// Writes the text cells on display: 25 lines of characters (UTF-8), then 25 lines of 80 hex
// foreground digits, then 25 lines of background digits.
void writeTextDump(const std::string& txtPath);

}  // namespace hosts
