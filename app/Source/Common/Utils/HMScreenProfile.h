// The colour profile of the screen that shows a window, as the window system publishes it,
// and its hand-over to the core's colour management as the display profile.
#pragma once

#include <QByteArray>

class QScreen;
class QWidget;

namespace HMScreenProfile {

// Profiles larger than this are not taken from the window system.
constexpr int kMaxScreenProfileBytes = 16 * 1024 * 1024;

// The ICC bytes of the screen's profile: on X11 the root window's property "_ICC_PROFILE"
// for the first screen and "_ICC_PROFILE_<n>" for screen n (8-bit items). Empty when the
// property is missing, malformed or too large, and on other window systems.
// User-interface thread.
QByteArray iccProfileForScreen(QScreen* screen);
// The screen that holds the widget's window: the primary screen when it has none.
QScreen* screenOfWidget(QWidget* widget);
// Hands the profile of the widget's screen to the core as the display profile
// (QVColorProfileSetMonitorICCProfile): 0, or the core's code. A screen without a profile
// leaves the core's display profile as it is (the built-in sRGB unless set) and answers 0.
int handScreenProfileToCore(QWidget* widget);

}  // namespace HMScreenProfile
