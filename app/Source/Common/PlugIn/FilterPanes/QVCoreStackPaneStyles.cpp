// The filter pane's styles: the kind's category in the preset service (reached through the pane's
// styles manager), the styles menu, a preview while a style is hovered, a chosen style as one
// undo step, saving, updating and deleting the user's styles, and whether the settings still
// equal the bundle's style.
#include "QVCoreStackPane.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCStackArchive.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackPaneFactoryStyles.h"
#include "QVCoreStackPaneThread.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

// These three ids travel in the same field as style uuids, in a menu entry and in an action's
// data. The trigger handler therefore compares against them first and looks up a style only when
// none matches.
const QString QVCoreStackPane::kUpdateStyleCommand = QStringLiteral("update_style_menu_command");
const QString QVCoreStackPane::kSaveStyleCommand = QStringLiteral("save_style_menu_command");
const QString QVCoreStackPane::kDeleteStyleCommand = QStringLiteral("delete_style_menu_command");

namespace {

// The largest style data read (a bundle's settings are a few kilobytes).
constexpr CFIndex kPaneStyleMaxBytes = 1024 * 1024;

// Logs a service's failure (a cancel is no failure).
void PaneStylesLog(int err, int line) {
  // Zero and 1007 pass silently. The line is a parameter because __LINE__ has to be expanded at
  // the caller; taken here it would name this helper each time.
  if (err != 0 && err != 1007) QVLogUTF8("Event (%d) on line %d of %s", err, line, "QVCoreStackPaneStyles.cpp");
}

// The settings keys a style leaves out of the comparison: what the pane keeps of the bundle when
// a style loads (its name, its switch) and the style's own id.
bool PaneStylesSameSettings(const QVCoreStackBundle* a, const QVCoreStackBundle* b) {
  // Both sides are fresh dictionaries from createInfo. They are copied as mutable so that keys can
  // be taken out without touching what the bundles returned.
  QVQtCF::Ref<CFDictionaryRef> first(a->createInfo());
  QVQtCF::Ref<CFDictionaryRef> second(b->createInfo());
  CFMutableDictionaryRef x = CFDictionaryCreateMutableCopy(nullptr, 0, first.get());
  CFMutableDictionaryRef y = CFDictionaryCreateMutableCopy(nullptr, 0, second.get());
  // Removing a key that is absent does nothing, so a bundle without a name or a style id goes
  // through the same loop.
  for (CFStringRef key : {CFSTR("name"), CFSTR("enabled"), CFSTR("styleID")}) {
    CFDictionaryRemoveValue(x, key);
    CFDictionaryRemoveValue(y, key);
  }
  // CFEqual compares dictionaries by content, nested ones included, so the order of the keys plays
  // no part. A key that only one side holds makes the two differ.
  const bool same = CFEqual(x, y);
  CFRelease(x);
  CFRelease(y);
  return same;
}

}  // namespace

// --- The category ---

int QVCoreStackPane::startupNDService(const QString& categoryName, const QString& categoryID) {
  // Refused before the factory styles load and before the manager is touched, so a bad call leaves
  // the pane as it was.
  if (categoryName.isEmpty() || categoryID.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The program's own styles are in the service before the first pane lists its kind's.
  QVCoreStackPaneFactoryStyles::ensureLoaded();
  // The pane keeps its own modified state: its manager has no delegate.
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = categoryID;
  setup.categoryName = categoryName;
  setup.pluginID = fPluginID;
  // On failure the method stops here. The category look-up below goes through the same manager and
  // relies on it being set up.
  if (const int err = fStyles.initialize(nullptr, setup)) {
    PaneStylesLog(err, __LINE__);
    return err;
  }
  if (isStyleVisibleToUser()) return 0;
  // A kind whose styles are not the user's to see keeps a category hidden too.
  QVNDPresetCategory* category = nullptr;
  // The look-up hands back a reference that the caller owns through its out parameter, and the
  // holder below releases it on each return. Finding no category counts as success, since there is
  // then nothing to hide.
  fStyles.findCategoryCopy(category);
  if (!category) return 0;
  QVRef<QVNDPresetCategory> held(category);
  // An already hidden category is left alone, so later starts of such a pane do not save it again.
  if (!category->visibleToUser()) return 0;
  category->setVisibleToUser(false);
  const int err = QVNDService::sharedInstance()->saveCategory(category, QString());
  PaneStylesLog(err, __LINE__);
  return err;
}

// Only the adjustment group hides its styles. A pane that has no group yet counts as visible, so
// the answer can change once the group is set.
bool QVCoreStackPane::isStyleVisibleToUser() const {
  return !fGroup || fGroup->classID() != PCModel::groupClassID(PCModel::kGroupAdjustment);
}

// A new user style is tied to this pane's plug-in when the group is one of the five kinds below.
// For another kind, a missing group or an empty plug-in id the list is empty.
QStringList QVCoreStackPane::pluginIDsForGroup() const {
  if (!fGroup || fPluginID.isEmpty()) return {};
  const int group = PCModel::groupWithClassID(fGroup->classID());
  for (int kind : {PCModel::kGroupDevelop, PCModel::kGroupEffects, PCModel::kGroupAdjustment, PCModel::kGroupSky,
                   PCModel::kGroupPortrait})
    if (group == kind) return {fPluginID};
  return {};
}

// --- Finding and reading styles ---

QVNDPresetWrapper* QVCoreStackPane::findStyleByIDCopy(const QString& uuid) { return fStyles.findStyleByIDCopy(uuid); }

// Returns a reference the caller must release, or null when there is no category, no default id,
// or no style of that id.
QVNDPresetWrapper* QVCoreStackPane::findDefaultStyleCopy() {
  QVNDPresetCategory* category = nullptr;
  fStyles.findCategoryCopy(category);
  if (!category) return nullptr;
  // The id is copied out before the category is released, because the look-up below still needs
  // it.
  const QString id = category->defaultStyleUuid();
  category->Release();
  return id.isEmpty() ? nullptr : findStyleByIDCopy(id);
}

// Returns the first style that the name rule accepts, as a reference the caller must release, or
// null. The rule sees both the style's own factory flag and the one asked for.
QVNDPresetWrapper* QVCoreStackPane::findStyleByNameCopy(const QString& name, bool factory) {
  // The pane's own name rule (a pane may map button names onto style names).
  QList<QVNDPresetWrapper*> styles;
  fStyles.createPresetIterator(styles, false);
  QVNDPresetWrapper* found = nullptr;
  // Each listed style arrives with a reference of its own, so the loop runs to the end instead of
  // stopping at a match: the match keeps its reference and the others are released. Leaving early
  // would leak the rest.
  for (QVNDPresetWrapper* style : styles) {
    if (!found && styleNameCompare(style->name(), name, style->factory(), factory))
      found = style;
    else
      style->Release();
  }
  return found;
}

namespace {
// Style data: the settings with the style data's version, as XML.
CFDataRef StyleDataOfSettings(CFDictionaryRef settings, int32_t version) {
  // Null settings give null data, so callers can pass on the result of a create call without
  // testing it.
  if (!settings) return nullptr;
  CFMutableDictionaryRef data = CFDictionaryCreateMutableCopy(nullptr, 0, settings);
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &version));
  // The version goes into the copy, so the caller's dictionary never gains the key.
  // createStyleFromPreset demands this number and takes it out again before the settings are used.
  CFDictionarySetValue(data, CFSTR("Version"), number.get());
  CFErrorRef error = nullptr;
  // The result is null when the settings hold something a property list cannot express. The error
  // object is only released, so callers learn of a failure from the null alone.
  CFDataRef xml = CFPropertyListCreateData(nullptr, data, kCFPropertyListXMLFormat_v1_0, 0, &error);
  if (error) CFRelease(error);
  CFRelease(data);
  return xml;
}
}  // namespace

// Goes through createStyleSettings, the pane's own account of what a style holds, while
// createStyleData below reads a given bundle directly. The caller releases the data.
CFDataRef QVCoreStackPane::createCurrentStyleData() {
  if (!fBundle) return nullptr;
  QVQtCF::Ref<CFDictionaryRef> settings(createStyleSettings());
  return StyleDataOfSettings(settings.get(), kStyleDataVersion);
}

CFDataRef QVCoreStackPane::createStyleData(const QVCoreStackBundle* bundle) {
  if (!bundle) return nullptr;
  QVQtCF::Ref<CFDictionaryRef> settings(bundle->createInfo());
  return StyleDataOfSettings(settings.get(), kStyleDataVersion);
}

// Turns stored style data into settings ready for applyStyleSettings: parse, check the version,
// strip what does not belong, then try them against the bundle. The caller owns the result. Each
// refusal after the first check logs its reason and returns null, and the bundle's settings are
// not applied here.
CFDictionaryRef QVCoreStackPane::createStyleFromPreset(QVNDPresetWrapper* style) {
  if (!style || !fBundle) return nullptr;
  auto refuse = [style](const char* why) -> CFDictionaryRef {
    QVLogUTF8("QVCoreStackPane: the style \"%s\" is refused: %s (1005)", qPrintable(style->name()), why);
    return nullptr;
  };
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
  CFDictionaryRef root = nullptr;
  const char* why = nullptr;
  // The size limit is handed to the reader, which also supplies the reason that is logged. Only on
  // success is the root a dictionary this method must release.
  if (PCStackArchive::readXMLDictionary(data.get(), kPaneStyleMaxBytes, root, &why) != 0) return refuse(why);
  QVQtCF::Ref<CFDictionaryRef> held(root);
  CFTypeRef version = CFDictionaryGetValue(root, CFSTR("Version"));
  int32_t number = 0;
  // The type is tested before the cast, since the data may hold anything under this key.
  // CFNumberGetValue also returns false when the number does not fit an int32 exactly, so a
  // fractional version is refused rather than rounded.
  if (!version || CFGetTypeID(version) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(version), kCFNumberSInt32Type, &number) || number != kStyleDataVersion)
    return refuse("not of version 11");
  // Version belongs to the stored form only. It is removed from a copy because the parsed root is
  // not ours to change, and the copy is what the caller receives.
  CFMutableDictionaryRef settings = CFDictionaryCreateMutableCopy(nullptr, 0, root);
  CFDictionaryRemoveValue(settings, CFSTR("Version"));
  // The develop panes' bundles carry no blending options.
  if (fGroup && fGroup->classID() == PCModel::groupClassID(PCModel::kGroupDevelop)) {
    CFTypeRef items = CFDictionaryGetValue(settings, CFSTR("items"));
    if (items && CFGetTypeID(items) == CFDictionaryGetTypeID() &&
        CFDictionaryContainsKey(static_cast<CFDictionaryRef>(items), CFSTR("blending_options"))) {
      // The inner dictionary is shared with the parsed root, so it is copied, trimmed and put back
      // in place of the old one. The settings retain it, which is why the local reference is
      // released afterwards.
      CFMutableDictionaryRef kept = CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(items));
      CFDictionaryRemoveValue(kept, CFSTR("blending_options"));
      CFDictionarySetValue(settings, CFSTR("items"), kept);
      CFRelease(kept);
    }
  }
  // This comes last so that the check sees exactly the settings the caller will apply. On refusal
  // the raw reference has to be released by hand, as no holder owns it.
  if (checkStyleSettings(settings) != 0) {
    CFRelease(settings);
    return refuse("its settings do not load into the pane's bundle");
  }
  return settings;
}

// The style may be released on return because the settings are a separate dictionary. An unknown
// id gives null, the same answer as a style that is refused.
CFDictionaryRef QVCoreStackPane::createStyleFromStyleID(const QString& uuid) {
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(uuid));
  return style ? createStyleFromPreset(style.get()) : nullptr;
}

// Fills both lists afresh with pairs of name and uuid. A pair of two empty strings stands for a
// separator: if A has one after it and B follows, the list reads A, empty pair, B. Whoever shows
// the list has to handle such pairs.
void QVCoreStackPane::getStylesByType(QList<QPair<QString, QString>>& user, QList<QPair<QString, QString>>& factory) {
  user.clear();
  factory.clear();
  QList<QVNDPresetWrapper*> styles;
  fStyles.createPresetIterator(styles);
  for (QVNDPresetWrapper* style : styles) {
    QList<QPair<QString, QString>>& list = style->factory() ? factory : user;
    list.append({style->name(), style->uuid()});
    if (style->addSeparatorAfter()) list.append({QString(), QString()});
    style->Release();
  }
}

// --- What a style holds of the bundle ---

QString QVCoreStackPane::paneStyleID() const { return fBundle ? fBundle->presetStyleID() : QString(); }

// Without a bundle this does nothing, and paneStyleID then answers with an empty id, which the
// rest of the code reads as "no style selected".
void QVCoreStackPane::setPaneStyleID(const QString& id) {
  if (fBundle) fBundle->setPresetStyleID(id);
}

CFDictionaryRef QVCoreStackPane::createStyleSettings() { return fBundle ? fBundle->createInfo() : nullptr; }

// The target is a parameter because settings go into two kinds of bundle: the pane's own when a
// style loads, and a throwaway copy when the modified state is worked out.
int QVCoreStackPane::applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) {
  return target ? target->reloadInfo(settings) : 1005;
}

// Asks the pane's bundle whether it would take the settings. Without a bundle the answer is an
// error, never a pass.
int QVCoreStackPane::checkStyleSettings(CFDictionaryRef settings) {
  return fBundle ? fBundle->checkInfo(settings) : 1005;
}

void QVCoreStackPane::setStyleCategory(const QString& categoryID, const QString& categoryName) {
  fStyleCategoryID = categoryID;
  fStyleCategoryName = categoryName;
}

// --- The menu ---

bool QVCoreStackPane::isEditingStyleMenuCommand(const QString& id) { return QVStylesMgr::isEditingStyleMenuCommand(id); }

void QVCoreStackPane::addMenuToMap(QList<QVCoreStackPaneStyleEntry>& entries, const QString& text, const QString& id,
                                   bool enabled) {
  QVCoreStackPaneStyleEntry entry;
  entry.id = id;
  // A name's "&" shows as itself, never as a mnemonic.
  entry.text = QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
  entry.enabled = enabled;
  // The test for an empty id keeps separators unchecked when the bundle has no style, as both ids
  // would then be empty and equal.
  entry.checked = fBundle && !id.isEmpty() && id == paneStyleID();
  entries.append(entry);
}

// Builds the menu as plain data, top to bottom: the user's styles, the default factory style, the
// other factory styles, then the three commands. Each non-empty list of styles is followed by a
// separator, which is an entry with empty text. Without a category only the commands remain.
QList<QVCoreStackPaneStyleEntry> QVCoreStackPane::createMenuMapForStyles() {
  QList<QVCoreStackPaneStyleEntry> entries;
  QVNDPresetCategory* category = nullptr;
  fStyles.findCategoryCopy(category);
  QList<QVNDPresetWrapper*> styles;
  QString defaultID;
  if (category) {
    fStyles.createPresetIterator(styles);
    defaultID = category->defaultStyleUuid();
    category->Release();
  }
  const QString current = paneStyleID();
  // These lists and the fallback borrow the pointers held in styles; they own nothing. A default
  // that is a user style stays among the user's, since only a factory style can become the
  // fallback.
  QList<QVNDPresetWrapper*> user, factory;
  QVNDPresetWrapper* fallback = nullptr;
  for (QVNDPresetWrapper* style : styles) {
    if (!style->factory())
      user.append(style);
    else if (!defaultID.isEmpty() && style->uuid() == defaultID)
      fallback = style;
    else
      factory.append(style);
  }
  // Only the selected style can carry the asterisk, so a changed "Soft" shows as "Soft*". The
  // two-argument arg() fills both places in one pass, so a style name that itself contains "%2" is
  // not expanded again.
  auto addStyles = [&](const QList<QVNDPresetWrapper*>& list) {
    for (QVNDPresetWrapper* style : list) {
      const bool marked = style->uuid() == current && fStyleModified;
      addMenuToMap(entries, tr("%1%2").arg(style->name(), marked ? QStringLiteral("*") : QString()), style->uuid(),
                   true);
      if (style->addSeparatorAfter()) addMenuToMap(entries, QString(), QString(), false);
    }
  };
  addStyles(user);
  if (!user.isEmpty()) addMenuToMap(entries, QString(), QString(), true);
  // The default style is added outside addStyles, so it shows neither an asterisk nor its own
  // separator.
  if (fallback) addMenuToMap(entries, fallback->name(), fallback->uuid(), true);
  addStyles(factory);
  if (!factory.isEmpty()) addMenuToMap(entries, QString(), QString(), true);
  // Updating is offered only when the selected style belongs to the user and the settings have
  // moved away from it. A changed factory style leaves the command disabled.
  bool currentIsUser = false;
  for (QVNDPresetWrapper* style : user) currentIsUser = currentIsUser || style->uuid() == current;
  addMenuToMap(entries, tr("Update Style With Current Settings"), kUpdateStyleCommand, currentIsUser && fStyleModified);
  addMenuToMap(entries, tr("Save New Style..."), kSaveStyleCommand, true);
  addMenuToMap(entries, tr("Delete a Style..."), kDeleteStyleCommand, !user.isEmpty());
  // The releases wait until here because the entries above still read names and uuids through the
  // borrowed pointers.
  for (QVNDPresetWrapper* style : styles) style->Release();
  return entries;
}

void QVCoreStackPane::initStylesMenu(QMenu* menu) {
  if (!menu) return;
  // The menu is rebuilt from nothing, since styles, check mark and asterisk may have changed since
  // it was last shown.
  menu->clear();
  QStringList names[2];  // the program's, the user's
  const bool traced = HMUtils::startupTraceEnabled();
  for (const QVCoreStackPaneStyleEntry& entry : createMenuMapForStyles()) {
    // Empty text is the mark of a separator in the entries; their id and enabled flag are ignored.
    if (entry.text.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    // The data is what onStyleMenuTriggeredWithName reads back to tell a command from a style.
    action->setData(entry.id);
    action->setCheckable(true);
    action->setEnabled(entry.enabled);
    action->setChecked(entry.checked);
    // The traced name is taken from the style and not from the entry, whose text may carry doubled
    // ampersands and an asterisk. The extra look-up for each entry is made only while tracing.
    if (traced && !isEditingStyleMenuCommand(entry.id))
      if (QVRef<QVNDPresetWrapper> style{findStyleByIDCopy(entry.id)}) names[style->factory() ? 0 : 1] << style->name();
  }
  QVStylesMgr::traceMenuWhenShown(menu, fStyleCategoryID, names[0], names[1]);
}

// --- Applying and previewing ---

int QVCoreStackPane::loadStyleIntoBundle(CFDictionaryRef settings, const QString& id) {
  // A name the user gave the bundle stays.
  const QString kept = fNamesEditable ? fBundle->userName() : QString();
  // A failure returns before the name and the style id are touched, and callers then record no
  // step.
  if (const int err = applyStyleSettings(fBundle, settings)) return err;
  if (!kept.isEmpty()) fBundle->setUserName(kept);
  // Set after the settings, because they may hold a style id too, and the id of the style being
  // loaded has to win.
  setPaneStyleID(id);
  return 0;
}

bool QVCoreStackPane::onStyleMenuTriggered(QAction* action) { return onStyleMenuTriggeredWithName(action, QString()); }

// The result is true only for the three editing commands. False covers both a style that was
// applied and one that could not be, so it must not be read as a failure.
bool QVCoreStackPane::onStyleMenuTriggeredWithName(QAction* action, const QString& label) {
  QVCoreStackPaneAssertMainThread();
  const QString id = action ? action->data().toString() : QString();
  if (id == kUpdateStyleCommand) {
    doUpdateStyle();
    return true;
  }
  if (id == kSaveStyleCommand) {
    doSaveStyle();
    return true;
  }
  if (id == kDeleteStyleCommand) {
    doDeleteStyle();
    return true;
  }
  if (!fBundle || !fStackCtrlr) return false;
  // The preview goes first. Otherwise the command below would record the hovered style's settings
  // as its starting point, and undoing it would lead back to a style the user never chose.
  dropStylePreview();
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
  QVQtCF::Ref<CFDictionaryRef> settings(style ? createStyleFromPreset(style.get()) : nullptr);
  if (!settings) return false;
  QVCoreStackCmdBundleChange* command = newCommand();
  // The start is recorded before the load and the end after it, so the command holds both sides of
  // the change.
  command->loadOrigInfoFromBundle(fBundle);
  if (loadStyleIntoBundle(settings.get(), id) != 0) {
    delete command;
    return false;
  }
  command->loadInfoFromBundle(fBundle);
  // The bundle already holds the new settings; the mark tells the command so before it goes to the
  // stack.
  command->setAlreadyApplied(true);
  command->setValueTextStyle(label.isEmpty() ? style->name() : label);
  // The command belongs to pushOrDrop from here and may already be deleted, so it must not be used
  // again.
  pushOrDrop(command);
  reload();
  docModelChanged(false);
  if (fBundle->autoAdjust()) reload();
  return false;
}

// Hover handler. The first hover opens a command with the bundle's starting settings and later
// hovers reuse it. Passing over A and then B and leaving the menu thus returns to the state before
// A, while choosing B makes one step from that state to B.
void QVCoreStackPane::onStyleChanging(const QString& id) {
  QVCoreStackPaneAssertMainThread();
  // Moving onto an editing command takes the preview back, so that saving or updating works on the
  // user's own settings and not on a hovered style's.
  if (isEditingStyleMenuCommand(id)) {
    dropStylePreview();
    return;
  }
  if (!fBundle || !fStackCtrlr) return;
  // A style that does not read previews nothing and opens no step.
  QVQtCF::Ref<CFDictionaryRef> settings(createStyleFromStyleID(id));
  if (!settings) return;
  // Only the first hover records the start; recording it again would store the previous preview as
  // the state to return to.
  if (!fBlendingCommand) {
    fBlendingCommand = newCommand();
    fBlendingCommand->loadOrigInfoFromBundle(fBundle);
  }
  // The mask is reset only if the style brings one of its own. A style without a mask leaves this
  // step out.
  if (QVCoreStackMaskGroup* mask = fBundle->maskGroup())
    if (QVCoreStackBundle::infoHasMask(settings.get())) mask->reset();
  // The command stays open on failure, so dismissing the menu still restores the start.
  if (loadStyleIntoBundle(settings.get(), id) != 0) return;
  updateStyleChanging(fBundle);
  docModelChanged(false);
  if (fBundle->autoAdjust()) reload();
}

// Can be called at any time, as it does nothing when no preview is open. The member is cleared
// before the undo and the reload, so anything they trigger finds no preview to drop a second time.
void QVCoreStackPane::dropStylePreview() {
  if (!fBlendingCommand) return;
  QVCoreStackCmdBundleChange* command = fBlendingCommand;
  fBlendingCommand = nullptr;
  // This command was never pushed. Its undo is used only to put the recorded start back, and the
  // command is then deleted here.
  command->undo();
  delete command;
  reload();
  docModelChanged(false);
}

// A dismissal that follows a choice is harmless: onStyleChangedWithLabel has already cleared the
// open command, so nothing is taken back.
void QVCoreStackPane::onStyleMenuDismissed(const QString&) { dropStylePreview(); }

void QVCoreStackPane::onStyleChanged(const QString& id) { onStyleChangedWithLabel(id, QString()); }

// Settles an open preview as one step and loads no style itself. It relies on onStyleChanging
// having put the style into the bundle, and without an open preview it does nothing.
void QVCoreStackPane::onStyleChangedWithLabel(const QString& id, const QString& label) {
  QVCoreStackPaneAssertMainThread();
  if (!fBlendingCommand || !fBundle) return;
  QVCoreStackCmdBundleChange* command = fBlendingCommand;
  fBlendingCommand = nullptr;
  // The start was recorded at the first hover, so only the end is taken now. However many styles
  // were passed over, the step spans from the start to the chosen one.
  command->loadInfoFromBundle(fBundle);
  command->setAlreadyApplied(true);
  // A given label replaces the step's text. Otherwise the style's name is used, or "Undefined" and
  // the id when the style cannot be found.
  if (!label.isEmpty()) {
    command->setLabelText(label);
  } else {
    QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
    command->setValueTextStyle(style ? style->name() : tr("Undefined %1").arg(id));
  }
  pushOrDrop(command);
  reload();
  docModelChanged(false);
  if (fBundle->autoAdjust()) reload();
}

// --- The modified state ---

void QVCoreStackPane::updateStyleModifiedState() { onStyleUpdateButtonTextIfModified(nullptr); }

void QVCoreStackPane::onStyleUpdateButtonTextIfModified(QVCoreStackPaneItemDesc*) {
  // Worked out from scratch on each call; the descriptor passed in is not used. No style, an
  // unknown one or one that is refused all count as unmodified.
  fStyleModified = false;
  QString name;
  const QString id = paneStyleID();
  if (!id.isEmpty()) {
    QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
    QVQtCF::Ref<CFDictionaryRef> settings(style ? createStyleFromPreset(style.get()) : nullptr);
    if (style) name = style->name();
    if (settings) {
      // A copy keeps what the photo gives the bundle; the style's settings go over it.
      QVRef<QVCoreStackBundle> fresh(fBundle->createCopy());
      if (fresh && applyStyleSettings(fresh.get(), settings.get()) == 0)
        fStyleModified = !PaneStylesSameSettings(fresh.get(), fBundle);
    }
  }
  fStyleName = name;
  // Reported even with an empty id, so that the buttons and listeners learn that no style is
  // selected.
  onUpdateSelectedStyle(id, name, fStyleModified);
}

void QVCoreStackPane::onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) {
  if (fStyleButtons) fStyleButtons->setSelectedID(id, modified);
  emit selectedStyleChanged(id, name, modified);
}

// --- Style buttons ---

void QVCoreStackPane::initializeStyleButtonsIfNecessary() {
  // The pointer doubles as the mark that the buttons are connected; running the loop twice would
  // make each signal arrive twice. If no group is found it stays null, and a later call searches
  // again.
  if (fStyleButtons) return;
  fStyleButtons = findChild<ZarvoToolButtonGroup*>();
  if (!fStyleButtons) return;
  for (ZarvoToolButtonItem* button : fStyleButtons->toolButtons()) {
    // The button's base text is the name looked for among the factory styles. The outcome picks
    // one of three roles: a style button, a menu button, or a button with nothing to do, which is
    // disabled.
    QVRef<QVNDPresetWrapper> style(findStyleByNameCopy(button->baseText(), true));
    const QString id = style ? style->uuid() : QString();
    if (!id.isEmpty()) {
      button->setValue(id);
      connect(button, &ZarvoToolButtonItem::valueChanging, this, &QVCoreStackPane::onStyleChanging);
      // The value was previewed by the hover, so a click only settles it. valueChanging must
      // therefore have run first, which the lambda makes sure of.
      connect(button, &ZarvoToolButtonItem::valueChanged, this, [this](const QString& value) {
        // A click without a hover before it (the keyboard) previews first.
        if (!fBlendingCommand) onStyleChanging(value);
        onStyleChanged(value);
      });
      // Leaving a button unclicked drops its preview.
      connect(button, &ZarvoToolButtonItem::dismissMenu, this, &QVCoreStackPane::onStyleMenuDismissed);
    } else if (button->menu() || button->hasMenuProvider()) {
      // The provider builds the entries when it is called, so the menu follows styles saved or
      // deleted after this set-up.
      button->setMenuProvider([this](QMenu* menu) { initStylesMenu(menu); });
      // A menu choice arrives through triggerMenu, whose handler drops the hover preview and
      // records a step of its own. For that reason valueChanged is not connected here as it is for
      // a style button.
      connect(button, &ZarvoToolButtonItem::triggerMenu, this, &QVCoreStackPane::onStyleMenuTriggered);
      connect(button, &ZarvoToolButtonItem::dismissMenu, this, &QVCoreStackPane::onStyleMenuDismissed);
      connect(button, &ZarvoToolButtonItem::valueChanging, this, &QVCoreStackPane::onStyleChanging);
    } else {
      button->setEnabled(false);
    }
  }
  updateStyleModifiedState();
}

// --- Update, save, delete ---

void QVCoreStackPane::doUpdateStyle() {
  const QString id = paneStyleID();
  // The handler can be reached without a usable style, so a missing id, an unknown style or an
  // empty name ends it before a question is put to the user.
  if (id.isEmpty()) return;
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
  if (!style || style->name().isEmpty()) return;
  ZarvoMessageBox box(tr("Update Style"), tr("Update Style?"), window());
  box.setInformativeText(tr("Would you like to update the %1 style with the current settings?").arg(style->name()));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  // Only the caption changes. The button keeps its Save role, which is what exec() returns below.
  box.button(QMessageBox::Save)->setText(tr("Update"));
  if (box.exec() != QMessageBox::Save) return;
  // Taken after the confirmation, so the style receives the settings as they stand at that moment.
  QVQtCF::Ref<CFDataRef> data(createCurrentStyleData());
  if (!data) return;
  style->setData(QVQtCF::toByteArray(data.get()));
  // The state is worked out again only after a successful save, since the check reads the style
  // back by its id.
  if (fStyles.savePreset(style.get(), false) == 0) onStyleUpdateButtonTextIfModified(nullptr);
}

// Returns a reference the caller must release, or null. The two values set here change only the
// wrapper in memory, so the caller has to save the style afterwards, as createStyle does.
QVNDPresetWrapper* QVCoreStackPane::createNewUserStyle(const QString& name, CFDataRef data) {
  QVNDPresetWrapper* style = fStyles.createNewUserStyle(name, data);
  if (!style) return nullptr;
  // What the pane's kind says of its styles, kept by the second save.
  style->setVisibleToUser(isStyleVisibleToUser());
  style->setPluginIDs(pluginIDsForGroup());
  return style;
}

// The style is made first to obtain its uuid, and then given data that contains this uuid. outID
// is filled only when the whole sequence succeeds, so an empty one means failure.
int QVCoreStackPane::createStyle(const QString& name, QString& outID) {
  outID.clear();
  QVQtCF::Ref<CFDataRef> data(createCurrentStyleData());
  QVRef<QVNDPresetWrapper> style(createNewUserStyle(name, data.get()));
  if (!style) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const QString id = style->uuid();
  if (id.isEmpty()) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  // The style selects itself, and its data holds that.
  setPaneStyleID(id);
  // The first data was made while the bundle still named the earlier style. It is made again now
  // that the bundle carries the new id, and this second version is what gets saved.
  QVQtCF::Ref<CFDataRef> again(createCurrentStyleData());
  if (!again) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  style->setData(QVQtCF::toByteArray(again.get()));
  const int err = fStyles.savePreset(style.get(), true);
  if (err == 0) {
    // Must follow the save, because it looks the style up by its id and compares the bundle with
    // it.
    onStyleUpdateButtonTextIfModified(nullptr);
    outID = id;
    QVStylesMgr::traceSaved(style->name(), id);
  }
  return err;
}

// A name is taken if either a user or a factory style has it under the pane's name rule. The
// reference found is released at once by its holder.
bool QVCoreStackPane::isStyleExists(const QString& name) {
  for (bool factory : {false, true})
    if (QVRef<QVNDPresetWrapper> found{findStyleByNameCopy(name, factory)}) return true;
  return false;
}

void QVCoreStackPane::doSaveStyle() {
  if (!fBundle) return;
  QVCoreSaveStyleDialog dialog(window());
  // The test answers true for a free name. Capturing this is sound because the dialog lives only
  // within this call.
  dialog.nameTest = [this](const QString& name) { return !isStyleExists(name); };
  if (dialog.exec() != QDialog::Accepted) return;
  QString id;
  createStyle(dialog.getName(), id);
}

bool QVCoreStackPane::deleteUserStyle(const QString& uuid) { return fStyles.deleteUserStyle(uuid); }

void QVCoreStackPane::doDeleteStyle() {
  QList<QPair<QString, QString>> user, factory;
  // Only the user's list goes to the dialog, so a factory style cannot be picked for deletion.
  getStylesByType(user, factory);
  QVCoreDeleteStyleDialog dialog(window(), user);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString id = dialog.presetStyleID();
  if (!deleteUserStyle(id)) return;
  // Only the bundle's link to the deleted style is cut. The settings it brought stay, and the
  // state worked out below then reports no selected style.
  if (fBundle && paneStyleID() == id) setPaneStyleID(QString());
  reload();
  onStyleUpdateButtonTextIfModified(nullptr);
}
