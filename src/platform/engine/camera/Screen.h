#pragma once

#include <cstdint>

#include "platform/base/Event.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// The engine's values.
enum class ScreenOrientation : std::uint8_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

template <>
struct EnumNames<ScreenOrientation> {
    static constexpr std::array<std::pair<ScreenOrientation, std::string_view>, 5> values{
        {{ScreenOrientation::Portrait, "Portrait"},
         {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
         {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
         {ScreenOrientation::LandscapeRight, "LandscapeRight"},
         {ScreenOrientation::AutoRotation, "AutoRotation"}}};
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The device's screen of one runtime (ProjectSettings.json "screen"; 1920 x 1080, landscape left, the
// whole screen safe, by default). The player or a test changes it as a device would.
class ScreenState {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    float Dpi() const { return dpi_; }
    // The part not covered by notches and rounded corners, in pixels from the bottom left.
    Rect SafeArea() const { return safeArea_; }
    ScreenOrientation Orientation() const { return orientation_; }
    Resolution CurrentResolution() const { return {width_, height_, refreshRate_}; }
    bool FullScreen() const { return fullScreen_; }

    // A size of 0 or below throws ArgumentException. The safe area is cut to the new size.
    void SetResolution(int width, int height, bool fullScreen = true);
    void SetSafeArea(Rect area);
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    void SetDpi(float dpi) { dpi_ = dpi; }
    // After a resolution or safe area change.
    Event<>& Changed() { return changed_; }

private:
    int width_ = 1920;
    int height_ = 1080;
    int refreshRate_ = 60;
    float dpi_ = 420;
    bool fullScreen_ = true;
    Rect safeArea_{0, 0, 1920, 1080};
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    Event<> changed_;
};

// The engine's static view of the current runtime's screen.
struct Screen {
    static int Width();
    static int Height();
    static float Dpi();
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static Resolution CurrentResolution();
    static void SetResolution(int width, int height, bool fullScreen = true);
};

}  // namespace Kestrel::Engine
