/*
 * Turns arbitrary bytes into displayable text: a helper measures the valid UTF-8 sequence at an
 * index, which is copied whole, or gives 0, and then one byte is escaped.
 */
#include "hosts/common/printable.h"

#include <cstdint>

namespace hosts {

namespace {

// The length of the UTF-8 sequence at `text[i]` if it is a printable character, else 0.
std::size_t printableSequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The shift leaves the lead byte's payload bits: masks 0x1F, 0x0F and 0x07 for lengths 2, 3
    // and 4.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length. A smaller code is an overlong form: E0 80 80 decodes to 0, below 0x800.
    const std::uint32_t lowest[] = {0, 0, 0xA0, 0x800, 0x10000};  // 0x80-0x9F are control codes
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = printableSequence(text, i);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        constexpr char kHex[] = "0123456789abcdef";
        // Only one byte is consumed, so decoding resumes at the next: C2 80 becomes \xc2\x80.
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string printablePrefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return printable(text);
    // text[limit] exists, the text being longer. With limit 40 and a three-byte character at 39,
    // cut moves back to 39.
    std::size_t cut = limit;
    // Back to the start of a UTF-8 sequence, so no character is cut in half.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 && limit - cut < 3) --cut;
    return printable(text.substr(0, cut)) + "...";
}

}  // namespace hosts
