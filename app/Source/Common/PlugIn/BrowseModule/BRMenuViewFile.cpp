// The browse File menu: a folder chosen to browse, the home and desktop folders, a folder added
// to the catalogue, the Edit-in items of the editing modules, RAW+JPEG grouping, HDR from the
// selection and quitting. Commands with nothing behind them in this build are not offered.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "BRController.h"
#include "BRMenuView.h"
#include "BRMergeCmds.h"
#include "BRPlugin.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtPath.h"

std::function<QString()> BRMenuView::sChooseFolderHook;

namespace {
// Opens the folder in the grid view.
void browseTo(BRController* controller, const QString& folder) {
  if (!controller || folder.isEmpty()) return;
  controller->openPath(QVQtPath(folder), true, true);
  controller->openGridView();
}
}  // namespace

int BRMenuView::buildFileMenu() {
  QMenu* menu = makeMenu(kFile, QVMenuText::kFileMenu, &BRMenuView::validateFileMenu);
  BRController* controller = fController;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  addItem(menu, kFileBrowseFolder, QVMenuText::kFileMenuBrowseFolder, QVKeySequence::kBrowseFolder(), [controller] {
    const QString folder =
        sChooseFolderHook ? sChooseFolderHook()
                          : QFileDialog::getExistingDirectory(controller ? controller->hostWindow() : nullptr,
                                                              QVMenuText::kFileMenuBrowseFolder.chopped(3));
    browseTo(controller, folder);
  });
  addItem(menu, kFileBrowseHome, QVMenuText::kFileMenuBrowseHome, QKeySequence(), [controller] {
    browseTo(controller, HMSettings::sharedInstance()->browseDefaultPhotoLocation().path());
  });
  addItem(menu, kFileBrowseDesktop, QVMenuText::kFileMenuBrowseDesktop, QKeySequence(), [controller] {
    browseTo(controller, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  });
  menu->addSeparator();
  addItem(menu, kFileAddCatalogedFolder, QVMenuText::kFileMenuAddCatalogedFolder, QKeySequence(), [controller] {
    if (controller) controller->onAddCatalogSourceClicked();
  });
  menu->addSeparator();
  buildEditInMenuItems(menu);
  menu->addSeparator();
  QAction* group = addItem(menu, kFileGroupRawPlusJpg, QVMenuText::kFileMenuGroupRAWPlusJPG, QKeySequence(), nullptr);
  group->setCheckable(true);
  group->setEnabled(true);
  connect(group, &QAction::triggered, this, [this](bool checked) {
    // The setting is stored before the module hears of the change.
    HMSettings::sharedInstance()->setGroupRawPlusJpg(checked);
    if (fPlugin) fPlugin->onGroupRawPlusJpgChanged();
  });
  if (config && config->supportsCreateHDR()) {
    menu->addSeparator();
    addItem(menu, kFileCreateHDR, QVMenuText::kFileMenuCreateHDR, QKeySequence(), [controller] {
      if (controller) BRMergeCmds::createHDR(*controller);
    });
  }
  menu->addSeparator();
  QAction* quit = addItem(menu, kFileExit, QVMenuText::kFileMenuExit, QVKeySequence::kExit(), [] {
    if (HMMainWindow* main = HMMainWindow::sInstance) main->close();
  });
  quit->setMenuRole(QAction::QuitRole);
  return 0;
}

void BRMenuView::validateFileMenu() {
  if (!fController) return;
  BRController::MenuSelectionContext context;
  fController->createMenuContext(context, {});
  if (QAction* hdr = action(kFileCreateHDR)) hdr->setEnabled(fController->canCreateHDR());
  if (QAction* group = action(kFileGroupRawPlusJpg)) group->setChecked(HMSettings::sharedInstance()->groupRawPlusJpg());
  for (int id : actionIds())
    if (isEditInMenuAction(id)) action(id)->setEnabled(context.photoCount > 0 && context.supportedCount > 0);
}
