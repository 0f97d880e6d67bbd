// One layer of an old effects preset as read from its file: the legacy filter's type, its
// names and its settings under the old key names, with typed reads that fall back to defaults.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class TWFilterData {
 public:
  // typeID is the converter's filter type id, filterDataID the old "filterType" string.
  TWFilterData(int typeID, const QString& filterDataID, const QString& presetName);
  virtual ~TWFilterData();
  TWFilterData(const TWFilterData&) = delete;
  TWFilterData& operator=(const TWFilterData&) = delete;

  int typeID() const { return fTypeID; }
  const QString& filterDataID() const { return fFilterDataID; }
  const QString& presetName() const { return fPresetName; }
  // The layer's "presetDisplayName", else its "presetName", else empty.
  QString displayName() const { return stringValue(kPresetDisplayNameKey); }

  // Takes the layer's settings; the display name follows the rule above.
  virtual void initWithPresetData(const QVariantMap& layer);

  const QVariantMap& values() const { return fValues; }
  bool has(const QString& key) const { return fValues.contains(key); }
  // Typed reads: the default when the key is absent or its value is of an unusable type.
  int intValue(const QString& key, int fallback) const;
  float floatValue(const QString& key, float fallback) const;
  bool boolValue(const QString& key, bool fallback) const;
  QString stringValue(const QString& key, const QString& fallback = QString()) const;
  QVariantList listValue(const QString& key) const;
  QVariantMap mapValue(const QString& key) const;

  static const QString kPresetDisplayNameKey;  // "presetDisplayName"
  // Stored blacks and whites of the old tone filters are on this scale (398.4375 / 255 = 1.5625).
  static constexpr float kBlacksWhitesScale = 398.4375f;

 private:
  int fTypeID;
  QString fFilterDataID;
  QString fPresetName;
  QVariantMap fValues;
};
