// The repair runs in steps: photos and videos first (written at once), then folders (their
// parents rewritten before they are written), then albums (their members rewritten).
#include "HMCatalinaFix.h"

#include <QDebug>
#include <QList>
#include <QMap>
#include <QSet>

#include "CBaseCore.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

HMCatalinaFix::VolumeLookup& TestLookup() {
  static HMCatalinaFix::VolumeLookup lookup;
  return lookup;
}

QString VolumeOf(const QVQtPath& path) {
  const HMCatalinaFix::VolumeLookup& lookup = TestLookup();
  return lookup ? lookup(path) : QVQtPathUtils::getUniqueVolumeID(path);
}

void LogFailure(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
#define CATALINA_LOG_FAILURE(rc) LogFailure((rc), __FILE__, __LINE__)

// The catalogue's photos of the given types; null (logged) when the search yields no view.
QVExploreResultView* SearchTypes(QVExploreService* service, const QSet<int32_t>& types, int* outRc) {
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes(types);
  QVExploreResultView* view = nullptr;
  *outRc = service->searchAdvancedSync(node.get(), nullptr, &view);
  CATALINA_LOG_FAILURE(*outRc);
  if (*outRc != 0 && view) {
    view->Release();
    view = nullptr;
  }
  return view;
}

// The volume an item's path lies on: the identifier it carries, else the path service's.
QString ItemVolume(const QVQtPath& path) { return path.volume().isEmpty() ? VolumeOf(path) : path.volume(); }

// Moves the item onto the new volume: path, new key (recorded in the map) and the item's key.
void Rehome(QVExploreService* service, QVExploreBaseItem* item, const QString& newVolume,
            QMap<QVExploreKey, QVExploreKey>* keyMap) {
  QVQtPath path = item->path();
  path.setVolume(newVolume);
  item->setPath(path);
  QVExploreKey newKey;
  const int rc = service->keyFromPath(path, &newKey);
  CATALINA_LOG_FAILURE(rc);
  if (rc != 0) newKey = item->key();
  keyMap->insert(item->key(), newKey);
  item->setKey(newKey);
}

// The album's members with every mapped key replaced (the others reported and kept).
void RewriteAlbumMembers(QVExploreAlbum* album, const QMap<QVExploreKey, QVExploreKey>& keyMap) {
  QVExploreItemLocker lock(album);
  const QList<QVExploreKey> members = album->childKeys();
  for (const QVExploreKey& key : members) {
    const auto found = keyMap.constFind(key);
    if (found == keyMap.constEnd()) {
      qDebug() << "Key not found.";
      continue;
    }
    if (found.value() == key) continue;
    album->removeItem(key);
    album->addItem(found.value());
  }
}

}  // namespace

void HMCatalinaFix::setVolumeLookupForTesting(VolumeLookup lookup) { TestLookup() = std::move(lookup); }

int HMCatalinaFix::fix(__QVProgress* /*progress*/) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QString oldVolume = VolumeOf(QVQtPath(QStringLiteral("/"), true));
  const QString newVolume = VolumeOf(QVQtPath(QStringLiteral("/System/Volumes/Data"), true));
  QMap<QVExploreKey, QVExploreKey> keyMap;
  int photoCount = 0;
  int folderCount = 0;
  int rc = 0;
  const bool split = !oldVolume.isEmpty() && !newVolume.isEmpty() && oldVolume != newVolume;

  // Photos and videos, written as they are re-homed.
  if (QVRef<QVExploreResultView> photos(SearchTypes(service, {kExploreItemPhoto, kExploreItemVideo}, &rc));
      photos && split) {
    for (int index = 0; index < photos->count(); ++index) {
      QVExploreBaseItem* raw = nullptr;
      if (photos->itemAtCopy(index, 0, &raw) != 0 || !raw) continue;
      QVRef<QVExploreBaseItem> item(raw);
      if (ItemVolume(item->path()) != oldVolume) continue;
      Rehome(service, item.get(), newVolume, &keyMap);
      CATALINA_LOG_FAILURE(service->update(item.get(), 0, QString()));
      ++photoCount;
    }
  }

  // Folders: re-homed first, then their parents follow the map, then each is written. The
  // catalogue's searches yield photos only, so the folders are walked from the catalogued roots
  // (a folder's members are the items that name it their parent: they need no rewrite).
  if (split) {
    QList<QVExploreKey> pending;
    rc = service->getRootCatalogedFolders(&pending);
    CATALINA_LOG_FAILURE(rc);
    QList<QVRef<QVExploreBaseItem>> rehomed;
    QSet<QVExploreKey> seen;
    while (!pending.isEmpty()) {
      const QVExploreKey key = pending.takeFirst();
      if (seen.contains(key) || !service->isFolder(key)) continue;
      seen.insert(key);
      QList<QVExploreKey> children;
      if (service->getChildren(key, &children) == 0) pending.append(children);
      QVExploreBaseItem* raw = nullptr;
      if (service->readFolderCopy(key, &raw) != 0 || !raw) continue;
      QVRef<QVExploreBaseItem> folder(raw);
      if (folder->path().path() == QStringLiteral("/") || ItemVolume(folder->path()) != oldVolume) continue;
      Rehome(service, folder.get(), newVolume, &keyMap);
      rehomed.append(folder);
      ++folderCount;
    }
    for (const QVRef<QVExploreBaseItem>& folder : rehomed) {
      const QVExploreKey parent = folder->parentKey();
      if (!parent.isValid()) continue;
      const auto found = keyMap.constFind(parent);
      if (found != keyMap.constEnd())
        folder->setParentKey(found.value());
      else
        qDebug() << "Parent not found.";
    }
    for (const QVRef<QVExploreBaseItem>& folder : rehomed) CATALINA_LOG_FAILURE(service->update(folder.get(), 0, QString()));
  }

  // Albums: every one is written back with its members rewritten.
  QList<QVExploreKey> albums;
  rc = service->getAllAlbums(&albums);
  CATALINA_LOG_FAILURE(rc);
  for (const QVExploreKey& key : albums) {
    QVExploreBaseItem* raw = nullptr;
    if (service->readAlbumCopy(key, &raw) != 0 || !raw) continue;
    QVRef<QVExploreBaseItem> item(raw);
    auto* album = dynamic_cast<QVExploreAlbum*>(item.get());
    if (!album) continue;
    RewriteAlbumMembers(album, keyMap);
    rc = service->update(album, 0, QString());
    CATALINA_LOG_FAILURE(rc);
  }

  QVLog(CFSTR("Catalina fix updated %d photos and %d folders.\n"), photoCount, folderCount);
  return rc;
}
