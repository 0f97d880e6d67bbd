// The sharpening styles in the preset service: the category made on first use, the styles read
// back as settings in natural order, their combo box, and the save, rename and delete flows.
#include "HMExportSharpeningParamsStyleFactory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

#include "HMExportSharpeningParams.h"
#include "HMStyleCategoryStore.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNaturalStringCompare.h"

// Keeps export sharpening settings as named presets, with HMStyleCategoryStore doing the storage
// and the dialogs. Reading turns a preset's bytes into a settings object and puts the preset's id
// and name on it; saving sends the same three back, so the id on the settings decides which style
// is written. Settings handed out carry a reference the caller must release. initializeStrings has
// to run before a combo box is filled with commands.
const char* const HMExportSharpeningParamsStyleFactory::kSharpenStyleCategoryGuid = "export.sharpen.category";
const char* const HMExportSharpeningParamsStyleFactory::kStyleCategoryName = "Export Sharpen";
const char* const HMExportSharpeningParamsStyleFactory::kStylePluginID = "export.sharpen";
const char* const HMExportSharpeningParamsStyleFactory::kContext = "HMExportSharpeningParamsStyleFactory";
QString HMExportSharpeningParamsStyleFactory::kUpdatePresetText;
QString HMExportSharpeningParamsStyleFactory::kRenamePresetText;
QString HMExportSharpeningParamsStyleFactory::kSaveNewPresetText;
QString HMExportSharpeningParamsStyleFactory::kDeletePresetText;

namespace {
using SharpenStyles = HMExportSharpeningParamsStyleFactory;

// A store is built afresh for each call; only getStyleCategory passes a category id of its own.
HMStyleCategoryStore SharpenStylesStore(
    const QString& category = QString::fromLatin1(SharpenStyles::kSharpenStyleCategoryGuid)) {
  // Kept out of the preset browsers: the export dialog lists them.
  return HMStyleCategoryStore({category, QString::fromLatin1(SharpenStyles::kStyleCategoryName),
                               QString::fromLatin1(SharpenStyles::kStylePluginID),
                               QString::fromLatin1(SharpenStyles::kContext), false});
}

// The "QObject" context must match the one in the QT_TRANSLATE_NOOP entries below, or the factory
// names would find no translation.
QString SharpenStylesText(const char* text) { return QCoreApplication::translate("QObject", text); }

int SharpenStylesFail(int err) {
  QV_LOG_EVENT(err);
  return err;
}

// A style's settings (one reference): 0; 1026 for no data; 1001 for data that is no JSON.
int SharpenStylesRead(QVNDPresetWrapper* preset, HMExportSharpeningParams*& outStyle) {
  outStyle = nullptr;
  if (preset->data().isEmpty()) return SharpenStylesFail(1026);
  auto* style = new HMExportSharpeningParams();
  if (int err = style->deserialize(preset->data())) {
    // Released rather than deleted, because the destructor is protected and the object is
    // reference counted.
    style->Release();
    return SharpenStylesFail(err);
  }
  // The id and name are not part of the JSON, so they are taken from the preset; without the id a
  // later saveStyle would not write back to this style.
  style->setStyleGuid(preset->uuid().toStdString());
  style->setStyleName(preset->name());
  outStyle = style;
  return 0;
}
}  // namespace

int HMExportSharpeningParamsStyleFactory::getStyleCategory(const std::string& categoryGuid,
                                                           QVNDPresetCategory*& outCategory) {
  return SharpenStylesStore(QString::fromStdString(categoryGuid)).category(outCategory);
}

int HMExportSharpeningParamsStyleFactory::getStyles(std::vector<HMExportSharpeningParams*>& outStyles) {
  std::vector<QVNDPresetWrapper*> presets;
  int err = SharpenStylesStore().presets(presets);
  // Marks where this call's styles begin, so entries the caller already had keep their places:
  // with 3 in the list, sorting starts at the fourth.
  const size_t first = outStyles.size();
  for (QVNDPresetWrapper* preset : presets) {
    // After the first failure no more styles are read, but the loop runs on so that every wrapper
    // is still released.
    if (err == 0) {
      HMExportSharpeningParams* style = nullptr;
      err = SharpenStylesRead(preset, style);
      if (style) outStyles.push_back(style);
    }
    preset->Release();
  }
  if (err != 0) return err;
  std::stable_sort(outStyles.begin() + std::ptrdiff_t(first), outStyles.end(),
                   [](const HMExportSharpeningParams* a, const HMExportSharpeningParams* b) {
                     return NaturalStringCompareLessThan(a->styleName(), b->styleName());
                   });
  return 0;
}

int HMExportSharpeningParamsStyleFactory::getStyle(const std::string& guid, HMExportSharpeningParams*& outStyle) {
  outStyle = nullptr;
  QVNDPresetWrapper* preset = nullptr;
  if (int err = HMStyleCategoryStore::preset(QString::fromStdString(guid), preset)) return err;
  // An id without a preset is no error: the result is 0 with a null style, so callers must test
  // the pointer as well as the code.
  if (!preset) return 0;
  const int err = SharpenStylesRead(preset, outStyle);
  preset->Release();
  return err;
}

bool HMExportSharpeningParamsStyleFactory::presetNameExists(const QString& name) {
  return SharpenStylesStore().nameExists(name);
}

// Goes through the same translation as the installed name, so the two match as long as the
// language stays the same.
QString HMExportSharpeningParamsStyleFactory::defaultStyleName() { return SharpenStylesText("Screen Low"); }

int HMExportSharpeningParamsStyleFactory::installFactoryStyles() {
  // Screens want a light touch at a small radius; paper a stronger one, matte paper most.
  const struct {
    const char* name;
    int amount;
    double radius;
    int threshold;
  } kFactory[] = {
      {QT_TRANSLATE_NOOP("QObject", "Screen Low"), 50, 0.5, 2},
      {QT_TRANSLATE_NOOP("QObject", "Screen Standard"), 100, 0.6, 2},
      {QT_TRANSLATE_NOOP("QObject", "Screen High"), 150, 0.7, 2},
      {QT_TRANSLATE_NOOP("QObject", "Glossy Paper Low"), 75, 0.8, 3},
      {QT_TRANSLATE_NOOP("QObject", "Glossy Paper Standard"), 125, 0.8, 3},
      {QT_TRANSLATE_NOOP("QObject", "Glossy Paper High"), 175, 0.8, 3},
      {QT_TRANSLATE_NOOP("QObject", "Matte Paper Low"), 100, 1.0, 3},
      {QT_TRANSLATE_NOOP("QObject", "Matte Paper Standard"), 150, 1.0, 3},
      {QT_TRANSLATE_NOOP("QObject", "Matte Paper High"), 200, 1.0, 3},
  };
  // Each under an id of its own name, the same in every run, so that a preset keeps pointing at it.
  static const QUuid kFactoryNamespace(QStringLiteral("5d3a1c2e-8f4b-4e61-9a7d-2b6c0e9f4a11"));
  const HMStyleCategoryStore store = SharpenStylesStore();
  for (const auto& entry : kFactory) {
    QVRef<HMExportSharpeningParams> style(new HMExportSharpeningParams());
    style->setEnabled(true);
    style->setExpanded(true);
    style->setAmount(entry.amount);
    style->setRadius(entry.radius);
    style->setThreshold(entry.threshold);
    // A version 5 UUID is computed from the namespace and the name. The untranslated name is used,
    // so the id is the same in every language; changing a name in the table or the namespace would
    // give the style a new id and leave presets pointing at the old one.
    const QString uuid = QUuid::createUuidV5(kFactoryNamespace, QString::fromLatin1(entry.name)).toString(QUuid::WithoutBraces);
    // Stops at the first failure; the styles added before it stay with the service.
    if (int err = store.addFactory(SharpenStylesText(entry.name), uuid, style->serialize())) return err;
  }
  return 0;
}

int HMExportSharpeningParamsStyleFactory::populateComboBox(QComboBox* box, bool withCommands) {
  if (!box) return SharpenStylesFail(1005);
  std::vector<HMExportSharpeningParams*> styles;
  const int err = getStyles(styles);
  QList<QPair<QString, QString>> listed;
  // Runs before the error is looked at, because getStyles can fail with some styles already in the
  // list, and their references must be given up either way.
  for (HMExportSharpeningParams* style : styles) {
    listed.append({style->styleName(), QString::fromStdString(style->styleGuid())});
    style->Release();
  }
  if (err != 0) return err;
  if (withCommands) {
    HMStyleCategoryStore::fillComboBox(
        box, listed, {kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText}, false);
    return 0;
  }
  // The styles alone.
  HMStyleCategoryStore::fillComboBox(box, listed, {}, false);
  return 0;
}

int HMExportSharpeningParamsStyleFactory::saveStyle(HMExportSharpeningParams* settings, bool factory) {
  if (!settings) return SharpenStylesFail(1005);
  QString uuid = QString::fromStdString(settings->styleGuid());
  // The store may fill in uuid when it is empty. It is copied to the settings only after success,
  // so a failed save leaves their id as it was.
  if (int err = SharpenStylesStore().save(settings->styleName(), uuid, settings->serialize(), factory)) return err;
  settings->setStyleGuid(uuid.toStdString());
  return 0;
}

int HMExportSharpeningParamsStyleFactory::saveWithDialog(HMExportSharpeningParams* settings, bool factory, bool& saved,
                                                         QWidget* parent) {
  saved = false;
  if (!settings) return SharpenStylesFail(1005);
  QString name;
  // Ending without a name returns 0 too; only saved tells the caller whether a style was written.
  if (!SharpenStylesStore().askName(SharpenStylesText("Preset"), SharpenStylesText("Save Preset"), QString(), parent,
                                    name))
    return 0;
  settings->setStyleName(name);
  if (int err = saveStyle(settings, factory)) return err;
  saved = true;
  return 0;
}

int HMExportSharpeningParamsStyleFactory::renameStyle(HMExportSharpeningParams* settings, bool& changed,
                                                      QWidget* parent) {
  changed = false;
  if (!settings) return SharpenStylesFail(1005);
  QString name;
  if (!SharpenStylesStore().askName(SharpenStylesText("Style"), SharpenStylesText("Rename Preset"),
                                    settings->styleName(), parent, name))
    return 0;
  const QString before = settings->styleName();
  settings->setStyleName(name);
  // The id is unchanged, so the same style is written under the new name. The whole section is
  // serialized, so an amount, radius or threshold edited since the last save is stored along with
  // the name.
  if (int err = saveStyle(settings, false)) {
    // Puts the old name back, so the settings do not show a name that was not saved.
    settings->setStyleName(before);
    return err;
  }
  changed = true;
  return 0;
}

int HMExportSharpeningParamsStyleFactory::deleteStyleWithDialog(std::string& guid, bool& deleted, QWidget* parent) {
  return SharpenStylesStore().askAndRemove(parent, guid, deleted);
}

int HMExportSharpeningParamsStyleFactory::deleteStyle(const std::string& guid) {
  // Removes without asking; deleteStyleWithDialog is the way that lets the user choose.
  return SharpenStylesStore().remove(QString::fromStdString(guid));
}

void HMExportSharpeningParamsStyleFactory::initializeStrings() {
  // Until this has run the four texts are empty strings, and populateComboBox would pass them on
  // as blank commands.
  HMStyleCategoryStore::assignCommandTexts(kUpdatePresetText, kRenamePresetText, kSaveNewPresetText, kDeletePresetText);
}
