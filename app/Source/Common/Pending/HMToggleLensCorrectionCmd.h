// Stand-in of the edit module's lens-correction switch until that module is built: it records
// the flag of every toggle and answers 0.
#pragma once

#include <QObject>

#include <vector>

class HMToggleLensCorrectionCmd : public QObject {
 public:
  HMToggleLensCorrectionCmd() = default;
  int toggle(bool applyLensCorrection) {
    sToggles.push_back(applyLensCorrection);
    return 0;
  }
  static inline std::vector<bool> sToggles;
};
