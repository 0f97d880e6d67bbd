// The second display's single-photo view: the browse module's detail view controller over the
// window's own viewer, stepping through the second grid with an iterator of its own.
#pragma once

#include "BRDetailViewController.h"

class BRDetailViewIterator;
class BRSecondaryWindow;
class BRSecondaryWindowController;

class BRSecondaryDetailController : public BRDetailViewController {
  Q_OBJECT

 public:
  BRSecondaryDetailController(IBRController* controller, KTZHost* host, QVCoreViewController* viewController,
                              BRSecondaryWindow* window, BRSecondaryWindowController* windowController);
  ~BRSecondaryDetailController() override;

  BRDetailViewIterator* iterator() const { return mIterator; }
  BRSecondaryWindow* window() const { return mWindow; }
  // Shows the photo (empty key: the iterator's); a container on the way is stepped over, one
  // reached while active empties the view. 0, 1007 cancelled, or the load's failing code.
  int open(const QVExploreKey& key);

 private:
  BRSecondaryWindow* mWindow = nullptr;
  BRSecondaryWindowController* mWindowController = nullptr;
  BRDetailViewIterator* mIterator = nullptr;
};
