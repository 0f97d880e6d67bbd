// The breadcrumb builders: folders by path component, albums and smart albums by their chain of
// parents (added only when the whole chain was read), searches as one item.
#include "BRBreadcrumbMgr.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {

void BRBreadcrumbLog(int rc, const char* file, int line) {
  // Result 1007 is left out of the log just like 0, but buildChain() still treats it as a failed
  // read and stops.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The system's name of a standard folder (its last component when it has none).
QString BRBreadcrumbStandardName(QStandardPaths::StandardLocation location) {
  const QString name = QStandardPaths::displayName(location);
  return name.isEmpty() ? QFileInfo(QStandardPaths::writableLocation(location)).fileName() : name;
}

}  // namespace

BRBreadcrumbMgr::BRBreadcrumbMgr(QObject* controller, IBRBreadcrumbBar* bar)
    : QObject(controller), fController(controller), fBar(bar) {}

BRBreadcrumbMgr::~BRBreadcrumbMgr() = default;

void BRBreadcrumbMgr::reset() {
  fItems.clear();
  fAppended.clear();
  if (fBar) fBar->reset();
}

// Empty appended texts stay in fAppended but are skipped here: the items Home and Trip with the
// appended texts "" and "a.jpg" give "Home > Trip > a.jpg".
QString BRBreadcrumbMgr::rowText() const {
  QStringList texts;
  for (const Item& item : fItems) texts.append(item.text);
  for (const QString& text : fAppended)
    if (!text.isEmpty()) texts.append(text);
  return texts.join(QStringLiteral(" > "));
}

void BRBreadcrumbMgr::backOne() {
  // Only the bar is asked; fItems is not shortened here.
  if (fBar) fBar->back();
}

void BRBreadcrumbMgr::addJumpItemSlot(bool resetFirst, const QVExploreKey& key, const QString& text) {
  // Clearing comes before the empty test, so a call with resetFirst and an empty text leaves an
  // empty row.
  if (resetFirst) reset();
  if (text.isEmpty()) return;
  fItems.append({key, text});
  if (fBar) fBar->addBreadcrumb(text, key);
}

void BRBreadcrumbMgr::appendDetailViewBreadcrumbText(const QString& text) {
  fAppended.append(text);
  if (fBar) fBar->appendText(text);
}

void BRBreadcrumbMgr::appendCompareViewBreadcrumbText(const QString& text) {
  fAppended.append(text);
  if (fBar) fBar->appendText(text);
}

void BRBreadcrumbMgr::buildBreadcrumbs(int type, const QVExploreKey& key) {
  switch (type) {
    case 1:
      buildAlbumBreadcrumbs(key);
      break;
    case 2:
      buildFolderBreadcrumbs(key);
      break;
    case 3:
      buildSearchBreadcrumbs(key);
      break;
    case 4:
      buildSmartAlbumBreadcrumbs(key);
      break;
    default:
      break;
  }
}

void BRBreadcrumbMgr::buildFolderBreadcrumbs(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return;
  QVRef<QVExploreService> held(service);
  QVExploreBaseItem* item = nullptr;
  // A failed read returns before any reset, so the row shown so far stays.
  if (service->readCopy(key, QVExploreService::kReadNoDisk, &item) != 0 || !item) return;
  QVRef<QVExploreBaseItem> heldItem(item);
  QVQtPath path;
  {
    // The path is copied under the lock, and the block ends the lock before the row is built,
    // which calls the service again for each level.
    QVExploreItemLocker lock(item);
    path = item->path();
  }
  buildFolderBreadcrumbs(path);
}

// Gives the system's own name for Desktop and Pictures, but only if the shown path is that folder
// or lies in it. With the desktop at /home/u/Desktop, the component Desktop of
// /home/u/Desktop/Trip is replaced, while that of /data/Desktop stays as written.
QString BRBreadcrumbMgr::componentText(const QString& component, const QVQtPath& shown) const {
  const QString shownPath = QDir::cleanPath(shown.path());
  QString text;
  const QString desktop = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  const QString pictures = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  auto under = [&shownPath](const QString& folder) {
    // The added slash keeps /home/u/Desktop2 from counting as a folder under /home/u/Desktop.
    return !folder.isEmpty() && (shownPath == folder || shownPath.startsWith(folder + QLatin1Char('/')));
  };
  if (component == QLatin1String("Desktop") && under(desktop))
    text = BRBreadcrumbStandardName(QStandardPaths::DesktopLocation);
  else if (component == QLatin1String("Pictures") && under(pictures))
    text = BRBreadcrumbStandardName(QStandardPaths::PicturesLocation);
  else
    text = component;
  // A volume's root keeps no trailing separator ("/" stays itself).
  if (text.size() > 1 && text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text.isEmpty() ? component : text;
}

// The root must come in empty, because its length is the mark to beat. For /media/card/DCIM with
// the volumes /media and /media/card, the longer /media/card wins in whatever order they are
// listed.
bool BRBreadcrumbMgr::volumeStart(const QString& path, QString& root, QString& name) const {
  if (!fController) return false;
  // The deepest of the home folder and the mounted volumes that holds the path; "/" is none.
  for (const QVQtPath& volume : QVQtPathUtils::getVolumes()) {
    const QString top = QDir::cleanPath(volume.path());
    if (top == QLatin1String("/") || top.isEmpty()) continue;
    if (path != top && !path.startsWith(top + QLatin1Char('/'))) continue;
    if (top.size() > root.size()) root = top;
  }
  if (root.isEmpty()) return false;
  name = QVQtPathUtils::getPrettyVolumeName(QVQtPath(root, true), false);
  return true;
}

void BRBreadcrumbMgr::buildFolderBreadcrumbs(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVRef<QVExploreService> held(service);
  const QString clean = QDir::cleanPath(path.path());
  // Returns before reset(), so an empty path leaves the old row standing. A relative path is
  // turned away further down, after the reset, and leaves the row empty.
  if (clean.isEmpty() || clean == QLatin1String(".")) return;
  auto keyOf = [service](const QString& folder) {
    QVExploreKey key;
    // Without a service the key stays invalid: the level still appears with its text but leads
    // nowhere.
    if (service) service->keyFromPath(QVQtPath(folder, true), &key);
    return key;
  };
  reset();
  // The row starts at the home folder ("Home") or the volume's name when the path lies in one,
  // else at the root "/".
  QString running, volumeName;
  if (volumeStart(clean, running, volumeName)) {
    addJumpItemSlot(false, keyOf(running), volumeName);
  } else {
    if (!clean.startsWith(QLatin1Char('/'))) return;
    running = QStringLiteral("/");
    addJumpItemSlot(false, keyOf(running), running);
  }
  // For /home/u/Pictures/Trip with running at /home/u, the rest is /Pictures/Trip. Skipping empty
  // parts drops the piece before the leading slash and leaves Pictures and Trip.
  const QStringList components = clean.mid(running.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& component : components) {
    // The root already ends in a slash, so "/" and data give /data, not //data; after that a slash
    // is put in, as in /data/x.
    running = running.endsWith(QLatin1Char('/')) ? running + component : running + QLatin1Char('/') + component;
    addJumpItemSlot(false, keyOf(running), componentText(component, path));
  }
}

void BRBreadcrumbMgr::buildViewComponent(const ViewFunc& func, bool appendEmpty) {
  QVExploreKey key;
  QString text;
  // An unset function, or one that returns false, leaves the row untouched.
  if (!func || !func(key, text)) return;
  if (key.isValid()) {
    QVExploreService* service = QVExploreService::sharedInstanceAddRef();
    QVRef<QVExploreService> held(service);
    QVExploreBaseItem* item = nullptr;
    if (service && service->readCopy(key, 0, &item) == 0 && item) {
      QVRef<QVExploreBaseItem> heldItem(item);
      QString name;
      {
        QVExploreItemLocker lock(item);
        name = item->name();
      }
      // Added with an invalid key so that it cannot be clicked; an empty name is dropped by the
      // slot.
      addJumpItemSlot(false, QVExploreKey(), name);
    }
  }
  if (appendEmpty || !text.isEmpty()) {
    if (fBar) fBar->appendText(text);
    fAppended.append(text);
  }
}

// Reads the whole chain first and adds items only afterwards. As the row is cleared at the start,
// a failed read at any level leaves it empty, not half filled.
void BRBreadcrumbMgr::buildChain(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  reset();
  if (!service) return;
  QVRef<QVExploreService> held(service);
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(key, QVExploreService::kReadNoDisk, &item);
  if (rc != 0) {
    BRBreadcrumbLog(rc, __FILE__, __LINE__);
    return;
  }
  if (!item) return;
  // Filled from the front: for C inside B inside A it grows from C to B, C and then A, B, C, which
  // is the order of the row.
  QList<QVRef<QVExploreBaseItem>> chain{QVRef<QVExploreBaseItem>(item)};
  // Each parent once: a chain that comes back to an item it holds ends there.
  QList<QVExploreKey> seen{key};
  for (;;) {
    QVExploreKey parent;
    {
      QVExploreItemLocker lock(chain.first().get());
      parent = chain.first()->parentKey();
    }
    // If A names B as its parent and B names A, a start at A reads B, meets A again and stops with
    // B, A. Without the list of seen keys the loop would not end.
    if (!parent.isValid() || seen.contains(parent)) break;
    QVExploreBaseItem* above = nullptr;
    rc = service->readCopy(parent, QVExploreService::kReadNoDisk, &above);
    if (rc != 0) {
      BRBreadcrumbLog(rc, __FILE__, __LINE__);
      return;
    }
    if (!above) break;
    // Albums nest in albums, smart albums in smart albums; a folder above ends the chain.
    if (!QVExploreService::isKeyAlbumType(above->type())) {
      // This item was not handed to a QVRef, so its reference has to be given back by hand.
      above->Release();
      break;
    }
    seen.append(parent);
    chain.prepend(QVRef<QVExploreBaseItem>(above));
  }
  for (const QVRef<QVExploreBaseItem>& link : chain) {
    QVExploreItemLocker lock(link.get());
    addJumpItemSlot(false, link->key(), link->name());
  }
}

void BRBreadcrumbMgr::buildAlbumBreadcrumbs(const QVExploreKey& key) { buildChain(key); }

void BRBreadcrumbMgr::buildSmartAlbumBreadcrumbs(const QVExploreKey& key) { buildChain(key); }

void BRBreadcrumbMgr::buildSearchBreadcrumbs(const QVExploreKey&) {
  reset();
  addJumpItemSlot(false, QVExploreKey(), tr("Search Results"));
}

void BRBreadcrumbMgr::setBreadcrumbs(const QString& text) {
  reset();
  addJumpItemSlot(false, QVExploreKey(), text);
}
