/*
 * Keeps the size, safe area and orientation of a runtime's screen, and forwards the static calls
 * to the screen of whichever runtime is current at that moment. Resizing and setting the safe area
 * both keep that area inside the screen and raise the change event last, so listeners read the
 * finished state.
 */
#include "platform/engine/camera/Screen.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"

namespace Kestrel::Engine {

void ScreenState::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        throw ArgumentException(fmt::format("A screen of {} x {} pixels", width, height));
    }
    // Compared before the size fields change, because the question is whether the area covered the
    // whole old screen. If it did, it follows the new size: a whole 1920 x 1080 becomes a whole
    // 2400 x 1080.
    const bool wholeSafe = safeArea_ == Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    if (wholeSafe) {
        safeArea_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    } else {
        // The far edges are cut first and the near ones then held at or below them. On a screen
        // cut to 1000 wide, 100 to 1800 becomes 100 to 1000, and 1200 to 1800 becomes empty at
        // 1000.
        const float xMax = std::min(safeArea_.XMax(), static_cast<float>(width));
        const float yMax = std::min(safeArea_.YMax(), static_cast<float>(height));
        safeArea_ =
            Rect::MinMaxRect(std::min(safeArea_.XMin(), xMax), std::min(safeArea_.YMin(), yMax), xMax, yMax);
    }
    changed_.Raise();
}

void ScreenState::SetSafeArea(Rect area) {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    const float xMin = std::clamp(area.XMin(), 0.0f, w);
    const float yMin = std::clamp(area.YMin(), 0.0f, h);
    // The near edge is the lower bound for the far one, so the result can be empty but not
    // inverted: 2000 to 2100 on a width of 1920 gives 1920 to 1920.
    safeArea_ =
        Rect::MinMaxRect(xMin, yMin, std::clamp(area.XMax(), xMin, w), std::clamp(area.YMax(), yMin, h));
    changed_.Raise();
}

int Screen::Width() {
    return Runtime::Current().GetScreen().Width();
}
int Screen::Height() {
    return Runtime::Current().GetScreen().Height();
}
float Screen::Dpi() {
    return Runtime::Current().GetScreen().Dpi();
}
Rect Screen::SafeArea() {
    return Runtime::Current().GetScreen().SafeArea();
}
ScreenOrientation Screen::Orientation() {
    return Runtime::Current().GetScreen().Orientation();
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    Runtime::Current().GetScreen().SetOrientation(orientation);
}
Resolution Screen::CurrentResolution() {
    return Runtime::Current().GetScreen().CurrentResolution();
}
void Screen::SetResolution(int width, int height, bool fullScreen) {
    Runtime::Current().GetScreen().SetResolution(width, height, fullScreen);
}

}  // namespace Kestrel::Engine
