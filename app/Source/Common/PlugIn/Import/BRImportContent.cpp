// The scan of a source's folder and the item list it fills.
#include "BRImportContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <set>
#include <utility>

#include "BRImportItem.h"
#include "QVExploreService.h"

namespace {

// Walks a source folder depth first into a flat item list, and keeps one such list behind a mutex.
// scan() works on a Scanner of its own and needs no lock; its items carry one reference each for
// the caller. setItems() takes references of its own, so the caller still has to release those
// from the scan. Readers get new references, copied keys or counts, so nothing they hold depends
// on the lock afterwards.
struct Scanner {
  QString root;  // canonical
  bool subfolders = false;
  qint64 nextKey = 1;
  std::set<std::pair<dev_t, ino_t>> seen;
  BRImportContent::ScanResult result;

  void skip(const QString& path, const char* reason) { result.skipped << path + QStringLiteral(": ") + QLatin1String(reason); }

  // The slash keeps siblings out: with root /a/b, /a/b/c is inside but /a/bc is not.
  bool inside(const QString& canonical) const {
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
  }

  void folder(const QString& path) {
    struct stat st {};
    // stat() follows links, so a linked folder gives its target's device and inode, and reaching
    // it twice is noticed.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return;
    if (!seen.insert({st.st_dev, st.st_ino}).second) {
      skip(path, "a folder seen before (a loop)");
      return;
    }
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
      const QString entryPath = entry.filePath();
      if (entry.isSymLink()) {
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty() || !inside(target)) {
          skip(entryPath, "a link out of the source");
          continue;
        }
      }
      struct stat es {};
      if (::stat(QFile::encodeName(entryPath).constData(), &es) != 0) continue;
      if (S_ISDIR(es.st_mode)) {
        if (subfolders) folder(entryPath);
        continue;
      }
      if (!S_ISREG(es.st_mode)) {
        skip(entryPath, "not a regular file");
        continue;
      }
      const QString name = entry.fileName();
      if (name.startsWith(QLatin1Char('.')) || !QVExploreService::hasCataloguedExtension(name)) continue;
      BRImportItem* item = new BRImportItem();
      // Taken after every test, so skipped entries use up no number and the keys run without gaps.
      item->key = QVExploreKey(BRImportItem::kOriginImport, nextKey++);
      item->name = name;
      item->path = QVQtPath(entryPath);
      item->size = qint64(es.st_size);
      const QDateTime born = entry.birthTime();
      // A file system that records no birth time gives an invalid one; the modification time
      // stands in.
      item->creationDate = (born.isValid() ? born : entry.lastModified()).toUTC();
      item->isVideo = !QVExploreService::hasPhotoExtension(name);
      result.items << item;
    }
  }
};

}  // namespace

BRImportContent::~BRImportContent() { setItems({}); }

BRImportContent::ScanResult BRImportContent::scan(const QVQtPath& root, bool subfolders, qint64 firstKey) {
  Scanner scanner;
  scanner.root = QFileInfo(root.path()).canonicalFilePath();
  scanner.subfolders = subfolders;
  scanner.nextKey = firstKey;
  if (!scanner.root.isEmpty()) scanner.folder(scanner.root);
  return std::move(scanner.result);
}

void BRImportContent::setItems(const QList<BRImportItem*>& items) {
  // Referenced before the old list is released, so an item in both lists does not drop to zero in
  // between.
  for (BRImportItem* item : items) item->AddRef();
  QList<BRImportItem*> old;
  {
    std::lock_guard<std::mutex> hold(fLock);
    old.swap(fItems);
    fItems = items;
  }
  // Outside the lock, since a last Release() may destroy the item.
  for (BRImportItem* item : old) item->Release();
}

QList<BRImportItem*> BRImportContent::itemsCopy() const {
  std::lock_guard<std::mutex> hold(fLock);
  // Under the lock, so setItems() cannot release an item before it has its new reference.
  for (BRImportItem* item : fItems) item->AddRef();
  return fItems;
}

BRImportItem* BRImportContent::itemCopy(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fLock);
  for (BRImportItem* item : fItems) {
    if (item->key.compare(key)) {
      item->AddRef();
      return item;
    }
  }
  return nullptr;
}

QList<QVExploreKey> BRImportContent::checkedKeys() const {
  std::lock_guard<std::mutex> hold(fLock);
  QList<QVExploreKey> keys;
  for (BRImportItem* item : fItems)
    if (item->importChecked.load()) keys << item->key;
  return keys;
}

int BRImportContent::count() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fItems.size());
}

int BRImportContent::checkedCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  int n = 0;
  for (BRImportItem* item : fItems) n += item->importChecked.load() ? 1 : 0;
  return n;
}
