#include "tool/display/DisplayUnitLayout.h"

#include "tool/display/ScreenImage.h"

namespace vexa {

namespace {

constexpr int WindowLeft = 64;
constexpr int WindowTop = 100;
// The captions fill the display's bottom eight rows, a third of its width each.
constexpr int CaptionTop = WindowTop + (DisplayHeight - 8) * ScreenScaleY;
constexpr int CaptionHeight = 8 * ScreenScaleY;
constexpr int CaptionWidth = ScreenImageWidth / 3;
// The keys below the display, each under its caption.
constexpr int KeyTop = WindowTop + ScreenImageHeight + 34;
constexpr int KeyWidth = 96;
constexpr int KeyHeight = 44;
constexpr int KeyLeft(int third) { return WindowLeft + third * CaptionWidth + (CaptionWidth - KeyWidth) / 2; }
// The arrows and ESC right of the display, the switch below them.
constexpr int SideLeft = 560;

} // namespace

QRect DisplayWindow() { return {WindowLeft, WindowTop, ScreenImageWidth, ScreenImageHeight}; }

const std::array<TDisplayKeyArea, 10>& DisplayKeyAreas()
{
    static const std::array<TDisplayKeyArea, 10> areas{{
        {"imF1Screen", "F1", dspF1, {WindowLeft, CaptionTop, CaptionWidth, CaptionHeight}, true},
        {"imF2Screen", "F2", dspF2, {WindowLeft + CaptionWidth, CaptionTop, CaptionWidth, CaptionHeight}, true},
        {"imF3Screen", "F3", dspF3,
         {WindowLeft + 2 * CaptionWidth, CaptionTop, ScreenImageWidth - 2 * CaptionWidth, CaptionHeight}, true},
        {"imF1", "F1", dspF1, {KeyLeft(0), KeyTop, KeyWidth, KeyHeight}, false},
        {"imF2", "F2", dspF2, {KeyLeft(1), KeyTop, KeyWidth, KeyHeight}, false},
        {"imF3", "F3", dspF3, {KeyLeft(2), KeyTop, KeyWidth, KeyHeight}, false},
        {"imUP", "UP", dspUP, {SideLeft, WindowTop - 4, KeyWidth, KeyHeight}, false},
        {"imDN", "DN", dspDN, {SideLeft, WindowTop + 52, KeyWidth, KeyHeight}, false},
        {"imESC", "ESC", dspESC, {SideLeft, KeyTop, KeyWidth, KeyHeight}, false},
        {"imStartStop", "Start/Stop", dspNone, {SideLeft, KeyTop + 80, KeyWidth, 52}, false},
    }};
    return areas;
}

} // namespace vexa
