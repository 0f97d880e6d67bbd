// The records of one style kind in the preset service, its combo box of styles and commands, and
// its name and deletion dialogs.
#include "HMStyleCategoryStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QUuid>

#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {
// The usage of styles in the preset service.
constexpr int kStyleStoreUsage = QVNDPresetWrapper::kUsageFilterPreset;

// Returns the code unchanged, so a method can log and return in one statement; 0 and 1007 are not
// logged. Errors that come out of category() are returned without it, since they were logged
// there.
int StyleStoreLog(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// The service for one call (its reference given back when the call ends).
struct StyleStoreService {
  // The service may be null, so the methods test it before use.
  StyleStoreService() : service(QVNDService::sharedInstanceAddRef()) {}
  ~StyleStoreService() {
    if (service) service->Release();
  }
  // A copy would release the same reference a second time.
  StyleStoreService(const StyleStoreService&) = delete;
  StyleStoreService& operator=(const StyleStoreService&) = delete;
  QVNDService* service;
};

// For lists whose records carry a reference each. Clearing the list afterwards keeps released
// pointers from being used again.
void StyleStoreRelease(std::vector<QVNDPresetWrapper*>& presets) {
  for (QVNDPresetWrapper* preset : presets)
    if (preset) preset->Release();
  presets.clear();
}
}  // namespace

// Looks the category up and makes it on first use, so even listing the presets can save a new
// category. On success the caller gets a reference to release.
int HMStyleCategoryStore::category(QVNDPresetCategory*& outCategory) const {
  outCategory = nullptr;
  StyleStoreService hold;
  if (!hold.service) return StyleStoreLog(1006);
  if (int err = hold.service->getCategoryCopy(kStyleStoreUsage, fKind.categoryGuid, fKind.pluginID, outCategory))
    return StyleStoreLog(err);
  // No error and no category means that it does not exist yet.
  if (outCategory) return 0;
  auto* made = new QVNDPresetCategory();
  made->setUsage(kStyleStoreUsage);
  made->setUuid(fKind.categoryGuid);
  made->setName(fKind.categoryName);
  made->setVisibleToUser(fKind.visibleToUser);
  made->setPluginIDs({fKind.pluginID});
  // outCategory is still null here, so the new object is released and the caller receives nothing
  // to give back.
  if (int err = hold.service->saveCategory(made, fKind.context)) {
    made->Release();
    return StyleStoreLog(err);
  }
  outCategory = made;
  return 0;
}

int HMStyleCategoryStore::presets(std::vector<QVNDPresetWrapper*>& outPresets) const {
  outPresets.clear();
  QVNDPresetCategory* found = nullptr;
  if (int err = category(found)) return err;
  StyleStoreService hold;
  QList<QVNDPresetWrapper*> listed;
  const int err = hold.service && found ? hold.service->presetsByCategoryCopy(found, false, listed) : 1006;
  if (found) found->Release();
  // Handed over even with an error code, so callers release the list without looking at the
  // result, as askDelete does.
  outPresets.assign(listed.begin(), listed.end());
  return StyleStoreLog(err);
}

int HMStyleCategoryStore::preset(const QString& uuid, QVNDPresetWrapper*& outPreset) {
  outPreset = nullptr;
  // In this class 1005 answers unusable input, such as an empty uuid, and 1006 a missing service
  // or category.
  if (uuid.isEmpty()) return StyleStoreLog(1005);
  StyleStoreService hold;
  if (!hold.service) return StyleStoreLog(1006);
  return StyleStoreLog(hold.service->getPresetCopy(uuid, outPreset));
}

bool HMStyleCategoryStore::nameExists(const QString& name) const {
  std::vector<QVNDPresetWrapper*> listed;
  presets(listed);
  bool found = false;
  // The comparison is exact: "Soft" and "soft" are different names.
  for (QVNDPresetWrapper* record : listed) found = found || record->name() == name;
  StyleStoreRelease(listed);
  return found;
}

int HMStyleCategoryStore::addFactory(const QString& name, const QString& uuid, const QByteArray& data) const {
  // Trimming serves the test only: a name of blanks is refused, but " Soft " is stored with its
  // blanks. Unlike save(), this also refuses empty data and an empty uuid.
  if (name.trimmed().isEmpty() || uuid.isEmpty() || data.isEmpty()) return StyleStoreLog(1005);
  QVNDPresetCategory* found = nullptr;
  if (int err = category(found)) return err;
  StyleStoreService hold;
  if (!hold.service || !found) {
    if (found) found->Release();
    return StyleStoreLog(1006);
  }
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, QString()));
  record->setName(name);
  record->setUsage(kStyleStoreUsage);
  record->setUuid(uuid);
  record->setPluginIDs({fKind.pluginID});
  record->setCategories({found->uuid()});
  record->setVisibleToUser(fKind.visibleToUser);
  // The category was needed only for its uuid, which the record now has.
  found->Release();
  return StyleStoreLog(hold.service->addFactoryPreset(record.get()));
}

// uuid works both ways: an empty one asks for a new record and receives its id, a filled one names
// the record to replace.
int HMStyleCategoryStore::save(const QString& name, QString& uuid, const QByteArray& data, bool factory) const {
  if (name.trimmed().isEmpty()) return StyleStoreLog(1005);
  QVNDPresetCategory* found = nullptr;
  if (int err = category(found)) return err;
  StyleStoreService hold;
  if (!hold.service || !found) {
    if (found) found->Release();
    return StyleStoreLog(1006);
  }
  // Saved under its own uuid (the record replaced), or a new one.
  const QString id = uuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : uuid;
  auto* record = new QVNDPresetWrapper(data, QString());
  record->setName(name);
  record->setUsage(kStyleStoreUsage);
  record->setUuid(id);
  record->setPluginIDs({fKind.pluginID});
  record->setCategories({found->uuid()});
  record->setVisibleToUser(fKind.visibleToUser);
  record->setFactory(factory);
  found->Release();
  const int err = hold.service->savePreset(record, true, fKind.context);
  // Released before the result is tested, so both outcomes give the reference back.
  record->Release();
  if (err != 0) return StyleStoreLog(err);
  // Written only after a successful save, so a failed one leaves the caller's uuid as it was.
  uuid = id;
  return 0;
}

int HMStyleCategoryStore::remove(const QString& uuid) const {
  if (uuid.isEmpty()) return StyleStoreLog(1005);
  StyleStoreService hold;
  if (!hold.service) return StyleStoreLog(1006);
  return StyleStoreLog(hold.service->deletePreset(uuid, false, fKind.context));
}

void HMStyleCategoryStore::fillComboBox(QComboBox* box, const QList<QPair<QString, QString>>& styles,
                                        const QStringList& commands, bool blankFirst) {
  if (!box) return;
  // The box is the parent and deletes the model with itself; setModel also deletes an earlier
  // model that the box owns.
  auto* model = new QStandardItemModel(box);
  if (blankFirst) {
    auto* blank = new QStandardItem(QString());
    blank->setCheckable(false);
    model->appendRow(blank);
  }
  for (const auto& [name, uuid] : styles) {
    // A name from another machine or a package is text, never markup.
    auto* item = new QStandardItem(name);
    // Only styles carry a uuid; the blank row and the commands have no data in this role.
    item->setData(uuid, Qt::UserRole);
    item->setCheckable(true);
    model->appendRow(item);
  }
  box->setModel(model);
  // The separator takes a row too: with a blank and two styles it is row 3, and the commands start
  // at row 4. It goes in after setModel because it is added to the box's current model.
  if (!commands.isEmpty()) box->insertSeparator(box->count());
  for (int i = 0; i < commands.size(); ++i) {
    auto* item = new QStandardItem(commands[i]);
    // Index 2 is the save-new command of commandTexts(), the one that makes sense without a style;
    // the others need at least one.
    item->setEnabled(i == 2 || !styles.isEmpty());
    model->appendRow(item);
  }
}

bool HMStyleCategoryStore::askName(const QString& kindLabel, const QString& title, const QString& placeholder,
                                   QWidget* parent, QString& outName) const {
  outName.clear();
  QVCoreSaveStyleDialog dialog(parent);
  dialog.configureUI(kindLabel, title, placeholder);
  // True means that the name is free. Each test lists the presets again; capturing this is fine as
  // the dialog ends within this method.
  dialog.nameTest = [this](const QString& name) { return !nameExists(name); };
  if (dialog.exec() != QDialog::Accepted) return false;
  outName = dialog.getName();
  return !outName.isEmpty();
}

int HMStyleCategoryStore::askDelete(QWidget* parent, QString& outUuid) const {
  outUuid.clear();
  std::vector<QVNDPresetWrapper*> listed;
  const int err = presets(listed);
  // Borrowed pointers: the records must stay until the chosen uuid has been read, so they are
  // released after that.
  QList<QVNDPresetWrapper*> shown(listed.begin(), listed.end());
  QVCoreDeleteStyleDialog dialog(parent, &shown, QCoreApplication::translate("QObject", "Preset"), true);
  if (dialog.exec() == QDialog::Accepted) outUuid = dialog.presetStyleID();
  StyleStoreRelease(listed);
  return err;
}

int HMStyleCategoryStore::askAndRemove(QWidget* parent, std::string& outGuid, bool& outDeleted) const {
  outDeleted = false;
  outGuid.clear();
  QString chosen;
  const int listed = askDelete(parent, chosen);
  // Cancelling gives the code of the listing, with outDeleted still false.
  if (chosen.isEmpty()) return listed;
  // Set before the removal, so after a failure the caller still knows which style was meant.
  outGuid = chosen.toStdString();
  if (int err = remove(chosen)) return err;
  outDeleted = true;
  return 0;
}

void HMStyleCategoryStore::assignCommandTexts(QString& update, QString& rename, QString& saveNew, QString& remove) {
  const QStringList texts = commandTexts();
  update = texts[0];
  rename = texts[1];
  saveNew = texts[2];
  remove = texts[3];
}

// The order is relied on: assignCommandTexts picks the texts by index, and fillComboBox treats
// index 2 specially.
QStringList HMStyleCategoryStore::commandTexts() {
  return {QCoreApplication::translate("QObject", "Update Preset With Current Settings"),
          QCoreApplication::translate("QObject", "Rename Preset..."),
          QCoreApplication::translate("QObject", "Save New Preset..."),
          QCoreApplication::translate("QObject", "Delete Preset...")};
}
