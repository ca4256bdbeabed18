#pragma once
// The game's tones through SDL audio: a square wave queued on a device opened at the first tone
// (an open device keeps a thread waking many times a second, and most sessions never sound one).
// Sound is a nicety: without a device the tones still pace the game by the clock, silently.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/common/sound.h"

namespace hosts {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void startTone(float frequency, double seconds);

private:
    void open();

    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;  // 0 when there is none
    SquareWave wave_;
    std::vector<std::int16_t> samples_;
};

}  // namespace hosts
