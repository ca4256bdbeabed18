// A long headless soak: plays battle after battle across all six mission types with random held
// keys, reaches every ending, returns to the menu in between, and checks that memory does not
// grow from one battle to the next. The input is generated as the game runs (it watches the
// screen to know where it is) and can be written out as a headless script for replay.
//
//   marvolantica-soak [--frames N] [--seed N] [--script-out FILE]   (run in a folder with the data)
//
// Leaks are judged by counting: every operator new and delete of the program goes through the
// counters below, large blocks as much as small ones, and the blocks and bytes live at the menu
// after each battle are compared battle k against battle k + kLeakSpan. A leak grows them
// battle after battle; the game's own caches settle.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/game_speed.h"
#include "hosts/common/key_names.h"
#include "hosts/common/printable.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/driver.h"

// ---- counted allocations ------------------------------------------------------------------------

namespace {

std::atomic<std::int64_t> liveBlocks{0};
std::atomic<std::int64_t> liveBytes{0};

void* countedAllocation(std::size_t size, std::size_t alignment) {
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) return nullptr;
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void countedRelease(void* p) noexcept {
    if (p == nullptr) return;
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void* countedOrThrow(std::size_t size, std::size_t alignment) {
    void* p = countedAllocation(size, alignment);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return countedOrThrow(size, 0); }
void* operator new[](std::size_t size) { return countedOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return countedOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return countedOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocation(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocation(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { countedRelease(p); }
void operator delete[](void* p) noexcept { countedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete(void* p, std::align_val_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedRelease(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedRelease(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedRelease(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedRelease(p); }

namespace {

// The soak's own growing record (the script it typed) stays out of the counts.
template <class T>
struct UncountedAllocator {
    using value_type = T;
    UncountedAllocator() = default;
    template <class U>
    UncountedAllocator(const UncountedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    bool operator==(const UncountedAllocator&) const { return true; }
};
using UncountedString = std::basic_string<char, std::char_traits<char>, UncountedAllocator<char>>;

// Live blocks and bytes at the same point of two battles this many apart are compared.
constexpr std::size_t kLeakSpan = 20;
// A real leak of even one small block a battle gains kLeakSpan blocks over the span; the game's
// caches settle within a few blocks and a few kilobytes.
constexpr std::int64_t kBlockMargin = 8;
constexpr std::int64_t kByteMargin = 16 * 1024;

struct LiveMemory {
    std::int64_t blocks = 0, bytes = 0;
};

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Bytes the program holds on the heap: what a leak makes grow. Resident memory also grows as
// code and data are touched for the first time, so it is reported but not judged.
long heapKilobytes() { return static_cast<long>(mallinfo2().uordblks / 1024); }

bool displayShows(const char* cp437Text) {
    const platform::TextCells& cells = platform::textOnDisplay();
    std::string all;
    all.reserve(cells.size());
    for (const platform::TextCell& cell : cells) all.push_back(static_cast<char>(cell.character));
    return all.find(cp437Text) != std::string::npos;
}

// How a battle is meant to end.
enum class Plan { RandomThenEscape, RunOutOfAmmunition, GetSunk, CompleteMission };
constexpr int kPlans = 4;

struct Stats {
    std::uint64_t frames = 0, polls = 0, battles = 0, shots = 0;
    int sunk = 0, captured = 0, completed = 0;
    long firstBattleKb = 0, lastBattleKb = 0, peakKb = 0;  // resident
    long firstHeapKb = 0, lastHeapKb = 0, peakHeapKb = 0;  // heap in use
    std::vector<LiveMemory> live;                          // counted at the menu after each battle
};

class SoakHost : public platform::Host {
public:
    SoakHost(std::uint64_t frameBudget, unsigned seed, bool leak)
        : budget_(frameBudget), random_(seed), leak_(leak) {}

    void poll() override {
        ++stats.polls;
        // The break code of a `key` press arrives one poll after its make code.
        if (pendingBreak_ >= 0) {
            deliver(pendingBreak_);
            write("up " + hosts::keyNameForScanCode(pendingBreak_ - 128));
            pendingBreak_ = -1;
        }
        const bool inFrames = framesAtLastPoll_ != stats.frames;
        framesAtLastPoll_ = stats.frames;
        if (platform::display().mode == platform::ScreenMode::Text) {
            onMenu();
        } else if (inFrames) {
            idlePolls_ = 0;
            onFrame();
            // The frame reads the scan code right after this poll; space fires.
            if (inBattle_ && !endingSeen_ && lastDelivered_ == 57) ++stats.shots;
        } else {
            onWait();
        }
        ++pendingWaits_;
    }
    void frameFinished() override {
        ++stats.frames;
        now_ += hosts::kDefaultFrameSeconds;
    }
    double now() override { return now_; }
    void sleepUntil(double time) override {
        if (time > now_) now_ = time;
    }
    double secondsSinceMidnight() override {
        clock_ = (clock_ + 3607) % 86400;
        // The reseed follows the poll just counted: on replay the clock must be set at that poll,
        // before the wait that lets it pass.
        if (pendingWaits_ > 0) {
            --pendingWaits_;
            write("clock " + std::to_string(clock_));
            pendingWaits_ = 1;
        } else {
            write("clock " + std::to_string(clock_));
        }
        return clock_;
    }
    void startTone(float, double) override {}

    Stats stats;
    // The script of the whole session, as the headless host replays it.
    std::string script() {
        write("quit");
        return std::string(script_.begin(), script_.end());
    }

private:
    // A script line, after the polls that passed since the last one.
    void write(const std::string& line) {
        if (pendingWaits_ > 0) {
            const std::string wait = "wait " + std::to_string(pendingWaits_) + "\n";
            script_.append(wait.begin(), wait.end());
        }
        pendingWaits_ = 0;
        script_.append(line.begin(), line.end());
        script_ += '\n';
    }
    void deliver(int code) {
        platform::deliverScanCode(code);
        lastDelivered_ = code;
    }
    void press(const char* name) {
        const auto key = hosts::lookUpKey(name);
        platform::queueKeyText(key->text);
        deliver(key->scanCode);
        pendingBreak_ = key->scanCode + 128;
        write(std::string("down ") + name);
    }
    void hold(const char* name) {
        release();
        const auto key = hosts::lookUpKey(name);
        platform::queueKeyText(key->text);
        deliver(key->scanCode);
        held_ = key->scanCode;
        write(std::string("down ") + name);
    }
    void release() {
        if (held_ < 0) return;
        deliver(held_ + 128);
        write("up " + hosts::keyNameForScanCode(held_));
        held_ = -1;
    }

    void onMenu() {
        if (menuKeys_.empty()) {
            if (inBattle_) {
                // Back from a battle: the battle's tables are gone, measure.
                inBattle_ = false;
                const long kb = residentKilobytes();
                const long heap = heapKilobytes();
                if (stats.battles == 1) {
                    stats.firstBattleKb = kb;
                    stats.firstHeapKb = heap;
                }
                stats.lastBattleKb = kb;
                stats.lastHeapKb = heap;
                if (kb > stats.peakKb) stats.peakKb = kb;
                if (heap > stats.peakHeapKb) stats.peakHeapKb = heap;
                // --leak-one-block-a-battle: what a leak looks like, for the test of the verdict.
                if (leak_) leaked_ = new std::uint64_t(stats.battles);
                stats.live.push_back({liveBlocks.load(), liveBytes.load()});
            }
            if (stats.frames >= budget_ && stats.battles >= 6 * kPlans) {
                menuKeys_ = {"s"};
            } else {
                planBattle();
            }
        }
        const std::string key = menuKeys_.front();
        menuKeys_.erase(menuKeys_.begin());
        press(key.c_str());
        if (key == "a") {
            inBattle_ = true;
            ++stats.battles;
            battleFrame_ = 0;
            endingSeen_ = false;
        }
    }

    void planBattle() {
        const std::uint64_t b = stats.battles;
        plan_ = static_cast<Plan>(b % kPlans);
        const int mission = static_cast<int>((b / kPlans) % 6);
        menuKeys_.clear();
        for (int i = 0; i < mission; ++i) menuKeys_.push_back("m");
        menuKeys_.push_back("e");  // every scenario comes round
        for (std::uint64_t i = 0; i < b % 3; ++i) menuKeys_.push_back("e");
        if (plan_ == Plan::GetSunk) {
            menuKeys_.insert(menuKeys_.end(), {"c", "c", "c"});  // Madera: 200 hits
        }
        menuKeys_.push_back("a");
        randomFrames_ = 2000 + static_cast<unsigned>(random_() % 6000);
    }

    void onFrame() {
        ++battleFrame_;
        if (endingSeen_ || battleFrame_ > planEnd()) {
            // The ceremony, or a plan that did not end its battle: leave with ESC now and then.
            release();
            if (battleFrame_ % 40 == 0) press("ESC");
            return;
        }
        switch (plan_) {
            case Plan::RandomThenEscape:
                if (battleFrame_ == randomFrames_) {
                    release();
                    press("ESC");
                } else {
                    playRandomly();
                }
                break;
            case Plan::RunOutOfAmmunition:
                if (battleFrame_ == 1) hold("SPACE");
                break;
            case Plan::GetSunk:
                // Turn the view at random and never shoot: the armed vessels do the rest.
                if (battleFrame_ % 30 == 1) {
                    const int choice = static_cast<int>(static_cast<unsigned>(random_() % 3));
                    if (choice == 0)
                        hold("Z");
                    else if (choice == 1)
                        hold("C");
                    else
                        release();
                }
                break;
            case Plan::CompleteMission:
                // Turn until vessel 1 stands at the centre of the view, raise the sight onto it,
                // take progress to one short of the goal with the hidden key, and sink it.
                // Vessel 1 then drifts right to left through the sight for some twenty frames.
                if (battleFrame_ == 1) hold("Z");
                if (battleFrame_ == 22) release();
                if (battleFrame_ >= 23 && battleFrame_ <= 25) press("UP");
                if (battleFrame_ == 26) press("F10");
                if (battleFrame_ == 44) hold("SPACE");
                break;
        }
    }

    std::uint64_t planEnd() const {
        switch (plan_) {
            case Plan::RandomThenEscape:
                return randomFrames_ + 40;
            case Plan::RunOutOfAmmunition:
                return 10000;
            case Plan::GetSunk:
                return 40000;
            case Plan::CompleteMission:
                return 400;
        }
        return 0;
    }

    void playRandomly() {
        static const char* const keys[] = {"Z", "C", "V", "B", "N", "UP", "DOWN", "LEFT", "RIGHT", "SPACE"};
        if (battleFrame_ % 12 != 0) return;
        const unsigned roll = static_cast<unsigned>(random_() % 100);
        if (roll < 70) {
            hold(keys[static_cast<unsigned>(random_() % 10)]);
        } else if (roll < 97) {
            release();
        } else if (roll < 99) {
            release();
            press("p");  // a pause, ended by the wait rule below
        } else {
            release();
            press("F1");
        }
    }

    void onWait() {
        // A screen waiting for a key: the title, a message box, a scene, a pause or the help.
        if (++idlePolls_ < 30) return;
        idlePolls_ = 0;
        if (!endingSeen_) {
            if (displayShows("hundido")) {
                ++stats.sunk;
                endingSeen_ = true;
            } else if (displayShows("capturado")) {
                ++stats.captured;
                endingSeen_ = true;
            } else if (displayShows("Completada")) {
                ++stats.completed;
                endingSeen_ = true;
            }
        }
        press("ESC");
    }

    std::uint64_t budget_;
    std::mt19937 random_;
    double now_ = 0;
    int clock_ = 0;
    UncountedString script_;
    bool leak_ = false;
    std::uint64_t* leaked_ = nullptr;  // never freed, on purpose
    std::uint64_t pendingWaits_ = 0;
    int pendingBreak_ = -1;
    int held_ = -1;
    int lastDelivered_ = 0;
    std::uint64_t framesAtLastPoll_ = 0;
    int idlePolls_ = 0;
    std::vector<std::string> menuKeys_;
    bool inBattle_ = false;
    bool endingSeen_ = false;
    Plan plan_ = Plan::RandomThenEscape;
    std::uint64_t battleFrame_ = 0;
    std::uint64_t randomFrames_ = 0;
};

// The verdict on leaks: the first battle k whose live blocks or bytes kLeakSpan battles later
// exceed its own by more than the margin; empty when there is none.
std::string leakTrend(const std::vector<LiveMemory>& live) {
    for (std::size_t k = 0; k + kLeakSpan < live.size(); ++k) {
        const LiveMemory& before = live[k];
        const LiveMemory& after = live[k + kLeakSpan];
        if (after.blocks - before.blocks > kBlockMargin || after.bytes - before.bytes > kByteMargin) {
            return "live memory grew from battle " + std::to_string(k + 1) + " to battle " +
                   std::to_string(k + 1 + kLeakSpan) + ": " + std::to_string(before.blocks) + " to " +
                   std::to_string(after.blocks) + " blocks, " + std::to_string(before.bytes) + " to " +
                   std::to_string(after.bytes) + " bytes (margins " + std::to_string(kBlockMargin) +
                   " blocks, " + std::to_string(kByteMargin) + " bytes)";
        }
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    hosts::ignoreFileSizeSignal();
    std::uint64_t frames = 200000;
    unsigned seed = 1;
    std::string scriptOut;
    bool leak = false;
    const auto usage = [](const std::string& refused) {
        std::cerr << "marvolantica-soak: " << hosts::printablePrefix(refused) << "\n"
                  << "usage: marvolantica-soak [--frames N] [--seed N] [--script-out FILE]\n";
        return 2;
    };
    // A whole number, nothing else (std::stoull would take "12abc" and throw on "abc").
    const auto number = [](const std::string& text, std::uint64_t& value) {
        const char* end = text.data() + text.size();
        auto [rest, error] = std::from_chars(text.data(), end, value);
        return !text.empty() && error == std::errc() && rest == end;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--frames" || arg == "--seed" || arg == "--script-out") && i + 1 >= argc)
            return usage(arg + " needs its value");
        if (arg == "--frames") {
            if (!number(argv[++i], frames)) return usage("--frames " + std::string(argv[i]) + " is refused");
        } else if (arg == "--seed") {
            std::uint64_t value = 0;
            if (!number(argv[++i], value) || value > 0xFFFFFFFFu)
                return usage("--seed " + std::string(argv[i]) + " is refused");
            seed = static_cast<unsigned>(value);
        } else if (arg == "--script-out") {
            scriptOut = argv[++i];
        } else if (arg == "--leak-one-block-a-battle") {  // not in the usage: for the test of the verdict
            leak = true;
        } else {
            return usage("unknown option " + arg);
        }
    }
    SoakHost host(frames, seed, leak);
    platform::installHost(&host);
    platform::resetPlatform();
    int status = 0;
    try {
        shell::runProgram({platform::Language::Spanish});
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    } catch (const platform::RuntimeError& error) {
        std::cerr << "soak: " << error.report() << "\n";
        status = 1;
    }
    if (!scriptOut.empty()) {
        std::string error;
        if (!hosts::writeFileAtomically(scriptOut, host.script(), error)) {
            std::cerr << "soak: " << error << "\n";
            status = 1;
        }
    }
    const Stats& s = host.stats;
    std::printf("frames %llu, polls %llu, battles %llu, shots %llu\n",
                static_cast<unsigned long long>(s.frames), static_cast<unsigned long long>(s.polls),
                static_cast<unsigned long long>(s.battles), static_cast<unsigned long long>(s.shots));
    std::printf("endings: sunk %d, captured %d, mission complete %d\n", s.sunk, s.captured, s.completed);
    std::printf("resident memory after the first battle %ld kB, after the last %ld kB, highest %ld kB\n",
                s.firstBattleKb, s.lastBattleKb, s.peakKb);
    std::printf("heap in use after the first battle %ld kB, after the last %ld kB, highest %ld kB\n",
                s.firstHeapKb, s.lastHeapKb, s.peakHeapKb);
    bool ok = status == 0 && s.sunk > 0 && s.captured > 0 && s.completed > 0 && s.frames >= frames;
    if (!s.live.empty()) {
        LiveMemory low = s.live.front(), high = s.live.front();
        for (const LiveMemory& m : s.live) {
            low = {std::min(low.blocks, m.blocks), std::min(low.bytes, m.bytes)};
            high = {std::max(high.blocks, m.blocks), std::max(high.bytes, m.bytes)};
        }
        std::printf(
            "live allocations after each battle: %lld to %lld blocks, %lld to %lld bytes; first %lld, "
            "last %lld blocks\n",
            static_cast<long long>(low.blocks), static_cast<long long>(high.blocks),
            static_cast<long long>(low.bytes), static_cast<long long>(high.bytes),
            static_cast<long long>(s.live.front().blocks), static_cast<long long>(s.live.back().blocks));
    }
    if (s.live.size() <= kLeakSpan) {
        std::printf("too few battles (%zu) to judge leaks over %zu\n", s.live.size(), kLeakSpan);
        ok = false;
    } else if (const std::string trend = leakTrend(s.live); !trend.empty()) {
        std::printf("%s\n", trend.c_str());
        ok = false;
    }
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
