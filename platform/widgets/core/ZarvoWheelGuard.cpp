// The wheel guard: value controls refuse the wheel until they have the focus, and lose the wheel
// focus Qt gives them, as they are polished.
#include "ZarvoWheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

ZarvoWheelGuard::ZarvoWheelGuard(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ZarvoWheelGuard"));
}

ZarvoWheelGuard* ZarvoWheelGuard::install(QCoreApplication* app) {
  if (!app) return nullptr;
  if (auto* existing = app->findChild<ZarvoWheelGuard*>(QStringLiteral("ZarvoWheelGuard"), Qt::FindDirectChildrenOnly))
    return existing;
  auto* guard = new ZarvoWheelGuard(app);
  app->installEventFilter(guard);
  // Controls polished before the guard came lose their wheel focus now.
  if (qobject_cast<QApplication*>(app))
    for (QWidget* widget : QApplication::allWidgets())
      if (isValueControl(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
  return guard;
}

bool ZarvoWheelGuard::isValueControl(const QWidget* widget) {
  if (!widget) return false;
  if (qobject_cast<const QAbstractSlider*>(widget)) return !qobject_cast<const QScrollBar*>(widget);
  return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

bool ZarvoWheelGuard::holdsWheelBack(const QWidget* widget) {
  if (!isValueControl(widget)) return false;
  if (widget->hasFocus()) return false;
  // A popup opened by a click (a slider's drop-down) is the control's own: its controls take it.
  if (const QWidget* popup = QApplication::activePopupWidget(); popup && widget->window() == popup) return false;
  // An editable combo box's or a spin box's field holds the focus for it.
  const QWidget* focused = QApplication::focusWidget();
  return !(focused && widget->isAncestorOf(focused));
}

bool ZarvoWheelGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Wheel && type != QEvent::Polish) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (type == QEvent::Polish) {
    // Qt gives the focus to a control with wheel focus as the wheel reaches it: click focus
    // (with the tab key's) is what they keep.
    if (isValueControl(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
      widget->setFocusPolicy(Qt::StrongFocus);
    return false;
  }
  if (!holdsWheelBack(widget)) return false;
  // Refused and handled: the application hands a refused wheel on to the control's parents.
  event->ignore();
  return true;
}
