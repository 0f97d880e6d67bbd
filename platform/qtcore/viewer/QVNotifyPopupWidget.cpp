// The notification pop-up and its event type.
#include "QVNotifyPopupWidget.h"

#include <QTimer>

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
  popup->show();
  QTimer::singleShot(kShowMs, popup, &QWidget::close);
  return popup;
}

QVNotifyPopupEvent::QVNotifyPopupEvent(QWidget* parent, const QString& message)
    : QEvent(eventType()), fParent(parent), fMessage(message) {}

QEvent::Type QVNotifyPopupEvent::eventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}
