// The browse Cloud menu of the sync service: its settings and, with the sync debug switch, the
// service's developer tools; the ones that need sync enabled follow it as the menu opens.
#include <QAction>
#include <QFileDialog>

#include "BRController.h"
#include "BRDiagnostics.h"
#include "BRMenuView.h"
#include "BRResetSyncWorkflow.h"
#include "PendingPresetCloudStubs.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVMenuText.h"

// Fills the cloud menu and leaves the work to the sync engine, the controller or a workflow. The
// builder adds the settings item and stops there unless the controller reports sync debugging;
// otherwise it walks a table of tool rows and adds an item for each. Handlers look the engine up
// when chosen, not when the menu is built. The validator repeats the debug test, then switches
// four of the tools by the engine's state. The hook, when set, takes the place of the settings
// window.
std::function<void(QWidget* parent)> BRMenuView::sShowSyncSettingsHook;

namespace {

bool SyncEnabled() {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  return engine && engine->isEnabled();
}

// The most selected photo's preview of a kind taken off the service; nothing without a photo.
void DeleteSyncPreview(BRController* controller, int kind) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QVExploreKey key = controller ? controller->mostSelectedKey() : QVExploreKey();
  if (!engine || !catalogue || !key.isValid()) return;
  QString guid;
  // Zero means success here; a failed lookup or an empty guid ends the call before the engine is
  // asked to delete.
  if (catalogue->guidForKey(key, &guid) != 0 || guid.isEmpty()) return;
  engine->deletePreview(guid, kind);
}

// The engine's storage report into the file the user names (nothing when cancelled).
void SaveStorageReport(BRController* controller) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine) return;
  QString report;
  // Made before the file dialog opens, so the report describes the engine at the moment of the
  // command; cancelling only drops the text.
  engine->createStorageReport(report);
  const QString caption = BRMenuView::tr("Save Report");
  // The hook, when set, supplies the path in place of the dialog; an empty path from either one
  // means cancelled.
  const QString path = BRDiagnostics::sSaveFileHook
                           ? BRDiagnostics::sSaveFileHook(caption, QStringLiteral("Report.txt"))
                           : QFileDialog::getSaveFileName(controller ? controller->hostWindow() : nullptr, caption,
                                                          QStringLiteral("Report.txt"), QStringLiteral("Text (*.txt)"));
  if (path.isEmpty()) return;
  BRDiagnostics::writePrivately(path, report.toUtf8());
}

}  // namespace

int BRMenuView::buildDevivIzuvaraMenu() {
  QMenu* menu = makeMenu(kCloud, QVMenuText::kDevivIzuvaraMenu, &BRMenuView::validateDevivIzuvaraMenu);
  BRController* controller = fController;
  QAction* configure =
      addItem(menu, kCloudConfigure, QVMenuText::kDevivIzuvaraMenuConfigureDevivIzuvara, QKeySequence(), [controller] {
        // The validator does not switch this item, so the test is made at the click: with sync
        // off, choosing it does nothing.
        if (!SyncEnabled()) return;
        QWidget* parent = controller ? controller->hostWindow() : nullptr;
        if (sShowSyncSettingsHook)
          sShowSyncSettingsHook(parent);
        else
          HMDevivIzuvaraConfig::showSettings(parent);
      });
  // Qt on macOS may move an item into the application menu when its text looks like a settings
  // entry; NoRole keeps this one here.
  configure->setMenuRole(QAction::NoRole);
  if (!controller || !controller->syncDebug()) return 0;

  // The developer tools, each one call of the engine (none: nothing happens).
  auto engineCall = [](void (*call)(QVDevivIzuvara*)) {
    // Only a plain function pointer is captured, which works because the lambdas passed in capture
    // nothing. A row that needs the controller has to bring its own handler.
    return [call] {
      if (QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance()) call(engine);
    };
  };
  const struct {
    int id;
    QString text;
    std::function<void()> handler;
  } rows[] = {
      {kCloudReset, tr("Reset %1  (Internal Shortcut)").arg(QString::fromLatin1(QVDevivIzuvara::kMarketingName)),
       [controller] { BRResetSyncWorkflow::reset(controller ? controller->hostWindow() : nullptr); }},
      {kCloudRunAuditJob, tr("Run Audit Job (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->runAuditJob(); })},
      {kCloudClearMessageBus, tr("Clear Message Bus (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->clearMessageBus(false); })},
      {kCloudClearStorage, tr("Clear Storage for User (Developer Tool)"),
       [controller] {
         if (controller) controller->syncClearBackblaze();
       }},
      {kCloudCalculateStorageUsage, tr("Calculate Storage Usage (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->calculateStorageUsageAsync(); })},
      {kCloudDeleteEditablePreview, tr("Delete Editable Preview (Developer Tool)"),
       [controller] { DeleteSyncPreview(controller, 8); }},
      {kCloudDeleteOriginal, tr("Delete Original (Developer Tool)"),
       [controller] { DeleteSyncPreview(controller, 16); }},
      {kCloudFullDownload, tr("Full Download  (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->startFullDownload(true); })},
      {kCloudFullDownloadNoImages, tr("Full Download No Images (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->startFullDownload(false); })},
      {kCloudStorageReport, tr("Storage Report (Developer Tool)"), [controller] { SaveStorageReport(controller); }},
      {kCloudCreateBlurhash, tr("Create Blurhash (Developer Tool)"),
       [controller] {
         if (controller) controller->testBlurhash();
       }},
      {kCloudSyncronizeAssets, tr("Syncronize Assets (Developer Tool)"),
       engineCall([](QVDevivIzuvara* e) { e->syncronizeAssets(); })},
  };
  for (const auto& row : rows) addItem(menu, row.id, row.text, QKeySequence(), row.handler);
  return 0;
}

void BRMenuView::validateDevivIzuvaraMenu() {
  // Without sync debugging the builder returned before adding the tools, so there is nothing to
  // switch.
  if (!fController || !fController->syncDebug()) return;
  const bool enabled = SyncEnabled();
  // The other tools are not switched here and keep their state with sync off; those that call the
  // engine still do nothing when there is none.
  for (int id : {kCloudReset, kCloudClearMessageBus, kCloudClearStorage, kCloudCalculateStorageUsage})
    if (QAction* item = action(id)) item->setEnabled(enabled);
}
