// The framework's image views: their process-wide set-up, made once before the application
// object exists.
#pragma once

class QVCoreView {
 public:
  // 0. The views keep no process-wide state here yet.
  static int setup();
};
