// The cloud-drive folders of this computer (Dropbox, Google Drive, OneDrive, as the window's
// look-ups find them) made folder items of the catalogue at start-up.
#include <QDir>
#include <QFileInfo>

#include "BRPlugin.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
void BRCloudSourcesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

int BRPlugin::configureCloudSources() {
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return 0;
  int result = 0;
  bool (*const lookups[])(QString&) = {&HMUtils::getDropboxPath, &HMUtils::getGooglePath, &HMUtils::getOneDrivePath};
  for (auto lookup : lookups) {
    QString found;
    // A look-up that fails or gives an empty path leaves result as it was.
    if (!lookup(found) || found.isEmpty()) continue;
    // Drops a trailing slash, which would leave fileName below empty: "/home/u/Dropbox/" becomes
    // "/home/u/Dropbox", named "Dropbox".
    const QString path = QDir::cleanPath(found);
    const QVQtPath folder(path, true);
    QVExploreKey key;
    QVExploreBaseItem* item = nullptr;
    if (catalogue->keyFromPath(folder, &key) == 0 && key.isValid())
      BRCloudSourcesLog(catalogue->readFolderCopy(key, &item), __FILE__, __LINE__);
    // Still null when the path has no valid key or its copy could not be read; only then is a new
    // folder built.
    if (!item) {
      auto* made = new QVExploreFolder();
      made->setPath(folder);
      made->setName(QFileInfo(path).fileName());
      item = made;
    }
    // Overwritten by each folder found, so an earlier folder's failure shows only in the log.
    result = catalogue->update(item, 0, QStringLiteral("configureCloudSources"));
    BRCloudSourcesLog(result, __FILE__, __LINE__);
    // Releases the catalogue's copy and the newly made folder alike.
    item->Release();
  }
  catalogue->Release();
  return result;
}
