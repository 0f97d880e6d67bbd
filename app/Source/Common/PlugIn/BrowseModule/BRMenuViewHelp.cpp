// The browse Help menu: the first-run greeting, the log and the About box; with "ShowDebug" on,
// the catalogue repairs (each behind a confirmation), one photo's metadata and the developer's
// button test. Nothing here reaches the network: no update check, feedback or usage page.
#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "BRCatalogMaintenance.h"
#include "BRController.h"
#include "BRMenuView.h"
#include "BRPlugin.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVExploreService.h"

std::function<bool(const QString&)> BRMenuView::sConfirmRepairHook;

namespace {
// The repair runs once the user agreed to it.
bool confirmRepair(const QString& question) {
  if (BRMenuView::sConfirmRepairHook) return BRMenuView::sConfirmRepairHook(question);
  return QMessageBox::question(HMMainWindow::sInstance, QObject::tr("Repair Catalog"), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
}  // namespace

int BRMenuView::buildHelpMenu() {
  QMenu* menu = makeMenu(kHelp, tr("Help"), &BRMenuView::validateHelpMenu);
  BRController* controller = fController;
  BRPlugin* plugin = fPlugin;
  const QString product = plugin ? plugin->productName() : QString();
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
  menu->addSeparator();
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
  menu->addSeparator();
  addItem(menu, kHelpTestUIButtons, QStringLiteral("Test UI Buttons"), QKeySequence(), [] {
    if (HMMainWindow* main = HMMainWindow::sInstance) main->onTestUIButtons();
  });
  return 0;
}

void BRMenuView::validateHelpMenu() {
  const int selected = fController ? int(fController->getSelectedKeys(true).size()) : 0;
  for (int id : {kHelpShowMetadata, kHelpDumpMetadata})
    if (QAction* item = action(id)) item->setEnabled(selected == 1);
  if (QAction* about = action(kHelpAbout)) about->setEnabled(QApplication::activeModalWidget() == nullptr);
}
