// Stand-in of the sync service's reset workflow until the sync module is built: it records the
// window each reset was asked over, and a test may act as the user's choice.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class BRResetSyncWorkflow {
 public:
  static void reset(QWidget* parent) {
    sResets.push_back(parent);
    if (sOnResetForTesting) sOnResetForTesting();
  }
  static inline std::vector<QWidget*> sResets;
  static inline std::function<void()> sOnResetForTesting;
};
