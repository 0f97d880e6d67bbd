// The application-wide event types, each registered once with Qt on first use.
#include "QVAppEvents.h"

namespace {
// Gives each of five event classes its own type number from Qt. The number sits in a
// function-local static, so it stays the same for the whole run and its first use is thread-safe.
// The constructors go through eventType() as well, so an event and the code that tests its type
// agree whichever asks first.
QEvent::Type RegisterAppEventType() { return QEvent::Type(QEvent::registerEventType()); }
}  // namespace

QEvent::Type QVAppSplashScreenLaunchingEvent::eventType() {
  static const QEvent::Type sType = RegisterAppEventType();
  return sType;
}
QVAppSplashScreenLaunchingEvent::QVAppSplashScreenLaunchingEvent() : QEvent(eventType()) {}

QEvent::Type QVAppDidFinishLaunchingEvent::eventType() {
  static const QEvent::Type sType = RegisterAppEventType();
  return sType;
}
// Holds a bare pointer: the window must outlive the event's delivery if the receiver uses it.
QVAppDidFinishLaunchingEvent::QVAppDidFinishLaunchingEvent(QWidget* mainWindow)
    : QEvent(eventType()), fMainWindow(mainWindow) {}

QEvent::Type QVAppOpenFilesEvent::eventType() {
  static const QEvent::Type sType = RegisterAppEventType();
  return sType;
}
QVAppOpenFilesEvent::QVAppOpenFilesEvent() : QEvent(eventType()) {}

QEvent::Type QVCrashUserInfoEvent::eventType() {
  static const QEvent::Type sType = RegisterAppEventType();
  return sType;
}
QVCrashUserInfoEvent::QVCrashUserInfoEvent(const QString& userName, const QString& userEmail)
    : QEvent(eventType()), fUserName(userName), fUserEmail(userEmail) {}

QEvent::Type QVQuitEvent::eventType() {
  static const QEvent::Type sType = RegisterAppEventType();
  return sType;
}
QVQuitEvent::QVQuitEvent() : QEvent(eventType()) {}
