// Display density helpers of the widget framework: whether Qt scales for high-density
// displays (decided before the application object exists), and how a painter is set up
// before drawing for a display whose pixel ratio may be above 1.
#pragma once

class QPainter;

namespace QVDpiUtils {

// On by default. Off sets QT_ENABLE_HIGHDPI_SCALING=0, which Qt reads when the application
// object is created: call it before that. On leaves the environment as the user set it.
void setHighDpiEnabled(bool on);
bool isHighDpiEnabled();
// Per-monitor density set-up, called once before the application object exists. Qt 6
// already follows each screen's own density on X11 and Wayland, so the flag changes nothing
// here.
void configureDpiForMonitors(bool perMonitor);

// Smooth scaling of pixmaps and antialiased shapes and text, so that pictures drawn at
// logical sizes stay sharp on high-density displays. Null does nothing.
void configureQPainterForDpi(QPainter* painter);

}  // namespace QVDpiUtils
