// The sources service: its lists and look-ups, the catalogued-root mark through the catalogue's
// folder item, access to remembered places and the context menu's capability tests.
#include "HMSourcesModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include "BRNoFoldersFoundDialog.h"
#include "HMSettings.h"
#include "HMSourcesTypes.h"
#include "HMUtils.h"
#include "HMVolMgr.h"
#include "IBRBrowseModule.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVBookmark.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"

namespace {

// Code 1007 is dropped as quietly as 0, so callers can pass a result straight in without testing
// it. File and line are the caller's, which makes the entry point at the call that failed.
void HMSourcesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// Does nothing in builds without Qt assertions. With no application object there is no main thread
// to compare with, and the check passes.
void AssertMainThread() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

// One row per service: label is compared exactly, finder fills in the folder and returns whether
// it did, and store is the HMSettings setter that keeps the service's bookmark.
struct CloudService {
  const char* label;
  bool (*finder)(QString&);
  const char* icon;
  void (HMSettings::*store)(QVBookmark*);
};

// The row order is the order of cloudServiceLabels and getCloudServices. Look-up by label and
// persistCloudPath go through the same rows.
const CloudService kCloudServices[] = {
    {"Dropbox", &HMUtils::getDropboxPath, ":/QVWidgets/Browse/DropBox.png", &HMSettings::setDropboxPath},
    {"Google Drive", &HMUtils::getGooglePath, ":/QVWidgets/Browse/GoogleDrive.png", &HMSettings::setGoogleDrivePath},
    {"OneDrive", &HMUtils::getOneDrivePath, ":/QVWidgets/Browse/OneDrive.png", &HMSettings::setOneDrivePath},
};

// The catalogue's item at path (one reference); null when none. The key lookup's and the read's
// failures are returned.
int ReadItemAt(const QVQtPath& path, QVExploreBaseItem** outItem) {
  *outItem = nullptr;
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey key;
  int rc = service->keyFromPath(path, &key);
  if (rc != 0) return rc;
  rc = service->readCopy(key, 0, outItem);
  // Files and removed items count as none although the code stays 0, so callers have to test the
  // item as well as the code.
  if (rc == 0 && *outItem && ((*outItem)->type() == kExploreItemFile || (*outItem)->isRemoved())) {
    (*outItem)->Release();
    *outItem = nullptr;
  }
  return rc;
}

// The catalogued root at path, or null.
QVExploreFolder* ReadRootAt(const QVQtPath& path) {
  QVExploreBaseItem* item = nullptr;
  if (path.isEmpty() || ReadItemAt(QVQtPath(path.path(), true), &item) != 0 || !item) return nullptr;
  // The type is tested first because static_cast checks nothing: calling isCatalogRoot on another
  // kind of item would be undefined behaviour.
  if (item->type() != kExploreItemFolder || !static_cast<QVExploreFolder*>(item)->isCatalogRoot()) {
    item->Release();
    return nullptr;
  }
  return static_cast<QVExploreFolder*>(item);
}

}  // namespace

HMSourcesModel* HMSourcesModel::instance() {
  static HMSourcesModel model;
  return &model;
}

bool HMSourcesModel::showVolumes() { return HMSourcesTypes::showVolumes(); }

bool HMSourcesModel::showCloudSources() { return HMSourcesTypes::showCloudSources(); }

QStringList HMSourcesModel::cloudServiceLabels() {
  QStringList labels;
  for (const CloudService& service : kCloudServices) labels << QString::fromLatin1(service.label);
  return labels;
}

void HMSourcesModel::getVolumes(std::vector<VolumeSource*>& out) {
  out.clear();
  for (const QVQtPath& path : QVQtPathUtils::getVolumes()) {
    auto* source = new VolumeSource();
    source->path = path;
    source->displayName = QVQtPathUtils::getPrettyVolumeName(path, false);
    source->name = source->displayName;
    out.push_back(source);
  }
}

HMSourcesModel::CloudSource* HMSourcesModel::getCloudService(const QString& label) {
  for (const CloudService& service : kCloudServices) {
    if (label != QLatin1String(service.label)) continue;
    QString found;
    auto* source = new CloudSource();
    source->name = label;
    // No information page is offered for the services.
    source->icon = QString::fromLatin1(service.icon);
    // When no folder is found the source is still returned, with an empty path. getCloudServices
    // therefore lists all three services, and isCloudSource tells only whether the label is known.
    if (service.finder(found)) source->path = QVQtPath(found, true);
    return source;
  }
  return nullptr;
}

void HMSourcesModel::getCloudServices(std::vector<CloudSource*>& out) {
  out.clear();
  for (const CloudService& service : kCloudServices)
    if (CloudSource* source = getCloudService(QString::fromLatin1(service.label))) out.push_back(source);
}

bool HMSourcesModel::isCloudSource(const QString& label) {
  CloudSource* source = getCloudService(label);
  if (!source) return false;
  source->Release();
  return true;
}

void HMSourcesModel::getFavorites(std::vector<FavoriteSource*>& out, bool onlyExisting) {
  out.clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> keys;
  int rc = service->getRootCatalogedFolders(&keys);
  if (rc != 0) {
    HMSourcesLog(rc, __FILE__, __LINE__);
    return;
  }
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    int32_t type = 0;
    // A root whose path cannot be read is logged and left out, and the others are still listed. A
    // failure to get the keys, above, leaves the list empty.
    rc = service->pathFromKey(key, &path, &type);
    if (rc != 0) {
      HMSourcesLog(rc, __FILE__, __LINE__);
      continue;
    }
    // With onlyExisting a catalogued folder that is not on disk at the moment, such as one on an
    // unmounted drive, is left out.
    if (type != kExploreItemFolder || (onlyExisting && !QFileInfo(path.path()).isDir())) continue;
    auto* source = new FavoriteSource();
    source->path = path;
    source->displayName = favoriteSourcePrettyName(path);
    out.push_back(source);
  }
}

QString HMSourcesModel::favoriteSourcePrettyName(const QVQtPath& path) {
  if (path.isEmpty()) return {};
  if (QFileInfo::exists(path.path()) && QVQtPathUtils::isVolume(path))
    return QVQtPathUtils::getPrettyVolumeName(path, false);
  const QString text = path.path();
  // A lone slash has no parts and is its own name. Otherwise the last non-empty part is used:
  // /Data/Photos/2020/ splits into Data, Photos and 2020 and gives 2020.
  if (text.size() == 1) return text;
  const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? text : parts.last();
}

QString HMSourcesModel::getExtrasDisplayName(const QVQtPath& path) {
  if (path.isEmpty()) return {};
  // The extras folders are named by the asset manager, which is not built yet: no name.
  return {};
}

QVQtPath HMSourcesModel::getCatalogGivenPath(const QVQtPath& path) {
  QVQtPath result;
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> keys;
  if (service->getRootCatalogedFolders(&keys) != 0) return result;
  for (const QVExploreKey& key : keys) {
    QVQtPath root;
    int32_t type = 0;
    if (service->pathFromKey(key, &root, &type) != 0 || type != kExploreItemFolder || root.isEmpty()) continue;
    // Catalogued roots can be nested, and the longest match wins whatever order the keys come in:
    // for /Photos/2020/May, the root /Photos/2020 is preferred to /Photos. The result starts with
    // length 0, so the first match is taken.
    if (path.startsWith(root) && root.path().size() > result.path().size()) result = root;
  }
  return result;
}

bool HMSourcesModel::isVolumeOnline(const QVQtPath& path) {
  if (path.isEmpty()) return false;
  return QVExploreService::sharedInstance()->isVolumeOnline(path);
}

bool HMSourcesModel::doesPathHaveSubfolderViewsEnabled(const QVQtPath& path) {
  if (path.isEmpty()) return false;
  QList<QVQtPath> roots;
  HMSettings::sharedInstance()->rootPathsWithSubfolderViewEnabled(roots);
  // Equality is tested apart from startsWith, so that the root itself surely counts along with
  // what lies below it.
  for (const QVQtPath& root : roots)
    if (path == root || path.startsWith(root)) return true;
  return false;
}

// policy is written only when path is a catalogued root and otherwise keeps the caller's value.
// The result is 0 either way, so give policy a value before the call.
int HMSourcesModel::getPreviewPolicyOfRootCatalogPath(const QVQtPath& path, EQVExploreCatalogPreviewPolicy& policy) {
  if (QVExploreFolder* root = ReadRootAt(path)) {
    policy = root->userPreviewSizePolicy();
    root->Release();
  }
  return 0;
}

bool HMSourcesModel::addCatalog(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy) {
  AssertMainThread();
  // The use is tracked before the change is tried, so an add that fails is counted too.
  if (KTZHost* window = HMUtils::mainHost()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseAddCatalogedFolder)));
    window->trackFeature(name.get());
  }
  return setCatalogPropertyOnFolder(path, true, policy);
}

int HMSourcesModel::removeCatalog(const QVQtPath& path) {
  AssertMainThread();
  if (setCatalogPropertyOnFolder(path, false, kQVExploreCatalogPreviewPolicyNone)) return 0;
  QV_LOG_EVENT(1001);
  return 1001;
}

bool HMSourcesModel::setCatalogPropertyOnFolder(const QVQtPath& path, bool catalog,
                                                EQVExploreCatalogPreviewPolicy policy) {
  AssertMainThread();
  if (path.isEmpty()) return false;
  const QVQtPath folderPath(path.path(), true);
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  int rc = ReadItemAt(folderPath, &item);
  if (rc != 0) {
    HMSourcesLog(rc, __FILE__, __LINE__);
    return false;
  }
  // Code 0 without an item means that the catalogue has no usable entry for the folder. Exploring
  // the folder is meant to enter it, and the second read fetches the item to mark.
  if (!item) {
    QVExploreKey key;
    rc = service->explore(folderPath, QVQtPathFilter(), QVExploreService::ExploreParams(), nullptr, &key);
    if (rc == 0) rc = ReadItemAt(folderPath, &item);
    if (rc != 0 || !item) {
      HMSourcesLog(rc, __FILE__, __LINE__);
      return false;
    }
  }
  if (item->type() != kExploreItemFolder) {
    item->Release();
    return false;
  }
  // The folder's changes wait while its marks change and are catalogued once they are stored,
  // whether the update succeeds or not: a hold left behind would keep every later change of the
  // folder (a browsed folder's too) from the catalogue.
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  // Once the hold succeeds, no path may return before resume below. Up to here there is nothing to
  // resume, so a failure only gives the item back.
  rc = watcher->hold(folderPath, true, true);
  if (rc != 0) {
    HMSourcesLog(rc, __FILE__, __LINE__);
    item->Release();
    return false;
  }
  auto* folder = static_cast<QVExploreFolder*>(item);
  // The branches mirror each other: both counts go up by one, or both go down by one, and the two
  // root marks then follow catalog. Adding with the policy None keeps the folder's present policy.
  if (catalog) {
    folder->incrementCatalog();
    folder->incrementWatchCount();
    if (policy != kQVExploreCatalogPreviewPolicyNone) folder->setUserPreviewSizePolicy(policy);
  } else {
    folder->decrementCatalog();
    folder->decrementWatchCount();
  }
  folder->setCatalogRoot(catalog);
  folder->setWatchedRoot(catalog);
  rc = service->update(folder, 0, QString());
  // folder is item under another type, so this gives back the one reference from ReadItemAt;
  // neither pointer may be used afterwards.
  folder->Release();
  HMSourcesLog(watcher->resume(folderPath, true), __FILE__, __LINE__);
  if (rc != 0) {
    HMSourcesLog(rc, __FILE__, __LINE__);
    return false;
  }
  return true;
}

bool HMSourcesModel::renameCatalog(const QVQtPath& oldPath, const QVQtPath& newPath) {
  AssertMainThread();
  if (oldPath.isEmpty() || newPath.isEmpty() || oldPath.path() == newPath.path()) return false;
  if (!oldPath.isFolder() || !newPath.isFolder()) return false;
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* oldItem = nullptr;
  if (ReadItemAt(oldPath, &oldItem) != 0) return false;
  QVExploreBaseItem* newItem = nullptr;
  const int newRead = ReadItemAt(newPath, &newItem);
  bool result = false;
  // With nothing readable at the new path, the old entry is moved there, provided the catalogue
  // can give a key for the new parent folder. Only the success of that look-up counts; the key is
  // not used.
  if (newRead != 0 || !newItem) {
    QVExploreKey parentKey;
    const int parentRc = service->keyFromPath(QVQtPath(newPath.folderPath(), true), &parentKey);
    if (parentRc == 0 && oldItem) result = service->updatePath(oldPath, newPath, QStringLiteral("renameCatalog")) == 0;
  } else {
    // Here the catalogue already has an item at the new path. If it is a folder it takes over the
    // root mark, and the old entry is then removed.
    if (newItem->type() == kExploreItemFolder) {
      auto* folder = static_cast<QVExploreFolder*>(newItem);
      if (!(folder->isCatalogRoot() && folder->catalogCount() > 0)) {
        folder->setCatalogRoot(true);
        HMSourcesLog(service->update(folder, 0, QStringLiteral("renameCatalog")), __FILE__, __LINE__);
      }
    }
    result = true;
    // If both paths lead to the same key, removing the old entry would delete the one just marked.
    if (oldItem && oldItem->key() != newItem->key())
      service->remove(oldItem->key(), QStringLiteral("renameCatalog"), true);
  }
  if (oldItem) oldItem->Release();
  if (newItem) newItem->Release();
  return result;
}

// The result is 0 in every case: for None, which is logged and not stored, for a path that is no
// catalogued root, and after a change.
int HMSourcesModel::setPreviewPolicyOfRootCatalogPath(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy) {
  AssertMainThread();
  if (policy == kQVExploreCatalogPreviewPolicyNone) {
    QV_LOG_EVENT(1005);
    return 0;
  }
  if (QVExploreFolder* root = ReadRootAt(path)) {
    root->setUserPreviewSizePolicy(policy);
    QVExploreService::sharedInstance()->update(root, 0, QString());
    root->Release();
  }
  return 0;
}

void HMSourcesModel::persistCloudPath(const QString& label, const QVQtPath& path) {
  QVBookmarkHolder bookmark(QVBookmark::create(path.path(), true));
  if (!bookmark.get()) return;
  // A label outside the table stores nothing. The setter is called on the settings store through
  // the row's member pointer.
  for (const CloudService& service : kCloudServices)
    if (label == QLatin1String(service.label)) (HMSettings::sharedInstance()->*service.store)(bookmark.get());
}

int HMSourcesModel::checkoutPersistedBookmarks() {
  AssertMainThread();
  // Every remembered cloud folder and volume is reachable here without opening its bookmark.
  ++fCheckouts;
  // The counter above goes up once per call, not per volume. One volume that cannot be opened does
  // not stop the rest.
  QList<QString> volumes;
  HMVolMgr::sharedInstance()->files(volumes);
  for (const QString& volume : volumes) checkoutBookmarkedVolume(QVQtPath(volume, true));
  return 0;
}

// True means that this call opened a bookmark. False also covers a path that was reachable
// already, so it is no sign that the path is out of reach.
bool HMSourcesModel::checkoutPath(const QVQtPath& path, const std::function<QVBookmark*(const QVQtPath&)>& bookmark) {
  if (path.isEmpty()) return false;
  // A path the process may reach already needs no bookmark opened.
  if (QVBookmark::hasSandboxAccess(path.path(), path.isFolder())) return false;
  // Calling an empty std::function would throw, hence the test. The callback hands over a
  // reference, which is released once the checkout has been tried.
  QVBookmark* held = bookmark ? bookmark(path) : nullptr;
  if (!held) return false;
  const bool opened = held->checkout() == 0;
  held->release();
  return opened;
}

bool HMSourcesModel::checkinPath(const QVQtPath& path, const std::function<QVBookmark*(const QVQtPath&)>& bookmark) {
  if (path.isEmpty() || QVBookmark::hasSandboxAccess(path.path(), path.isFolder())) return false;
  QVBookmark* held = bookmark ? bookmark(path) : nullptr;
  if (!held) return false;
  held->release();
  return true;
}

bool HMSourcesModel::checkoutBookmarkedVolume(const QVQtPath& path) {
  return checkoutPath(path, [](const QVQtPath& p) { return HMVolMgr::sharedInstance()->fileBookmark(p.path()); });
}

QVQtPath HMSourcesModel::noFolderFoundPromptUser(const QVQtPath& path) {
  QWidget* parent = nullptr;
  if (IBRBrowseModule* module = IBRBrowseModule::shared()) parent = module->hostWindow();
  BRNoFoldersFoundDialog dialog(parent, path);
  // exec gives 1 when the dialog is accepted; any other outcome yields an empty path. The folder
  // is read while the dialog still exists.
  return dialog.exec() == 1 ? dialog.folderPath() : QVQtPath();
}

bool HMSourcesModel::canAddFavorite(const QList<QVExploreKey>& keys) {
  // An empty or multiple selection is turned down before the catalogue is read.
  if (keys.size() != 1) return false;
  QVExploreBaseItem* item = nullptr;
  const int rc = QVExploreService::sharedInstance()->readCopy(keys.first(), 0x40, &item);
  // An item that cannot be read is offered: the command says what went wrong.
  if (rc != 0 || !item) return true;
  const bool folder = item->type() == kExploreItemFolder;
  item->Release();
  return folder;
}
