// A preset in the preset models' tree.
#include "QVAssetItemPreset.h"

#include "QVNDPresetWrapper.h"

// Serves a preset's name and uuid from the record held by the base node. If the cast finds no
// preset record, the uuid is empty, the name is "root" and setName does nothing, so callers need
// no check of their own.
QVAssetItemPreset::QVAssetItemPreset(QVAssetItem* parent, QVNDPresetWrapper* preset) : QVAssetItem(parent) {
  setItemData(preset);
}

QVNDPresetWrapper* QVAssetItemPreset::presetData() const { return dynamic_cast<QVNDPresetWrapper*>(itemData()); }

QString QVAssetItemPreset::uuid() const {
  const QVNDPresetWrapper* preset = presetData();
  return preset ? preset->uuid() : QString();
}

void QVAssetItemPreset::setName(const QString& name) {
  if (QVNDPresetWrapper* preset = presetData()) preset->setName(name);
}

QString QVAssetItemPreset::name() const {
  const QVNDPresetWrapper* preset = presetData();
  return preset ? preset->name() : QStringLiteral("root");
}

void QVAssetItemPreset::setPresetData(QVNDPresetWrapper* preset) { setItemData(preset); }
