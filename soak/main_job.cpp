// The main job under a long random hand: boots the shipped game as the runner does, from "Splash",
// and plays it with a seeded random input script for a long run, failing on any logged error, on a
// crash, and on memory that keeps growing.
//
// The script is written a few seconds at a time, each piece in the input script format, for the
// place the game is in when the piece starts (the boot videos, the main menu, the intro, the game,
// its pause menu, a popup), so that the run gets past the menus, keeps playing, and pauses and comes
// back where the game lets it. It covers every control the format drives: the keys and mouse buttons the
// keyboard pollers read, mouse movement, pads (plugged in for a burst, then unplugged), touches and the
// pointer. The game starts again, with a fresh runtime on the same save folder, when the menu's Quit ends it,
// when a session has run 10 to 20 minutes (the player closes the game), after three minutes in a row in the
// main menu (he gives up on a screen with no way out), and after a minute with none of the game's places
// loaded (stranded: a failure).
//
//   soak_main_job [--seed N] [--frames N] [--log]
//       N frames at 1/60 s (default 100000, about 28 minutes of game; a few seconds to run), the
//       seed of the script (default 1); --log prints every line of the game's log with its frame.
//       `./run soak` hands its arguments to every check: --threads N is taken and means nothing here.
//
// Memory: after the first minute of each boot (its caches fill), the live heap (glibc's bytes in
// use) and the resident set are sampled every 100 frames, each sample with its state: the boot, the
// loaded scenes and the number of live objects. A fresh runtime starts low again, and within a boot
// the heap climbs to bounded marks (histories and listener lists that fill up to a cap) over about a
// session's length, so a slope within a boot says nothing of a whole run by itself. Two growths
// are judged, each against 128 kB:
//   - across boots: the heap one frame after each boot but the first (that one starts without a
//     save), fitted over the frame it booted at, times the run's frames. What a runtime leaves
//     behind when it goes lifts every later boot's start: memory never freed shows here whatever
//     the state it grew in.
//   - within a boot: one slope of heap over frames fitted within all the (boot, state) groups at
//     once (each about its own mean: the heap differs by tens of kB from state to state), times
//     the frames of the longest boot. A climb that restarts in every boot counts once, as the
//     player meets it once a session; a leak that a runtime frees only when it goes still shows,
//     over as long a session as the run held.
// Clean runs of 100000 frames (seeds 1-5, 7, 31) fit +16 to +94 kB within a boot and +2 to +46 kB
// across boots. A 16-byte block kept every 16 frames (2 bytes a frame, as malloc counts it) fits at
// 230 kB or more across boots (and 160 kB or more within one); the same blocks freed at every boot
// fit at 141 kB or more within a boot (the least on seed 3, whose longest boot is 38500 frames).
// The soak first runs both on synthetic samples (SelfTest) and fails if they no longer tell a
// bounded climb from a leak. The resident set, which the allocator gives back late, only fails past
// 32 MB (its lowest in the last quarter of the samples against the first).
//
// Audio: the registry of running audio instances (FMODEventManager) may hold no instance whose owner
// is gone. Every 100 frames, and as each boot ends, every instance in it must still be one the
// audio system takes (an owner releases its instance as it goes); once a runtime has gone, with
// every object destroyed, it may hold the combat music's track alone (a static director's, kept
// for as long as a fight was on at the end).
//
// Exit code 0 when the run is clean, 1 on an error logged, a stranding, an audio instance left in
// the registry or growing memory (the reasons are printed), 2 on a bad argument. A crash kills the
// process with its signal, after a line naming the frame.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scenes.h"
#include "engine/storage/storage.h"
#include "presentation/audio/combat_music.h"
#include "presentation/audio/fmod_event_manager.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_platform_popup_controller.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kFixedDelta = 0.02f;        // as the runner
constexpr int64_t kSampleEvery = 100;       // frames between memory samples
constexpr int64_t kWarmUpFrames = 60 * 60;  // of each boot, not sampled: its caches fill
constexpr int64_t kHeapTolerance = 128 * 1024;
constexpr int64_t kResidentTolerance = 32 * 1024 * 1024;
constexpr size_t kShownWarnings = 20;  // distinct warning texts listed at the end
constexpr size_t kShownErrors = 100;
// Seconds after which the player closes the game and starts it again, drawn anew for each session:
// the game has no road back to the main menu of its own yet. Long, so that a leak within a session
// has time to show.
constexpr std::pair<double, double> kSessionSeconds = {600, 1200};
constexpr int64_t kHeldInMenuFrames = 3 * 60 * 60;  // three minutes in a row in the main menu
constexpr int64_t kStuckFrames = 60 * 60;           // a minute in a row with none of the game's places loaded

// ---- crash report ------------------------------------------------------------------------------------

volatile int64_t gFrame = 0;  // frames played so far, for the crash line
uint32_t gSeed = 1;

void WriteNumber(int64_t value) {
    char digits[24];
    int at = sizeof digits;
    const bool negative = value < 0;
    uint64_t rest = negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > 1);
    if (negative) digits[--at] = '-';
    [[maybe_unused]] auto written = write(STDERR_FILENO, digits + at, sizeof digits - at);
}

void WriteText(std::string_view text) {
    [[maybe_unused]] auto written = write(STDERR_FILENO, text.data(), text.size());
}

// Only async-signal-safe calls: the heap may be what broke.
void OnCrash(int signal) {
    WriteText("\nsoak_main_job: CRASH (signal ");
    WriteNumber(signal);
    WriteText(") at frame ");
    WriteNumber(gFrame);
    WriteText(", seed ");
    WriteNumber(gSeed);
    WriteText("\n");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// ---- memory ------------------------------------------------------------------------------------------

struct MemorySample {
    int64_t frame;
    int boot;          // 1 for the first
    uint64_t state;    // what was loaded (see StateOf)
    int64_t heap;      // bytes in use by malloc, mapped blocks included
    int64_t resident;  // bytes
};

int64_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long long size = 0, resident = 0;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

// The loaded scenes, by name, and the number of live objects, hashed (FNV-1a): two samples of one
// state should hold the same heap, give or take what the objects carry. Allocates nothing, so the
// sampling does not show in what it samples.
uint64_t StateOf(engine::Runtime& runtime) {
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint64_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    engine::SceneManager& scenes = runtime.scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        for (const char c : scenes.GetSceneAt(i)->name()) mix(static_cast<unsigned char>(c));
        mix(0);
    }
    for (uint64_t count = runtime.world().objects().size(); count != 0; count >>= 8) mix(count & 0xff);
    return hash;
}

MemorySample Sample(int64_t frame, int boot, engine::Runtime& runtime) {
    const struct mallinfo2 info = mallinfo2();
    return {frame, boot, StateOf(runtime), static_cast<int64_t>(info.uordblks + info.hblkhd),
            ResidentBytes()};
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// How fast the heap grows in like states: the slope of heap over frames fitted within every (boot,
// state) group at once, each group about its own mean (a least-squares fit with one level per
// group and one slope for all). What a state holds differs from state to state and from boot to
// boot; a leak lifts them all alike, frame after frame.
struct HeapGrowth {
    size_t groups = 0;         // (boot, state) groups with kMinSamples samples or more
    size_t samples = 0;        // in them
    double bytesPerFrame = 0;  // the fitted slope
};

constexpr size_t kMinSamples = 3;

HeapGrowth HeapGrowthByState(const std::vector<MemorySample>& samples) {
    struct Group {
        size_t count = 0;
        double frames = 0, heap = 0;  // sums, then means
    };
    std::map<std::pair<int, uint64_t>, Group> groups;
    for (const MemorySample& sample : samples) {
        Group& group = groups[{sample.boot, sample.state}];
        ++group.count;
        group.frames += static_cast<double>(sample.frame);
        group.heap += static_cast<double>(sample.heap);
    }
    HeapGrowth result;
    for (auto& [key, group] : groups) {
        group.frames /= static_cast<double>(group.count);
        group.heap /= static_cast<double>(group.count);
        if (group.count < kMinSamples) continue;
        ++result.groups;
        result.samples += group.count;
    }
    double xx = 0, xy = 0;
    for (const MemorySample& sample : samples) {
        const Group& group = groups.at({sample.boot, sample.state});
        if (group.count < kMinSamples) continue;
        const double x = static_cast<double>(sample.frame) - group.frames;
        xx += x * x;
        xy += x * (static_cast<double>(sample.heap) - group.heap);
    }
    if (xx > 0)
        result.bytesPerFrame = xy / xx;
    else
        result.groups = 0;
    return result;
}

// How fast what a runtime leaves behind piles up: the heap one frame after each boot, by the frame
// of the run it booted at. The first boot is left out: it starts on an empty save folder, and the
// save a later boot reads holds tens of kB more than none. Needs two later boots.
struct BootGrowth {
    size_t boots = 0;          // boots fitted
    double bytesPerFrame = 0;  // the fitted slope
};

struct BootStart {
    int64_t frame;  // of the run, when the boot had played one frame
    int64_t heap;
};

BootGrowth HeapGrowthAcrossBoots(const std::vector<BootStart>& starts) {
    BootGrowth result;
    if (starts.size() < 3) return result;
    double frames = 0, heap = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        frames += static_cast<double>(starts[i].frame);
        heap += static_cast<double>(starts[i].heap);
    }
    const double n = static_cast<double>(starts.size() - 1);
    frames /= n;
    heap /= n;
    double xx = 0, xy = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        const double x = static_cast<double>(starts[i].frame) - frames;
        xx += x * x;
        xy += x * (static_cast<double>(starts[i].heap) - heap);
    }
    if (xx <= 0) return result;
    result.boots = starts.size() - 1;
    result.bytesPerFrame = xy / xx;
    return result;
}

// Both growths, each as bytes over the span it is judged on (see the header): the slope within a
// boot over the longest boot, the slope across boots over the whole run.
struct GrowthVerdict {
    HeapGrowth within;
    BootGrowth across;
    int64_t withinBytes = 0;  // meaningful when within.groups > 0
    int64_t acrossBytes = 0;  // meaningful when across.boots > 0
    bool withinFails() const { return within.groups > 0 && withinBytes > kHeapTolerance; }
    bool acrossFails() const { return across.boots > 0 && acrossBytes > kHeapTolerance; }
};

GrowthVerdict JudgeGrowth(const std::vector<MemorySample>& samples, const std::vector<BootStart>& starts,
                          int64_t longestBoot, int64_t runFrames) {
    GrowthVerdict verdict;
    verdict.within = HeapGrowthByState(samples);
    verdict.across = HeapGrowthAcrossBoots(starts);
    verdict.withinBytes =
        static_cast<int64_t>(verdict.within.bytesPerFrame * static_cast<double>(longestBoot));
    verdict.acrossBytes = static_cast<int64_t>(verdict.across.bytesPerFrame * static_cast<double>(runFrames));
    return verdict;
}

// The two judgements on synthetic runs, so that neither turns blind nor counts a bounded climb once
// a boot again: four boots of 25000 frames with three states taking turns, every boot climbing
// 60 kB towards one mark (a history filling up) and starting where the last did. Then the same with
// 2 bytes a frame never freed, which lifts every later boot, and one boot of the whole run with
// 2 bytes a frame the runtime holds to the end. Returns the faults, empty when both tell them apart.
std::vector<std::string> SelfTest() {
    constexpr int64_t kFrames = 100'000, kBootFrames = 25'000;
    struct Run {
        const char* name;
        int64_t bootFrames;
        double keptPerFrame;  // bytes never freed, by frames of the run
        double heldPerFrame;  // bytes freed with the runtime, by frames of the boot
        bool withinFails, acrossFails;
    };
    const Run runs[] = {
        {"a bounded climb restarting every boot", kBootFrames, 0, 0, false, false},
        {"2 bytes a frame never freed", kBootFrames, 2, 0, false, true},
        {"2 bytes a frame held by the runtime", kFrames, 0, 2, true, false},
    };
    std::vector<std::string> faults;
    for (const Run& run : runs) {
        std::vector<MemorySample> samples;
        std::vector<BootStart> starts;
        int64_t longest = 0;
        for (int64_t bootAt = 0; bootAt < kFrames; bootAt += run.bootFrames) {
            const int boot = static_cast<int>(bootAt / run.bootFrames) + 1;
            const auto heapAt = [&](int64_t frame, double climb, uint64_t state) {
                const double kept = run.keptPerFrame * static_cast<double>(bootAt + frame);
                const double held = run.heldPerFrame * static_cast<double>(frame);
                return static_cast<int64_t>(1'700'000.0 + 20'000.0 * static_cast<double>(state) + climb +
                                            kept + held);
            };
            starts.push_back({bootAt + 1, heapAt(1, 0, 0) + (boot == 1 ? -60'000 : 0)});
            for (int64_t frame = kWarmUpFrames; frame < run.bootFrames; frame += kSampleEvery) {
                const uint64_t state = static_cast<uint64_t>(frame / 1000 % 3);
                const double climb = 60'000.0 * (1.0 - std::exp(-static_cast<double>(frame) / 8000.0));
                samples.push_back({bootAt + frame, boot, state, heapAt(frame, climb, state), 0});
            }
            longest = std::max(longest, run.bootFrames);
        }
        const GrowthVerdict verdict = JudgeGrowth(samples, starts, longest, kFrames);
        if (verdict.withinFails() != run.withinFails || verdict.acrossFails() != run.acrossFails) {
            char line[200];
            std::snprintf(line, sizeof line, "%s: %+lld bytes within a boot, %+lld across boots", run.name,
                          static_cast<long long>(verdict.withinBytes),
                          static_cast<long long>(verdict.acrossBytes));
            faults.emplace_back(line);
        }
    }
    return faults;
}

// ---- the script --------------------------------------------------------------------------------------

// Where the game is when a piece of script starts; each place gets the input a player would give it.
enum class Place { Boot, Menu, Intro, Game, Paused, Popup, Elsewhere };

const char* PlaceName(Place place) {
    switch (place) {
        case Place::Boot:
            return "boot screens";
        case Place::Menu:
            return "main menu";
        case Place::Intro:
            return "intro";
        case Place::Game:
            return "game";
        case Place::Paused:
            return "pause menu";
        case Place::Popup:
            return "popup";
        case Place::Elsewhere:
            return "in between";
    }
    return "?";
}
constexpr int kPlaceCount = 7;

bool Loaded(const char* scene) {
    return engine::Scenes::GetSceneByName(scene) != nullptr;
}

Place CurrentPlace() {
    if (HUD::currentPopup() || HUD_PlatformPopupController::HasCurrentPopup()) return Place::Popup;
    if (Loaded("GameMenu")) return Place::Paused;
    if (Loaded("Game")) return Place::Game;
    if (Loaded("Cinematic")) return Place::Intro;
    if (Loaded("MainMenu")) return Place::Menu;
    if (Loaded("Splash") || Loaded("Legal")) return Place::Boot;
    return Place::Elsewhere;
}

// Timed lines by the frame (of the current boot, from 1) at whose input point they apply. Lines of
// one frame keep the order they were written in.
class Script {
public:
    explicit Script(uint32_t seed) : random_(seed) {}

    // ---- random choices
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    int Int(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }  // inclusive
    bool Chance(double p) { return Real(0, 1) < p; }
    int64_t Frames(double lowSeconds, double highSeconds) {
        return std::max<int64_t>(1, static_cast<int64_t>(Real(lowSeconds, highSeconds) / kFrameSeconds));
    }
    template <class T, size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(N) - 1))];
    }

    // ---- lines
    void At(int64_t frame, std::string line) { lines_.emplace(std::max<int64_t>(frame, 1), std::move(line)); }
    void Tap(int64_t frame, const std::string& control) { At(frame, "tap " + control); }
    void Hold(int64_t frame, int64_t frames, const std::string& control) {
        At(frame, "press " + control);
        At(frame + frames, "release " + control);
    }
    // A movement spread over frames, as a hand moves a mouse.
    void MouseSweep(int64_t frame, int64_t frames, double dx, double dy) {
        for (int64_t i = 0; i < frames; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "mouse-move %.2f %.2f", dx + Real(-2, 2), dy + Real(-2, 2));
            At(frame + i, line);
        }
    }

    // The text of the lines due before `endFrame`, which leave the store; the rest wait for the next
    // piece. A line applies at the first frame whose time has reached its own, so each is put half a
    // frame early.
    std::string TakeUntil(int64_t endFrame) {
        std::string text;
        auto it = lines_.begin();
        for (; it != lines_.end() && it->first < endFrame; ++it) {
            char time[32];
            std::snprintf(time, sizeof time, "at %.5f ",
                          (static_cast<double>(it->first) - 0.5) * kFrameSeconds);
            text += time;
            text += it->second;
            text += '\n';
        }
        lines_.erase(lines_.begin(), it);
        return text;
    }
    void Forget() { lines_.clear(); }  // a new boot starts with every control let go

private:
    std::mt19937 random_;
    std::multimap<int64_t, std::string> lines_;
};

const std::array<std::string_view, 8> kMoveKeys = {"W",       "A",         "S",         "D",
                                                   "UpArrow", "LeftArrow", "DownArrow", "RightArrow"};
const std::array<std::string_view, 4> kFavourites = {"Alpha1", "Alpha2", "Alpha3", "Alpha4"};
const std::array<std::string_view, 14> kPadButtons = {
    "A",         "B",          "X",      "Y",        "Start",    "Back",     "LeftShoulder", "RightShoulder",
    "LeftStick", "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
const std::array<std::string_view, 8> kTouchButtons = {
    "Bottom_Button",         "Left_Button",    "Right_Button", "Top_Button",
    "RightStick_ButtonDown", "Options_Button", "L1_Button",    "R1_Button"};
const std::array<std::string_view, 8> kTouchAxes = {"Horizontal",    "Vertical",    "Horizontal_Dpad",
                                                    "Vertical_Dpad", "Mouse X",     "Mouse Y",
                                                    "Right_Trigger", "Left_Trigger"};
// Keys no poller reads, pressed now and then all the same (a video skips on any key).
const std::array<std::string_view, 12> kOtherKeys = {
    "B", "G", "H", "J", "K", "M", "Alpha0", "Alpha9", "RightShift", "LeftAlt", "F1", "F12"};
const std::array<std::string_view, 3> kMouseButtons = {"left", "right", "middle"};

std::string Key(std::string_view name) {
    return "key " + std::string(name);
}
std::string Mouse(std::string_view button) {
    return "mouse " + std::string(button);
}
std::string Pad(int pad, std::string_view button) {
    return "pad " + std::to_string(pad) + " " + std::string(button);
}

// A pad plugged in for a burst and unplugged before it ends: the shipped hero plays with the
// keyboard, so a pad left in would take his controls at the next character made.
void PadBurst(Script& s, int64_t from, int64_t to) {
    const int pad = s.Chance(0.7) ? 0 : s.Int(1, 3);
    const std::string id = std::to_string(pad);
    s.At(from, "connect " + id);
    for (int64_t at = from + 1; at < to - 2; at += s.Frames(0.1, 0.6)) {
        char line[80];
        switch (s.Int(0, 3)) {
            case 0:
                std::snprintf(line, sizeof line, "stick %d %s %.2f %.2f", pad,
                              s.Chance(0.6) ? "left" : "right", s.Real(-1, 1), s.Real(-1, 1));
                s.At(at, line);
                break;
            case 1:
                std::snprintf(line, sizeof line, "trigger %d %s %.2f", pad, s.Chance(0.5) ? "left" : "right",
                              s.Chance(0.5) ? s.Real(0, 1) : 0.0);
                s.At(at, line);
                break;
            default:
                if (s.Chance(0.5))
                    s.Tap(at, Pad(pad, s.Pick(kPadButtons)));
                else
                    s.Hold(at, std::min(s.Frames(0.05, 1.5), to - 2 - at), Pad(pad, s.Pick(kPadButtons)));
        }
    }
    s.At(to - 1, "disconnect " + id);
}

// Touches, the pointer and the on-screen controls: read only on a touch platform, driven anyway.
void TouchBurst(Script& s, int64_t from, int64_t to) {
    char line[80];
    s.At(from, "touches " + std::to_string(s.Int(1, 3)));
    for (int64_t at = from + 1; at < to - 2; at += s.Frames(0.1, 0.5)) {
        switch (s.Int(0, 2)) {
            case 0:
                std::snprintf(line, sizeof line, "pointer %.0f %.0f", s.Real(0, 1920), s.Real(0, 1080));
                s.At(at, line);
                break;
            case 1:
                std::snprintf(line, sizeof line, "touch-axis %s %.2f",
                              std::string(s.Pick(kTouchAxes)).c_str(), s.Real(-1, 1));
                s.At(at, line);
                break;
            default:
                s.Hold(at, std::min(s.Frames(0.05, 1), to - 2 - at),
                       "touch " + std::string(s.Pick(kTouchButtons)));
        }
    }
    for (std::string_view axis : kTouchAxes) s.At(to - 1, "touch-axis " + std::string(axis) + " 0");
    s.At(to - 1, "touches 0");
}

// Splash videos and legal screens: a press now and then skips a video.
void WriteBoot(Script& s, int64_t from, int64_t to) {
    for (int64_t at = from + s.Frames(0.3, 3); at < to; at += s.Frames(0.5, 4)) {
        const int roll = s.Int(0, 9);
        if (roll < 5) {
            s.Tap(at, Key(s.Chance(0.5) ? "Return" : s.Pick(kOtherKeys)));
        } else if (roll < 7) {
            s.Tap(at, Mouse(s.Pick(kMouseButtons)));
        } else if (roll < 8) {
            s.Tap(at, Pad(0, s.Pick(kPadButtons)));  // plugs pad 0 in for the tap
            s.At(at + 3, "disconnect 0");
        } else if (roll < 9) {
            s.MouseSweep(at, s.Frames(0.1, 0.4), s.Real(-20, 20), s.Real(-20, 20));
        }  // else nothing
    }
}

// The menus: mostly confirm and move up and down, so they are passed; now and then back, options,
// the other items (Quit among them, which restarts the run's game).
void WriteMenu(Script& s, int64_t from, int64_t to, bool popup) {
    for (int64_t at = from + s.Frames(0.1, 1); at < to; at += s.Frames(0.25, 1.5)) {
        const int roll = s.Int(0, 99);
        if (roll < 34)
            s.Tap(at, Key(s.Chance(0.85) ? "Return" : "Space"));
        else if (roll < 50)
            s.Tap(at, Key(s.Chance(0.7) ? "W" : "UpArrow"));
        else if (roll < 62)
            s.Tap(at, Key(s.Chance(0.7) ? "S" : "DownArrow"));
        else if (roll < 70)
            s.Tap(at, Key(s.Pick(std::array<std::string_view, 4>{"A", "D", "LeftArrow", "RightArrow"})));
        else if (roll < (popup ? 72 : 78))
            s.Tap(at, Key("Backspace"));
        else if (roll < 81)
            s.Tap(at, Key("Escape"));
        else if (roll < 83)
            s.Tap(at, Key("F"));
        else if (roll < 87)
            s.Tap(at, Key(s.Pick(std::array<std::string_view, 3>{"Q", "E", "Tab"})));
        else if (roll < 90)
            s.Hold(at, s.Frames(0.1, 1), Key(s.Chance(0.5) ? "Z" : "X"));
        else if (roll < 93)
            s.Tap(at, Mouse(s.Pick(kMouseButtons)));
        else if (roll < 96)
            s.MouseSweep(at, s.Frames(0.1, 0.5), s.Real(-30, 30), s.Real(-30, 30));
        else if (roll < 98)
            s.Tap(at, Key(s.Pick(kOtherKeys)));
        // else nothing
    }
}

// The intro: left to play out, or skipped.
void WriteIntro(Script& s, int64_t from, int64_t to) {
    if (s.Chance(0.6)) s.Tap(from + s.Frames(0.5, 5), Key(s.Chance(0.8) ? "Return" : "Space"));
    if (s.Chance(0.2)) s.MouseSweep(from + s.Frames(0, 2), s.Frames(0.2, 1), s.Real(-40, 40), 0);
    (void)to;
}

// The pause menu: tabs through its pages, zooms and pans, confirms, and goes back to the game.
void WritePaused(Script& s, int64_t from, int64_t to) {
    int64_t at = from + s.Frames(0.2, 1);
    for (; at < to - 30; at += s.Frames(0.2, 1.2)) {
        const int roll = s.Int(0, 99);
        if (roll < 20)
            s.Tap(at, Key(s.Chance(0.5) ? "Q" : "E"));
        else if (roll < 30)
            s.Tap(at, Key("Tab"));
        else if (roll < 36) {
            s.Hold(at, 6, Key("LeftShift"));
            s.Tap(at + 2, Key("Tab"));
        } else if (roll < 44)
            s.Hold(at, s.Frames(0.1, 1), Key(s.Chance(0.5) ? "Z" : "X"));
        else if (roll < 50)
            s.Hold(at, s.Frames(0.1, 1), Mouse(s.Chance(0.5) ? "left" : "right"));
        else if (roll < 58)
            s.MouseSweep(at, s.Frames(0.1, 0.6), s.Real(-40, 40), s.Real(-40, 40));
        else if (roll < 62)
            s.Tap(at, Key("C"));
        else if (roll < 70)
            s.Tap(at, Key(s.Chance(0.5) ? "Return" : "Space"));
        else if (roll < 78)
            s.Tap(at, Key(s.Pick(kMoveKeys)));
        else if (roll < 81)
            s.Tap(at, Key("F"));
        else if (roll < 88) {
            s.Tap(at, Key(s.Chance(0.5) ? "Escape" : "Backspace"));  // back to the game
            return;
        }
    }
    if (s.Chance(0.7)) s.Tap(std::max(at, to - 20), Key(s.Chance(0.5) ? "Escape" : "Backspace"));
}

// The game: walking and running about, turning, jumping, talking, fighting, switching forms,
// dodging, the selection wheel, a pause now and then, and short bursts on a pad or a touch screen.
void WriteGame(Script& s, int64_t from, int64_t to) {
    if (s.Chance(0.05)) return;  // standing still for a while
    if (s.Chance(0.06)) {
        PadBurst(s, from, to);
        return;
    }
    if (s.Chance(0.03)) TouchBurst(s, from, to);

    // Movement: one or two directions held, overlapping, most of the time.
    for (int64_t at = from; at < to; at += s.Frames(0.2, 3)) {
        if (s.Chance(0.25)) continue;
        const int64_t length = s.Frames(0.2, 4);
        s.Hold(at, length, Key(s.Pick(kMoveKeys)));
        if (s.Chance(0.3)) s.Hold(at + s.Int(0, 20), length / 2 + 1, Key(s.Pick(kMoveKeys)));
        if (s.Chance(0.15)) s.Hold(at, length, Key("LeftShift"));
    }
    // Looking about.
    for (int64_t at = from + s.Frames(0, 1); at < to; at += s.Frames(0.3, 2.5))
        s.MouseSweep(at, s.Frames(0.05, 0.6), s.Real(-25, 25), s.Real(-8, 8));
    // Everything else, one action at a time.
    for (int64_t at = from + s.Frames(0.1, 0.8); at < to; at += s.Frames(0.15, 1.2)) {
        const int roll = s.Int(0, 999);
        if (roll < 180) {
            // A combo: light and heavy blows in a row.
            for (int i = s.Int(1, 4); i > 0; --i, at += s.Frames(0.2, 0.5))
                s.Tap(at, Mouse(s.Chance(0.7) ? "left" : "right"));
        } else if (roll < 230)
            s.Hold(at, s.Frames(0.2, 1.5), Mouse(s.Chance(0.5) ? "left" : "right"));
        else if (roll < 250)
            s.Tap(at, Mouse("middle"));
        else if (roll < 350) {
            if (s.Chance(0.8))
                s.Tap(at, Key("Space"));
            else
                s.Hold(at, s.Frames(0.1, 0.8), Key("Space"));
        } else if (roll < 450)
            s.Tap(at, Key("E"));
        else if (roll < 550)
            s.Tap(at, Key("Return"));  // dialogue goes on
        else if (roll < 600)
            s.Tap(at, Key(s.Chance(0.5) ? "W" : "S"));  // an answer
        else if (roll < 660)
            s.Tap(at, Key("LeftControl"));
        else if (roll < 720)
            s.Tap(at, Key(s.Pick(kFavourites)));
        else if (roll < 770) {
            if (s.Chance(0.7))
                s.Tap(at, Key(s.Chance(0.5) ? "R" : "Q"));
            else
                s.Hold(at, s.Frames(0.2, 2), Key(s.Chance(0.5) ? "R" : "Q"));
        } else if (roll < 820) {
            // The selection wheel: held open, pointed at a form, picked or let go.
            const int64_t length = s.Frames(0.4, 2.5);
            s.Hold(at, length, Key("Tab"));
            s.MouseSweep(at + 5, std::min<int64_t>(length - 6, 20), s.Real(-60, 60), s.Real(-60, 60));
            if (s.Chance(0.7)) s.Tap(at + length - 3, s.Chance(0.5) ? Key("Space") : Mouse("left"));
            at += length;
        } else if (roll < 870)
            s.Tap(at, Key("Escape"));  // pause
        else if (roll < 880)
            s.Tap(at, Key("BackQuote"));
        else if (roll < 920)
            s.Tap(at, Key(s.Pick(std::array<std::string_view, 6>{"Backspace", "F", "Z", "X", "C", "Tab"})));
        else if (roll < 940)
            s.Tap(at, Key(s.Pick(kOtherKeys)));
        // else nothing this time
    }
}

void WriteElsewhere(Script& s, int64_t from, int64_t to) {
    for (int64_t at = from + s.Frames(0.5, 3); at < to; at += s.Frames(1, 4))
        s.Tap(at, Key(s.Pick(std::array<std::string_view, 4>{"Return", "Escape", "Backspace", "Space"})));
}

void WritePiece(Script& s, Place place, int64_t from, int64_t to) {
    switch (place) {
        case Place::Boot:
            WriteBoot(s, from, to);
            break;
        case Place::Menu:
            WriteMenu(s, from, to, false);
            break;
        case Place::Popup:
            WriteMenu(s, from, to, true);
            break;
        case Place::Intro:
            WriteIntro(s, from, to);
            break;
        case Place::Game:
            WriteGame(s, from, to);
            break;
        case Place::Paused:
            WritePaused(s, from, to);
            break;
        case Place::Elsewhere:
            WriteElsewhere(s, from, to);
            break;
    }
}

// ---- the audio registry ------------------------------------------------------------------------------

// The instances the audio registry holds that no owner does, as "path (instance N)". While a runtime
// runs: those the audio system no longer takes, released by an owner that never deregistered them.
// Once it has gone, every object destroyed: all but the combat music's current track.
std::vector<std::string> StrandedAudio(bool runtimeGone) {
    std::vector<std::string> stranded;
    for (const auto& [path, instance] : FMODEventManager::AllEvents()) {
        const bool owned = runtimeGone ? instance == CombatMusic::eventInstance() : instance.IsValid();
        if (!owned) stranded.push_back(path + " (instance " + std::to_string(instance.id()) + ")");
    }
    return stranded;
}

// ---- the run -----------------------------------------------------------------------------------------

struct Options {
    uint32_t seed = 1;
    int64_t frames = 100000;
    bool log = false;  // every line of the game's log, with its frame
};

int Usage() {
    std::fprintf(stderr, "usage: soak_main_job [--seed N] [--frames N] [--log]\n");
    return 2;
}

bool ReadNumber(const char* text, int64_t low, int64_t high, int64_t& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Why a boot ended.
enum class Ending { Quit, Closed, GaveUp, Stuck };

struct Tally {
    std::vector<std::string> errors;  // "frame N: text", the first kShownErrors
    int64_t errorCount = 0;
    int64_t warningCount = 0;
    std::map<std::string, std::pair<int64_t, int64_t>>
        warnings;                                 // text: first frame, count (kShownWarnings texts)
    std::map<std::string, int> sceneLoads;        // name: loads
    std::array<int64_t, kPlaceCount> framesIn{};  // by Place
    int boots = 0;
    std::array<int, 4> endings{};  // by Ending
    int64_t pieces = 0;
    int64_t scriptLines = 0;
    std::vector<BootStart> bootHeap;  // one frame after each boot, the first kShownErrors
    int64_t longestBoot = 0;          // frames
    std::vector<std::string> strandedAudio;  // "frame N: path (instance N), when", the first kShownErrors
    std::set<std::string> strandedSeen;      // each reported once
    int64_t strandedAudioCount = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int64_t value = 0;
        if (arg == "--seed" && i + 1 < argc && ReadNumber(argv[++i], 0, UINT32_MAX, value))
            options.seed = static_cast<uint32_t>(value);
        else if (arg == "--frames" && i + 1 < argc && ReadNumber(argv[++i], 1, 100'000'000, value))
            options.frames = value;
        else if (arg == "--log")
            options.log = true;
        else if (arg == "--threads" && i + 1 < argc && ReadNumber(argv[++i], 1, 1024, value))
            continue;  // one thread plays the game
        else
            return Usage();
    }
    gSeed = options.seed;
    if (const std::vector<std::string> faults = SelfTest(); !faults.empty()) {
        for (const std::string& fault : faults)
            std::printf("FAIL: the growth judgement misjudges %s\n", fault.c_str());
        return 1;
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, &OnCrash);

    const std::filesystem::path saveFolder =
        std::filesystem::temp_directory_path() / ("veyran-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(saveFolder);
    std::printf("main job soak: %lld frames at 1/60 s from \"Splash\", seed %u, save folder %s\n",
                static_cast<long long>(options.frames), options.seed, saveFolder.c_str());
    std::fflush(stdout);

    Tally tally;
    tally.bootHeap.reserve(kShownErrors);
    Script script(options.seed);
    std::unique_ptr<engine::Runtime> runtime;
    int64_t bootFrame = 0;   // frames played before the current boot
    double gameSeconds = 0;  // of the runtimes before the current one
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& entry) {
        const int64_t frame = bootFrame + (runtime ? runtime->time().frameCount : 0);
        switch (entry.level) {
            case engine::LogLevel::Message:
                if (options.log)
                    std::printf("  frame %lld: %s\n", static_cast<long long>(frame), entry.text.c_str());
                break;
            case engine::LogLevel::Warning: {
                if (options.log)
                    std::printf("  frame %lld: warning: %s\n", static_cast<long long>(frame),
                                entry.text.c_str());
                ++tally.warningCount;
                auto found = tally.warnings.find(entry.text);
                if (found != tally.warnings.end())
                    ++found->second.second;
                else if (tally.warnings.size() < kShownWarnings)
                    tally.warnings.emplace(entry.text, std::make_pair(frame, int64_t{1}));
                break;
            }
            case engine::LogLevel::Error:
                std::printf("  frame %lld: error: %s\n", static_cast<long long>(frame), entry.text.c_str());
                if (tally.errors.size() < kShownErrors)
                    tally.errors.push_back("frame " + std::to_string(frame) + ": " + entry.text);
                ++tally.errorCount;
                break;
        }
    });

    const auto checkAudio = [&](bool runtimeGone, const char* when) {
        const int64_t frame = bootFrame + (runtime ? runtime->time().frameCount : 0);
        for (const std::string& instance : StrandedAudio(runtimeGone)) {
            if (!tally.strandedSeen.insert(instance).second) continue;
            std::printf("  frame %lld: the audio registry still holds %s %s\n", static_cast<long long>(frame),
                        instance.c_str(), when);
            if (tally.strandedAudio.size() < kShownErrors)
                tally.strandedAudio.push_back("frame " + std::to_string(frame) + ": " + instance + " " + when);
            ++tally.strandedAudioCount;
        }
    };
    const auto endRuntime = [&] {
        checkAudio(false, "after its owner released it");
        gameSeconds += runtime->time().time;
        bootFrame += runtime->time().frameCount;
        tally.longestBoot = std::max(tally.longestBoot, runtime->time().frameCount);
        runtime.reset();  // shutdown lines still reach the tally
        checkAudio(true, "after the runtime and every object in it went");
    };

    const auto boot = [&] {
        if (runtime) endRuntime();
        script.Forget();
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{kFixedDelta, options.seed});
        engine::Storage::SetRoot(saveFolder);
        runtime->scenes().AddLoadedListener(
            [&](engine::Scene& scene, engine::LoadSceneMode) { ++tally.sceneLoads[scene.name()]; });
        ++tally.boots;
        runtime->Boot("Splash");
    };

    std::vector<MemorySample> samples;
    samples.reserve(static_cast<size_t>(options.frames / kSampleEvery + 2));
    int64_t peakHeap = 0, peakResident = 0;
    const auto start = std::chrono::steady_clock::now();

    boot();
    int64_t sessionFrames = script.Frames(kSessionSeconds.first, kSessionSeconds.second);
    int64_t framesHeld = 0;  // in a row in a place the game does not lead on from: the menu, nowhere
    int64_t pieceEnd = 0;    // frame of this boot where the current piece of script ends
    Place place = Place::Boot;
    int64_t played = 0;
    while (played < options.frames) {
        // The menu's Quit, a session played long enough (the player closes the game), a player held
        // in the main menu or stranded with nothing loaded: the game starts again on the same save
        // folder.
        std::optional<Ending> ending;
        if (engine::Application::quitRequested())
            ending = Ending::Quit;
        else if (runtime->time().frameCount >= sessionFrames)
            ending = Ending::Closed;
        else if (place == Place::Menu && framesHeld >= kHeldInMenuFrames)
            ending = Ending::GaveUp;
        else if (place == Place::Elsewhere && framesHeld >= kStuckFrames)
            ending = Ending::Stuck;
        if (ending) {
            if (*ending == Ending::Stuck)
                std::printf(
                    "  frame %lld: stuck for %.0f s with none of the game's places loaded; starting again\n",
                    static_cast<long long>(played), static_cast<double>(kStuckFrames) * kFrameSeconds);
            ++tally.endings[static_cast<size_t>(*ending)];
            boot();
            sessionFrames = script.Frames(kSessionSeconds.first, kSessionSeconds.second);
            framesHeld = 0;
            pieceEnd = 0;
        }

        const int64_t frame = runtime->time().frameCount;  // of this boot, frames played
        if (frame >= pieceEnd) {
            const Place was = place;
            place = CurrentPlace();
            if (place != was) framesHeld = 0;
            const int64_t length = script.Frames(1, 6);
            WritePiece(script, place, frame + 1, frame + 1 + length);
            pieceEnd = frame + length;
            const std::string text = script.TakeUntil(pieceEnd + 1);
            engine::InputScript piece;
            engine::InputScriptError error;
            if (!engine::InputScript::Parse(text, "soak", piece, error)) {
                std::printf("FAIL: the soak wrote a script the input script format refuses: %s\n",
                            error.Describe().c_str());
                return 1;
            }
            tally.scriptLines += static_cast<int64_t>(piece.events().size());
            ++tally.pieces;
            engine::Input::PlayScript(std::move(piece));
        }
        runtime->Step(kFrameSeconds);
        ++played;
        gFrame = played;
        ++tally.framesIn[static_cast<size_t>(place)];
        ++framesHeld;

        if (runtime->time().frameCount == 1 && tally.bootHeap.size() < kShownErrors)
            tally.bootHeap.push_back({played, Sample(played, tally.boots, *runtime).heap});
        if (played % kSampleEvery == 0) {
            const MemorySample sample = Sample(played, tally.boots, *runtime);
            checkAudio(false, "after its owner released it");  // after the sample: what it allocates is gone
            if (runtime->time().frameCount >= kWarmUpFrames) {
                samples.push_back(sample);
                peakHeap = std::max(peakHeap, sample.heap);
                peakResident = std::max(peakResident, sample.resident);
            }
            if (played % std::max<int64_t>(options.frames / 10, 1) == 0) {
                std::printf("  %3lld%%  frame %lld, %s, heap %.2f MB, resident %.2f MB\n",
                            static_cast<long long>(played * 100 / options.frames),
                            static_cast<long long>(played), PlaceName(CurrentPlace()), Megabytes(sample.heap),
                            Megabytes(sample.resident));
                std::fflush(stdout);
            }
        }
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    endRuntime();
    engine::Log::RemoveSink(sink);

    // ---- figures
    const auto endings = [&](Ending e) { return tally.endings[static_cast<size_t>(e)]; };
    std::printf("main job soak, seed %u:\n", options.seed);
    std::printf("  frames played     %lld (%.1f s of real time at 1/60 s)\n", static_cast<long long>(played),
                static_cast<double>(played) * kFrameSeconds);
    std::printf("  game time         %.1f s\n", gameSeconds);
    std::printf("  wall time         %.1f s\n", wallSeconds);
    std::printf(
        "  boots             %d; again after the menu's Quit %d, closing the game %d, giving up in the "
        "main menu %d, being stuck %d\n",
        tally.boots, endings(Ending::Quit), endings(Ending::Closed), endings(Ending::GaveUp),
        endings(Ending::Stuck));
    std::printf("  script            %lld lines in %lld pieces\n", static_cast<long long>(tally.scriptLines),
                static_cast<long long>(tally.pieces));
    std::printf("  time by place    ");
    for (int i = 0; i < kPlaceCount; ++i)
        if (tally.framesIn[static_cast<size_t>(i)] > 0)
            std::printf(" %s %.0f s;", PlaceName(static_cast<Place>(i)),
                        static_cast<double>(tally.framesIn[static_cast<size_t>(i)]) * kFrameSeconds);
    std::printf("\n  scenes visited    %zu:", tally.sceneLoads.size());
    for (const auto& [name, loads] : tally.sceneLoads) std::printf(" %s x%d", name.c_str(), loads);
    std::printf("\n  errors            %lld\n", static_cast<long long>(tally.errorCount));
    std::printf("  warnings          %lld\n", static_cast<long long>(tally.warningCount));
    std::printf("  audio registry    %lld instances left by owners gone\n",
                static_cast<long long>(tally.strandedAudioCount));
    for (const auto& [text, seen] : tally.warnings)
        std::printf("    x%lld from frame %lld: %s\n", static_cast<long long>(seen.second),
                    static_cast<long long>(seen.first), text.c_str());

    std::vector<std::string> failures;
    if (tally.errorCount > 0) failures.push_back(std::to_string(tally.errorCount) + " errors logged");
    if (endings(Ending::Stuck) > 0)
        failures.push_back("stranded " + std::to_string(endings(Ending::Stuck)) +
                           " times with nothing loaded");
    if (tally.strandedAudioCount > 0)
        failures.push_back(std::to_string(tally.strandedAudioCount) +
                           " audio instances left in the registry by owners gone");
    if (samples.size() >= 4 * kMinSamples) {
        const MemorySample& first = samples.front();
        const MemorySample& last = samples.back();
        std::printf("  heap              %.3f MB at warm-up (frame %lld), %.3f MB at the end, peak %.3f MB\n",
                    Megabytes(first.heap), static_cast<long long>(first.frame), Megabytes(last.heap),
                    Megabytes(peakHeap));
        std::printf("  resident          %.2f MB at warm-up, %.2f MB at the end, peak %.2f MB\n",
                    Megabytes(first.resident), Megabytes(last.resident), Megabytes(peakResident));
        if (!tally.bootHeap.empty())
            std::printf("  heap after boot   %.3f MB the first time, %.3f MB the last (%zu boots)\n",
                        Megabytes(tally.bootHeap.front().heap), Megabytes(tally.bootHeap.back().heap),
                        tally.bootHeap.size());
        const GrowthVerdict growth = JudgeGrowth(samples, tally.bootHeap, tally.longestBoot, options.frames);
        if (growth.within.groups == 0) {
            std::printf(
                "  heap growth       not judged within a boot: no state was sampled %zu times in one\n",
                kMinSamples);
        } else {
            std::printf(
                "  heap growth       %+.3f bytes a frame in like states within a boot, %+lld bytes over the "
                "longest boot's %lld frames (%zu samples in %zu states)\n",
                growth.within.bytesPerFrame, static_cast<long long>(growth.withinBytes),
                static_cast<long long>(tally.longestBoot), growth.within.samples, growth.within.groups);
            if (growth.withinFails())
                failures.push_back("the heap grows by " + std::to_string(growth.withinBytes) +
                                   " bytes in like states over the longest boot (tolerance " +
                                   std::to_string(kHeapTolerance) + ")");
        }
        if (growth.across.boots == 0) {
            std::printf(
                "  heap growth       not judged across boots: fewer than two boots after the first\n");
        } else {
            std::printf(
                "  heap growth       %+.3f bytes a frame across boots (at their first frame), %+lld bytes "
                "over "
                "the %lld frames (%zu boots after the first)\n",
                growth.across.bytesPerFrame, static_cast<long long>(growth.acrossBytes),
                static_cast<long long>(options.frames), growth.across.boots);
            if (growth.acrossFails())
                failures.push_back("the heap a boot starts at grows by " +
                                   std::to_string(growth.acrossBytes) + " bytes over the run (tolerance " +
                                   std::to_string(kHeapTolerance) + ")");
        }
        const size_t quarter = samples.size() / 4;
        const auto floorOf = [](auto first, auto last) {
            int64_t low = INT64_MAX;
            for (auto it = first; it != last; ++it) low = std::min(low, it->resident);
            return low;
        };
        const int64_t residentGrowth = floorOf(samples.end() - quarter, samples.end()) -
                                       floorOf(samples.begin(), samples.begin() + quarter);
        std::printf("  resident growth   %+lld bytes (lowest of the last quarter against the first)\n",
                    static_cast<long long>(residentGrowth));
        if (residentGrowth > kResidentTolerance)
            failures.push_back("the resident set grew by " + std::to_string(residentGrowth) +
                               " bytes (tolerance " + std::to_string(kResidentTolerance) + ")");
    } else {
        std::printf("  memory            too short a run to judge (%zu samples after the warm-up)\n",
                    samples.size());
    }

    if (failures.empty()) {
        std::filesystem::remove_all(saveFolder);
        std::printf("main job soak: clean\n");
        return 0;
    }
    for (const std::string& line : tally.errors) std::printf("  %s\n", line.c_str());
    for (const std::string& line : tally.strandedAudio) std::printf("  %s\n", line.c_str());
    for (const std::string& failure : failures) std::printf("FAIL: %s\n", failure.c_str());
    std::printf("  the save folder is kept: %s\n", saveFolder.c_str());
    return 1;
}
