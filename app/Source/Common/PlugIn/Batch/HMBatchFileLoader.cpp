// The batch's file tree: folders listed by name without following links or hidden entries,
// image files by extension, bounded in depth and count.
#include "HMBatchFileLoader.h"

#include <QDir>
#include <QFileInfo>

#include "HMDoc.h"
#include "KTZPluginInterface.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "SupportedImageTypes.h"

HMBatchFileLoader::HMBatchFileLoader() = default;

HMBatchFileLoader::~HMBatchFileLoader() { setRoot(nullptr); }

// Takes over the caller's reference to root without adding one. The counts restart at zero, so a
// load calls this before it enters files.
void HMBatchFileLoader::setRoot(HMBatchEntry* root) {
  if (fRoot) fRoot->Release();
  fRoot = root;
  fFileCount = 0;
  fLeftOut = 0;
}

bool HMBatchFileLoader::isImageExtension(const QString& extension) {
  return !extension.isEmpty() && SupportedImageTypes::instance()->isSupported(extension);
}

bool HMBatchFileLoader::excluded(const QString& path) const {
  // Cleaned text is compared, so /in/out/ and /in/x/../out both match /in/out; links are not
  // resolved and letter case counts.
  const QString clean = QDir::cleanPath(path);
  for (const QString& folder : fExcluded)
    if (QDir::cleanPath(folder) == clean) return true;
  return false;
}

HMBatchEntry* HMBatchFileLoader::addDirEntry(QVPhotoLocation* location, HMBatchEntry* parent) {
  if (!location || !parent) return nullptr;
  QVRef<HMBatchEntry> entry(new HMBatchEntry());
  entry->setKind(HMBatchEntry::kFolder);
  entry->setInfo(location);
  entry->setPath(QVQtPath(location->path().path(), true));
  entry->setName(QFileInfo(location->path().path()).fileName());
  // The parent's reference keeps the entry alive once the local one goes at return, so the result
  // is valid only while the tree holds it.
  parent->addChild(entry.get());
  return entry.get();
}

HMBatchEntry* HMBatchFileLoader::addFileEntry(QVPhotoLocation* location, HMBatchEntry* parent) {
  if (!location || !parent) return nullptr;
  const QFileInfo file(location->path().path());
  if (!isImageExtension(file.suffix())) return nullptr;
  // Reaching the limit is no error: the walk goes on and counts each further image, and prepare
  // adds that count to the files not processed.
  if (fFileCount >= kMaxFiles) {
    ++fLeftOut;
    return nullptr;
  }
  QVRef<HMBatchEntry> entry(new HMBatchEntry());
  entry->setKind(HMBatchEntry::kFile);
  entry->setInfo(location);
  // Only the last suffix is split off: a.b.jpg becomes name a.b and extension jpg, which fullName
  // joins again.
  entry->setName(file.completeBaseName());
  entry->setExtension(file.suffix());
  parent->addChild(entry.get());
  ++fFileCount;
  return entry.get();
}

// Fills folder depth-first, calling itself with each subfolder's entry as the next parent. A
// folder that cannot be read lists as empty and gives 0.
int HMBatchFileLoader::listFolder(HMBatchEntry* folder, int depth) {
  if (!folder) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Names sorted, so that serial numbers follow the order a person sees; no links, no hidden
  // entries (QDir leaves out both without the flags that ask for them).
  const QDir dir(folder->path().path());
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                  QDir::Name | QDir::IgnoreCase | QDir::DirsLast);
  for (const QFileInfo& info : entries) {
    if (info.isSymLink() || info.fileName().startsWith(QLatin1Char('.'))) continue;
    if (info.isDir()) {
      // A folder at depth 64 still has its files entered, but not its subfolders. Exclusion is
      // tested only here, so the folder given to load is listed even when it is excluded.
      if (!fIncludeSubfolders || depth >= kMaxDepth || excluded(info.absoluteFilePath())) continue;
      QVRef<QVPhotoLocation> location(
          new QVPhotoLocation(QVExploreKey(), QVQtPath(info.absoluteFilePath(), true), false));
      if (HMBatchEntry* sub = addDirEntry(location.get(), folder))
        if (int err = listFolder(sub, depth + 1)) return err;
    } else if (info.isFile()) {
      QVRef<QVPhotoLocation> location(new QVPhotoLocation(QVExploreKey(), QVQtPath(info.absoluteFilePath()), false));
      addFileEntry(location.get(), folder);
    }
  }
  return 0;
}

int HMBatchFileLoader::load(const QVQtPath& folder, bool includeSubfolders) {
  // Both checks come before setRoot, so a refused folder leaves an earlier tree and its counts as
  // they were.
  if (folder.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QFileInfo info(folder.path());
  if (!info.isDir()) {
    QV_LOG_EVENT(1059);
    return 1059;
  }
  fIncludeSubfolders = includeSubfolders;
  auto* root = new HMBatchEntry();
  root->setKind(HMBatchEntry::kFolder);
  root->setPath(QVQtPath(info.absoluteFilePath(), true));
  root->setName(info.fileName());
  setRoot(root);
  return listFolder(root, 0);
}

int HMBatchFileLoader::loadFilesFolders(const QList<QVPhotoLocation*>& locations, bool includeSubfolders) {
  fIncludeSubfolders = includeSubfolders;
  auto* root = new HMBatchEntry();
  root->setKind(HMBatchEntry::kListRoot);
  setRoot(root);
  for (QVPhotoLocation* location : locations) {
    if (!location) continue;
    const QFileInfo info(location->path().path());
    if (info.isDir() && !info.isSymLink()) {
      HMBatchEntry* folder = addDirEntry(location, root);
      // Each listed folder starts again at depth 0, while the file limit is shared by the whole
      // list.
      if (int err = listFolder(folder, 0)) return err;
      continue;
    }
    const QString folderPath = info.absolutePath();
    const QString folderName = QFileInfo(folderPath).fileName();
    HMBatchEntry* folder = root->entryWithName(folderName);
    // /in/a.jpg and /in/b.jpg share one entry "in", made for the first. It is made before the
    // extension is checked, so a file that is no image can leave it empty.
    if (!folder) {
      QVRef<QVPhotoLocation> at(new QVPhotoLocation(QVExploreKey(), QVQtPath(folderPath, true), false));
      folder = addDirEntry(at.get(), root);
    }
    addFileEntry(location, folder);
  }
  return 0;
}

int HMBatchFileLoader::loadFile(const QVQtPath& file) {
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(QVExploreKey(), file, false));
  return loadFilesFolders({location.get()}, false);
}

int HMBatchFileLoader::loadFile(const QVExploreKey& key, const QVQtPath& path) {
  if (!key.isValid() && path.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVQtPath file = path;
  if (file.isEmpty()) {
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    int32_t type = 0;
    if (!catalogue) {
      QV_LOG_EVENT(1063);
      return 1063;
    }
    if (int err = catalogue->pathFromKey(key, &file, &type)) {
      // 1007 is also the code of a cancelled batch; it is passed on without being logged.
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  }
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, file, false));
  return loadFilesFolders({location.get()}, false);
}

int HMBatchFileLoader::loadFileFromPlugin(KTZPluginInterface* plugin) {
  if (!plugin) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVExploreKey key;
  QVQtPath path;
  if (int err = plugin->inputFilePath(key, path)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // On a new loader fileCount stays 0 here, at which prepare turns to the source's file list.
  if (!key.isValid() && path.isEmpty()) return 0;
  return loadFile(key, path);
}

int HMBatchFileLoader::loadFileFromDoc(HMDoc* doc) {
  if (!doc) return -1;
  QVQtPath path = doc->originalPath();
  if (path.isEmpty()) path = QVQtPath(doc->displayName());
  // A display name such as "scan.tif" has an image extension but is not absolute, so it takes the
  // branch below instead of being sought in the current folder.
  if (isImageExtension(QFileInfo(path.path()).suffix()) && QFileInfo(path.path()).isAbsolute())
    return loadFile(doc->exploreKey(), path);
  // A document without an image file of its own: one entry of its name, in no folder.
  auto* root = new HMBatchEntry();
  root->setKind(HMBatchEntry::kListRoot);
  setRoot(root);
  QVRef<HMBatchEntry> entry(new HMBatchEntry());
  entry->setKind(HMBatchEntry::kFile);
  entry->setName(QFileInfo(path.path()).completeBaseName().isEmpty() ? QFileInfo(path.path()).fileName()
                                                                      : QFileInfo(path.path()).completeBaseName());
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(doc->exploreKey(), path, false));
  entry->setInfo(location.get());
  // Added directly, because addFileEntry would refuse an entry without an image extension; the
  // count that prepare reads must therefore be raised by hand.
  root->addChild(entry.get());
  ++fFileCount;
  return 0;
}
