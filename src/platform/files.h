#pragma once
// Sequential reading of text files of the current directory; one file open at a time.
#include <string>

namespace platform {

// Longest line accepted, the longest text of the original platform.
constexpr std::size_t kMaxLineLength = 32767;

// "File not found" when it cannot be opened.
void openTextFile(const std::string& name);
// The next whole line. A line ends at CR (an LF right after it belongs to it) or at a lone LF;
// NUL bytes are dropped. "Input past end of file" when the file is already at its end.
std::string readLine();
// The next numeric field, separated by commas, blanks or line ends; leading blanks and line ends
// are skipped. "Input past end of file" at the end, "Malformed number" for a field that is none.
float readNumber();
void closeAllFiles();

// The open file's name and the line the next read starts on (for error reports).
std::string openFileName();
int currentLineNumber();

}  // namespace platform
