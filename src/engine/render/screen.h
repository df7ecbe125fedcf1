#pragma once

#include <vector>

namespace engine {

// A size in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// One mode the display offers: a size at a refresh rate.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 60;  // Hz
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The output screen of the current runtime: 1920 x 1080 pixels, windowed, until a test or the runner
// sets another resolution. The display offers 1280 x 720, 1600 x 900 and 1920 x 1080 at 60 Hz until
// the runner (or a test, standing for another machine) lists its own modes.
class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    static PixelSize size();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    // A positive size; anything else is logged and refused. The window mode stays as it is.
    static void SetResolution(int width, int height);
    static void SetResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
    // The display's modes in the order the display lists them.
    static const std::vector<DisplayMode>& resolutions();
    static void SetDisplayModes(std::vector<DisplayMode> modes);
    // `fraction` of the screen on each side (a render target at a reduced size), rounded to whole
    // pixels with exact halves to the even neighbour (0.7 of 635 is 444.5, which gives 444), at
    // least 1 pixel. A fraction that is not positive gives 1 x 1.
    static PixelSize ScaledSize(float fraction);
};

}  // namespace engine
