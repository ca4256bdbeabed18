/*
 * Opens a mono 16-bit output at the first tone and queues each tone's samples on it; one failed
 * attempt leaves the object silent for good.
 */
#include "hosts/window/sdl_audio.h"

namespace hosts {

namespace {

constexpr int kAudioRate = 44100;

}  // namespace

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::open() {
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No callback, so samples are queued; no changes allowed, so SDL converts from this format
    // itself.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) {
        wave_.sampleRate = kAudioRate;
        // SDL opens devices paused.
        SDL_PauseAudioDevice(device_, 0);
    }
}

void SdlAudio::startTone(float frequency, double seconds) {
    if (!tried_) open();
    if (device_ == 0) return;
    samples_.clear();
    appendTone(wave_, frequency, seconds, samples_);
    if (samples_.empty()) return;
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

}  // namespace hosts
