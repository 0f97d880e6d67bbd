// Stand-in: the cloud connection's control centre that the main window makes at construction and
// releases when it quits, until it is built: it holds what it is given and shows nothing.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "QVDevivIzuvara.h"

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
