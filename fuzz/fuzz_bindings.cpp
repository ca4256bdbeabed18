// The gamepad's controls pressed and let go on several pads, in any order, with a layout the input
// may change. Properties: a key is never pressed twice without a release between, never released
// when it was not pressed, and once every control is let go (in an order the input chooses, or by
// unplugging) no key is left held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "hosts/window/bindings.h"

namespace {

// Names that press the same key in different spellings, and keys of their own.
constexpr const char* kKeys[] = {"UP", "up", "Up", "DOWN", "a", "A", "SPACE", "ENTER", "z", "Z", "ESC", "F1"};

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool empty() const { return at >= size; }
    unsigned next() { return at < size ? data[at++] : 0; }
};

// What the game has been given, key by key: true while held.
struct Held {
    std::map<int, bool> down;
    void take(const std::vector<hosts::GameKey>& keys) {
        for (const hosts::GameKey& key : keys) {
            bool& isDown = down[key.makeCode];
            if (isDown == key.press) std::abort();  // a second press, or a release of nothing
            isDown = key.press;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    // The layout: some controls given keys of the input's choosing.
    hosts::GamepadLayout layout = hosts::defaultGamepadLayout();
    for (unsigned n = in.next() % 8; n > 0; --n) {
        const unsigned control = in.next() % hosts::kGamepadControls;
        layout.key[control] = kKeys[in.next() % std::size(kKeys)];
    }
    hosts::GamepadInput input;
    Held held;
    while (!in.empty()) {
        const unsigned op = in.next();
        const int pad = static_cast<int>(op >> 6);  // four pads
        switch (op % 4) {
            case 0:
            case 1:
                held.take(hosts::gamepadButton(input, layout, pad, static_cast<int>(in.next() % 24) - 1,
                                               op % 4 == 0));
                break;
            case 2: {
                const int axis = static_cast<int>(in.next() % 7);
                const int value = static_cast<int>(static_cast<std::int16_t>(in.next() << 8 | in.next()));
                held.take(hosts::gamepadAxis(input, layout, pad, axis, value));
                break;
            }
            default:
                if ((op & 0x30) == 0x30) held.take(hosts::gamepadRemoved(input, layout, pad));
                break;
        }
    }
    // Let everything go: every button up and every axis back to rest, pad by pad, then unplug.
    std::uint32_t order = static_cast<std::uint32_t>(size) * 2654435761u;
    for (int pad = 0; pad < 4; ++pad) {
        for (int i = 0; i < hosts::kGamepadButtons + 6; ++i) {
            order = order * 1664525u + 1013904223u;
            const int pick = static_cast<int>((order >> 16) % (hosts::kGamepadButtons + 6));
            if (pick < hosts::kGamepadButtons)
                held.take(hosts::gamepadButton(input, layout, pad, pick, false));
            else
                held.take(hosts::gamepadAxis(input, layout, pad, pick - hosts::kGamepadButtons, 0));
        }
        for (int button = 0; button < hosts::kGamepadButtons; ++button)
            held.take(hosts::gamepadButton(input, layout, pad, button, false));
        for (int axis = 0; axis < 6; ++axis) held.take(hosts::gamepadAxis(input, layout, pad, axis, 0));
    }
    for (const auto& [key, isDown] : held.down)
        if (isDown) std::abort();  // every control is let go, yet the key is held
    for (int pad = 0; pad < 4; ++pad)
        if (!hosts::gamepadRemoved(input, layout, pad).empty()) std::abort();
    return 0;
}
