// The application's end of the sync service's status reports: the latest report and notice
// kept, summed up in four states on the sync status button, and the control-centre panel opened at it.
#pragma once

#include <QIcon>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <atomic>

#include "QVDevivIzuvara.h"

class HMSyncControlCenterDlg;

class HMDevivIzuvaraControlCenter : public QObject, public IQVDevivIzuvaraControlCenter {
  Q_OBJECT

 public:
  enum ToolButtonStatus { kDisabled = 0, kUpToDate = 1, kWorking = 2, kError = 3 };

  HMDevivIzuvaraControlCenter();
  ~HMDevivIzuvaraControlCenter() override;
  void release() { delete this; }
  // Live centres (tests).
  static int liveCount();

  // The button that shows the state (its image and tool tip once a state has held for 1.2 s).
  void setToolButton(QWidget* button);
  QWidget* toolButton() const { return fToolButton.data(); }
  // Whether the panel has something to show: once the sync service has sent a status report (a
  // home without a sync account has none, and its button offers nothing).
  bool canOpen() const { return fReported.load(); }
  // Opens the panel under parent with its left edge at anchor's x and its bottom at anchor's y,
  // refreshed now and then every second.
  void openControlCenter(QWidget* parent, const QPoint& anchor);
  int openCount() const { return fOpenCount; }
  QPoint openedAt() const { return fOpenedAt; }
  HMSyncControlCenterDlg* panel() const;

  // The engine's reports, from any thread.
  void status(const _Status& status) override;
  void message(const QString& text, int kind) override;
  // The state a report stands for.
  static ToolButtonStatus stateFor(const _Status& status);
  // The state asked for last (main thread), and the one the button shows.
  int buttonStatus() const { return fButtonStatus.load(); }
  int shownStatus() const { return fShownStatus; }
  // The latest notice (empty when none, or cleared by a state other than error).
  QString latestMessage() const;
  void setSyncButtonStatus(ToolButtonStatus status);
  void setMessage(const QString& text);

 signals:
  void changeToolButtonStatusSignal(int status);

 private slots:
  void onChangeToolButtonStatus(int status);
  void onToolButtonTimeout();
  void onStatusUpdate();

 private:
  void applyButtonStatus();

  QIcon fImages[4];
  QPointer<QWidget> fToolButton;
  std::atomic<int> fButtonStatus{kDisabled};
  std::atomic<bool> fReported{false};
  int fShownStatus = -1;
  QTimer fButtonTimer;
  mutable QMutex fMessageLock;
  QString fMessage;
  mutable QMutex fStatusLock;
  _Status fStatus;
  QPointer<HMSyncControlCenterDlg> fPanel;
  QTimer fStatusTimer;
  QPoint fOpenedAt;
  int fOpenCount = 0;
};
