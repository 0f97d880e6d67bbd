// Switches lens correction of raw photos: the previews made under the old corrections are
// dropped from the browse module's browser cache so that they are drawn again.
#pragma once

#include <QObject>

#include <vector>

class HMToggleLensCorrectionCmd : public QObject {
  Q_OBJECT

 public:
  HMToggleLensCorrectionCmd() = default;

  // Runs the command with the new lens-correction state, then, when the browse module has a
  // browse model, clears its browser cache's queue (running resizes too) and contents (the
  // controller's RAM-cache clear, which redraws the grid). 0.
  int toggle(bool applyLensCorrection);
  // The command's own work: 0. The catalogue-wide forgetting of raw previews comes with the
  // catalogue's raw search.
  int execute();

  // Every state toggled in this process, in order (tests).
  static inline std::vector<bool> sToggles;
};
