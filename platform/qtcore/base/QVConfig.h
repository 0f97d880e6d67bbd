// The debug configuration model: groups of switches and choices read from the application's
// JSON definitions, with the user's values kept per product beside the settings stores.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <mutex>
#include <shared_mutex>

struct QVConfigChoice {
  QString displayName;
  int value = 0;
};

struct QVConfigItem {
  enum Type { kSwitch = 1, kChoice = 2 };
  QString name;
  QString displayName;
  int valueType = kSwitch;
  QVariant defaultValue;  // bool for a switch, int for a choice
  QList<QVConfigChoice> values;
  bool sortAlphabetically = true;
};

struct QVConfigGroup {
  QString key;
  QString displayName;
  QList<QVConfigItem> items;
  bool enabled = true;
  bool sortByWeight = true;
  int weight = 0;
};

// User values (version 1): "<config home>/tesquali.com/QVConfig-<preference name>.json", a
// JSON object {"version": 1, "values": {"<group>": {"<item>": value}}}, 0600, holding only the
// values that differ from the definitions. Items it names that the definitions lack are
// ignored; a damaged file is logged and ignored.
class QVConfig {
 public:
  static QVConfig* sharedInstance();

  // Reads the definitions from the resource (or file) and then the user's values of the
  // product (its preference name, or its key without spaces when the registry has none).
  // 0; 1005 when the definitions cannot be read or parsed; 1029 when an item has an
  // unknown type (that item is left out, the rest is read).
  int initialize(const QString& productKey, const QString& definitions = ":/DovraLayers/QVConfig");

  QList<QVConfigGroup> groups() const;
  bool valueBool(const QString& group, const QString& item, bool fallback = false) const;
  int valueInt(const QString& group, const QString& item, int fallback = 0) const;
  // Sets a known item's value (converted to its type), then runs the group's callbacks (outside
  // the lock, on the caller's thread); false for an unknown item.
  bool setValue(const QString& group, const QString& item, const QVariant& value);
  // Adds a callback run with this configuration whenever a value of group is set. Any thread.
  using Callback = std::function<void(QVConfig*)>;
  void registerCallback(const QString& group, Callback callback);
  // Writes the values that differ from the definitions; 0 or the write's failure code.
  int save();
  // The file save writes.
  QString valuesPath() const;

 private:
  QVariant Value(const QString& group, const QString& item) const;
  void ReadValues();

  mutable std::shared_mutex fLock;
  QList<QVConfigGroup> fGroups;
  QMap<QString, QMap<QString, QVariant>> fValues;  // current values by group and item
  QString fValuesPath;
  QMap<QString, QList<Callback>> fCallbacks;  // by group
};
