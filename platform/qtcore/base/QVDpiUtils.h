// Display density helpers of the widget framework: how a painter is set up before drawing
// for a display whose pixel ratio may be above 1.
#pragma once

class QPainter;

namespace QVDpiUtils {

// Smooth scaling of pixmaps and antialiased shapes and text, so that pictures drawn at
// logical sizes stay sharp on high-density displays. Null does nothing.
void configureQPainterForDpi(QPainter* painter);

}  // namespace QVDpiUtils
