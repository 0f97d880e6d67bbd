// The naming presets in the preset service: the kind's category made on first use, the presets
// read back as rules, the combo box of a kind, and the save, rename and delete flows.
#include "HMRenameRulesStylesMgr.h"

#include <QComboBox>
#include <QCoreApplication>

#include "CBaseCore.h"
#include "HMRenameRules.h"
#include "HMStyleCategoryStore.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"

// Maps naming rules to presets and back, with the kind string choosing the category that each
// store works on. Reading goes from the store's preset wrappers through RenameStylesRead to rules
// objects, which getStyles and getStyle hand to the caller with one reference each. Writing goes
// through saveStyle, which both dialog flows use after asking for a name. Errors come back as
// non-zero codes, and a separate flag tells a finished dialog flow from one that ended without a
// name.
const char* const HMRenameRulesStylesMgr::kStylePluginID = "rename.rules";
const char* const HMRenameRulesStylesMgr::kContext = "HMRenameRulesStylesMgr";
const char* const HMRenameRulesStylesMgr::kStyleCategoryName = "Rename Rules";
const std::string HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid = "rename.rules.category";
const std::string HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid = "folder.rules.category";
QString HMRenameRulesStylesMgr::kUpdatePresetText;
QString HMRenameRulesStylesMgr::kRenamePresetText;
QString HMRenameRulesStylesMgr::kSaveNewPresetText;
QString HMRenameRulesStylesMgr::kDeletePresetText;

namespace {
// A store is built afresh for each call; only the kind differs between them, so both kinds share
// the other settings.
HMStyleCategoryStore RenameStylesStore(const std::string& kind) {
  return HMStyleCategoryStore({QString::fromStdString(kind),
                               QString::fromLatin1(HMRenameRulesStylesMgr::kStyleCategoryName),
                               QString::fromLatin1(HMRenameRulesStylesMgr::kStylePluginID),
                               QString::fromLatin1(HMRenameRulesStylesMgr::kContext), true});
}

QString RenameStylesText(const char* text) { return QCoreApplication::translate("QObject", text); }

// A preset's rules (one reference): 0; 1026 for no data; 1001 for data that is no JSON.
int RenameStylesRead(QVNDPresetWrapper* preset, HMRenameRules*& outRules) {
  outRules = nullptr;
  if (preset->data().isEmpty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  auto* rules = new HMRenameRules();
  if (int err = rules->deserialize(preset->data())) {
    // Drops the only reference, so a failed read leaves nothing for the caller to release.
    rules->Release();
    QV_LOG_EVENT(err);
    return err;
  }
  // The JSON holds neither guid nor name, so both are taken from the preset; without the guid a
  // later saveStyle could not point to this preset.
  rules->setStyleGuid(preset->uuid().toStdString());
  rules->setStyleName(preset->name());
  outRules = rules;
  return 0;
}
}  // namespace

int HMRenameRulesStylesMgr::getStyleCategory(const std::string& kind, QVNDPresetCategory*& outCategory) {
  return RenameStylesStore(kind).category(outCategory);
}

int HMRenameRulesStylesMgr::createPresetIterator(const std::string& kind, std::vector<QVNDPresetWrapper*>& outPresets) {
  return RenameStylesStore(kind).presets(outPresets);
}

int HMRenameRulesStylesMgr::getStyles(const std::string& kind, std::vector<HMRenameRules*>& outRules) {
  std::vector<QVNDPresetWrapper*> presets;
  int err = createPresetIterator(kind, presets);
  // The loop runs on after a failure because each wrapper still has to be released. Rules read
  // before it stay in outRules: with three presets and the second one empty, the caller gets one
  // rules object to release along with 1026, and the third is not read.
  for (QVNDPresetWrapper* preset : presets) {
    if (err == 0) {
      HMRenameRules* rules = nullptr;
      err = RenameStylesRead(preset, rules);
      if (rules) outRules.push_back(rules);
    }
    preset->Release();
  }
  return err;
}

int HMRenameRulesStylesMgr::getStyle(const std::string& guid, HMRenameRules*& outRules) {
  outRules = nullptr;
  QVNDPresetWrapper* preset = nullptr;
  if (int err = HMStyleCategoryStore::preset(QString::fromStdString(guid), preset)) return err;
  // No preset for the guid is not an error: the result is 0 with outRules null, so callers have to
  // check the pointer too.
  if (!preset) return 0;
  const int err = RenameStylesRead(preset, outRules);
  preset->Release();
  return err;
}

int HMRenameRulesStylesMgr::populateComboBox(const std::string& kind, QComboBox* box) {
  if (!box) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::vector<HMRenameRules*> styles;
  const int err = getStyles(kind, styles);
  QList<QPair<QString, QString>> listed;
  // Releases the rules even when the listing failed, which is why the error is returned only after
  // this loop.
  for (HMRenameRules* rules : styles) {
    listed.append({rules->styleName(), QString::fromStdString(rules->styleGuid())});
    rules->Release();
  }
  // A failed listing leaves the box as it was.
  if (err != 0) return err;
  HMStyleCategoryStore::fillComboBox(
      box, listed, {kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText}, true);
  return 0;
}

bool HMRenameRulesStylesMgr::presetNameExists(const std::string& kind, const QString& name) {
  return RenameStylesStore(kind).nameExists(name);
}

int HMRenameRulesStylesMgr::saveWithDialog(const std::string& kind, HMRenameRules* rules, bool& saved,
                                           QWidget* parent) {
  saved = false;
  if (!rules) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QString name;
  // Ending without a name returns 0 with saved still false, so the return code alone does not tell
  // that a preset was stored.
  if (!RenameStylesStore(kind).askName(RenameStylesText("Preset"), RenameStylesText("Save Preset"), QString(), parent,
                                       name))
    return 0;
  rules->setStyleName(name);
  if (int err = saveStyle(kind, rules)) return err;
  saved = true;
  return 0;
}

int HMRenameRulesStylesMgr::saveStyle(const std::string& kind, HMRenameRules* rules) {
  if (!rules) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Goes in as the present guid and is read back after the save, so the rules then carry the guid
  // the store left in it. On failure the rules keep their old one.
  QString uuid = QString::fromStdString(rules->styleGuid());
  if (int err = RenameStylesStore(kind).save(rules->styleName(), uuid, rules->serialize())) return err;
  rules->setStyleGuid(uuid.toStdString());
  return 0;
}

int HMRenameRulesStylesMgr::renameStyle(const std::string& kind, HMRenameRules* rules, bool& changed, QWidget* parent) {
  changed = false;
  if (!rules) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QString name;
  if (!RenameStylesStore(kind).askName(RenameStylesText("Style"), RenameStylesText("Rename Preset"), rules->styleName(),
                                       parent, name))
    return 0;
  // saveStyle takes the name from the rules, so the new one must be set before the save and the
  // old one put back if that fails. The save writes the whole template and settings, so other
  // edits held in the rules reach the preset along with the name.
  const QString before = rules->styleName();
  rules->setStyleName(name);
  if (int err = saveStyle(kind, rules)) {
    rules->setStyleName(before);
    return err;
  }
  changed = true;
  return 0;
}

int HMRenameRulesStylesMgr::deleteStyleWithDialog(const std::string& kind, std::string& guid, bool& deleted,
                                                  QWidget* parent) {
  return RenameStylesStore(kind).askAndRemove(parent, guid, deleted);
}

int HMRenameRulesStylesMgr::deleteStyle(const std::string& guid) {
  // The context is the kind's own; either kind's store deletes by uuid alone.
  return RenameStylesStore(kFileRenameStyleCategoryGuid).remove(QString::fromStdString(guid));
}

// Has to run before populateComboBox, which passes these four static texts on as they are; until
// then they are empty.
void HMRenameRulesStylesMgr::initializeStrings() {
  HMStyleCategoryStore::assignCommandTexts(kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText);
}
