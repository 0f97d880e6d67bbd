// The reset of the sync account on a worker under the modal progress window (it cannot be
// cancelled); a failure is said in one box with the engine's code, and sync starts as on a
// first run afterwards either way.
#pragma once

class QWidget;

class BRDevivIzuvaraResetCmd {
 public:
  // With ask, a question first (Cancel: 0 at once). The engine's code: 0 on success.
  static int execute(bool ask, QWidget* parent);
};
