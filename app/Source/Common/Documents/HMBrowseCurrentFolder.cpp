// The folder the browse module shows, as the new canvas asks for it.
#include "HMBrowseCurrentFolder.h"

namespace {
QVQtPath& BrowseCurrentFolderForTesting() {
  static QVQtPath folder;
  return folder;
}
}  // namespace

QVQtPath HMBrowseCurrentFolder() { return BrowseCurrentFolderForTesting(); }

void HMSetBrowseCurrentFolderForTesting(const QVQtPath& folder) { BrowseCurrentFolderForTesting() = folder; }
