#pragma once
// Text from outside (a file name, a line of a file, a key name) as it can be shown in a message
// on a terminal or a page: nothing in it can move the cursor, change colours or end a line.
#include <string>
#include <string_view>

namespace hosts {

// `text` with the bytes that are not printable (control codes, bytes that are no UTF-8) written
// as \xNN; printable UTF-8 is kept as it is.
std::string printable(std::string_view text);

// A name quoted in a message: at most its first `limit` bytes (cut between characters), as
// printable(), with "..." when it was longer, so a name of megabytes cannot flood a terminal.
std::string printablePrefix(std::string_view text, std::size_t limit = 40);

}  // namespace hosts
