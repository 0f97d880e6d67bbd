// The stand-in sync account: the description checked whole first, then signed in and stored.
#include "QVDevivIzuvaraMirror.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// Turns a JSON account description into a signed-in connection and stored folders and albums, in
// two phases. The parsing helpers first check the whole description into local lists, touching
// neither the service nor the connection, and load goes on only when every part holds. It then
// signs in, reports status and notices, and stores the items in list order, which matters because
// a child needs the key its parent was stored under. loadFromEnvironment leads to loadFile and
// that to load, each passing the result code back up.
constexpr char kMirrorSource[] = "QVDevivIzuvara";
// The namespace of the GUIDs of the account's items (from the client GUID and the item's id).
const QUuid kMirrorNamespace(QStringLiteral("7f3c2a5e-4b1d-4e8a-9c62-1d5b0e9a7c31"));

// One checked entry of "items". Its parent is a position in the parsed list, not an id, and -1
// means it has none; load uses the same position to look up the parent's key.
struct MirrorItem {
  QString id;
  bool album = false;
  QString name;
  QString device;
  bool root = false;
  int parent = -1;  // index of an earlier folder
  int state = 0;
};

// An absent optional text passes and leaves out untouched, but a JSON null is not absent and is
// refused. The limit counts UTF-8 bytes, not characters: 600 letters of two bytes each make 1200
// and fail against 1024. On failure out may already hold the refused text, so callers must not use
// it.
bool MirrorText(const QJsonValue& value, bool required, QString* out) {
  if (value.isUndefined() && !required) return true;
  if (!value.isString()) return false;
  *out = value.toString();
  return !(required && out->isEmpty()) && !out->contains(QChar(0)) &&
         out->toUtf8().size() <= QVDevivIzuvaraMirror::kMaxTextBytes;
}

// The text is kept as written, not brought to one form; only its parsing as a non-null GUID is
// checked.
bool MirrorGuid(const QJsonValue& value, QString* out) { return MirrorText(value, true, out) && !QUuid(*out).isNull(); }

// The account's "status" record, each field by its name and of its type; absent fields keep
// the never-filled values. False for anything that does not hold.
bool MirrorStatus(const QJsonValue& value, IQVDevivIzuvaraControlCenter::_Status* out) {
  // Fields are written as they are read, so a false return can leave out half filled; load then
  // drops the whole record.
  if (value.isUndefined()) return true;
  if (!value.isObject()) return false;
  const QJsonObject record = value.toObject();
  const struct {
    const char* name;
    bool* into;
  } flags[] = {{"enabled", &out->enabled},       {"versionTooOld", &out->versionTooOld}, {"online", &out->online},
               {"loggedIn", &out->loggedIn},     {"loginFailed", &out->loginFailed},     {"ready", &out->ready},
               {"hasError", &out->hasError},     {"paused", &out->paused},               {"storageKnown", &out->storageKnown}};
  for (const auto& flag : flags) {
    const QJsonValue v = record.value(QLatin1String(flag.name));
    if (v.isUndefined()) continue;
    if (!v.isBool()) return false;
    *flag.into = v.toBool();
  }
  const auto number = [&](const char* name, double limit, double* into) {
    const QJsonValue v = record.value(QLatin1String(name));
    if (v.isUndefined()) return true;
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // The range test comes first, so the cast to int64_t cannot overflow, and its negated form
    // also refuses NaN. The second test refuses fractions: 3.5 casts to 3, which differs.
    if (!(d >= 0 && d <= limit) || d != static_cast<double>(static_cast<int64_t>(d))) return false;
    *into = d;
    return true;
  };
  double total = 0, remaining = 0, pending = 0, used = 0, quota = 0;
  // The largest int32_t, so that the casts of the three counts below fit. The storage limit lies
  // under 2^53, where a double still holds every whole number exactly.
  constexpr double kCountLimit = 2147483647.0;
  constexpr double kStorageLimit = 1e15;  // megabytes
  if (!number("uploadTotal", kCountLimit, &total) || !number("uploadsRemaining", kCountLimit, &remaining) ||
      !number("pendingCount", kCountLimit, &pending) || !number("storageUsed", kStorageLimit, &used) ||
      !number("storageQuota", kStorageLimit, &quota))
    return false;
  out->uploadTotal = static_cast<int32_t>(total);
  out->uploadsRemaining = static_cast<int32_t>(remaining);
  out->pendingCount = static_cast<int32_t>(pending);
  out->storageUsed = static_cast<int64_t>(used);
  out->storageQuota = static_cast<int64_t>(quota);
  return MirrorText(record.value("debugTopText"), false, &out->debugTopText) &&
         MirrorText(record.value("debugText"), false, &out->debugText);
}

// The account's "notices": [{"text", "kind"}], at most 64.
bool MirrorNotices(const QJsonValue& value, QList<QPair<QString, int>>* out) {
  if (value.isUndefined()) return true;
  if (!value.isArray() || value.toArray().size() > 64) return false;
  for (const QJsonValue& entry : value.toArray()) {
    QString text;
    // toObject gives an empty object for an entry of another type, so this lookup merely yields
    // undefined before isObject is tested.
    const QJsonValue kind = entry.toObject().value("kind");
    if (!entry.isObject() || !MirrorText(entry.toObject().value("text"), true, &text) || !kind.isDouble() ||
        kind.toDouble() < 0 || kind.toDouble() > 64)
      return false;
    out->append({text, kind.toInt()});
  }
  return true;
}

// The description read whole: false (and nothing to keep) at the first thing that does not hold.
bool MirrorParse(const QJsonObject& account, QString* client,
                 QList<QPair<QString, QVDevivIzuvara::ClientData>>* devices, QList<MirrorItem>* items) {
  if (!MirrorGuid(account.value("client"), client)) return false;
  const QJsonValue devicesValue = account.value("devices");
  const QJsonValue itemsValue = account.value("items");
  // Absent lists are allowed and become empty arrays below; a value of any other type, null
  // included, refuses the description.
  if ((!devicesValue.isUndefined() && !devicesValue.isArray()) || (!itemsValue.isUndefined() && !itemsValue.isArray()))
    return false;
  const QJsonArray deviceList = devicesValue.toArray();
  const QJsonArray itemList = itemsValue.toArray();
  if (deviceList.size() > QVDevivIzuvaraMirror::kMaxDevices || itemList.size() > QVDevivIzuvaraMirror::kMaxItems)
    return false;
  for (const QJsonValue& value : deviceList) {
    const QJsonObject device = value.toObject();
    QString guid;
    QVDevivIzuvara::ClientData data;
    if (!value.isObject() || !MirrorGuid(device.value("guid"), &guid) ||
        !MirrorText(device.value("name"), false, &data.name) ||
        !MirrorText(device.value("type"), false, &data.deviceType))
      return false;
    data.id = guid;
    devices->append({guid, data});
  }
  // Maps each id already accepted to its position in items. It serves both to refuse duplicate ids
  // and to resolve parents.
  QHash<QString, int> indexOf;
  for (const QJsonValue& value : itemList) {
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    MirrorItem item;
    QString type, parent;
    if (!MirrorText(object.value("id"), true, &item.id) || indexOf.contains(item.id) ||
        !MirrorText(object.value("type"), true, &type) || !MirrorText(object.value("name"), true, &item.name) ||
        !MirrorText(object.value("device"), true, &item.device) || !MirrorText(object.value("parent"), false, &parent))
      return false;
    if (type != QLatin1String("folder") && type != QLatin1String("album")) return false;
    item.album = type == QLatin1String("album");
    const QJsonValue root = object.value("root");
    if (!root.isUndefined() && !root.isBool()) return false;
    item.root = root.toBool(false);
    const QJsonValue state = object.value("state");
    // toInt(-1) gives -1 for a number that is not whole, so 2.5 fails the comparison; -1 itself
    // passes it and is caught by the test for negatives.
    if (!state.isUndefined() &&
        (!state.isDouble() || state.toDouble() != state.toInt(-1) || state.toInt() < 0 || state.toInt() > 16))
      return false;
    item.state = state.toInt(0);
    if (!parent.isEmpty()) {
      // Only an earlier folder holds others (so the chain ends, and never at the item itself).
      const auto it = indexOf.constFind(parent);
      // With folder a at 0 and album b at 1, an item naming a gets parent 0, while one naming b,
      // itself or a later id is refused.
      if (it == indexOf.constEnd() || (*items)[it.value()].album) return false;
      item.parent = it.value();
    }
    // Entered only after the parent lookup, so an item cannot find itself; the size before the
    // append is the position it is about to take.
    indexOf.insert(item.id, int(items->size()));
    items->append(item);
  }
  return true;
}

// One item stored (found again by its GUID when an earlier load stored it): its key.
int MirrorStore(QVExploreService* service, const MirrorItem& item, const QString& guid, const QVExploreKey& parent,
                QVExploreKey* outKey) {
  QVExploreBaseItem* stored = nullptr;
  int rc = service->readCopy(guid, QVExploreService::kReadNoDisk | QVExploreService::kReadRemoved, &stored);
  if (rc != 0) return rc;
  const int32_t type = item.album ? kExploreItemAlbum : kExploreItemFolder;
  // An item stored earlier under this GUID keeps its type: a folder whose id now says album is
  // refused, and the copy is released before returning.
  if (stored && stored->type() != type) {
    stored->Release();
    return 1005;
  }
  if (!stored) {
    stored = item.album ? static_cast<QVExploreBaseItem*>(new QVExploreAlbum())
                        : static_cast<QVExploreBaseItem*>(new QVExploreFolder());
    // Name and GUID are set only on a new item, so a later load with another name keeps the stored
    // one. The block below, run for both cases, refreshes state and parent.
    QVExploreItemLocker lock(stored);
    stored->setName(item.name);
    stored->setGuid(guid);
  }
  {
    QVExploreItemLocker lock(stored);
    stored->setVirtual(true);
    stored->setSyncState(item.state);
    stored->setParentKey(parent);
  }
  // The lockers above end with their blocks, so the item is not held locked by this function while
  // the service updates it. The key is read only after success; on failure outKey stays as it was.
  rc = service->update(stored, 0, QLatin1String(kMirrorSource));
  if (rc == 0) {
    QVExploreItemLocker lock(stored);
    *outKey = stored->key();
  }
  stored->Release();
  return rc;
}

}  // namespace

int QVDevivIzuvaraMirror::load(const QJsonObject& account, QVExploreService* service, QVDevivIzuvara* connection) {
  if (!service) return 1063;
  if (!connection) return 1005;
  QString client;
  QList<QPair<QString, QVDevivIzuvara::ClientData>> devices;
  QList<MirrorItem> items;
  IQVDevivIzuvaraControlCenter::_Status status;
  QList<QPair<QString, int>> notices;
  if (!MirrorParse(account, &client, &devices, &items) || !MirrorStatus(account.value("status"), &status) ||
      !MirrorNotices(account.value("notices"), &notices))
    return 1005;
  connection->signIn(client, devices);
  // Without a "status" entry the connection is sent no report at all, rather than one of default
  // values.
  if (account.contains(QLatin1String("status"))) connection->reportStatus(status);
  for (const auto& notice : std::as_const(notices)) connection->reportMessage(notice.first, notice.second);
  QList<QVExploreKey> keys;
  for (const MirrorItem& item : std::as_const(items)) {
    // The same client text and id always give the same GUID, which is how a second load finds its
    // items. The client enters as text, so another spelling of the same GUID would give different
    // items.
    const QString wanted = QUuid::createUuidV5(kMirrorNamespace, client + QLatin1Char('/') + item.id).toString();
    const QVExploreKey parent = item.parent >= 0 ? keys.at(item.parent) : QVExploreKey();
    QVExploreKey key;
    int rc = MirrorStore(service, item, wanted, parent, &key);
    // The catalogue's own form of the GUID, as its reads give it.
    QString guid;
    if (rc == 0) rc = service->guidForKey(key, &guid);
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    QVDevivIzuvara::MirroredItem mirrored;
    mirrored.client = item.device;
    mirrored.root = item.root;
    mirrored.syncKey = QVExploreKey(QVExploreKey::kOriginSync, item.id);
    mirrored.key = key;
    connection->addMirroredItem(guid, mirrored);
    // Reached only when the item was stored, so keys stays in step with items and
    // keys.at(item.parent) is always filled by the time a child asks.
    keys.append(key);
  }
  return 0;
}

int QVDevivIzuvaraMirror::loadFile(const QString& path, QVExploreService* service, QVDevivIzuvara* connection) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1016;
  if (file.size() > kMaxFileBytes) return 1005;
  // One byte more than allowed is asked for, so a file that yields more than size() reported is
  // still noticed: 4194305 bytes read means too long.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) return 1005;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return 1005;
  return load(document.object(), service, connection);
}

int QVDevivIzuvaraMirror::loadFromEnvironment(QVExploreService* service, QVDevivIzuvara* connection) {
  const QString path = qEnvironmentVariable(kEnvironmentVariable);
  if (path.isEmpty()) return 0;
  const int rc = loadFile(path, service, connection);
  // Logged here so that a file that cannot be read or is refused leaves a trace; an unset or empty
  // variable returns 0 without one.
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}
