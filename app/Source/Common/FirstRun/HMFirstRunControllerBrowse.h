// The browse module's first-run controller: the Getting Started dialog over a dimmed window,
// then the choice carried out through the browse module; every run clears its flag.
#pragma once

#include <functional>

#include "IQVFirstRunController.h"
#include "QVQtPath.h"

class HMFirstRunSpringboard;

class HMFirstRunControllerBrowse : public IQVFirstRunController {
  Q_OBJECT

 public:
  using IQVFirstRunController::IQVFirstRunController;
  void runFirstRunGreeting(bool force) override;
  void setFirstRunDone() override;

  // Test seam: while set, it stands for the dialog's modal run (it may press its buttons).
  using RunHook = std::function<void(HMFirstRunSpringboard& dialog)>;
  static void setRunHookForTesting(RunHook hook);

  // What a choice asks of the browse module; a test may stand in for it (empty: the module's own).
  struct BrowseActions {
    std::function<void(const QString& folder, bool confirm, int previewPolicy, int syncPolicy)> catalogFolder;
    std::function<void(const QVQtPath& path)> openPath;
    std::function<void(const QVQtPath& photo)> editPhoto;
  };
  static void setBrowseActionsForTesting(BrowseActions actions);
};
