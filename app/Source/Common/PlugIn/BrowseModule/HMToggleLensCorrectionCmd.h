// Switches lens correction of raw photos: every cached preview of the catalogue's raw photos and
// versions is dropped on a thread under a progress window, so that they are rendered again with
// the new corrections, then the browse module's browser cache is emptied.
#pragma once

#include <QPointer>
#include <QThread>

#include <mutex>
#include <vector>

class BRController;

class HMToggleLensCorrectionCmd : public QThread {
  Q_OBJECT

 public:
  HMToggleLensCorrectionCmd() = default;
  ~HMToggleLensCorrectionCmd() override;

  // Runs the command with the new lens-correction state, then, when the browse module has a
  // browse model, clears its browser cache's queue (running resizes too) and contents (the
  // controller's RAM-cache clear, which redraws the grid). The command's result: 0.
  int toggle(bool applyLensCorrection);
  // The raw previews forgotten on the thread under "Updating Raw Corrections" (no Cancel); 0.
  int execute();

  // Every state toggled in this process, in order (tests).
  static inline std::vector<bool> sToggles;
  // The raw photos and versions the last run dropped the previews of (tests).
  int droppedForTesting() const { return fDropped; }

 protected:
  void run() override;

 private:
  // Held by the thread for its run, taken by the caller before the start and after the wait.
  std::mutex fRunLock;
  int fResult = 0;
  int fDropped = 0;
  QPointer<BRController> fController;  // the browse module's, when it runs
};
