// The start-up trace's line of a control's place on the screen, written each time the control is
// painted at a new place (the window laid out again, a column scrolled): test tooling.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace HMPlaceTrace {
// From now on, while the start-up trace is on: "PREFIX X Y W H[ SUFFIX]" with the suffix's text
// at that moment. The watch ends with the widget.
void watch(QWidget* widget, const QString& prefix, std::function<QString()> suffix = {});
// Once, now, while the start-up trace is on: the same line for the widget's place at this moment.
void now(QWidget* widget, const QString& prefix, const QString& suffix = {});
}  // namespace HMPlaceTrace
