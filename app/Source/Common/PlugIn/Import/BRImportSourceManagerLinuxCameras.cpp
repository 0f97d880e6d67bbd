// The camera half of the source manager: cameras and phones as sources, their listings (busy
// answers retried, a bound on the count, device names made legal file names), transfers into
// a private folder of the running import, and cameras that come or go.
#include "BRImportSourceManagerLinux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/stat.h>

#include "BRDownloadSessionPrivate.h"
#include "BRImportItem.h"
#include "BRImportSource.h"
#include "HMUtils.h"
#include "IBRImporterListener.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// A name from the device as a name of one file here: never a path, never hidden, never empty.
QString CameraItemLegalName(const QString& given, qint64 identifier) {
  // A slash would make the name a path and control characters are no use in one, so each becomes
  // an underscore: "a/b.jpg" turns into "a_b.jpg".
  QString name = given;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  for (QChar& c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
  QVQtCF::Ref<CFStringRef> raw(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(raw.get()));
  name = QVQtCF::toQString(legal.get());
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  // Over 255 bytes: the end of the name kept with its suffix.
  while (QFile::encodeName(name).size() > 255) {
    // Each pass takes one character off the base, while the limit is measured in encoded bytes, as
    // one character may need several. With 300 plain letters and ".jpg" the name has 304 bytes,
    // and 49 passes bring it to 255. A suffix is cut to 16 characters.
    const QString suffix = QFileInfo(name).suffix().left(16);
    const QString base = QFileInfo(name).completeBaseName();
    name = base.left(base.size() - 1) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  }
  // When nothing but spaces is left, the identifier makes the name, such as "item-42" for 42.
  if (name.trimmed().isEmpty()) name = QStringLiteral("item-%1").arg(identifier);
  return name;
}

constexpr std::chrono::milliseconds kBusyPause(200);

}  // namespace

QString BRImportSourceManagerLinux::cameraSourceId(const QString& deviceId) {
  return QStringLiteral("camera:") + deviceId;
}

// A camera's source has an empty path, so its files are reached through the device id and not
// through the file system.
QList<BRImportSource*> BRImportSourceManagerLinux::listCameras() const {
  QList<BRImportSource*> sources;
  if (!fCameras) return sources;
  for (const CameraDevice& device : fCameras->cameras())
    sources << new BRImportSource(BRImportSource::kDevice, cameraSourceId(device.id), device.name, QVQtPath(), false);
  return sources;
}

void BRImportSourceManagerLinux::removeTransferFolder(const QString& folder) {
  // An empty path would make QDir stand for the current directory, and the removal below would
  // delete that. Sources with no transfers come here with an empty folder.
  if (folder.isEmpty()) return;
  QDir dir(folder);
  if (dir.exists() && !dir.removeRecursively())
    QVLogUTF8("Import: the folder %s was not removed.\n", qPrintable(folder));
}

// Lists a camera's files and makes import items of them. The device is asked without fLock, as
// that can take long, so the entry is looked up again afterwards and may have gone by then (1005).
int BRImportSourceManagerLinux::loadCameraContent(const QString& id, bool skipDuplicates) {
  QString deviceId, name;
  std::shared_ptr<BRImportContent> content;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry) return 1005;
    if (entry->removed) return 1080;
    deviceId = entry->deviceId;
    name = entry->source->displayName;
    content = entry->content;
  }
  ICameraAccess* access = fCameras ? fCameras->access() : nullptr;
  if (!access) return 1016;
  QList<CameraItem> files;
  bool truncated = false;
  ICameraAccess::Status status = ICameraAccess::kOk;
  // A camera busy with itself is asked again; one that stays busy counts as gone.
  for (int attempt = 0;; ++attempt) {
    status = access->listFiles(deviceId, kCameraItemLimit, files, truncated);
    if (status != ICameraAccess::kBusy) break;
    // With n retries the camera is asked n + 1 times, with a pause after each busy answer but the
    // last.
    if (attempt >= BRImportCameraBrowser::kBusyRetries) {
      status = ICameraAccess::kGone;
      break;
    }
    std::this_thread::sleep_for(kBusyPause);
  }
  if (status != ICameraAccess::kOk) {
    const int rc = BRImportCameraBrowser::resultCode(status);
    const QString said = BRImportCameraBrowser::message(status, name);
    if (!said.isEmpty()) {
      std::lock_guard<std::mutex> hold(fLock);
      // Kept for takeCameraNote; a later failure with a message replaces a note nobody has
      // fetched.
      fCameraNote = said;
    }
    QVLogUTF8("Camera enumeration failed with app error %d.\n", rc);
    QV_LOG_EVENT(rc);
    return rc;
  }
  if (truncated)
    QVLogUTF8("Import: the camera %s holds more than %d items; the rest are not listed.\n", qPrintable(name),
              kCameraItemLimit);
  QList<BRImportItem*> items;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry) return 1005;
    QMap<QString, qint64>& ids = fCameraItemIds[id];
    // Only files in the new listing can be requested afterwards. The identifiers in fCameraItemIds
    // are left, so a file that is still there keeps its key.
    entry->cameraItems.clear();
    for (const CameraItem& file : files) {
      const QString place = file.folder + QLatin1Char('/') + file.name;
      // Zero stands for a place not seen before, as identifiers start at 1. If a first listing
      // gave two files 1 and 2, a second one with an added file keeps both and gives the new one
      // 3.
      qint64 identifier = ids.value(place, 0);
      if (identifier == 0) ids.insert(place, identifier = fNextCameraItem++);
      // The device's own record is stored unchanged, because readFile and thumbnail are called
      // with it; the legal name goes only into the import item.
      entry->cameraItems.insert(identifier, file);
      auto* item = new BRImportItem();
      item->key = QVExploreKey(BRImportItem::kOriginImport, identifier);
      item->name = CameraItemLegalName(file.name, identifier);
      item->size = std::max<qint64>(0, file.size);
      item->creationDate = file.created;
      item->isVideo = file.isVideo;
      items << item;
    }
  }
  for (BRImportItem* item : items) {
    bool before = false;
    alreadyImported(item->name, item->creationDate, before);
    item->alreadyImported = before;
    item->importChecked = !(before && skipDuplicates);
  }
  content->setItems(items);
  for (BRImportItem* item : items) item->Release();
  return 0;
}

// Queues the transfer of one camera file. Everything the worker needs is copied or referenced
// under fLock here, as the entry may change before the delivery runs. Errors found here are
// returned; those of the transfer itself reach the listener.
int BRImportSourceManagerLinux::requestCameraItem(const QString& id, const QVExploreKey& key) {
  IBRImporterListener* listener = nullptr;
  std::shared_ptr<BRDownloadSessionPrivate> session;
  QString deviceId, folder;
  CameraItem file;
  bool known = false;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry || !entry->listener || !entry->session) return 1005;
    if (!entry->cameraItems.contains(key.identifier())) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    file = entry->cameraItems.value(key.identifier());
    known = true;
    // The transfers of this import lie in a private folder of their own until it ends.
    if (entry->transferFolder.isEmpty()) {
      const QString base = QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/CameraTransfers");
      QDir().mkpath(base);
      ::chmod(QFile::encodeName(base).constData(), 0700);
      QTemporaryDir made(base + QStringLiteral("/import-XXXXXX"));
      if (!made.isValid()) return 1003;
      // The temporary folder would otherwise be deleted when this local object goes out of scope.
      // The entry owns it from here, and closeImportSession removes it.
      made.setAutoRemove(false);
      entry->transferFolder = made.path();
    }
    folder = entry->transferFolder;
    deviceId = entry->deviceId;
    listener = entry->listener;
    listener->AddRef();
    session = entry->session;
  }
  if (!known) return 1016;
  post([this, id, listener, session, key, deviceId, folder, file] {
    BRImporterItemContext context;
    context.key = key;
    BRImportItem* item = session->takeItem(key);
    context.name = item ? item->name : CameraItemLegalName(file.name, key.identifier());
    // Each file under its own name: in the import's folder, or in a folder of its own where that
    // name is taken already (names from the device may repeat). No folder is made and removed
    // for every file: their removal made the end of an import long.
    QString target = folder + QLatin1Char('/') + context.name;
    bool placed = true;
    // A dangling link doesn't count as existing, so links are tested too. If the items with keys 5
    // and 9 are both named "x.jpg", the first goes to "x.jpg" and the second to "9/x.jpg".
    if (const QFileInfo taken(target); taken.exists() || taken.isSymLink()) {
      const QString itemFolder = folder + QStringLiteral("/%1").arg(key.identifier());
      placed = QDir().mkpath(itemFolder);
      target = itemFolder + QLatin1Char('/') + context.name;
    }
    // Starts as failed, so a folder that couldn't be made or a camera layer that isn't there is
    // reported like a failed read.
    ICameraAccess::Status status = ICameraAccess::kFailed;
    if (placed && fCameras && fCameras->access()) status = fCameras->access()->readFile(deviceId, file, target, nullptr);
    bool removed = false;
    {
      std::lock_guard<std::mutex> hold(fLock);
      const Entry* entry = find(id);
      // Looked up after the read, as the camera may go during it. The mark matters only when the
      // read failed; a file that arrived whole is still delivered.
      removed = !entry || entry->removed;
    }
    context.error = removed && status != ICameraAccess::kOk ? 1080 : BRImportCameraBrowser::resultCode(status);
    if (status == ICameraAccess::kOk) {
      // The file's time is the camera's, as a card's copy keeps it.
      if (file.created.isValid()) {
        QFile written(target);
        // Setting the time needs an open file, and opening for reading and writing keeps the
        // contents, where write-only would empty it. If it can't be opened, the transfer still
        // counts as done.
        if (written.open(QIODevice::ReadWrite)) written.setFileTime(file.created, QFileDevice::FileModificationTime);
      }
      context.path = QVQtPath(target, false);
      context.privateCopy = true;
    } else {
      QVLogUTF8("Import failed for photo %s with error code %d\n", qPrintable(context.name), context.error);
    }
    if (item) item->Release();
    // Called without fLock, so the listener may call the manager from here.
    listener->importerListenerCallback(context);
    listener->Release();
  });
  return 0;
}

// Asks the device on the caller's thread and waits for the answer, without fLock. Only items of
// the latest listing are known; others give 1005, as does a source that isn't a camera.
int BRImportSourceManagerLinux::getItemThumbnail(const QString& id, const QVExploreKey& key, QByteArray& bytes) {
  bytes.clear();
  QString deviceId;
  CameraItem file;
  {
    std::lock_guard<std::mutex> hold(fLock);
    const Entry* entry = find(id);
    if (!entry || !entry->cameraItems.contains(key.identifier())) return 1005;
    if (entry->removed) return 1080;
    deviceId = entry->deviceId;
    file = entry->cameraItems.value(key.identifier());
  }
  ICameraAccess* access = fCameras ? fCameras->access() : nullptr;
  if (!access) return 1016;
  return BRImportCameraBrowser::resultCode(access->thumbnail(deviceId, file, bytes));
}

QString BRImportSourceManagerLinux::takeCameraNote() {
  std::lock_guard<std::mutex> hold(fLock);
  QString note;
  // The swap empties the stored note, so each message is given out once.
  note.swap(fCameraNote);
  return note;
}

void BRImportSourceManagerLinux::cameraChanged(bool found, const CameraDevice& device) {
  if (!found) {
    std::lock_guard<std::mutex> hold(fLock);
    // Only a camera with an open import needs the mark, which turns its failed transfers into
    // 1080. Without a session the next refreshSources simply drops it.
    if (Entry* entry = find(cameraSourceId(device.id)); entry && entry->session) entry->removed = true;
  }
  // Called after fLock is released, so a listener can refresh the sources from its callback. The
  // list itself isn't updated here.
  onCameraAddedOrRemoved();
}
