// Holds off the repaints of one widget for a scope: switches its updates off and, at the end,
// back to what they were. Reached through the object's property, so no widget code is linked.
#pragma once

#include <QObject>
#include <QPointer>

class QVQtUpdatesBlocker {
 public:
  // A null object, or one without the "updatesEnabled" property, is left alone.
  explicit QVQtUpdatesBlocker(QObject* widget);
  ~QVQtUpdatesBlocker();
  QVQtUpdatesBlocker(const QVQtUpdatesBlocker&) = delete;
  QVQtUpdatesBlocker& operator=(const QVQtUpdatesBlocker&) = delete;

 private:
  QPointer<QObject> fWidget;  // cleared when the widget goes first
  bool fRestore = false;
};
