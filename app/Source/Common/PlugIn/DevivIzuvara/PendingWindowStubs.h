// Stand-ins of the later objects the main window makes at construction and touches when it
// quits: they hold what they are given and find nothing to act on.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "HMToolViewCtrlr.h"
#include "QVDevivIzuvara.h"

class QStackedWidget;
class QWidget;

// The cloud connection's control centre, registered with the connection at start and released
// through its interface at quit; a centre being destroyed unregisters itself.
class HMDevivIzuvaraControlCenter : public IQVDevivIzuvaraControlCenter {
 public:
  // Counts live centres (tests).
  HMDevivIzuvaraControlCenter();
  ~HMDevivIzuvaraControlCenter() override;
  void release() { delete this; }
  static int liveCount();
  // The sync status button the centre keeps up to date, once given (it sets nothing yet).
  void setToolButton(QWidget* button) { fToolButton = button; }
  QWidget* toolButton() const { return fToolButton.data(); }
  // Whether opening shows anything: not before the centre's window exists.
  bool canOpen() const { return false; }
  // Opening the centre over parent at a global point: recorded, nothing is shown yet.
  void openControlCenter(QWidget* parent, const QPoint& at) {
    fOpenedOver = parent;
    fOpenedAt = at;
    ++fOpenCount;
  }
  int openCount() const { return fOpenCount; }
  QPoint openedAt() const { return fOpenedAt; }

 private:
  QPointer<QWidget> fToolButton;
  QPointer<QWidget> fOpenedOver;
  QPoint fOpenedAt;
  int fOpenCount = 0;
};

// The factory of edit stacks migrated from a host catalogue application.
class HMMigrationStackFactory {
 public:
  static int init() { return 0; }
};

// The developer's stack tester: nothing to test without a stack.
class PCStackTester {
 public:
  void test() {}
};

// The preset manager: presets are listed in the order its sort callback gives.
class QVPresetManager {
 public:
  using SortCallback = std::function<QStringList(const QStringList&)>;
  static void setPresetSortCallback(SortCallback callback);
  static SortCallback presetSortCallback();
};
