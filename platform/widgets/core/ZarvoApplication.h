// The widget set's application object: announces files the system asks to open (a burst of
// file-open events as one list), turns the process's termination signals into one posted quit
// event and keeps the wheel from value controls without the focus (ZarvoWheelGuard).
#pragma once

#include <QApplication>
#include <QStringList>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP each post one QVQuitEvent to the application (through a pipe, as a
// signal handler may do nothing more); a second of these signals within 5 seconds of the previous
// one takes the signal's default action, so a process stuck before its quit can still be ended.
// The handlers live as long as the object; the previous ones come back when it is destroyed.
class ZarvoApplication : public QApplication {
  Q_OBJECT

 public:
  ZarvoApplication(int& argc, char** argv);
  ~ZarvoApplication() override;

  // How many quit events the signals have posted so far: a quit they asked for has no one at the
  // screen to answer a question.
  int quitEventsPosted() const { return fQuitEventsPosted; }

 signals:
  // Files the application is asked to open, in order. File-open events posted together (one
  // per file) are gathered: the list is announced once the events already posted have been
  // handled, so a burst gives one announcement.
  void fileOpen(const QStringList& files);

 protected:
  bool event(QEvent* event) override;

 private slots:
  void OnQuitSignal();

 private:
  QSocketNotifier* fQuitNotifier = nullptr;
  int fQuitEventsPosted = 0;
  // Files of file-open events not announced yet, and whether the flush that announces them
  // is posted (one at a time).
  QStringList fPendingFileOpens;
  bool fFileOpenFlushPosted = false;
};
