// The widget set's one rule for the mouse wheel over value controls: a slider, spin box or combo
// box takes the wheel only while it has the keyboard focus; otherwise the wheel scrolls what holds it.
#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

// An event filter on the application, so that every pane, bar and dialog keeps the rule without
// a filter of its own. A wheel over a value control without the focus is refused by the control
// and goes on to its parents (the column or the dialog scrolls); a click gives the control the
// focus, and from then on the wheel changes it. The controls lose Qt's wheel focus as they are
// polished, so the wheel itself never gives them the focus. Scroll bars keep the wheel.
class ZarvoWheelGuard : public QObject {
  Q_OBJECT

 public:
  // Installs the guard on the application once (a second call does nothing); ZarvoApplication does
  // at its construction. Returns the guard, owned by the application.
  static ZarvoWheelGuard* install(QCoreApplication* app);
  // A slider (not a scroll bar), spin box or combo box: the controls a wheel would change.
  static bool isValueControl(const QWidget* widget);
  // Whether the wheel over widget is kept from it: a value control that does not hold the focus
  // (itself, its focus proxy or a field inside it) and does not lie in the popup open now (a
  // drop-down slider a click opened takes the wheel).
  static bool holdsWheelBack(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ZarvoWheelGuard(QObject* parent);
};
