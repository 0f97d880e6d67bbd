// The folder-rename record: the location's path read from the catalogue when it is made.
#include "BRPrepareFolderRename.h"

#include "BRController.h"
#include "BRViewLocation.h"
#include "QVExploreService.h"

// The constructor resolves the controller's current location to a path, and the destructor hands
// that path, with the pair given to setPaths, to the controller, which must therefore still be
// alive when this object goes.
BRPrepareFolderRename::BRPrepareFolderRename(BRController* controller) : fController(controller) {
  BRViewLocation* location = controller ? controller->location() : nullptr;
  if (!location || !location->key().isValid()) return;
  if (QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef()) {
    QVQtPath path;
    catalogue->pathFromKey(location->key(), &path);
    fLocationPath = path;
    catalogue->Release();
  }
}

BRPrepareFolderRename::~BRPrepareFolderRename() {
  // If setPaths was not called or the location gave no path, one of these is empty and the view is
  // left alone.
  if (fController && !fOldPath.isEmpty() && !fNewPath.isEmpty() && !fLocationPath.isEmpty())
    fController->updateViewAfterFolderRename(fLocationPath.path(), fOldPath.path(), fNewPath.path());
}

void BRPrepareFolderRename::setPaths(const QVQtPath& oldPath, const QVQtPath& newPath) {
  fOldPath = oldPath;
  fNewPath = newPath;
}
