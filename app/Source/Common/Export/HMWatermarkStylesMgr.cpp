// The watermark styles in the preset service: the category made on first use, the styles read
// back as settings, their combo box, and the save, rename and delete flows.
#include "HMWatermarkStylesMgr.h"

#include <QComboBox>
#include <QCoreApplication>

#include "HMExportWatermarkParams.h"
#include "HMStyleCategoryStore.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"

// Keeps watermark settings as presets of one fixed category, mostly through a short-lived store
// object built from the constants below. Reading turns preset wrappers into reference-counted
// settings that the caller must release; saving serializes the settings and puts the resulting id
// back on them. The name dialogs lead into that same save. The command texts are shared static
// strings that start out empty, so initializeStrings has to run before a combo box is filled.
const char* const HMWatermarkStylesMgr::kStyleCategoryGuid = "watermarks.category";
const char* const HMWatermarkStylesMgr::kStyleCategoryName = "Watermarks";
const char* const HMWatermarkStylesMgr::kStylePluginID = "watermark";
const char* const HMWatermarkStylesMgr::kContext = "HMWatermarkStylesMgr";
QString HMWatermarkStylesMgr::kUpdatePresetText;
QString HMWatermarkStylesMgr::kRenamePresetText;
QString HMWatermarkStylesMgr::kSaveNewPresetText;
QString HMWatermarkStylesMgr::kDeletePresetText;

namespace {
using WatermarkStyles = HMWatermarkStylesMgr;

HMStyleCategoryStore WatermarkStylesStore() {
  // Kept out of the preset browsers: the export dialog lists them.
  return HMStyleCategoryStore({QString::fromLatin1(WatermarkStyles::kStyleCategoryGuid),
                               QString::fromLatin1(WatermarkStyles::kStyleCategoryName),
                               QString::fromLatin1(WatermarkStyles::kStylePluginID),
                               QString::fromLatin1(WatermarkStyles::kContext), false});
}

QString WatermarkStylesText(const char* text) { return QCoreApplication::translate("QObject", text); }

int WatermarkStylesFail(int err) {
  QV_LOG_EVENT(err);
  return err;
}

// A style's settings (one reference): 0; 1026 for no data; 1001 for data that is no JSON.
int WatermarkStylesRead(QVNDPresetWrapper* preset, HMExportWatermarkParams*& outStyle) {
  outStyle = nullptr;
  if (preset->data().isEmpty()) return WatermarkStylesFail(1026);
  auto* style = new HMExportWatermarkParams();
  if (int err = style->deserialize(preset->data())) {
    // The half-read settings are released here and outStyle stays null, so a caller has nothing to
    // release after a failure.
    style->Release();
    return WatermarkStylesFail(err);
  }
  // Set after deserializing, so the preset's own id and name win over whatever the data carried.
  style->setStyleGuid(preset->uuid().toStdString());
  style->setStyleName(preset->name());
  outStyle = style;
  return 0;
}
}  // namespace

int HMWatermarkStylesMgr::getStyleCategory(QVNDPresetCategory*& outCategory) {
  return WatermarkStylesStore().category(outCategory);
}

int HMWatermarkStylesMgr::getStyles(std::vector<HMExportWatermarkParams*>& outStyles) {
  std::vector<QVNDPresetWrapper*> presets;
  int err = WatermarkStylesStore().presets(presets);
  for (QVNDPresetWrapper* preset : presets) {
    // After a failure the loop goes on without reading, because the remaining wrappers still have
    // to be released. The styles read before it stay in outStyles, and the caller releases them
    // even when the result is not 0.
    if (err == 0) {
      HMExportWatermarkParams* style = nullptr;
      err = WatermarkStylesRead(preset, style);
      if (style) outStyles.push_back(style);
    }
    preset->Release();
  }
  return err;
}

int HMWatermarkStylesMgr::getStyle(const std::string& guid, HMExportWatermarkParams*& outStyle) {
  outStyle = nullptr;
  QVNDPresetWrapper* preset = nullptr;
  if (int err = HMStyleCategoryStore::preset(QString::fromStdString(guid), preset)) return err;
  // An unknown id is no error: the result is 0 with a null outStyle, so callers must test the
  // pointer as well as the code.
  if (!preset) return 0;
  const int err = WatermarkStylesRead(preset, outStyle);
  preset->Release();
  return err;
}

bool HMWatermarkStylesMgr::presetNameExists(const QString& name) { return WatermarkStylesStore().nameExists(name); }

int HMWatermarkStylesMgr::populateComboBox(QComboBox* box) {
  if (!box) return WatermarkStylesFail(1005);
  std::vector<HMExportWatermarkParams*> styles;
  const int err = getStyles(styles);
  QList<QPair<QString, QString>> listed;
  for (HMExportWatermarkParams* style : styles) {
    // Name and id are taken out as strings, which lets the style be released at once, also when
    // the listing failed part way.
    listed.append({style->styleName(), QString::fromStdString(style->styleGuid())});
    style->Release();
  }
  if (err != 0) return err;
  HMStyleCategoryStore::fillComboBox(
      box, listed, {kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText}, false);
  return 0;
}

int HMWatermarkStylesMgr::saveStyle(HMExportWatermarkParams* settings) {
  if (!settings) return WatermarkStylesFail(1005);
  // The store receives this local id and may fill it in for a new style; the settings get it once
  // the save has succeeded.
  QString uuid = QString::fromStdString(settings->styleGuid());
  if (int err = WatermarkStylesStore().save(settings->styleName(), uuid, settings->serialize())) return err;
  settings->setStyleGuid(uuid.toStdString());
  return 0;
}

int HMWatermarkStylesMgr::saveWithDialog(HMExportWatermarkParams* settings, bool& saved, QWidget* parent) {
  saved = false;
  if (!settings) return WatermarkStylesFail(1005);
  QString name;
  // Cancel returns 0 like a success, so the caller can tell the two apart by saved alone.
  if (!WatermarkStylesStore().askName(WatermarkStylesText("Preset"), WatermarkStylesText("Save Preset"), QString(),
                                      parent, name))
    return 0;
  settings->setStyleName(name);
  if (int err = saveStyle(settings)) return err;
  saved = true;
  return 0;
}

int HMWatermarkStylesMgr::renameStyle(HMExportWatermarkParams* settings, bool& changed, QWidget* parent) {
  changed = false;
  if (!settings) return WatermarkStylesFail(1005);
  QString name;
  if (!WatermarkStylesStore().askName(WatermarkStylesText("Style"), WatermarkStylesText("Rename Preset"),
                                      settings->styleName(), parent, name))
    return 0;
  // saveStyle takes the name from the settings, so the new one must be set before saving. The old
  // one is kept to be put back if the save fails, leaving the settings in step with the stored
  // style.
  const QString before = settings->styleName();
  settings->setStyleName(name);
  if (int err = saveStyle(settings)) {
    settings->setStyleName(before);
    return err;
  }
  changed = true;
  return 0;
}

int HMWatermarkStylesMgr::deleteStyleWithDialog(std::string& guid, bool& deleted, QWidget* parent) {
  return WatermarkStylesStore().askAndRemove(parent, guid, deleted);
}

int HMWatermarkStylesMgr::deleteStyle(const std::string& guid) {
  return WatermarkStylesStore().remove(QString::fromStdString(guid));
}

void HMWatermarkStylesMgr::initializeStrings() {
  HMStyleCategoryStore::assignCommandTexts(kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText);
}
