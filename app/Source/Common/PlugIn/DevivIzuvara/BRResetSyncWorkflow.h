// The reset of sync as the user asks it from the browse's sync menu or the preferences: the
// choice box (reset, or the milder Unpublish All), the typed confirmation with Back, then the
// account reset under the progress window, or every catalogued root taken off the service.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class BRResetSyncWorkflow {
 public:
  // The whole flow over parent. With the start-up trace: "sync: reset <cancel|unpublish|reset> <code>".
  static void reset(QWidget* parent);
  // Every catalogued root unpublished from the service, one after the other; a failure of one
  // is logged and the next goes on. The number of roots unpublished.
  static int unpublishAll();

  // Tests: each reset's parent, in order; and, when set, what runs in place of the boxes.
  static inline std::vector<QWidget*> sResets;
  static inline std::function<void()> sOnResetForTesting;
};
