// The application's main window: for now what the launch needs of it (its set-up with the
// graphics checks, the did-finish-launching step and the centre of its last saved place).
#pragma once

#include <QPoint>

#include "ZarvoMainWindow.h"

class HMMainWindow : public ZarvoMainWindow {
  Q_OBJECT

 public:
  // Routes Qt's messages into the log and creates the bad-file tracker.
  explicit HMMainWindow(QWidget* parent = nullptr);
  ~HMMainWindow() override;

  // The user-interface set-up: the graphics checks, then the AI accelerator. 0, or the code of
  // the check that failed (the launch is then abandoned).
  int setupUI();
  // The two steps of the set-up: the graphics checks (0 when usable) and the AI accelerator (0).
  int initializeGraphicsDevices();
  int initializeAIAccelerators();
  // Starts the window's services; 0 (none exist yet).
  int appDidFinishLaunching(bool singlePlugin);
  // The centre of the window's last saved geometry; a point on no screen while none is saved.
  static QPoint lastMainWindowCenterPoint();

 public slots:
  // Files to open, as the application object announces them.
  void fileOpenSlot(const QStringList& files);

 signals:
  // The files of fileOpenSlot, in order (nothing opens them yet).
  void filesRequested(const QStringList& files);
};
