// The application-wide events of the widget set: the steps of the launch chain that the
// application object posts to itself, the crash reporter's user information and the quit request.
#pragma once

#include <QEvent>
#include <QString>

class QWidget;

// The splash step of the launch; posted again while the splash must stay up.
class QVAppSplashScreenLaunchingEvent : public QEvent {
 public:
  QVAppSplashScreenLaunchingEvent();
  static QEvent::Type eventType();
};

// "Did finish launching": carries the main window the step shows.
class QVAppDidFinishLaunchingEvent : public QEvent {
 public:
  explicit QVAppDidFinishLaunchingEvent(QWidget* mainWindow);
  static QEvent::Type eventType();
  QWidget* mainWindow() const { return fMainWindow; }

 private:
  QWidget* fMainWindow;
};

// Opens the files given at launch.
class QVAppOpenFilesEvent : public QEvent {
 public:
  QVAppOpenFilesEvent();
  static QEvent::Type eventType();
};

// The name and e-mail address the user entered for crash reports.
class QVCrashUserInfoEvent : public QEvent {
 public:
  QVCrashUserInfoEvent(const QString& userName, const QString& userEmail);
  static QEvent::Type eventType();
  const QString& userName() const { return fUserName; }
  const QString& userEmail() const { return fUserEmail; }

 private:
  QString fUserName;
  QString fUserEmail;
};

// Asks the application to quit (posted when the process is told to terminate).
class QVQuitEvent : public QEvent {
 public:
  QVQuitEvent();
  static QEvent::Type eventType();
};
