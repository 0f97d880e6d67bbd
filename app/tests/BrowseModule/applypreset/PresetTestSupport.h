// The apply-preset tests' presets: an archive of edits made as the edit module saves a preset
// (the layer's stack as a preset), stored the way the preset service keeps presets.
#pragma once

#include "SettingsCmdsSupport.h"

namespace presettest {

inline QByteArray MakePreset(const settingscmdstest::Edits& edits) {
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, settingscmdstest::MakeSettings(edits), doc), 0);
  CFDataRef archive = nullptr;
  EXPECT_EQ(doc->createPresetArchive(0, archive), 0);
  QVQtCF::Ref<CFDataRef> held(archive);
  return archive ? QVQtCF::toByteArray(archive) : QByteArray();
}

// Usage 3, its uuid and name, and the modules it is for.
inline void StorePreset(const QString& uuid, const QString& name, const QStringList& pluginIDs, const QByteArray& data) {
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QStringLiteral("presets")));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(uuid);
  preset->setName(name);
  preset->setPluginIDs(pluginIDs);
  ASSERT_EQ(
      QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), uuid, preset.get(), false, false, QString()),
      0);
}

}  // namespace presettest
