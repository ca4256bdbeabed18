// The settings file read, one setting changed, written and read again. Properties: the change is
// what the reader then sees, every line but the one edited (or the one added after a last line
// without an end) comes back byte for byte, and writing the same change again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/settings.h"

namespace {

struct Change {
    const char* key;
    const char* value;
};

// The values the window writes: sizes as a resize gives them, the fullscreen toggle.
constexpr Change kChanges[] = {
    {"size", "1024x768"}, {"size", "auto"}, {"size", "3"}, {"fullscreen", "yes"},
    {"fullscreen", "no"}, {"fps", "60"},    {"fps", "24"}, {"pause-on-focus-loss", "yes"},
};

bool applied(const hosts::Settings& s, const Change& c) {
    const std::string_view key = c.key, value = c.value;
    if (key == "size") {
        if (value == "auto") return s.scale == 0 && s.width == 0 && s.height == 0;
        if (value == "3") return s.scale == 3 && s.width == 0;
        return s.scale == 0 && s.width == 1024 && s.height == 768;
    }
    if (key == "fullscreen") return s.fullscreen == (value == "yes");
    if (key == "fps") return s.fps == std::atoi(c.value);
    return s.pauseOnFocusLoss;
}

// The lines of a text with their line ends, as the writer keeps them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Change& change = kChanges[data[0] % std::size(kChanges)];
    const std::string before(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> warnings;
    (void)hosts::parseSettings(before, "fuzz.ini", warnings);

    const std::string after = hosts::withSetting(before, "window", change.key, change.value);
    warnings.clear();
    if (!applied(hosts::parseSettings(after, "fuzz.ini", warnings), change)) std::abort();
    if (hosts::withSetting(after, "window", change.key, change.value) != after) std::abort();
    // A new file gets the template; so does one that holds only a byte order mark and blanks.
    std::string_view body = before;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (blank(body)) return 0;

    // At most one line of the old text differs in the new one (the line edited, or the last
    // line, which gains a line end when a line is added after it); the rest is the same bytes.
    const auto old = linesOf(before), now = linesOf(after);
    if (now.size() < old.size()) std::abort();
    std::size_t same = 0;
    while (same < old.size() && old[same] == now[same]) ++same;
    std::size_t tail = 0;
    while (tail < old.size() - same && old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    if (same + tail + 1 < old.size()) std::abort();
    if (same + tail + 1 == old.size()) {
        const std::string_view was = old[same], is = now[same];
        const bool gainedEnd = same + 1 == old.size() && was.find('\n') == std::string_view::npos &&
                               is.substr(0, was.size()) == was;
        const bool sameEnd =
            was.ends_with('\n') == is.ends_with('\n') && was.ends_with("\r\n") == is.ends_with("\r\n");
        if (!gainedEnd && !(sameEnd && now.size() == old.size())) std::abort();
    }
    return 0;
}
