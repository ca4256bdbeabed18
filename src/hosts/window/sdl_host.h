#pragma once
// The window host: shows the display in an SDL window, turns SDL's keyboard into the PC's key
// texts and scan codes, plays tones through SDL audio, paces the game and records sessions.
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"
#include "hosts/window/layout.h"
#include "hosts/window/options.h"
#include "hosts/window/pacing.h"
#include "hosts/window/recorder.h"
#include "hosts/window/scaling.h"
#include "hosts/window/sound.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace hosts {

class SdlHost : public platform::Host {
public:
    // Opens the window (and the audio device, when there is one). Throws std::runtime_error when
    // there is no display to open a window on, or the recording cannot be written.
    explicit SdlHost(const WindowOptions& options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void poll() override;
    void frameShown() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    // The program ended on its own (or with an error) after the last poll: ends the recording.
    void finishRecording();
    // Shows a run-time error report on the text screen until the player presses a key or closes
    // the window; the player may have started the game from an icon and see no terminal.
    void showErrorReport(const std::string& report);

private:
    // A key event of the poll in progress, held until its text input has come too.
    struct PendingKey {
        KeyEventRecord event;
        bool awaitingText = false;
        int scanCodeBefore = 0;
    };

    [[noreturn]] void quit();
    void sleepWatching(double until);
    void pumpEvents();
    void onKeyDown(int usage, int layoutKey, std::uint16_t modifiers, bool repeat);
    void onKeyUp(int usage);
    void onTextInput(const char* utf8);
    void recordKeys();
    bool handleHostKey(int usage, std::uint16_t modifiers, bool repeat);
    void toggleFullscreen();
    void takeScreenshot();
    void updateRefreshRate();
    void presentIfDue();
    void present(bool pictureChanged);
    bool makeTextures();
    void forgetShownPicture();
    void writeRecording();

    void openWindow(int width, int height);
    bool chooseGpu();
    void presentWithGpu(bool pictureChanged);
    void presentOnSurface();

    SDL_Window* window_ = nullptr;
    // With a real GPU the renderer scales (two textures); with none (a software GL, a remote
    // display) the picture is scaled here and written straight into the window's surface.
    bool gpu_ = false;
    SharpScaler scaler_;
    std::vector<std::uint32_t> scaled_;
    const void* surface_ = nullptr;  // the window surface written last, and its size
    WindowSize surfaceSize_;
    bool surfaceValid_ = false;      // it holds the picture presented last, scaled
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;   // 640x350, enlarged without smoothing
    SDL_Texture* sharp_ = nullptr;   // the whole-pixel enlargement, scaled the last fraction linearly
    SharpFactors sharpSize_{0, 0};

    std::uint32_t audio_ = 0;  // SDL audio device, 0 when there is none
    SquareWave wave_;
    std::vector<std::int16_t> samples_;

    std::uint64_t counterStart_ = 0;
    double counterFrequency_ = 1;

    Pacing pacing_;
    std::uint64_t seenGeneration_ = ~std::uint64_t{0};
    bool repaint_ = true;
    // The picture presented last, and the one taken from the display for the next present
    // (after a present: the one before). Swapped, never copied.
    std::unique_ptr<platform::PagePixels> shown_ = std::make_unique<platform::PagePixels>();
    std::unique_ptr<platform::PagePixels> next_ = std::make_unique<platform::PagePixels>();
    std::vector<std::uint32_t> argb_;

    int scanCode_ = 0;              // the latest scan code handed to the game
    std::set<int> swallowed_;       // host keys held down: their releases stay with the host
    bool dropText_ = false;         // the last key press gave its own text: drop its text input
    std::vector<PendingKey> pollKeys_;
    bool inPoll_ = false;

    bool recordingOn_ = false;
    std::ofstream recordFile_;
    std::string recordPath_;
    SessionRecording recording_;
};

}  // namespace hosts
