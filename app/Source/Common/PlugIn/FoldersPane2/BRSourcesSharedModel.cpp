// The shared sources model's node table: the refresh of one node from the catalogue (where every
// node field is computed) and the reads the panes make.
#include "BRSourcesSharedModel.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>
#include <mutex>

#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"

namespace {

void BRSourcesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The catalogue's folder for guid (one reference), null when it knows none or it was removed.
int ReadFolder(const QString& guid, QVExploreFolder** outFolder) {
  *outFolder = nullptr;
  QVExploreBaseItem* item = nullptr;
  const int rc = QVExploreService::sharedInstance()->readCopy(guid, 64, &item);
  if (rc != 0) return rc;
  if (item && (item->type() != kExploreItemFolder || item->isRemoved())) {
    item->Release();
    item = nullptr;
  }
  *outFolder = static_cast<QVExploreFolder*>(item);
  return 0;
}

}  // namespace

void BRSourcesSharedModel::log(int level, const char* format, const QString& a, const QString& b) const {
  if (logLevel.load() < level) return;
  const QByteArray first = a.toUtf8(), second = b.toUtf8();
  QVLogUTF8(format, first.constData(), second.constData());
}

BRSourcesSharedModel::Node* BRSourcesSharedModel::getNodeCopy(const QString& guid) {
  QMutexLocker lock(&tableMutex);
  Node* node = nodeTable.value(guid);
  if (node) node->AddRef();
  return node;
}

BRSourcesSharedModel::Node* BRSourcesSharedModel::getOrCreateNode(const QString& guid, bool& created) {
  created = false;
  if (guid.isEmpty()) return nullptr;
  QMutexLocker lock(&tableMutex);
  Node* node = nodeTable.value(guid);
  if (!node) {
    node = new Node(guid);
    nodeTable.insert(guid, node);
    created = true;
  }
  node->AddRef();
  return node;
}

bool BRSourcesSharedModel::removeNode(Node* node) {
  if (!node) return false;
  QMutexLocker lock(&tableMutex);
  auto it = nodeTable.find(node->guid);
  if (it == nodeTable.end() || it.value() != node) return false;
  nodeTable.erase(it);
  node->Release();
  return true;
}

void BRSourcesSharedModel::clearCache() {
  QHash<QString, Node*> nodes;
  {
    QMutexLocker lock(&tableMutex);
    nodes.swap(nodeTable);
  }
  for (Node* node : nodes) node->Release();
}

bool BRSourcesSharedModel::exists(const QString& guid) {
  QMutexLocker lock(&tableMutex);
  return nodeTable.contains(guid);
}

void BRSourcesSharedModel::removeNodeAndTell(const QString& guid, bool fromScan) {
  Node* node = getNodeCopy(guid);
  if (!node) return;
  QString path, client;
  bool syncRoot = false;
  {
    QMutexLocker lock(&node->nodeLock);
    path = node->path.path();
    client = node->cloudClientGuid;
    syncRoot = node->devivIzuvaraRoot;
  }
  log(fromScan ? 0 : 1,
      fromScan ? "BRSourcesSharedModel::scan() Removing node %s \"%s\".\n"
               : "BRSourcesSharedModel: Removing node %s \"%s\".\n",
      guid, path);
  const bool removed = removeNode(node);
  node->Release();
  if (!removed) return;
  if (syncRoot && !client.isEmpty()) {
    if (Node* device = getNodeCopy(client)) {
      log(1, "BRSourcesSharedModel: Found sync node in client %s. Removing it.\n", client);
      {
        QMutexLocker lock(&device->nodeLock);
        std::erase(device->children, guid);
      }
      device->Release();
    }
  }
  emit removal(guid);
}

int BRSourcesSharedModel::updateModelNode(const QString& guid) {
  if (guid.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The parent's refresh inside this one runs on the same thread under the same hold.
  thread_local int tRefreshDepth = 0;
  std::unique_lock<std::mutex> serial(refreshMutex, std::defer_lock);
  if (tRefreshDepth == 0) serial.lock();
  ++tRefreshDepth;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } depthGuard{tRefreshDepth};
  QVExploreService* service = QVExploreService::sharedInstance();
  // A device of the sync service is built from the account (its folder in the catalogue is the
  // devices overview's, with the same GUID), never from the catalogue.
  if (Node* existing = getNodeCopy(guid)) {
    bool device = false;
    {
      QMutexLocker lock(&existing->nodeLock);
      device = existing->cloudClient;
    }
    existing->Release();
    if (device) return 0;
  }
  QVExploreFolder* folder = nullptr;
  int rc = ReadFolder(guid, &folder);
  if (rc != 0) {
    BRSourcesLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!folder) {
    removeNodeAndTell(guid, false);
    return 0;
  }
  QVExploreKey parentKey, key;
  QString name, displayColor, clientGuid;
  QVQtPath path;
  bool favorite = false, cataloged = false, catalogRoot = false, synced = false, syncRoot = false;
  bool insideCataloged = false;
  {
    QVExploreItemLocker lock(folder);
    synced = folder->isVirtual();
    syncRoot = folder->isDevivIzuvaraRoot();
    clientGuid = folder->devivIzuvaraClientGuid();
    parentKey = folder->parentKey();
    key = folder->key();
    name = folder->name();
    path = folder->path();
    favorite = folder->isFavorite();
    cataloged = folder->isCataloged() || folder->isCatalogRoot();
    catalogRoot = folder->isCatalogRoot();
  }
  folder->Release();
  // The catalogue keeps a folder that went from the disk: below a folder that is still there
  // (its volume online), a folder that is not a catalogued root leaves the panes.
  if (!catalogRoot && !path.isEmpty() && !QFileInfo(path.path()).isDir() &&
      QFileInfo(QFileInfo(path.path()).path()).isDir()) {
    removeNodeAndTell(guid, false);
    return 0;
  }
  if (name.isEmpty()) name = QFileInfo(path.path()).fileName();
  // A folder below a catalogued root is catalogued too: it takes the mark from its ancestors.
  QString parentGuid;
  int last = 0;
  if (parentKey.isValid()) {
    rc = service->guidForKey(parentKey, &parentGuid);
    if (rc != 0) {
      BRSourcesLog(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  bool inFavorite = favorite;
  if (!parentGuid.isEmpty()) {
    Node* parent = getNodeCopy(parentGuid);
    if (parent) {
      parent->Release();
    } else {
      log(1, "BRSourcesSharedModel: Parent does not exist yet: %s.\n", parentGuid);
      last = updateModelNode(parentGuid);
      BRSourcesLog(last, __FILE__, __LINE__);
    }
    if (Node* parentNode = getNodeCopy(parentGuid)) {
      bool listed = true;
      {
        QMutexLocker lock(&parentNode->nodeLock);
        if (parentNode->cataloged) cataloged = true;
        insideCataloged = parentNode->catalogRoot || parentNode->insideCataloged;
        if (!favorite) inFavorite = parentNode->inFavorite;
        listed =
            std::find(parentNode->children.begin(), parentNode->children.end(), guid) != parentNode->children.end();
      }
      parentNode->Release();
      // A folder its parent's node does not list yet came after the parent was read.
      if (!listed) requestUpdate(parentGuid);
    }
  }
  // Child folders, in the catalogue's (name) order: one read of their paths (the folder's photos
  // are not read).
  std::vector<QString> children;
  QList<QVExploreKey> childKeys;
  rc = service->getChildFolders(key, &childKeys);
  BRSourcesLog(rc, __FILE__, __LINE__);
  if (rc == 0 && !childKeys.isEmpty()) {
    std::vector<int64_t> ids;
    ids.reserve(childKeys.size());
    for (const QVExploreKey& child : childKeys) ids.push_back(child.identifier());
    std::vector<QVExploreService::ListedItem> listed;
    rc = service->readListedItems(ids, &listed);
    BRSourcesLog(rc, __FILE__, __LINE__);
    if (rc == 0 && listed.size() == ids.size()) {
      for (size_t i = 0; i < ids.size(); ++i) {
        // A folder of the sync service has no path: its children are the service's too.
        const bool shown = listed[i].path.isEmpty() ? synced : QFileInfo(listed[i].path).isDir();
        if (listed[i].type != kExploreItemFolder || !shown) continue;
        QString childGuid;
        const int childRc = service->guidForKey(childKeys[int(i)], &childGuid);
        BRSourcesLog(childRc, __FILE__, __LINE__);
        if (childRc == 0 && !childGuid.isEmpty()) children.push_back(childGuid);
      }
    }
    last = rc;
  }
  bool online = true;
  if (!path.isEmpty()) {
    if (QVQtPathUtils::isVolume(path)) {
      name = QVQtPathUtils::getPrettyVolumeName(path, false);
      parentGuid.clear();
    } else if (path.path() == QLatin1String("/")) {
      name = tr("File System");
    }
    online = service->isVolumeOnline(path);
  }
  const bool existsOnDisk = (path.isEmpty() && synced) || (!path.isEmpty() && QFileInfo(path.path()).isDir());
  bool created = false;
  Node* node = getOrCreateNode(guid, created);
  if (!node) return 1005;
  const bool removable = created && QVQtPathUtils::isRemovable(path);
  bool favoriteChanged = false;
  std::vector<QString> descendants, dropped;
  {
    QMutexLocker lock(&node->nodeLock);
    if (parentGuid != volumesGuid || parentGuid.isEmpty()) node->parentGuid = parentGuid;
    node->name = name;
    node->path = path;
    if (created) node->removable = removable;
    for (const QString& before : node->children)
      if (std::find(children.begin(), children.end(), before) == children.end()) dropped.push_back(before);
    node->children = children;
    node->displayColor = displayColor;
    node->cloudClientGuid = clientGuid;
    node->cloudProxy = synced;
    node->devivIzuvaraRoot = syncRoot;
    node->online = online;
    node->existsOnDisk = existsOnDisk;
    node->cataloged = cataloged;
    node->catalogRoot = catalogRoot;
    node->insideCataloged = insideCataloged;
    node->favorite = favorite;
    favoriteChanged = !created && node->inFavorite != inFavorite;
    node->inFavorite = inFavorite;
    if (favoriteChanged) descendants = children;
  }
  emit resultReady(guid);
  // A child folder that went from the disk goes from the model too.
  for (const QString& child : dropped) {
    QVQtPath childPath;
    if (Node* gone = getNodeCopy(child)) {
      {
        QMutexLocker lock(&gone->nodeLock);
        childPath = gone->path;
      }
      gone->Release();
      if (!childPath.isEmpty() && !QFileInfo(childPath.path()).isDir()) removeNodeAndTell(child, false);
    }
  }
  // The favourite mark goes down the tree at once: the panes read it as they show those nodes.
  while (!descendants.empty()) {
    const QString child = descendants.back();
    descendants.pop_back();
    bool made = false;
    Node* childNode = getOrCreateNode(child, made);
    if (!childNode) continue;
    {
      QMutexLocker lock(&childNode->nodeLock);
      childNode->cataloged = cataloged;
      childNode->online = online;
      childNode->inFavorite = inFavorite;
      descendants.insert(descendants.end(), childNode->children.begin(), childNode->children.end());
    }
    childNode->Release();
  }
  node->Release();
  return last;
}

bool BRSourcesSharedModel::getData(const QString& guid, bool refresh, t_SourceData& out) {
  if (guid.isEmpty()) return false;
  Node* node = getNodeCopy(guid);
  if (!node && refresh) {
    updateModelNode(guid);
    node = getNodeCopy(guid);
  }
  if (!node) return false;
  bool empty = false;
  {
    QMutexLocker lock(&node->nodeLock);
    empty = node->name.isEmpty();
  }
  if (empty && refresh) {
    node->Release();
    updateModelNode(guid);
    node = getNodeCopy(guid);
    if (!node) return false;
  }
  {
    QMutexLocker lock(&node->nodeLock);
    out.parentGuid = node->parentGuid;
    out.name = node->name;
    out.path = node->path;
    out.displayColor = node->displayColor;
    out.cloudProxy = node->cloudProxy;
    out.devivIzuvaraRoot = node->devivIzuvaraRoot;
    out.cloudClient = node->cloudClient;
    out.deviceType = node->deviceType;
    out.cloudClientGuid = node->cloudClientGuid;
    out.children = node->children;
    out.online = node->online;
    out.existsOnDisk = node->existsOnDisk;
    out.removable = node->removable;
    out.inFavorite = node->inFavorite;
    out.favorite = node->favorite;
    out.cataloged = node->cataloged;
    out.catalogRoot = node->catalogRoot;
    out.insideCataloged = node->insideCataloged;
  }
  node->Release();
  return true;
}

int BRSourcesSharedModel::getChildren(const QString& guid, QStringList& out) {
  if (guid.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  Node* node = getNodeCopy(guid);
  if (!node) return 0;
  {
    QMutexLocker lock(&node->nodeLock);
    out = QStringList(node->children.begin(), node->children.end());
  }
  node->Release();
  return 0;
}

bool BRSourcesSharedModel::getParent(const QString& guid, QString& outParent) {
  outParent.clear();
  if (guid.isEmpty()) return false;
  Node* node = getNodeCopy(guid);
  if (node) {
    QMutexLocker lock(&node->nodeLock);
    outParent = node->parentGuid;
  }
  if (outParent.isEmpty()) {
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreBaseItem* item = nullptr;
    const int rc = service->readCopy(guid, 64, &item);
    BRSourcesLog(rc, __FILE__, __LINE__);
    if (item) {
      QVExploreKey parentKey;
      QVQtPath path;
      {
        QVExploreItemLocker lock(item);
        parentKey = item->parentKey();
        path = item->path();
      }
      item->Release();
      // A volume is a root of its own.
      QString parent;
      if (parentKey.isValid() && !QVQtPathUtils::isVolume(path))
        BRSourcesLog(service->guidForKey(parentKey, &parent), __FILE__, __LINE__);
      if (!parent.isEmpty() && parent != volumesGuid) {
        outParent = parent;
        if (node) {
          QMutexLocker lock(&node->nodeLock);
          node->parentGuid = parent;
        }
      }
    }
  }
  if (node) node->Release();
  return !outParent.isEmpty();
}

bool BRSourcesSharedModel::getCompleteParentage(const QString& guid, QStringList& out) {
  out.clear();
  if (guid.isEmpty()) return false;
  QString current = guid, parent;
  // A cycle in damaged data cannot make this loop for ever.
  while (getParent(current, parent) && !out.contains(parent) && parent != guid && out.size() < 4096) {
    out.prepend(parent);
    current = parent;
  }
  return true;
}

bool BRSourcesSharedModel::getPath(const QString& guid, QVQtPath& out) {
  if (guid.isEmpty()) return false;
  QVExploreBaseItem* item = nullptr;
  const int rc = QVExploreService::sharedInstance()->readCopy(guid, 64, &item);
  BRSourcesLog(rc, __FILE__, __LINE__);
  if (!item) return false;
  {
    QVExploreItemLocker lock(item);
    out = item->path();
  }
  item->Release();
  return true;
}

bool BRSourcesSharedModel::getGuid(const QVQtPath& path, QString& outGuid) {
  outGuid.clear();
  const int rc = QVExploreService::sharedInstance()->guidFromPath(path, &outGuid);
  if (rc != 1016) BRSourcesLog(rc, __FILE__, __LINE__);
  return !outGuid.isEmpty();
}

int BRSourcesSharedModel::listFolder(const QVQtPath& path, const std::function<bool()>& stop, QVExploreKey* outKey) {
  QVExploreService* service = QVExploreService::sharedInstance();
  int rc = service->keyFromPath(QVQtPath(path.path(), true), outKey);
  if (rc != 0) return rc;
  return service->catalogFolderSync({*outKey}, QVExploreService::kCatalogThisFolderOnly, 1, stop);
}

int BRSourcesSharedModel::getFolderRoots(QList<t_FolderRoot>& out) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // A volume becomes known by listing its own entries (its folders made known); it is not made a
  // catalogued root.
  for (const QVQtPath& volume : QVQtPathUtils::getVolumes()) {
    QVExploreKey key;
    QString guid;
    int rc = listFolder(volume, nullptr, &key);
    if (rc == 0) rc = service->guidForKey(key, &guid);
    if (rc != 0) {
      BRSourcesLog(rc, __FILE__, __LINE__);
      return rc;
    }
    if (!guid.isEmpty()) out.append({guid, QVQtPathUtils::getPrettyVolumeName(volume, false), volume});
  }
  // The whole file system, after the home folder and the drives, made known as they are.
  const QVQtPath top(QStringLiteral("/"), true);
  QVExploreKey key;
  QString guid;
  int rc = listFolder(top, nullptr, &key);
  if (rc == 0) rc = service->guidForKey(key, &guid);
  BRSourcesLog(rc, __FILE__, __LINE__);
  if (rc == 0 && !guid.isEmpty()) out.append({guid, tr("File System"), top});
  return 0;
}
