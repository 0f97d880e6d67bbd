// The debug configuration model.
#include "QVConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Builds the configuration in two layers: initialize takes groups, items and defaults from the
// definitions, then ReadValues overlays the stored user values that match them. Reads, setValue
// and save work on that shared state under one reader-writer lock, while file access and callbacks
// run outside it. Until initialize has succeeded there are no known items, so reads give their
// fallbacks, setValue answers false and save answers 1005.
constexpr qint64 kMaxFileBytes = 1 << 20;

// Success is reported through ok, because an empty array can also come from an empty file.
QByteArray ReadSmallFile(const QString& path, bool* ok) {
  QFile file(path);
  *ok = false;
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  // Paths starting with ':' are Qt resources and skip the file checks; for others, directories,
  // devices and oversized files are refused before reading.
  if (!path.startsWith(':') && (!QFileInfo(path).isFile() || file.size() > kMaxFileBytes)) return QByteArray();
  // Asking for one byte over the limit exposes content that is too long without reading it all:
  // 1048577 bytes returned means refused, 1048576 is still accepted.
  QByteArray bytes = file.read(kMaxFileBytes + 1);
  *ok = bytes.size() <= kMaxFileBytes;
  return bytes;
}

// The result becomes part of the values file's name, so a different result for a product means its
// earlier values are no longer found.
QString PrefName(const QString& productKey) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(productKey));
  QVProductRef product = QVProductGetProduct(key.get(), nullptr);
  if (product) return QVQtCF::toQString(QVProductGetPrefName(product));
  QString name = productKey;
  name.remove(' ');
  return name;
}

// An invalid QVariant means the JSON type does not fit the item; callers then keep a default.
QVariant Typed(const QVConfigItem& item, const QJsonValue& value) {
  if (item.valueType == QVConfigItem::kSwitch) return value.isBool() ? QVariant(value.toBool()) : QVariant();
  // JSON has one number type, so whole numbers arrive as doubles too. A fraction such as 2.5 is
  // turned into 0 by toInt, and that 0 counts as valid.
  return value.isDouble() ? QVariant(value.toInt()) : QVariant();
}

}  // namespace

QVConfig* QVConfig::sharedInstance() {
  // Allocated once, with thread-safe initialization, and not destroyed at exit, so late users
  // still find it.
  static QVConfig* instance = new QVConfig();
  return instance;
}

int QVConfig::initialize(const QString& productKey, const QString& definitions) {
  bool ok = false;
  QByteArray bytes = ReadSmallFile(definitions, &ok);
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (!ok || error.error != QJsonParseError::NoError || !document.isObject()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  int result = 0;
  // Everything is built in locals first, so readers on other threads keep seeing the previous
  // configuration until the swap below.
  QList<QVConfigGroup> groups;
  QMap<QString, QMap<QString, QVariant>> values;
  for (const QJsonValue& g : document.object().value("children").toArray()) {
    QJsonObject object = g.toObject();
    QVConfigGroup group;
    group.key = object.value("class_id").toString();
    group.displayName = object.value("display_name").toString();
    group.enabled = object.value("enabled").toBool(true);
    group.sortByWeight = object.value("sort_by_weight").toBool(true);
    group.weight = object.value("weight").toInt(0);
    for (const QJsonValue& i : object.value("items").toArray()) {
      QJsonObject o = i.toObject();
      QVConfigItem item;
      item.name = o.value("name").toString();
      item.displayName = o.value("display_name").toString();
      // An absent value_type reads as 0, which is neither known type, so the item is dropped and
      // the result becomes 1029.
      item.valueType = o.value("value_type").toInt(0);
      item.sortAlphabetically = o.value("sort_alphabetically").toBool(true);
      if (item.valueType != QVConfigItem::kSwitch && item.valueType != QVConfigItem::kChoice) {
        QV_LOG_EVENT(1029);
        result = 1029;
        continue;
      }
      item.defaultValue = Typed(item, o.value("value"));
      if (!item.defaultValue.isValid())
        item.defaultValue = item.valueType == QVConfigItem::kSwitch ? QVariant(false) : QVariant(0);
      for (const QJsonValue& c : o.value("values").toArray())
        item.values.append({c.toObject().value("display_name").toString(), c.toObject().value("value").toInt()});
      values[group.key][item.name] = item.defaultValue;
      group.items.append(item);
    }
    groups.append(group);
  }
  {
    // This scope has to end before ReadValues, which takes the same non-recursive lock itself.
    std::unique_lock<std::shared_mutex> lock(fLock);
    fGroups = groups;
    fValues = values;
    fValuesPath = QVQtPathUtils::getFolderPath(kQVFolderConfigHome).path() + "/tesquali.com/QVConfig-" +
                  PrefName(productKey) + ".json";
  }
  ReadValues();
  return result;
}

void QVConfig::ReadValues() {
  QString path = valuesPath();
  // No file is the normal state before the first save, so it is not logged.
  if (!QFileInfo::exists(path)) return;
  bool ok = false;
  QByteArray bytes = ReadSmallFile(path, &ok);
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (!ok || error.error != QJsonParseError::NoError || !document.isObject()) {
    QVLogUTF8("QVConfig: ignoring the damaged values file %s\n", QFile::encodeName(path).constData());
    return;
  }
  QJsonObject stored = document.object().value("values").toObject();
  std::unique_lock<std::shared_mutex> lock(fLock);
  // Walking the definitions rather than the file is what ignores stored items that are no longer
  // defined. A stored value of the wrong type, such as 1 for a switch, leaves the default in
  // place.
  for (const QVConfigGroup& group : fGroups) {
    QJsonObject g = stored.value(group.key).toObject();
    for (const QVConfigItem& item : group.items) {
      QVariant value = Typed(item, g.value(item.name));
      if (value.isValid()) fValues[group.key][item.name] = value;
    }
  }
}

QList<QVConfigGroup> QVConfig::groups() const {
  std::shared_lock<std::shared_mutex> lock(fLock);
  return fGroups;
}

QString QVConfig::valuesPath() const {
  std::shared_lock<std::shared_mutex> lock(fLock);
  return fValuesPath;
}

// An unknown group and an unknown item both give an invalid QVariant, which valueBool and valueInt
// replace with the caller's fallback.
QVariant QVConfig::Value(const QString& group, const QString& item) const {
  std::shared_lock<std::shared_mutex> lock(fLock);
  auto g = fValues.constFind(group);
  if (g == fValues.constEnd()) return QVariant();
  return g->value(item);
}

bool QVConfig::valueBool(const QString& group, const QString& item, bool fallback) const {
  QVariant value = Value(group, item);
  return value.isValid() ? value.toBool() : fallback;
}

int QVConfig::valueInt(const QString& group, const QString& item, int fallback) const {
  QVariant value = Value(group, item);
  return value.isValid() ? value.toInt() : fallback;
}

bool QVConfig::setValue(const QString& group, const QString& item, const QVariant& value) {
  QList<Callback> callbacks;
  {
    std::unique_lock<std::shared_mutex> lock(fLock);
    bool known = false;
    for (const QVConfigGroup& g : fGroups) {
      if (g.key != group) continue;
      for (const QVConfigItem& i : g.items) {
        if (i.name != item) continue;
        // Converting to the item's type here keeps later comparisons with defaultValue in save
        // between like types.
        fValues[group][item] =
            i.valueType == QVConfigItem::kSwitch ? QVariant(value.toBool()) : QVariant(value.toInt());
        known = true;
      }
    }
    if (!known) return false;
    // The list is copied so that callbacks can run after the lock is released; one that reads or
    // sets a value would otherwise deadlock on it.
    callbacks = fCallbacks.value(group);
  }
  // Callbacks run on each successful set, even when the value is unchanged.
  for (const Callback& callback : callbacks) callback(this);
  return true;
}

// The group need not be defined yet, and initialize leaves registered callbacks alone, so
// registering before it works.
void QVConfig::registerCallback(const QString& group, Callback callback) {
  std::unique_lock<std::shared_mutex> lock(fLock);
  fCallbacks[group].append(std::move(callback));
}

int QVConfig::save() {
  QJsonObject stored;
  QString path;
  {
    // Path and values are gathered under the shared lock, which is dropped before the slower disk
    // work.
    std::shared_lock<std::shared_mutex> lock(fLock);
    path = fValuesPath;
    for (const QVConfigGroup& group : fGroups) {
      QJsonObject g;
      for (const QVConfigItem& item : group.items) {
        QVariant value = fValues.value(group.key).value(item.name);
        // An item set back to its default disappears from the file, so it follows the definitions
        // if their default changes later.
        if (value == item.defaultValue) continue;
        g.insert(item.name,
                 item.valueType == QVConfigItem::kSwitch ? QJsonValue(value.toBool()) : QJsonValue(value.toInt()));
      }
      if (!g.isEmpty()) stored.insert(group.key, g);
    }
  }
  if (path.isEmpty()) return 1005;
  QString folder = QFileInfo(path).path();
  QDir().mkpath(folder);
  chmod(QFile::encodeName(folder).constData(), 0700);
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
  // leaves the previous values readable.
  QSaveFile file(path);
  // Codes from here on are QFileDevice error values, not the 1005 family used above.
  if (!file.open(QIODevice::WriteOnly)) return file.error();
  QJsonObject root{{"version", 1}, {"values", stored}};
  file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  // Also catches a failed write, since commit refuses after an earlier write error.
  if (!file.commit()) return file.error();
  chmod(QFile::encodeName(path).constData(), 0600);
  return 0;
}
