// The sources context menu: the entry table, the facts read from the catalogue and the disk, and
// the menu built from them with each entry's action.
#include "BRSourcesContextMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include "BRCatalogPaneCtrlr.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "BRUtils.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "HMFileOpService.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "QVWidgets.h"

using Id = BRSourcesContextMenu::Id;

namespace {

// The text is the lookup key and has to be the untranslated English; the pane's class name is the
// context, so the same words can be translated differently in the two panes.
QString SourcesMenuTr(bool catalogPane, const char* text) {
  return QCoreApplication::translate(catalogPane ? "BRCatalogPaneCtrlr" : "BRFoldersPaneCtrlr", text);
}

// Callers pass their own __LINE__ so that the log points at the failing call and not at this
// helper. Code 1007 is passed over in silence, as success is.
void LogFailure(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

}  // namespace

QString BRSourcesContextMenu::previewSizeText(EQVExploreCatalogPreviewPolicy policy) {
  switch (policy) {
    case kQVExploreCatalogPreviewPolicyMinimal: return QCoreApplication::translate("BRUtils", "Minimal");
    case kQVExploreCatalogPreviewPolicyMedium: return QCoreApplication::translate("BRUtils", "Medium");
    // The default covers the standard policy and also every value without an entry of its own,
    // such as the "none" policy.
    default: return QCoreApplication::translate("BRUtils", "Standard Sized");
  }
}

// Works from the facts alone and asks neither the catalogue nor the disk, so every condition for
// an entry has to be a field that gather fills. The order of the calls is the order in the menu.
QList<BRSourcesContextMenu::Entry> BRSourcesContextMenu::entries(const Facts& f) {
  QList<Entry> out;
  // The catalogued-folders pane still gets its menu without a record; entries that need one are
  // then left out or disabled.
  if (!f.catalogPane && !f.record) return out;
  const bool cat = f.catalogPane;
  // The local-drives pane keeps a volume's root itself out of the file operations.
  const bool notRoot = cat || !f.volumeRoot;
  // Takes the untranslated text and leaves the entry uncheckable; an entry with a check mark or a
  // filled-in name is appended by hand below.
  auto add = [&](Id id, const char* text, bool enabled) { out.append({id, SourcesMenuTr(cat, text), enabled}); };
  auto separator = [&] { out.append({Id::kSeparator, QString(), true}); };

  add(Id::kColor, "Color", true);
  separator();
  add(Id::kCopy, "Copy", !f.extras && f.online && notRoot);
  add(Id::kPaste, "Paste", !f.extras && f.online && f.hasPaste && notRoot);
  add(Id::kRename, "Rename...", f.online && notRoot);
  add(Id::kDelete, "Delete", f.online && f.canDelete && notRoot);
  add(Id::kAddSubfolder, "Add Subfolder", f.writable && f.online && !f.extras);
  separator();
  if (!cat && f.record && f.catalogNumber < 1) add(Id::kMakeCataloged, "Make Cataloged Folder", f.writable);
  if (cat) {
    add(Id::kRemoveCataloged, "Remove Cataloged Folder", f.record && f.catalogRoot);
    add(Id::kPreviewSize, "Preview Size", true);
  }
  // In the catalogued-folders pane only a catalogued folder itself gets the sync entries, not the
  // folders below it; in the local-drives pane any folder with a record does.
  if (f.record && f.syncShown && (!cat || f.catalogRoot)) {
    const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
    if (f.syncState == 4) {
      // The local-drives pane leaves these enabled throughout; the other pane enables them only at
      // the root of the published tree.
      const bool enabled = !cat || f.syncRoot;
      // The text is translated with its %1 still in place and the service name is put in
      // afterwards; with the name already inside, the lookup would not find the key.
      out.append({Id::kUnpublish, SourcesMenuTr(cat, "Unpublish from %1").arg(service), enabled});
      add(Id::kSyncOptions, "Sync Options", enabled);
    } else {
      out.append({Id::kPublish, SourcesMenuTr(cat, "Publish to %1").arg(service), f.writable && f.catalogNumber > 0});
    }
  }
  separator();
  if (f.exportShown) {
    add(Id::kExport, "Export...", f.online && notRoot);
    if (f.presetsShown && notRoot) add(Id::kExportWithPreset, "Export with Preset", true);
    separator();
  }
  add(Id::kShowInFileManager, "Show in File Manager", f.online);
  // Without a record the entry keeps its default (enabled) in the catalogued-folders pane.
  Entry subfolders{Id::kShowSubfolders, SourcesMenuTr(cat, "Show Subfolder Contents"),
                   f.catalogNumber > 0 || (cat && !f.record)};
  subfolders.checkable = true;
  subfolders.checked = f.showSubfolders;
  out.append(subfolders);
  return out;
}

// Starts from the defaults of Facts and overwrites what it can learn, so a step that fails leaves
// the cautious value: no record, not writable, not catalogued. Without a pane or model only
// catalogPane is set.
BRSourcesContextMenu::Facts BRSourcesContextMenu::gather(BRSourcesPaneCtrlr* pane, const QModelIndex& index,
                                                         bool catalogPane) {
  Facts f;
  f.catalogPane = catalogPane;
  BRSourcesTreeViewModel* model = pane ? pane->viewModel() : nullptr;
  if (!model) return f;
  const QVQtPath path(model->pathForIndex(index).path(), true);
  BRSourcesTreeViewNode* node = model->nodeFromIndex(index);
  HMSourcesModel* sources = HMSourcesModel::instance();
  f.extras = HMUtils::isExtrasPath(path, false);
  f.online = sources->isVolumeOnline(path);
  // The online test comes first, so a path on an unmounted volume is not probed for writing.
  f.writable = f.online && HMUtils::isPathWriteable(path);
  f.volumeRoot = !catalogPane && QVQtPathUtils::isVolume(path);
  f.canDelete = node && node->canDeleteNode();
  f.hasPaste = HMUtils::hasPasteItems();
  f.showSubfolders = pane->controller() && pane->controller()->showSubFolders();
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey key;
  // Without the service rc gets a code other than 0, which is logged and also skips the read
  // below.
  int rc = service ? service->keyFromPath(path, &key) : 1063;
  LogFailure(rc, __LINE__);
  QVExploreBaseItem* item = nullptr;
  if (rc == 0 && key.isValid()) {
    rc = service->readFolderCopy(key, &item);
    LogFailure(rc, __LINE__);
  }
  // The type is checked before the cast; an item of another type counts as no record and leaves
  // the catalogue facts at their defaults.
  if (item && item->type() == kExploreItemFolder) {
    auto* folder = static_cast<QVExploreFolder*>(item);
    f.record = true;
    f.catalogRoot = folder->isCatalogRoot();
    // Three signs count as catalogued: the record's own count, its being a catalogue root, or a
    // catalogue found for its path, which covers a folder that merely lies inside one. The number
    // is only ever 1 or 0 here, which suffices because entries just compares it with zero.
    const bool inCatalog = folder->catalogCount() > 0 || f.catalogRoot || !sources->getCatalogGivenPath(path).isEmpty();
    f.catalogNumber = inCatalog ? 1 : 0;
  }
  // Gives back the copy that was read. The folder pointer above is the same object, so everything
  // needed from it has to be taken before this point.
  if (item) item->Release();
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  // Signed out, the sync service neither runs nor publishes: no sync entries.
  f.syncShown = sync && sync->isEnabled();
  // The export engine cannot yet run from a folder's menu: its entries stay off.
  f.exportShown = false;
  f.presetsShown = false;
  if (catalogPane) {
    EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyStandard;
    // A failed lookup and the "none" policy both fall back to standard, so that the submenu, which
    // has no entry for "none", still shows a check mark.
    if (sources->getPreviewPolicyOfRootCatalogPath(path, policy) != 0 || policy == kQVExploreCatalogPreviewPolicyNone)
      policy = kQVExploreCatalogPreviewPolicyStandard;
    f.previewPolicy = policy;
  }
  return f;
}

// Reads the facts once and turns them into entries, then into actions; the enabled states stay as
// they were at that moment, even if the folder changes while the menu is open.
QMenu* BRSourcesContextMenu::build(BRSourcesPaneCtrlr* pane, const QModelIndex& index, bool catalogPane,
                                   QWidget* parent) {
  BRSourcesTreeViewModel* model = pane ? pane->viewModel() : nullptr;
  if (!model || !index.isValid()) return nullptr;
  const Facts facts = gather(pane, index, catalogPane);
  const QList<Entry> list = entries(facts);
  if (list.isEmpty()) return nullptr;
  // The actions capture the guid, path and key by value and not the index, because the tree's rows
  // may change while the menu is open and an index would then no longer fit.
  const QString guid = model->guidForIndex(index);
  const QVQtPath path(model->pathForIndex(index).path(), true);
  QVExploreKey key;
  if (QVExploreService* service = QVExploreService::sharedInstance()) service->keyFromPath(path, &key);
  IBRController* controller = pane->controller();

  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("BRSourcesContextMenu"));
  QVWidgetsInitStyledMenu(menu);
  for (const Entry& entry : list) {
    if (entry.id == Id::kSeparator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (entry.id == Id::kColor || entry.id == Id::kPreviewSize || entry.id == Id::kSyncOptions ||
        entry.id == Id::kExportWithPreset) {
      QMenu* sub = QVWidgetsCreateStyledMenu(entry.text, menu);
      // This is the action that opens the submenu, so the name and enabled state set further down
      // apply to the submenu as a whole.
      action = menu->addMenu(sub);
      if (entry.id == Id::kColor) {
        BRUtils::populateColorMenu(
            sub, key,
            [controller](const QVExploreKey& picked, const QString& label) {
              if (controller) LogFailure(controller->saveLabel({picked}, label), __LINE__);
            },
            nullptr, true, true);
      } else if (entry.id == Id::kPreviewSize) {
        // An action group is exclusive by default: choosing one size takes the check mark off the
        // other two.
        auto* group = new QActionGroup(sub);
        for (auto policy : {kQVExploreCatalogPreviewPolicyMinimal, kQVExploreCatalogPreviewPolicyMedium,
                            kQVExploreCatalogPreviewPolicyStandard}) {
          QAction* size = sub->addAction(previewSizeText(policy));
          size->setCheckable(true);
          size->setChecked(policy == facts.previewPolicy);
          size->setData(int(policy));
          group->addAction(size);
          // For any other kind of pane the cast gives null and the choice does nothing.
          auto* catalog = qobject_cast<BRCatalogPaneCtrlr*>(pane);
          QObject::connect(size, &QAction::triggered, menu, [catalog, path, policy] {
            if (catalog) catalog->previewSizePolicyChanged(path, policy);
          });
        }
      }
    } else {
      action = menu->addAction(entry.text);
    }
    // The name carries the entry's number in Id, for example "sources-menu-2" for kCopy, and does
    // not depend on the language. A new value in the middle of the enum shifts the names after it.
    action->setObjectName(QStringLiteral("sources-menu-%1").arg(int(entry.id)));
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    action->setShortcut(QKeySequence());
    const Id id = entry.id;
    // The menu is the context object, so the connection ends with it. The pane and the controller
    // are plain pointers and have to outlive the open menu. The checked argument is the state
    // after the click, which only the subfolders entry uses.
    QObject::connect(action, &QAction::triggered, menu, [pane, controller, guid, path, key, id](bool checked) {
      switch (id) {
        case Id::kCopy: HMUtils::copyKeysToPasteBuffer({key}); break;
        case Id::kPaste:
          // The undo step is added only when the paste reported 0; a failed paste leaves the undo
          // list alone.
          if (HMFileOpService::sharedInstance()->pasteToTarget(path.path()) == 0)
            if (IBRBrowseModule* module = IBRBrowseModule::shared()) module->addFileOpServiceUndoProxy();
          break;
        case Id::kRename: pane->renamePath(path.path()); break;
        case Id::kDelete: pane->deletePath(path.path()); break;
        case Id::kAddSubfolder: pane->addSubfolder(path.path()); break;
        case Id::kMakeCataloged:
          if (controller) {
            IBRController::CreateCatalogParams params;
            params.interactive = true;
            params.previewPolicy = kQVExploreCatalogPreviewPolicyStandard;
            params.syncPolicy = 0;
            controller->addCatalogFolders({path}, params);
          }
          break;
        case Id::kRemoveCataloged:
          if (auto* catalog = qobject_cast<BRCatalogPaneCtrlr*>(pane)) catalog->removeCatalog(guid);
          break;
        case Id::kShowInFileManager: HMUtils::showInFileBrowser({path}); break;
        case Id::kShowSubfolders: pane->showSubfolder(path, checked); break;
        default: break;
      }
    });
  }
  return menu;
}

void BRSourcesContextMenu::exec(BRSourcesPaneCtrlr* pane, const QModelIndex& index, bool catalogPane,
                                const QPoint& at) {
  QMenu* menu = build(pane, index, catalogPane, pane ? pane->treeView() : nullptr);
  if (!menu) return;
  if (HMUtils::startupTraceEnabled()) {
    // Test tooling: each entry's box on the screen once the menu shows.
    QTimer::singleShot(0, menu, [menu] {
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QRect box(menu->mapToGlobal(menu->actionGeometry(action).topLeft()), menu->actionGeometry(action).size());
        // Spaces in the text become underscores, "Add Subfolder" giving "Add_Subfolder", so that
        // each value in the line stays one word.
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: menu entry %1 %2 %3 %4 %5 %6")
                                                 .arg(QString(action->text()).replace(QLatin1Char(' '), QLatin1Char('_')))
                                                 .arg(box.x())
                                                 .arg(box.y())
                                                 .arg(box.width())
                                                 .arg(box.height())
                                                 .arg(action->isEnabled() ? "enabled" : "disabled"));
      }
    });
  }
  // Runs an event loop of its own, in which the chosen action's handler is called; by the time it
  // returns the handler is done and the menu can be deleted.
  menu->exec(at);
  delete menu;
}
