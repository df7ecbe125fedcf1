#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/render_service.h"

namespace engine {

int Screen::width() {
    return Runtime::Current().Get<RenderService>().screenSize().width;
}
int Screen::height() {
    return Runtime::Current().Get<RenderService>().screenSize().height;
}
PixelSize Screen::size() {
    return Runtime::Current().Get<RenderService>().screenSize();
}

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen.SetResolution: {} x {} pixels is not a screen size; the screen stays {} x {}.",
                   width, height, Screen::width(), Screen::height());
        return;
    }
    Runtime::Current().Get<RenderService>().SetScreenSize({width, height});
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        SetResolution(width, height);  // refused, with its error
        return;
    }
    SetResolution(width, height);
    Runtime::Current().Get<RenderService>().SetFullScreen(fullScreen);
}

bool Screen::fullScreen() {
    return Runtime::Current().Get<RenderService>().fullScreen();
}

const std::vector<DisplayMode>& Screen::resolutions() {
    return Runtime::Current().Get<RenderService>().displayModes();
}

void Screen::SetDisplayModes(std::vector<DisplayMode> modes) {
    Runtime::Current().Get<RenderService>().SetDisplayModes(std::move(modes));
}

PixelSize Screen::ScaledSize(float fraction) {
    const PixelSize screen = size();
    if (!(fraction > 0) || fraction > 1000) return {1, 1};
    // The fraction is taken as the decimal the caller wrote (to a millionth) and the product is
    // rounded in integers: 0.7f is a little below 0.7, so float arithmetic would turn the exact
    // half 0.7 x 1365 = 955.5 into 955.49998 and round it down instead of to the even 956.
    const int64_t millionths = std::llround(static_cast<double>(fraction) * 1e6);
    const auto scale = [millionths](int pixels) {
        const int64_t product = millionths * pixels;
        int64_t whole = product / 1000000;
        const int64_t rest = product % 1000000;
        if (rest > 500000 || (rest == 500000 && whole % 2 != 0)) ++whole;
        return std::max<int>(1, static_cast<int>(whole));
    };
    return {scale(screen.width), scale(screen.height)};
}

}  // namespace engine
