#pragma once
// Sequential reading of text files of the data folder; one file open at a time.
#include <string>

namespace platform {

// Longest line accepted, the longest text of the original platform. A longer line is refused
// with "Line too long" by either reader as soon as it passes this length.
constexpr std::size_t kMaxLineLength = 32767;

// The folder openTextFile opens its names in; empty (the start-up state) is the current directory.
// Reports keep naming the file alone, as the game always did.
void setDataFolder(const std::string& folder);

// "File not found" when it cannot be opened (also for a folder, a pipe or a device);
// "Permission denied", naming the file with its folder, when it is there but may not be read.
void openTextFile(const std::string& name);
// The next whole line. A line ends at CR (an LF right after it belongs to it) or at a lone LF;
// NUL bytes are dropped, though they count towards kMaxLineLength. "Input past end of file" when
// the file is already at its end.
std::string readLine();
// The next numeric field, separated by commas, blanks or line ends; leading blanks and line ends
// are skipped. "Input past end of file" at the end, "Malformed number" for a field that is none,
// "Overflow" for a value beyond single precision.
float readNumber();
void closeAllFiles();

// The open file's name and the line the next read starts on (for error reports).
std::string openFileName();
int currentLineNumber();

}  // namespace platform
