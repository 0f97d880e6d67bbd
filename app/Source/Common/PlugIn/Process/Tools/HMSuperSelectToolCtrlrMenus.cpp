// The super select tool's filter menus: the local adjustment and the edition's effect filters,
// each with a submenu of its styles, the choice of an entry as what Add adds, the photo's context
// menu, and the preview of the entry under the pointer while a menu is open; the preset browser
// while the tool is current (the preset under the pointer shown on the parts picked, one clicked
// added to them).
#include <QAction>
#include <QCollator>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <deque>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSuperSelectFilterMenu.h"
#include "HMSuperSelectItemData.h"
#include "HMSuperSelectToolCtrlr.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "CBaseCore.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVLog.h"
#include "QVStylesMgr.h"
#include "QVWidgets.h"

namespace {
QString MenusTr(const char* text) { return QCoreApplication::translate("HMSuperSelectToolCtrlr", text); }

void MenusTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: super select ") + line);
}
}  // namespace

void HMSuperSelectToolCtrlr::applyPreset(int group, const QString& classID, const QString& presetID, int applyMode) {
  fApply.group = group;
  fApply.classID = classID;
  fApply.presetID = presetID;
  fApply.applyMode = applyMode;
  MenusTrace(QStringLiteral("chose %1 %2 %3").arg(classID, presetID.isEmpty() ? QStringLiteral("-") : presetID).arg(applyMode));
  notify();
}

QString HMSuperSelectToolCtrlr::applyText() const {
  const QVCoreStackBundleInfo info =
      QVCoreStackCtrlr::bundleInfoWithClassIDStatic(PCModel::groupClassID(fApply.group), fApply.classID);
  return info.valid ? info.displayName : QString();
}

const std::vector<QVCoreStackBundleInfo>& HMSuperSelectToolCtrlr::sortedBundleInfos() {
  if (fSortedMade) return fSortedInfos;
  fSortedMade = true;
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const QString group = PCModel::groupClassID(PCModel::kGroupEffects);
  for (const QString& classID : HMHostConfig::sharedInstance()->effectsFilterList()) {
    const QVCoreStackBundleInfo info = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(group, classID);
    // Only filters with styles are offered, and only those the model can mask (the others could
    // not be limited to the parts picked); one named twice keeps its first place.
    if (!info.valid || info.excluded || info.styleCategoryID.isEmpty()) continue;
    const QVRef<QVCoreStackBundle> kind(QVCoreStackBundle::createWithClassID(info.classID));
    if (!kind || !kind->supportsMask()) continue;
    if (std::any_of(fSortedInfos.begin(), fSortedInfos.end(),
                    [&](const QVCoreStackBundleInfo& kept) { return kept.classID == info.classID; }))
      continue;
    // Before the names it ties with, in the order received otherwise.
    const auto at = std::lower_bound(fSortedInfos.begin(), fSortedInfos.end(), info,
                                     [&](const QVCoreStackBundleInfo& a, const QVCoreStackBundleInfo& b) {
                                       return collator.compare(a.displayName, b.displayName) < 0;
                                     });
    fSortedInfos.insert(at, info);
  }
  return fSortedInfos;
}

HMSuperSelectFilterMenu* HMSuperSelectToolCtrlr::makeFilterMenu() {
  auto menu = std::make_unique<HMSuperSelectFilterMenu>();
  menu->setDeferredHiding(true);
  menu->setObjectName(QStringLiteral("superSelectFilterMenu"));
  fillFilterMenu(menu.get(), false);
  fFilterMenu = std::move(menu);
  return fFilterMenu.get();
}

int HMSuperSelectToolCtrlr::fillFilterMenu(QMenu* menu, bool contextMenu) {
  if (!menu) return 0;
  QVWidgetsInitStyledMenu(menu);
  const QVCoreStackBundleInfo adjustment = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(
      PCModel::groupClassID(PCModel::kGroupAdjustment), PCModel::kBundleAdjustmentNew);
  if (adjustment.valid)
    addEntries(menu, PCModel::kGroupAdjustment, {adjustment}, HMConstants::kQVKTZPluginIDLocalAdjustments, contextMenu);
  menu->addSeparator();
  addEntries(menu, PCModel::kGroupEffects, sortedBundleInfos(), HMConstants::kQVKTZPluginIDDovraEffects, contextMenu);
  QStringList names;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) names << action->text();
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, names] {
    QVStylesMgr::traceMenuWhenShown(menu, QStringLiteral("superselect"), names, {});
  });
  // Open, the menu previews the entry under the pointer; closed, the photo is as it was.
  QObject::connect(menu, &QMenu::aboutToShow, this, &HMSuperSelectToolCtrlr::startPreview);
  QObject::connect(menu, &QMenu::aboutToHide, this, &HMSuperSelectToolCtrlr::stopPreview);
  QObject::connect(menu, &QMenu::hovered, this, &HMSuperSelectToolCtrlr::onFilterMenuHover);
  return 0;
}

void HMSuperSelectToolCtrlr::addEntries(QMenu* menu, int group, const std::vector<QVCoreStackBundleInfo>& infos,
                                        const QString& pluginID, bool contextMenu) {
  for (const QVCoreStackBundleInfo& info : infos) {
    HMSuperSelectItemData item;
    item.group = group;
    item.pluginID = pluginID;
    item.classID = info.classID;
    item.styleCategoryID = info.styleCategoryID;
    item.styleCategoryName = info.styleCategoryName.isEmpty() ? info.displayName : info.styleCategoryName;
    item.contextMenu = contextMenu;
    item.setDisplayName(info.displayName);
    QAction* entry = nullptr;
    if (info.styleCategoryID.isEmpty()) {
      // A filter without styles (the local adjustment here) is a plain entry.
      entry = menu->addAction(item.displayName);
    } else {
      QMenu* styles = menu->addMenu(item.displayName);
      QVWidgetsInitStyledMenu(styles);
      entry = styles->menuAction();
      // The styles are read on the submenu's first opening.
      QObject::connect(styles, &QMenu::aboutToShow, styles, [this, styles, item] {
        if (styles->actions().isEmpty()) fillStyleMenu(item, styles);
        QVStylesMgr::traceMenuWhenShown(styles, item.classID, styles->property("programStyles").toStringList(),
                                        styles->property("userStyles").toStringList());
      });
      QObject::connect(styles, &QMenu::hovered, this, &HMSuperSelectToolCtrlr::onFilterMenuHover);
    }
    entry->setData(QVariant::fromValue(item));
    QObject::connect(entry, &QAction::triggered, this, [this, entry] { chooseEntry(entry); });
  }
}

int HMSuperSelectToolCtrlr::fillStyleMenu(const HMSuperSelectItemData& item, QMenu* menu) {
  if (!menu) return 0;
  menu->clear();
  QVStylesMgr styles;
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = item.styleCategoryID;
  setup.categoryName = item.styleCategoryName;
  setup.pluginID = item.pluginID;
  if (const int err = styles.initialize(nullptr, setup)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  std::deque<QVStylesMgr::StyleEntry> entries;
  if (const int err = styles.getStyleEntries(entries)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  QStringList names[2];  // the program's, the user's
  bool firstUser = true;
  for (const QVStylesMgr::StyleEntry& style : entries) {
    const bool user = style.type == QVStylesMgr::StyleEntry::User;
    // The user's own styles after the program's, beyond a separator.
    if (user && firstUser && !names[0].isEmpty()) menu->addSeparator();
    firstUser = firstUser && !user;
    HMSuperSelectItemData data = item;
    data.presetID = style.id;
    data.setDisplayName(style.name);
    QAction* action = menu->addAction(data.displayName);
    action->setData(QVariant::fromValue(data));
    QObject::connect(action, &QAction::triggered, this, [this, action] { chooseEntry(action); });
    names[user ? 1 : 0] << style.name;
  }
  if (menu->actions().isEmpty()) menu->addAction(MenusTr("None"));
  // For the trace of each time it shows.
  menu->setProperty("programStyles", names[0]);
  menu->setProperty("userStyles", names[1]);
  return 0;
}

void HMSuperSelectToolCtrlr::chooseEntry(QAction* action) {
  if (!action || !action->data().canConvert<HMSuperSelectItemData>()) return;
  const HMSuperSelectItemData item = action->data().value<HMSuperSelectItemData>();
  applyPreset(item.group, item.classID, item.presetID, item.contextMenu ? 1 : 2);
}

void HMSuperSelectToolCtrlr::showContextMenu(QWidget* view, QPoint global) {
  if (!fRunning || fPicked.empty()) return;
  HMSuperSelectFilterMenu menu(view);
  menu.setTitle(QStringLiteral("context_menu"));
  menu.setObjectName(QStringLiteral("superSelectContextMenu"));
  fillFilterMenu(&menu, true);
  if (menu.actions().isEmpty()) return;
  fApply.applyMode = 0;
  MenusTrace(QStringLiteral("context menu"));
  menu.exec(global);
  stopPreview();
  // What was chosen in it is added as it closes.
  if (fApply.applyMode == 1) add();
}

void HMSuperSelectToolCtrlr::startPreview() {
  if (fPreviewing || !fRunning) return;
  fPreviewing = true;
  fHover.reset();
  fHover.applyMode = 0;
  // The parts are seen through the preview, not tinted.
  show();
}

void HMSuperSelectToolCtrlr::stopPreview() {
  fPreviewTimer.stop();
  if (!fPreviewing) return;
  fPreviewing = false;
  fHover.reset();
  fBrowserPreset.clear();
  fBrowserFlags[0] = fBrowserFlags[1] = false;
  if (IPCMaskEditing* controller = editController()) controller->endSuperSelectPreview();
  show();
}

void HMSuperSelectToolCtrlr::onFilterMenuHover(QAction* action) {
  if (!fPreviewing || !action || !action->data().canConvert<HMSuperSelectItemData>()) return;
  const HMSuperSelectItemData item = action->data().value<HMSuperSelectItemData>();
  fHover.group = item.group;
  fHover.classID = item.classID;
  fHover.presetID = item.presetID;
  fHover.applyMode = 1;
  // Only the entry the pointer rests on is shown: each move starts the wait again.
  fPreviewTimer.stop();
  fPreviewTimer.start();
}

void HMSuperSelectToolCtrlr::onShowPreviewTimeOut() {
  IPCMaskEditing* controller = editController();
  if (!fPreviewing || fHover.applyMode == 0 || !controller) return;
  const QImage made = addedMask();
  // Nothing picked: nothing to show it on.
  if (made.isNull()) return;
  const bool effect = fHover.group == PCModel::kGroupEffects;
  const int err = controller->previewSuperSelectFilter(made, effect, fHover.classID, fHover.presetID,
                                                       effect ? std::max(0, fController->getEffectsInsertIndex()) : 0);
  if (err && err != 1007) QV_LOG_EVENT(err);
  MenusTrace(QStringLiteral("preview %1 %2 %3")
                 .arg(fHover.classID, fHover.presetID.isEmpty() ? QStringLiteral("-") : fHover.presetID)
                 .arg(err));
}

int HMSuperSelectToolCtrlr::presetBrowserPreviewPreset(const QString& presetID, bool preview, bool insert) {
  IPCMaskEditing* controller = editController();
  if (!fRunning || fPicked.empty() || !controller || presetID.isEmpty()) return 0;
  if (fPreviewing && presetID == fBrowserPreset && preview == fBrowserFlags[0] && insert == fBrowserFlags[1]) return 0;
  // The parts are seen through the preview, not tinted; pointer events leave them as they are.
  startPreview();
  fBrowserPreset = presetID;
  fBrowserFlags[0] = preview;
  fBrowserFlags[1] = insert;
  // The mask is the parts' union, made at once: the preview shows without a wait.
  const int err = controller->previewSuperSelectPreset(addedMask(), presetID, std::max(0, fController->getEffectsInsertIndex()));
  if (err && err != 1007 && err != 1006 && err != 1016) QV_LOG_EVENT(err);
  MenusTrace(QStringLiteral("preset preview %1 %2").arg(presetID).arg(err));
  return 0;
}

int HMSuperSelectToolCtrlr::presetBrowserLeave() {
  stopPreview();
  return 0;
}

int HMSuperSelectToolCtrlr::presetBrowserApplyPreset(const QString& presetID, bool insert) {
  (void)insert;  // the effects are always inserted, never put in place of the layer's
  if (!fRunning || presetID.isEmpty()) return 0;
  if (fPicked.empty()) {
    fNote = MenusTr("Select parts of the photo first, then click the preset");
    MenusTrace(QStringLiteral("preset %1 with nothing selected").arg(presetID));
    notify();
    return 0;
  }
  applyPreset(PCModel::kGroupEffects, QString(), presetID, 3);
  // The photo as it was before the preview, then the preset's effects on the parts as one step.
  if (IPCMaskEditing* controller = editController()) controller->endSuperSelectPreview();
  add();
  return 0;
}
