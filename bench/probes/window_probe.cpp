// The floor the window is measured against: a minimal SDL2 program that presents the same rows
// at the same rate as the game's screen it stands for, and does nothing else. Its window is the
// game's (1280x960 by default), written straight into its surface with SDL's framebuffer hint set
// before anything else, as the game does where there is no GPU.
//
//   marvolantica-window-probe [--rows N] [--rate R] [--fps F --latency-log FILE] [--size WxH]
//
// --rows N --rate R: N rows of the 640x350 picture change R times a second (as the title's
//   glints change 7 rows some 55 times a second, a turning battle 115 rows 24 times); each
//   present scales those rows of a 640x350 picture into the window's rows made from them
//   (SDL_BlitScaled) and sends only those.
// --rate 0: nothing changes: the program waits for events (the floor of a menu).
// --fps F --latency-log FILE: frames at F a second that read the keys at the start of each
//   frame and show a key at that frame's present; each press's milliseconds from its event to
//   that present go to FILE, with the median at the end (the game's MARVOLANTICA_LATENCY_LOG).
// With MARVOLANTICA_EXEC_TIME set (seconds since the epoch when the program was started, as the
// measuring script sets it), the time from then to the first picture goes to standard error.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void noteFirstPicture() {
    static bool done = false;
    if (done) return;
    done = true;
    if (const char* exec = std::getenv("MARVOLANTICA_EXEC_TIME"))
        std::fprintf(stderr, "first picture %.1f ms after exec\n",
                     (wallSeconds() - std::atof(exec)) * 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 7, width = 1280, height = 960, fps = 0;
    double rate = 46;
    const char* latencyPath = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rows")
            rows = std::clamp(std::atoi(argv[i + 1]), 0, 350);
        else if (option == "--rate")
            rate = std::max(0.0, std::atof(argv[i + 1]));
        else if (option == "--fps")
            fps = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--latency-log")
            latencyPath = argv[i + 1];
        else if (option == "--size")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr,
                         "usage: %s [--rows N] [--rate R] [--fps F --latency-log FILE] [--size WxH]\n",
                         argv[0]);
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The picture, 640x350, in the window surface's own format.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 350, 32, surface->format->format);
    if (picture == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    noteFirstPicture();

    std::FILE* latency = latencyPath != nullptr ? std::fopen(latencyPath, "w") : nullptr;
    std::vector<double> measured;
    if (fps > 0) rate = fps;
    const double period = rate > 0 ? 1.0 / rate : 0;
    const double start = SDL_GetTicks() / 1000.0;
    double next = start + period;
    std::uint32_t colour = 0;
    int band = 0;
    std::vector<double> pressed;  // read at this frame's start, shown at its present
    for (;;) {
        SDL_Event e;
        if (period == 0) {
            if (SDL_WaitEvent(&e) == 0) continue;
            if (e.type == SDL_QUIT) break;
            continue;
        }
        // Wait for the frame's time, taking events as they come.
        for (;;) {
            const double left = next - SDL_GetTicks() / 1000.0;
            if (left <= 0) break;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left * 1000))) == 0) continue;
            if (e.type == SDL_QUIT) goto done;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) pressed.push_back(e.key.timestamp / 1000.0);
        }
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) goto done;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) pressed.push_back(e.key.timestamp / 1000.0);
        }
        next += period;
        if (rows > 0) {
            // `rows` rows of the 640x350 picture change, moving down it; they are scaled into
            // the window's rows made from them (as SDL scales, nearest pixel) and those are sent.
            const int first = band, count = std::min(rows, 350 - band);
            band = (band + rows) % 350;
            colour ^= 0x00404040u;
            SDL_Rect changed{0, first, 640, count};
            SDL_FillRect(picture, &changed, colour);
            const int top = first * height / 350, bottom = (first + count) * height / 350;
            SDL_Rect rect{0, top, width, bottom - top};
            SDL_BlitScaled(picture, &changed, surface, &rect);
            SDL_UpdateWindowSurfaceRects(window, &rect, 1);
        }
        const double shown = SDL_GetTicks() / 1000.0;
        for (double p : pressed) {
            measured.push_back(shown - p);
            if (latency != nullptr) std::fprintf(latency, "%.0f\n", (shown - p) * 1000.0);
        }
        pressed.clear();
    }
done:
    if (latency != nullptr && !measured.empty()) {
        std::sort(measured.begin(), measured.end());
        std::fprintf(latency, "# %zu presses, median %.0f ms, max %.0f ms\n", measured.size(),
                     measured[measured.size() / 2] * 1000.0, measured.back() * 1000.0);
    }
    if (latency != nullptr) std::fclose(latency);
    SDL_FreeSurface(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
