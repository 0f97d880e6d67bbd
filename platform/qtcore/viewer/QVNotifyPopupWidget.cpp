// The notification pop-up and its event type.
#include "QVNotifyPopupWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Builds a label that sizes, places, shows and closes itself, so a caller need not keep the
// returned pointer. The event carries the same two values, its parent held weakly: a widget
// deleted before delivery reads back as null.
QVNotifyPopupWidget::QVNotifyPopupWidget(QWidget* parent) : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("QVNotifyPopupWidget"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMargin(8);
  setWordWrap(true);
}

QVNotifyPopupWidget* QVNotifyPopupWidget::showMessage(QWidget* parent, const QString& message) {
  auto* popup = new QVNotifyPopupWidget(parent);
  popup->setText(message);
  popup->adjustSize();
  // Centred near the top of the widget it belongs over (of the screen without one).
  QRect area;
  // A tooltip is a top-level window, so its position must be in global coordinates; a hidden
  // parent counts as none.
  if (parent && parent->isVisible())
    area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid()) popup->move(area.x() + (area.width() - popup->width()) / 2, area.y() + area.height() / 8);
  popup->show();
  // With the pop-up as context, the timer is dropped if it is deleted earlier.
  QTimer::singleShot(kShowMs, popup, &QWidget::close);
  return popup;
}

QVNotifyPopupEvent::QVNotifyPopupEvent(QWidget* parent, const QString& message)
    : QEvent(eventType()), fParent(parent), fMessage(message) {}

QEvent::Type QVNotifyPopupEvent::eventType() {
  // Each registration returns a new number, so the static keeps one for all events.
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}
