// The styles of one kind in the preset service and their menu.
#include "QVStylesMgr.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include <algorithm>

#include "CBaseCore.h"
#include "HMUtils.h"
#include "IQVStyleMgrDelegate.h"
#include "PCStackArchive.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNaturalStringCompare.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

namespace {

// Lists, saves, updates and deletes the styles of one category in the preset service and fills the
// menu that offers them. initialize() comes first: it keeps the delegate and the setup and takes
// the service reference. The delegate supplies the current style's id and data; after a change the
// stored data is compared with the current settings and the delegate is told what to show. These
// command strings travel in the menu actions' data beside style uuids, so a receiver has to test
// for them before taking the text as an id.
const QString kUpdateCommand = QStringLiteral("update_style_menu_command");
const QString kSaveCommand = QStringLiteral("save_style_menu_command");
const QString kDeleteCommand = QStringLiteral("delete_style_menu_command");
constexpr int kNoService = 1006;
constexpr int kUnknownStyle = 1016;
// The largest style data read as settings.
constexpr CFIndex kStyleMaxBytes = 1024 * 1024;

// Logs a failure where it is found (a cancel is none) and hands the code on.
int StylesLog(int err, int line) {
  if (err != 0 && err != 1007) QVLogUTF8("Event (%d) on line %d of %s", err, line, "QVStylesMgr.cpp");
  return err;
}

}  // namespace

// getStyleEntries inserts by binary search and depends on this order. When the comparison without
// letter case ties, the exact one decides, so "Warm" goes before "warm".
bool QVStylesMgr::StyleEntry::operator<(const StyleEntry& other) const {
  if (type != other.type) return type < other.type;
  // Names that tie letter case aside still have one order.
  const int natural = NaturalStringCompare(name, other.name, Qt::CaseInsensitive);
  return natural != 0 ? natural < 0 : QString::compare(name, other.name) < 0;
}

QVStylesMgr::QVStylesMgr(QObject* parent) : QObject(parent) {}

QVStylesMgr::~QVStylesMgr() { releaseNDService(); }

// Clearing the pointer makes a second call harmless, and the methods that check fService then
// answer as if there were no service.
void QVStylesMgr::releaseNDService() {
  if (fService) fService->Release();
  fService = nullptr;
}

// The setup is stored before the service starts because startupNDService reads the plug-in ID from
// it. The modified state comes last, as it needs both the delegate and the service.
int QVStylesMgr::initialize(IQVStyleMgrDelegate* delegate, const QVStyleMgrSetupInfo& setup) {
  fDelegate = delegate;
  fSetup = setup;
  const int err = startupNDService(setup.categoryName, setup.categoryKey);
  if (err != 0) return StylesLog(err, __LINE__);
  updateStyleModifiedState();
  return 0;
}

// Makes sure that the category exists. One that is found stays as it is; otherwise one is saved
// with presetType, the category key, as its uuid. findUserStyleCopy relies on this when it looks
// for the key among a style's categories.
int QVStylesMgr::startupNDService(const QString& categoryName, const QString& presetType) {
  if (categoryName.isEmpty() || presetType.isEmpty()) return StylesLog(1005, __LINE__);
  // A repeated start gives back the earlier reference before taking a new one.
  releaseNDService();
  fService = QVNDService::sharedInstanceAddRef();
  // Without a service the manager lists nothing and answers 1006 from then on.
  if (!fService) {
    QVLogUTF8("QVStylesMgr: no preset service for the styles of %s", qPrintable(presetType));
    return 0;
  }
  QVNDPresetCategory* category = nullptr;
  if (const int err =
          fService->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, presetType, fSetup.pluginID, category))
    return StylesLog(err, __LINE__);
  if (category) {
    // Only the existence of the category matters here, so the copy is released at once.
    category->Release();
    return 0;
  }
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  made->setUuid(presetType);
  made->setName(categoryName);
  made->setVisibleToUser(true);
  made->setPluginIDs(fSetup.pluginID.isEmpty() ? QStringList() : QStringList{fSetup.pluginID});
  return StylesLog(fService->saveCategory(made.get(), QString()), __LINE__);
}

// --- Looking up ---

int QVStylesMgr::findCategoryCopy(QVNDPresetCategory*& outCategory) const {
  // There are three outcomes: an error code, 0 with a category the caller must release, or 0 with
  // null because the category does not exist.
  outCategory = nullptr;
  if (!fService) return kNoService;
  return StylesLog(fService->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, fSetup.categoryKey, fSetup.pluginID,
                                             outCategory),
                   __LINE__);
}

// The listed presets carry references that the caller has to release. A category that does not
// exist gives an empty list and 0.
int QVStylesMgr::createPresetIterator(QList<QVNDPresetWrapper*>& outPresets, bool visibleOnly) const {
  outPresets.clear();
  QVNDPresetCategory* category = nullptr;
  if (const int err = findCategoryCopy(category)) return err;
  if (!category) return 0;
  const int err = StylesLog(fService->presetsByCategoryCopy(category, visibleOnly, outPresets), __LINE__);
  category->Release();
  return err;
}

// Each entry holds its own name and uuid, so a preset can be released as soon as it is read. The
// error is returned after the loop, so presets listed before a failure are released too.
int QVStylesMgr::getStyleEntries(std::deque<StyleEntry>& entries) const {
  QList<QVNDPresetWrapper*> presets;
  const int err = createPresetIterator(presets, false);
  for (QVNDPresetWrapper* preset : presets) {
    if (!preset) continue;
    StyleEntry entry;
    entry.name = preset->name();
    entry.id = preset->uuid();
    entry.type = preset->factory() ? StyleEntry::Factory : StyleEntry::User;
    preset->Release();
    // Before the entries it ties with.
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry), entry);
  }
  return err;
}

QList<QPair<QString, QString>> QVStylesMgr::userStyles() const {
  std::deque<StyleEntry> entries;
  getStyleEntries(entries);
  QList<QPair<QString, QString>> styles;
  for (const StyleEntry& entry : entries)
    if (entry.type == StyleEntry::User) styles.append({entry.name, entry.id});
  return styles;
}

// Searches by uuid alone and does not check the category or whether the style is the user's. An
// empty uuid, no service and a failed read all give null; a style that is returned must be
// released by the caller.
QVNDPresetWrapper* QVStylesMgr::findStyleByIDCopy(const QString& uuid) const {
  if (!fService || uuid.isEmpty()) return nullptr;
  QVNDPresetWrapper* style = nullptr;
  if (fService->getPresetCopy(uuid, style) != 0) return nullptr;
  return style;
}

// Guards changes: a factory style or one outside this category counts as not found.
// updateCurrentStyle and deleteStyle both look styles up through here.
QVNDPresetWrapper* QVStylesMgr::findUserStyleCopy(const QString& uuid) const {
  QVNDPresetWrapper* style = findStyleByIDCopy(uuid);
  if (style && (style->factory() || !style->categories().contains(fSetup.categoryKey))) {
    style->Release();
    return nullptr;
  }
  return style;
}

// The first match keeps its reference for the caller and the others are released in the same pass,
// which is why the loop does not stop at the match. Letter case is ignored, so "warm" finds
// "Warm".
QVNDPresetWrapper* QVStylesMgr::findStyleByNameCopy(const QString& name, bool factory) const {
  QList<QVNDPresetWrapper*> presets;
  createPresetIterator(presets, false);
  QVNDPresetWrapper* found = nullptr;
  for (QVNDPresetWrapper* preset : presets) {
    if (!found && preset->factory() == factory && preset->name().compare(name, Qt::CaseInsensitive) == 0)
      found = preset;
    else
      preset->Release();
  }
  return found;
}

// Factory names count as taken as well, so saveStyle refuses a new style that would share one.
bool QVStylesMgr::isStyleExists(const QString& name) const {
  for (bool factory : {false, true}) {
    QVRef<QVNDPresetWrapper> found(findStyleByNameCopy(name, factory));
    if (found) return true;
  }
  return false;
}

bool QVStylesMgr::userStyleExists(const QString& name) const {
  QVRef<QVNDPresetWrapper> found(findStyleByNameCopy(name, false));
  return found.get() != nullptr;
}

// Takes a service reference of its own for the call, so it does not depend on initialize().
// outSettings stays null unless the style's data could be read; a dictionary that is returned is
// the caller's to release.
int QVStylesMgr::createStyleWithID(const QString& uuid, CFMutableDictionaryRef& outSettings) {
  outSettings = nullptr;
  QVNDService* service = QVNDService::sharedInstanceAddRef();
  if (!service) return StylesLog(kNoService, __LINE__);
  QVNDPresetWrapper* style = nullptr;
  int err = StylesLog(service->getPresetCopy(uuid, style), __LINE__);
  // The service can answer 0 without a style, which becomes an error here.
  if (err == 0 && !style) err = kUnknownStyle;
  if (style) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
    CFDictionaryRef root = nullptr;
    const char* why = nullptr;
    if (PCStackArchive::readXMLDictionary(data.get(), kStyleMaxBytes, root, &why) == 0) {
      // The copy is shallow: the top level can be changed freely, but nested dictionaries and
      // arrays are shared with the parsed root, which the copy keeps alive.
      outSettings = CFDictionaryCreateMutableCopy(nullptr, 0, root);
      CFRelease(root);
    } else {
      err = StylesLog(1005, __LINE__);
    }
    style->Release();
  }
  service->Release();
  return err;
}

// --- The menu ---

bool QVStylesMgr::isUpdateCommand(const QString& text) { return text == kUpdateCommand; }
bool QVStylesMgr::isSaveCommand(const QString& text) { return text == kSaveCommand; }
bool QVStylesMgr::isDeleteCommand(const QString& text) { return text == kDeleteCommand; }
bool QVStylesMgr::isEditingStyleMenuCommand(const QString& text) {
  return isUpdateCommand(text) || isSaveCommand(text) || isDeleteCommand(text);
}

// Buttons are matched to factory styles by their base text. A match gives the button the style's
// uuid as its value and forwards its signals. Without one, a button with a menu gets the styles
// menu, and a plain button is disabled.
int QVStylesMgr::initStylesToolButtons(ZarvoToolButtonGroup* group) {
  if (!group) return 0;
  for (ZarvoToolButtonItem* button : group->toolButtons()) {
    QVNDPresetWrapper* found = findStyleByNameCopy(button->baseText(), true);
    QVRef<QVNDPresetWrapper> style(found);
    const QString id = style ? style->uuid() : QString();
    if (!id.isEmpty()) {
      button->setValue(id);
      connect(button, &ZarvoToolButtonItem::valueChanging, this, &QVStylesMgr::valueChanging);
      connect(button, &ZarvoToolButtonItem::valueChanged, this, &QVStylesMgr::valueChanged);
    } else if (button->menu() || button->hasMenuProvider()) {
      // The provider holds a pointer to this manager, which must therefore live as long as the
      // button may open its menu.
      button->setMenuProvider([this](QMenu* menu) { initStylesMenu(menu); });
    } else {
      button->setEnabled(false);
    }
  }
  return 0;
}

// The menu is rebuilt from the store on each call, so names, check marks and enabled states match
// that moment. If the listing fails, the menu stays empty and the code is returned.
int QVStylesMgr::initStylesMenu(QMenu* menu) {
  if (!menu) return 1005;
  const QString current = fDelegate ? fDelegate->currentStyleID() : QString();
  menu->clear();
  std::deque<StyleEntry> entries;
  if (const int err = getStyleEntries(entries)) return err;
  auto add = [menu](const QString& text, const QString& data, bool enabled, bool checked) {
    QAction* action = menu->addAction(text);
    action->setData(data);
    action->setCheckable(true);
    action->setEnabled(enabled);
    action->setChecked(checked);
  };
  bool currentIsUser = false;
  // Indexed by StyleEntry::Type, so the two types must keep the values 0 and 1.
  QStringList names[2];
  // The user's styles first, although the listing holds the program's first.
  for (StyleEntry::Type type : {StyleEntry::User, StyleEntry::Factory}) {
    int added = 0;
    for (const StyleEntry& entry : entries) {
      if (entry.type != type) continue;
      const bool isCurrent = entry.id == current;
      // The update command is enabled only for a modified style of the user's; updateCurrentStyle
      // would refuse a factory style.
      if (isCurrent && type == StyleEntry::User) currentIsUser = true;
      // A current style "Warm" with changed settings is shown as "Warm*". The star is only in the
      // menu text, while the list of names keeps "Warm".
      add(tr("%1%2").arg(entry.name, isCurrent && fModified ? QStringLiteral("*") : QString()), entry.id, true,
          isCurrent);
      names[type].append(entry.name);
      ++added;
    }
    if (added > 0) menu->addSeparator();
  }
  if (fSetup.showUpdateStyle)
    add(tr("Update Style With Current Settings"), kUpdateCommand, currentIsUser && fModified, false);
  if (fSetup.showSaveStyle) add(tr("Save New Style..."), kSaveCommand, true, false);
  if (fSetup.showDeleteStyle) add(tr("Delete a Style..."), kDeleteCommand, !names[StyleEntry::User].isEmpty(), false);
  traceMenuWhenShown(menu, fSetup.categoryKey, names[StyleEntry::Factory], names[StyleEntry::User]);
  return 0;
}

void QVStylesMgr::traceMenuWhenShown(QMenu* menu, const QString& kind, const QStringList& factoryNames,
                                     const QStringList& userNames) {
  if (!menu || !HMUtils::startupTraceEnabled()) return;
  const QString head = QStringLiteral("styles: menu %1 %2 factory %3 user %4")
                           .arg(kind)
                           .arg(factoryNames.size())
                           .arg(userNames.size())
                           .arg((userNames + factoryNames).join(QLatin1Char('|')));
  // The menu is filled just before it opens: its places are known once it is on screen. The
  // timer is the menu's child, so it goes with the menu whether or not the menu ever showed.
  auto* timer = new QTimer(menu);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, menu, [menu, timer, head, tries = 0]() mutable {
    if (!menu->isVisible()) {
      // 500 tries at 20 ms give the menu about 10 seconds to appear before the timer is dropped.
      if (++tries >= 500) timer->deleteLater();
      return;
    }
    // The deletion has to be deferred: this lambda belongs to the timer's connection, and its
    // captured values are still used below.
    timer->deleteLater();
    HMUtils::extraLoggingForStartupCrash(head);
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QRect place = menu->actionGeometry(action);
      // actionGeometry is relative to the menu, so the corner is mapped to screen coordinates; the
      // size needs no mapping.
      const QPoint at = menu->mapToGlobal(place.topLeft());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("styles: item %1 %2 %3 %4 %5 %6")
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(place.width())
                                               .arg(place.height())
                                               .arg(action->isEnabled() ? "enabled" : "disabled", action->text()));
    }
  });
  timer->start();
}

void QVStylesMgr::traceSaved(const QString& name, const QString& uuid) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("styles: saved %1 %2").arg(name, uuid));
}

// --- Saving, updating, deleting ---

int QVStylesMgr::savePreset(QVNDPresetWrapper* preset, bool notify) {
  if (!fService) return StylesLog(kNoService, __LINE__);
  return StylesLog(fService->savePreset(preset, notify, QString()), __LINE__);
}

// Gives the style a new uuid and places it in this manager's category. Null means an empty name,
// no data or no category; otherwise the caller owns the returned reference.
QVNDPresetWrapper* QVStylesMgr::createNewUserStyle(const QString& name, CFDataRef data) {
  if (name.isEmpty() || !data) return nullptr;
  QVNDPresetCategory* category = nullptr;
  findCategoryCopy(category);
  if (!category) return nullptr;
  auto* style = new QVNDPresetWrapper(QVQtCF::toByteArray(data), QString());
  style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  style->setFactory(false);
  style->setName(name);
  style->setVisibleToUser(!fDelegate || fDelegate->isStyleVisibleToUser());
  style->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  style->setCategories({category->uuid()});
  style->setPluginIDs(fSetup.pluginID.isEmpty() ? QStringList() : QStringList{fSetup.pluginID});
  category->Release();
  // Saved without a notification, because saveStyle stores the style again with its final data and
  // notifies then.
  savePreset(style, false);
  return style;
}

bool QVStylesMgr::deleteUserStyle(const QString& uuid) {
  if (uuid.isEmpty() || !fService) return false;
  return fService->deletePreset(uuid, true, QString()) == 0;
}

// Returns the new uuid, or an empty string on failure. The style is saved twice: it needs a uuid
// before it can become current, and the data taken once it is current is what the second save
// stores.
QString QVStylesMgr::saveStyle(const QString& name) {
  // The trimmed name is both tested and stored, so " Warm " is refused when "Warm" exists.
  const QString trimmed = name.trimmed();
  if (!fDelegate || !fService || trimmed.isEmpty() || isStyleExists(trimmed)) return {};
  CFDataRef data = nullptr;
  if (StylesLog(fDelegate->createCurrentStyleData(data), __LINE__) != 0 || !data) return {};
  QVQtCF::Ref<CFDataRef> owned(data);
  QVRef<QVNDPresetWrapper> style(createNewUserStyle(trimmed, data));
  if (!style || style->uuid().isEmpty()) return {};
  // The style is current, and its data says so.
  fDelegate->setCurrentStyleID(style->uuid());
  CFDataRef again = nullptr;
  if (StylesLog(fDelegate->createCurrentStyleData(again), __LINE__) != 0 || !again) return {};
  QVQtCF::Ref<CFDataRef> ownedAgain(again);
  style->setData(QVQtCF::toByteArray(again));
  const int err = savePreset(style.get(), true);
  // Runs even when the second save failed, because the current style has changed already.
  updateStyleModifiedState();
  if (err != 0) return {};
  traceSaved(style->name(), style->uuid());
  return style->uuid();
}

// Replaces only the data; name, uuid and category stay. A current style that is not a user style
// of this category gives 1016.
int QVStylesMgr::updateCurrentStyle() {
  if (!fService) return StylesLog(kNoService, __LINE__);
  if (!fDelegate) return StylesLog(1005, __LINE__);
  QVRef<QVNDPresetWrapper> style(findUserStyleCopy(fDelegate->currentStyleID()));
  if (!style) return StylesLog(kUnknownStyle, __LINE__);
  CFDataRef data = nullptr;
  if (const int err = fDelegate->createCurrentStyleData(data)) return StylesLog(err, __LINE__);
  QVQtCF::Ref<CFDataRef> owned(data);
  style->setData(QVQtCF::toByteArray(data));
  const int err = savePreset(style.get(), false);
  if (err == 0) updateStyleModifiedState();
  return err;
}

int QVStylesMgr::deleteStyle(const QString& uuid) {
  if (!fService) return StylesLog(kNoService, __LINE__);
  QVRef<QVNDPresetWrapper> style(findUserStyleCopy(uuid));
  if (!style) return StylesLog(kUnknownStyle, __LINE__);
  if (!deleteUserStyle(uuid)) return StylesLog(1002, __LINE__);
  // The default becomes current whichever style went.
  if (!fDelegate) return 0;
  // The new current id must be set first, since updateStyleModifiedState asks the delegate for it.
  fDelegate->setCurrentStyleID(fDelegate->defaultStyleID());
  updateStyleModifiedState();
  // A default that is no style of the category: nothing is shown as current.
  QVRef<QVNDPresetWrapper> shown(findStyleByIDCopy(fDelegate->currentStyleID()));
  // updateStyleModifiedState tells the delegate nothing when the style is not found, so the
  // deleted style's name would stay on show without this call.
  if (!shown) fDelegate->updateStyleText(QString(), QString(), false);
  return 0;
}

QWidget* QVStylesMgr::parentWidget() const {
  if (fParent) return fParent;
  return ZarvoMainWindow::activeWindow();
}

int QVStylesMgr::doSaveStyle() {
  if (!fService) return StylesLog(kNoService, __LINE__);
  if (!fDelegate) return StylesLog(1005, __LINE__);
  QVCoreSaveStyleDialog dialog(parentWidget());
  dialog.configureUI(tr("Preset"), tr("Save Preset"), tr("Preset Name"));
  // The dialog tests names with the same check that saveStyle repeats on the trimmed name.
  dialog.nameTest = [this](const QString& name) { return !isStyleExists(name); };
  // Closing the dialog without accepting is no error, so it gives 0.
  if (dialog.exec() != QDialog::Accepted) return 0;
  return saveStyle(dialog.getName()).isEmpty() ? StylesLog(1002, __LINE__) : 0;
}

int QVStylesMgr::doUpdateStyle() {
  if (!fService) return StylesLog(kNoService, __LINE__);
  if (!fDelegate) return 0;
  const QString id = fDelegate->currentStyleID();
  if (id.isEmpty()) return 0;
  // This lookup only supplies the name for the question. updateCurrentStyle looks the style up
  // again with the stricter test before it writes.
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
  if (!style || style->name().isEmpty()) return 0;
  ZarvoMessageBox box(tr("Update Style"), tr("Update Style?"), parentWidget());
  box.setInformativeText(tr("Would you like to update the %1 style with the current settings?").arg(style->name()));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.button(QMessageBox::Save)->setText(tr("Update"));
  if (box.exec() != QMessageBox::Save) return 0;
  return updateCurrentStyle();
}

int QVStylesMgr::doDeleteStyle() {
  if (!fService) return StylesLog(kNoService, __LINE__);
  QList<QVNDPresetWrapper*> presets;
  const bool listed = createPresetIterator(presets) == 0;
  QVCoreDeleteStyleDialog dialog(parentWidget(), listed ? &presets : nullptr, tr("Preset"), true);
  if (dialog.exec() == QDialog::Accepted) deleteStyle(dialog.presetStyleID());
  // The dialog was given a pointer to this list, so the presets are released only after it has
  // closed.
  for (QVNDPresetWrapper* preset : presets) preset->Release();
  return 0;
}

// --- The modified state ---

void QVStylesMgr::updateStyleModifiedState() {
  // Starts as unmodified, so having no delegate, no current style or an unknown one leaves the
  // state false.
  fModified = false;
  if (!fDelegate) return;
  const QString id = fDelegate->currentStyleID();
  if (id.isEmpty()) return;
  QString name;
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
  if (style) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
    // The state is worked out anew from the stored data each time, so settings changed back to the
    // stored ones can count as unmodified again.
    fModified = !fDelegate->isEqualWithCurrent(data.get());
    name = style->name();
  }
  // A style that was not found has no name and leaves the shown text alone; deleteStyle clears it
  // itself.
  if (!name.isEmpty()) fDelegate->updateStyleText(id, name, fModified);
}

// Passes the given state straight to the delegate and leaves fModified unchanged; an empty name is
// ignored.
void QVStylesMgr::onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) {
  if (!name.isEmpty() && fDelegate) fDelegate->updateStyleText(id, name, modified);
}
