// The resize module's menu controller: its menu bar built once, added to the window while the
// module is on screen and taken away after, and the modal state the menus follow.
#pragma once

#include <QObject>

#include "GDMenuView.h"

class KTZHost;

class GDMenuController : public QObject {
  Q_OBJECT

 public:
  explicit GDMenuController(QObject* parent = nullptr);

  GDMenuView* view() const { return fView; }
  // Builds the menus when they are not built (a second call builds nothing): 0.
  int initializeMenus(const QString& productName, bool analytics, bool debugEntries = false);
  int destroyMenus();
  // The seven menus on the host's bar, and off it.
  int addMenus(KTZHost* host);
  int removeMenus(KTZHost* host);
  bool menusAdded() const { return fAdded; }
  // KTZModalState; the menus and shortcuts follow it.
  void setModal(int state) { fModal = state; }
  int modal() const { return fModal; }

 private:
  GDMenuView* fView;
  int fModal = 0;
  bool fAdded = false;
};
