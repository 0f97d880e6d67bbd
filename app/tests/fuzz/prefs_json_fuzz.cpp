// Fuzzes the settings' readers of stored JSON: the bounded parser and the path payload, the
// auto-mark rules, the export dialog's lists, the import metadata record, the panes' saved
// objects and the watermark description. The first byte picks the reader, the rest is the
// stored value.
#include <QByteArray>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "HMAutoMarkRule.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsStoredJson.h"
#include "HMWatermarkPreset2.h"
#include "KTZSettings.h"

namespace {

HMSettings* FuzzSettings() {
  static HMSettings* settings = [] {
    const QString home = QDir::tempPath() + "/zelk-fuzz-prefs-json";
    QDir().mkpath(home);
    setenv("ZELK_HOME", home.toUtf8().constData(), 1);
    HMHostConfig::sharedInstance()->initialize();
    return new HMSettings();  // never loaded or saved: values stay in the store's memory
  }();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  HMSettings* settings = FuzzSettings();
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  switch (data[0] % 6) {
    case 0: {
      const QJsonObject object = HMStoredJsonObject(bytes);
      const QVQtPath path = QVQtPath::fromJsonPayload(object);
      if (!path.isEmpty() && !object.value("path").isString()) std::abort();
      break;
    }
    case 1: {
      settings->setDirectValue("AutoMarkRules", bytes);
      std::vector<HMAutoMarkRule> rules;
      if (!settings->getAutoMarkRules(rules) && !bytes.isEmpty()) std::abort();
      for (const HMAutoMarkRule& rule : rules) {
        if (rule.type == HMAutoMarkRule::Unknown) std::abort();
        rule.ruleName();
        rule.actionName();
        HMAutoMarkRule::possibleActions(rule.type);
      }
      break;
    }
    case 2: {
      settings->setDirectValue("ExportDlgEnabledPresets", bytes.toBase64());
      settings->setDirectValue("ExportDlgMRUPaths", bytes.toBase64());
      settings->exportDialogEnabledPresets();
      for (const QVQtPath& path : settings->exportDialogMRUPaths())
        if (path.isEmpty()) std::abort();
      break;
    }
    case 3: {
      settings->setDirectValue("ImportMetadata", bytes);
      delete settings->makeImportMetadata();
      break;
    }
    case 4: {
      QJsonObject object;
#define QV_FUZZ_PANE(getter, setter, key) \
  settings->setDirectValue(key, bytes);   \
  settings->getter(object);
      HM_SETTINGS_PANE_STATE_KEYS(QV_FUZZ_PANE)
#undef QV_FUZZ_PANE
      break;
    }
    case 5: {
      HMWatermarkPreset2 preset;
      if (preset.loadInfo(bytes) == 0) {
        QByteArray again;
        preset.createInfo(true, again);
        HMWatermarkPreset2 copy;
        if (copy.loadInfo(again) != 0 || !(copy == preset)) std::abort();
      }
      break;
    }
  }
  return 0;
}
