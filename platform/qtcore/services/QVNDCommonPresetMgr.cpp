// The common presets' manager: its thread takes the preset service's messages in batches and
// writes, deletes and records common presets; the database is read and written whole under a
// lock file, through a temporary file and a rename.
#include "QVNDCommonPresetMgr.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <chrono>

#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPrivateFolder.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"

// Keeps a folder of presets shared between two editions in step with this edition's preset
// service. A listener on the service's bus hands batches to message, which queues them and wakes
// the thread. The thread then lets the message kind pick the work: carrying out deletions recorded
// for this edition, writing presets out, or recording a deletion for the other one. The queue, the
// wake flag and the running flag each have their own lock. Changes to the database go through
// changeDeletedPresets, which holds a lock file around load, change and save.
const QString QVNDCommonPresetMgr::kContextNDServiceStarted = QStringLiteral("QVNDCommonPresetMgrNDServiceStarted");
const QString QVNDCommonPresetMgr::kContextNDServiceIngestPresetsCompleted =
    QStringLiteral("QVNDCommonPresetMgrNDServiceIngestPresetsCompleted");
const QString QVNDCommonPresetMgr::kContextNDServicePresetChanged =
    QStringLiteral("QVNDCommonPresetMgrNDServicePresetChanged");
const QString QVNDCommonPresetMgr::kDatabaseName = QStringLiteral(".QVNDCommonPresetMgr.db");

namespace {

// A database larger than this is not one the editions wrote.
constexpr qint64 kCommonPresetDbMaxBytes = 4 * 1024 * 1024;
constexpr int kCommonPresetDbMaxIds = 100000;

// The caller passes its own __LINE__, since one taken here would name this helper in every log
// entry. Codes 0 and 1007 leave no entry.
void LogCommonPresetCode(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, line);
}

}  // namespace

// Hands the bus's batches to the manager until shutdown cuts it loose.
class QVNDCommonPresetListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit QVNDCommonPresetListener(QVNDCommonPresetMgr* mgr) : fMgr(mgr) {}
  // fLock stays held while the batch is handed on, so detach cannot return in the middle of a
  // delivery. Once it has returned, a late batch finds a null fMgr and is dropped, and the manager
  // may be destroyed.
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    std::lock_guard<std::mutex> hold(fLock);
    if (fMgr) fMgr->message(messages);
  }
  void detach() {
    std::lock_guard<std::mutex> hold(fLock);
    fMgr = nullptr;
  }

 protected:
  ~QVNDCommonPresetListener() override = default;

 private:
  std::mutex fLock;
  QVNDCommonPresetMgr* fMgr;  // guarded by fLock
};

// The first name is the default for an empty runningProduct. loadDeletedPresetsMap treats a name
// that is not listed here as damage, so dropping one makes databases that still hold it be set
// aside.
QStringList QVNDCommonPresetMgr::commonProducts() {
  return {QVQtCF::toQString(kQVProductDovraPhotoPellora), QVQtCF::toQString(kQVProductDovraEffects)};
}

// With null params or an empty or relative folder, fCommonFolder and fDatabasePath both stay
// empty. The methods that write, delete or resolve test for that and return early;
// changeDeletedPresets leaves the test to its callers.
QVNDCommonPresetMgr::QVNDCommonPresetMgr(QVNDServiceParams* params, const QString& runningProduct)
    : fParams(QVRef<QVNDServiceParams>::Retain(params)),
      fProduct(runningProduct.isEmpty() ? commonProducts().first() : runningProduct) {
  // A relative folder would lie wherever the program was started: none is shared then.
  if (params && !params->fCommonPresetsPath.path().isEmpty() && !QDir::isRelativePath(params->fCommonPresetsPath.path())) {
    fCommonFolder = params->fCommonPresetsPath.path();
    fDatabasePath = QDir(fCommonFolder).filePath(kDatabaseName);
  }
  fListener = QVRef<QVNDCommonPresetListener>(new QVNDCommonPresetListener(this));
  if (QVNDService* service = QVNDService::sharedInstanceAddRef()) {
    // Messages can arrive from here on, before startup; they wait in fPending for the first pass
    // of run.
    service->addListener(fListener.get());
    service->Release();
  }
}

QVNDCommonPresetMgr::~QVNDCommonPresetMgr() { shutdown(); }

// The messages are queued before the flag is set, so a thread that sees fWoken also finds them.
// The two locks are taken one after the other, and fPendingLock covers just the copying, so the
// bus does not wait for file work.
void QVNDCommonPresetMgr::message(const std::vector<QVNDServiceMsg>& messages) {
  {
    std::lock_guard<std::mutex> hold(fPendingLock);
    fPending.insert(fPending.end(), messages.begin(), messages.end());
  }
  std::lock_guard<std::mutex> hold(fWakeLock);
  fWoken = true;
  fWake.notify_all();
}

void QVNDCommonPresetMgr::run() {
  {
    // Told under the lock: the starter may destroy this object as soon as it has heard.
    std::lock_guard<std::mutex> hold(fRunningLock);
    fRunning = true;
    fRunningChanged.notify_all();
  }
  while (!fStop.load()) {
    processMessages();
    std::unique_lock<std::mutex> hold(fWakeLock);
    // A batch that arrives after processMessages took the queue but before this wait has already
    // set fWoken, so the wait ends at once and the next pass takes it. Without a wake-up the loop
    // still turns about once a second.
    fWake.wait_for(hold, std::chrono::milliseconds(1000), [this] { return fWoken || fStop.load(); });
    fWoken = false;
  }
  // Told under the lock as well: shutdown hears the end through a lock thread checkers follow.
  std::lock_guard<std::mutex> hold(fRunningLock);
  fRunning = false;
  fRunningChanged.notify_all();
}

void QVNDCommonPresetMgr::startup() {
  if (isRunning()) return;
  QVStandInJournal::started(QStringLiteral("QVNDCommonPresetMgr"), QStringLiteral("QVNDCommonPresetMgr::startup"));
  fStop.store(false);
  {
    // Must come before start: done later, it could wipe out the new thread's true and leave the
    // wait below without an end.
    std::lock_guard<std::mutex> hold(fRunningLock);
    fRunning = false;
  }
  start(QThread::InheritPriority);
  std::unique_lock<std::mutex> hold(fRunningLock);
  fRunningChanged.wait(hold, [this] { return fRunning; });
}

// The listener goes first, so that no batch is queued once the thread is told to stop. This part
// also runs when the thread was never started.
void QVNDCommonPresetMgr::shutdown() {
  if (fListener) {
    if (QVNDService* service = QVNDService::sharedInstanceAddRef()) {
      service->removeListener(fListener.get());
      service->Release();
    }
    fListener->detach();
    fListener = QVRef<QVNDCommonPresetListener>();
  }
  if (!isRunning()) return;
  // Set before the wake-up, so the woken loop sees it. processMessages checks it between messages,
  // so the message in hand is finished and the rest are dropped.
  fStop.store(true);
  {
    std::lock_guard<std::mutex> hold(fWakeLock);
    fWoken = true;
    fWake.notify_all();
  }
  {
    std::unique_lock<std::mutex> hold(fRunningLock);
    fRunningChanged.wait(hold, [this] { return !fRunning; });
  }
  // fRunning turns false while run still has its last steps to do; a QThread may be destroyed only
  // after it has really ended.
  wait();
  QVStandInJournal::stopped("QVNDCommonPresetMgr");
}

void QVNDCommonPresetMgr::processMessages() {
  std::vector<QVNDServiceMsg> taken;
  {
    std::lock_guard<std::mutex> hold(fPendingLock);
    // Swapping empties the shared queue in one step, and the slow work below runs without
    // fPendingLock.
    taken.swap(fPending);
  }
  for (const QVNDServiceMsg& msg : taken) {
    if (fStop.load()) return;
    QStringList ids, contexts;
    switch (msg.kind) {
      case QVNDService::kMsgServiceStarted:
        resolveDeletedCommonPresetsAtLaunch();
        fResolved.store(true);
        break;
      case QVNDService::kMsgPresetSaved:
        // Saves that come before the ingest is done need no handling of their own:
        // writeCommonPresetsAtLaunch searches the store as it stands then and writes what it
        // finds.
        if (!fResolved.load() || !fWritten) break;
        getUUIDsFromMessages({msg}, ids, contexts);
        for (const QString& id : ids) writeCommonPreset(id, kContextNDServicePresetChanged);
        break;
      case QVNDService::kMsgPresetDeleted:
        if (!fResolved.load()) break;
        getUUIDsFromMessages({msg}, ids, contexts);
        if (!ids.isEmpty()) deleteCommonPresets(ids);
        break;
      case QVNDService::kMsgIngestDone:
        writeCommonPresetsAtLaunch();
        fWritten = true;
        break;
      default:
        break;
    }
  }
}

// Fills ids and contexts in parallel, one entry in each per message kept. Messages caused by the
// manager's own work are left out: a deletion carried out for the other edition would otherwise be
// recorded straight back for it.
void QVNDCommonPresetMgr::getUUIDsFromMessages(const std::vector<QVNDServiceMsg>& messages, QStringList& ids,
                                               QStringList& contexts) {
  for (const QVNDServiceMsg& msg : messages) {
    const QString id = QString::fromUtf8(msg.presetID);
    if (id.isEmpty() || msg.context == kContextNDServiceStarted || msg.context == kContextNDServicePresetChanged)
      continue;
    ids.append(id);
    contexts.append(msg.context);
  }
}

// Works in two steps: this edition's entries are taken off the database under the lock file, then
// the presets are deleted with the lock released. With A recorded for X and Y, B for Y, and Y
// running, mine becomes A and B, and A for X stays in the database.
void QVNDCommonPresetMgr::resolveDeletedCommonPresetsAtLaunch() {
  if (fDatabasePath.isEmpty()) return;
  QStringList mine;
  changeDeletedPresets([&](QMultiMap<QString, QString>& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it.value() == fProduct) {
        if (!mine.contains(it.key())) mine.append(it.key());
        it = map.erase(it);
      } else {
        ++it;
      }
    }
    // False when nothing was meant for this edition, which spares rewriting the file.
    return !mine.isEmpty();
  });
  if (mine.isEmpty()) return;
  QVNDService* service = QVNDService::sharedInstanceAddRef();
  if (!service) return;
  for (const QString& id : mine) {
    bool exists = false;
    // The user may have deleted the preset here too, so one that is already gone is passed over.
    const int err = service->presetExists(id, exists);
    LogCommonPresetCode(err, __LINE__);
    if (err == 0 && exists) LogCommonPresetCode(service->deletePreset(id, true, kContextNDServiceStarted), __LINE__);
  }
  service->Release();
}

void QVNDCommonPresetMgr::writeCommonPresetsAtLaunch() {
  if (fCommonFolder.isEmpty()) return;
  QVNDService* service = QVNDService::sharedInstanceAddRef();
  if (!service) return;
  QList<QVNDPresetWrapper*> records;
  LogCommonPresetCode(service->searchPresetsCopy(QVNDPresetCategory::kUsagePreset, records), __LINE__);
  // Each record in the list carries a reference to give back, so after a stop the loop runs on and
  // only releases.
  for (QVNDPresetWrapper* record : records) {
    if (!fStop.load())
      LogCommonPresetCode(service->writeCommonPreset(record, kContextNDServiceIngestPresetsCompleted), __LINE__);
    record->Release();
  }
  service->Release();
}

void QVNDCommonPresetMgr::writeCommonPreset(const QString& presetID, const QString& context) {
  if (fCommonFolder.isEmpty()) return;
  QVNDService* service = QVNDService::sharedInstanceAddRef();
  if (!service) return;
  QVNDPresetWrapper* record = nullptr;
  const int err = service->getPresetCopy(presetID, record);
  LogCommonPresetCode(err, __LINE__);
  // An unknown id gives code 0 and a null record, so the record is tested and not the code.
  if (record) {
    // Styles and photo settings stay with the edition that made them.
    if (record->usage() == QVNDPresetCategory::kUsagePreset)
      LogCommonPresetCode(service->writeCommonPreset(record, context), __LINE__);
    record->Release();
  }
  service->Release();
}

// For each id, the other edition gets a record in the database and this edition's part is done at
// once by removing the file from the common folder. If X runs and A is deleted, the map gains A
// for Y and A.qvpreset goes.
void QVNDCommonPresetMgr::deleteCommonPresets(const QStringList& ids) {
  if (fDatabasePath.isEmpty()) return;
  const QStringList products = commonProducts();
  changeDeletedPresets([&](QMultiMap<QString, QString>& map) {
    for (const QString& id : ids) {
      // The id becomes part of a path below and a key in the database. loadDeletedPresetsMap sets
      // the whole database aside over one key that fails this same test.
      if (!QVNDService::isPlainPresetFileName(id)) continue;
      for (const QString& product : products) {
        if (product != fProduct) {
          if (!map.contains(id, product)) map.insert(id, product);
          continue;
        }
        for (const QString& ext : {QVNDService::kRawPresetExtension, QVNDService::kRawResizePresetExtension}) {
          const QString path = QDir(fCommonFolder).filePath(id + ext);
          const QFileInfo info(path);
          // exists follows links, so a link whose target is gone shows up only through isSymLink.
          if (!info.exists() && !info.isSymLink()) continue;
          QFile::remove(path);
          break;
        }
      }
    }
    return true;
  });
}

// The map is loaded after the lock is won, so it holds what the other edition saved last. A change
// that returns false means there is nothing to save and counts as success; false comes back when
// the folder, the lock or the save fails.
bool QVNDCommonPresetMgr::changeDeletedPresets(const std::function<bool(QMultiMap<QString, QString>&)>& change) const {
  if (QVPrivateFolder::make(fCommonFolder) != 0) return false;
  QLockFile lock(fDatabasePath + QStringLiteral(".lock"));
  // Qt may take over a lock file older than this, so one left by a crashed program does not block
  // for good.
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(30000)) return false;
  QMultiMap<QString, QString> map = loadDeletedPresetsMap();
  if (!change(map)) return true;
  return saveDeletedPresetsMap(map);
}

QMultiMap<QString, QString> QVNDCommonPresetMgr::deletedPresets() const {
  if (fDatabasePath.isEmpty()) return {};
  QLockFile lock(fDatabasePath + QStringLiteral(".lock"));
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(30000)) return {};
  return loadDeletedPresetsMap();
}

// Both callers hold the lock file, which this method needs because it may rename the database. A
// database that does not exist yet reads as an empty map.
QMultiMap<QString, QString> QVNDCommonPresetMgr::loadDeletedPresetsMap() const {
  QMultiMap<QString, QString> map;
  const QFileInfo info(fDatabasePath);
  if (!info.exists() && !info.isSymLink()) return map;
  // Anything but a plain file of a sane size, holding the object the editions write, is set
  // aside and read as no pending deletions.
  const auto damaged = [&]() {
    const QString aside = fDatabasePath + QStringLiteral(".damaged");
    // QFile::rename does not replace an existing file, so an earlier damaged copy has to go first.
    QFile::remove(aside);
    QFile::rename(fDatabasePath, aside);
    QVLogUTF8("Common presets: the deleted-presets database was damaged and was set aside.\n");
    return QMultiMap<QString, QString>();
  };
  if (info.isSymLink() || !info.isFile() || info.size() > kCommonPresetDbMaxBytes) return damaged();
  QFile file(fDatabasePath);
  if (!file.open(QIODevice::ReadOnly)) return map;
  QJsonParseError parsed;
  // The size was checked before opening; the limit here bounds the read if the file has grown
  // since.
  const QJsonDocument doc = QJsonDocument::fromJson(file.read(kCommonPresetDbMaxBytes + 1), &parsed);
  if (parsed.error != QJsonParseError::NoError || !doc.isObject()) return damaged();
  const QJsonObject root = doc.object();
  if (root.value(QStringLiteral("filename")) != QJsonValue(kDatabaseName) ||
      !root.value(QStringLiteral("version")).isString() || !root.value(QStringLiteral("timestamp")).isString() ||
      !root.value(QStringLiteral("presets")).isObject())
    return damaged();
  const QJsonObject presets = root.value(QStringLiteral("presets")).toObject();
  if (presets.size() > kCommonPresetDbMaxIds) return damaged();
  const QStringList products = commonProducts();
  for (auto it = presets.begin(); it != presets.end(); ++it) {
    if (!QVNDService::isPlainPresetFileName(it.key()) || !it.value().isArray()) return damaged();
    const QJsonArray names = it.value().toArray();
    if (names.size() > products.size()) return damaged();
    for (const QJsonValue& name : names) {
      if (!name.isString() || !products.contains(name.toString())) return damaged();
      // A name listed twice for one id gives one entry.
      if (!map.contains(it.key(), name.toString())) map.insert(it.key(), name.toString());
    }
  }
  return map;
}

// Writes one array per id: A recorded for X and Y becomes a single key A with both names.
bool QVNDCommonPresetMgr::saveDeletedPresetsMap(const QMultiMap<QString, QString>& map) const {
  QJsonObject presets;
  for (const QString& id : map.uniqueKeys()) {
    QJsonArray names;
    const QStringList values = map.values(id);
    for (const QString& name : values) names.append(name);
    presets.insert(id, names);
  }
  QJsonObject root;
  root.insert(QStringLiteral("filename"), kDatabaseName);
  root.insert(QStringLiteral("version"), QStringLiteral("2023"));
  root.insert(QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::TextDate));
  root.insert(QStringLiteral("presets"), presets);
  QSaveFile file(fDatabasePath);
  const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
  // The permissions are narrowed before any content is written. If a step fails, commit is not
  // reached and QSaveFile leaves the old database in place.
  return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
         file.write(text) == text.size() && file.commit();
}
