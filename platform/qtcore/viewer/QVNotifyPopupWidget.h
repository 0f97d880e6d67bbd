// A short notification shown over a widget (or on its own without one), and the event that asks
// the application's main window for it from anywhere in the framework.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QString>

class QVNotifyPopupWidget : public QLabel {
  Q_OBJECT

 public:
  // How long a notification stays before it closes itself.
  static constexpr int kShowMs = 3000;

  explicit QVNotifyPopupWidget(QWidget* parent = nullptr);

  // Shows message in a new pop-up over parent (without a parent when it is null); the pop-up
  // deletes itself once closed.
  static QVNotifyPopupWidget* showMessage(QWidget* parent, const QString& message);
};

// The request for a notification: the widget it belongs over (may be null) and its text.
class QVNotifyPopupEvent : public QEvent {
 public:
  QVNotifyPopupEvent(QWidget* parent, const QString& message);
  // The event type, registered once.
  static QEvent::Type eventType();

  QWidget* parentWidget() const { return fParent.data(); }
  const QString& message() const { return fMessage; }

 private:
  QPointer<QWidget> fParent;
  QString fMessage;
};
