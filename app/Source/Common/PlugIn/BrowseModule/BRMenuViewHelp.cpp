// The browse Help menu: the learning hub, online help and tutorials (each only while its page has
// an address), the first-run greeting, the log and the About box; with "ShowDebug" on, the debug
// configuration, the catalogue's metadata and cache dumps, the catalogue repairs (each behind a
// confirmation), one photo's metadata, a file's extracted metadata and the developer's tests. Nothing here reaches the
// network: no update check, feedback or usage page, and a page opens only on a click.
#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "BRCatalogMaintenance.h"
#include "BRController.h"
#include "BRMenuView.h"
#include "BRPlugin.h"
#include "BRUtils.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVQtSysInfo.h"

std::function<bool(const QString&)> BRMenuView::sConfirmRepairHook;

namespace {
// The repair runs once the user agreed to it.
bool confirmRepair(const QString& question) {
  if (BRMenuView::sConfirmRepairHook) return BRMenuView::sConfirmRepairHook(question);
  return QMessageBox::question(HMUtils::mainHostWindow(), QObject::tr("Repair Catalog"), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
}  // namespace

int BRMenuView::buildHelpMenu() {
  QMenu* menu = makeMenu(kHelp, tr("Help"), &BRMenuView::validateHelpMenu);
  BRController* controller = fController;
  BRPlugin* plugin = fPlugin;
  const QString product = plugin ? plugin->productName() : QString();
  // The pages: each entry is enabled only while its page has an address (validateHelpMenu).
  const auto host = [controller] { return controller ? controller->host() : nullptr; };
  addItem(menu, kHelpLearningHub, tr("Learning Hub..."), QKeySequence(), [host] {
    if (KTZHost* h = host()) h->doLearningHub();
  });
  addItem(menu, kHelpOnlineHelp, tr("%1 Online Help...").arg(product), QKeySequence(), [host] {
    if (KTZHost* h = host()) h->doHelp();
  });
  addItem(menu, kHelpVideoTutorials, tr("Video Tutorials"), QKeySequence(), [host] {
    if (KTZHost* h = host()) h->doVideoTutorials();
  });
  if (HMSettings::sharedInstance()->language() == QLocale::English)
    addItem(menu, kHelpGettingStarted, tr("Getting Started..."), QKeySequence(), [plugin] {
      if (plugin) plugin->onShowFirstRun();
    });
  menu->addSeparator();
  addItem(menu, kHelpShowLog, tr("Show Zelk Log"), QKeySequence(), [plugin] {
    if (plugin) plugin->onShowLog();
  });
  menu->addSeparator();
  QAction* about = addItem(menu, kHelpAbout, tr("About %1").arg(product), QKeySequence(), [plugin] {
    if (plugin) plugin->onAbout();
  });
  about->setMenuRole(QAction::AboutRole);
  if (HMSettings::sharedInstance()->showDebug() == 0) return 0;
  // The heading the main window wires to the debug configuration while "ShowDebug" is on.
  addItem(menu, kHelpDebug, QStringLiteral("Debug..."), QKeySequence(), nullptr)->setEnabled(true);
  // Both database entries save the same listing.
  addItem(menu, kHelpDumpESDatabase, QStringLiteral("Dump ES Database..."), QKeySequence(), [plugin] {
    if (plugin) plugin->onDumpMetaDataDatabase();
  });
  // The sync service keeps no database while it is signed out.
  addItem(menu, kHelpDumpCloudDatabase, QStringLiteral("Dump Cloud Database..."), QKeySequence(), [controller] {
    BRUtils::notAvailable(controller ? controller->hostWindow() : nullptr, QStringLiteral("Dump Cloud Database"));
  });
  addItem(menu, kHelpDumpCacheDatabase, QStringLiteral("Dump Cache Database..."), QKeySequence(), [controller] {
    if (controller) controller->onDumpDiskCacheDatabase();
  });
  addItem(menu, kHelpResolveMissingFolders, QStringLiteral("Resolve Missing Folders..."), QKeySequence(), [controller] {
    if (confirmRepair(QStringLiteral("Look for catalogued folders that are missing on disk and offer to locate or "
                                     "remove them?")))
      BRCatalogMaintenance::onResolveMissingFolders(QVExploreService::sharedInstance(),
                                                    controller ? controller->hostWindow() : nullptr);
  });
  addItem(menu, kHelpResolveDuplicateFolders, QStringLiteral("Resolve Duplicate Folders..."), QKeySequence(),
          [controller] {
            if (confirmRepair(QStringLiteral("Merge catalogued folders that appear more than once in the catalog?")))
              BRCatalogMaintenance::onResolveDuplicateFolders(QVExploreService::sharedInstance(),
                                                              controller ? controller->hostWindow() : nullptr);
          });
  menu->addSeparator();
  addItem(menu, kHelpShowMetadata, QStringLiteral("Show Metadata..."), QKeySequence(), [plugin] {
    if (plugin) plugin->onShowMetaData();
  });
  addItem(menu, kHelpDumpMetadata, QStringLiteral("Dump Metadata..."), QKeySequence(), [plugin] {
    if (plugin) plugin->onDumpMetaData();
  });
  addItem(menu, kHelpDumpMetadataDatabase, QStringLiteral("Dump Metadata Database..."), QKeySequence(), [plugin] {
    if (plugin) plugin->onDumpMetaDataDatabase();
  });
  addItem(menu, kHelpExtractMetadata, QStringLiteral("Extract Metadata..."), QKeySequence(), [plugin] {
    if (plugin) plugin->onExtractMetadata();
  });
  menu->addSeparator();
  addItem(menu, kHelpTestUIButtons, QStringLiteral("Test UI Buttons"), QKeySequence(), [] {
    if (IHMMainWindow* main = IHMMainWindow::shared()) main->onTestUIButtons();
  });
  // The preset converter runs in a debug build only, and says so elsewhere rather than doing
  // nothing; the photo and effects testers run in every build.
  const auto window = [controller] { return controller ? controller->hostWindow() : nullptr; };
  addItem(menu, kHelpTestPresetConverter, QStringLiteral("Test Preset Converter"), QKeySequence(), [window] {
    IHMMainWindow* main = IHMMainWindow::shared();
    if (main && QVQtSysInfo::isDebugBuild())
      main->onTestPresetConverter();
    else
      BRUtils::notAvailable(window(), QStringLiteral("Test Preset Converter"));
  });
  addItem(menu, kHelpTestRawPhotos, QStringLiteral("Test Raw Photos..."), QKeySequence(), [] {
    if (IHMMainWindow* main = IHMMainWindow::shared()) main->onTestRawPhotos();
  });
  addItem(menu, kHelpTestEffects, QStringLiteral("Test Effects..."), QKeySequence(), [] {
    if (IHMMainWindow* main = IHMMainWindow::shared()) main->onTestEffects();
  });
  return 0;
}

void BRMenuView::validateHelpMenu() {
  // The menu's one count of the selection (asking the grid for its supported keys took 0.1 s
  // with 10,000 photos selected).
  BRController::MenuSelectionContext context;
  if (fController) fController->createMenuContext(context, {});
  const int selected = context.supportedCount;
  for (int id : {kHelpShowMetadata, kHelpDumpMetadata})
    if (QAction* item = action(id)) item->setEnabled(selected == 1);
  if (QAction* about = action(kHelpAbout)) about->setEnabled(QApplication::activeModalWidget() == nullptr);
  KTZHost* host = fController ? fController->host() : nullptr;
  const std::pair<int, int> pages[] = {{kHelpLearningHub, kKTZHelpPageLearningHub},
                                       {kHelpOnlineHelp, kKTZHelpPageOnlineHelp},
                                       {kHelpVideoTutorials, kKTZHelpPageVideoTutorials}};
  for (const auto& [id, page] : pages)
    if (QAction* item = action(id)) item->setEnabled(host && host->hasHelpPage(page));
}
