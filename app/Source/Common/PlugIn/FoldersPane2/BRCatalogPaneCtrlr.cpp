// The catalogued folders' pane: its "+" button's folder dialog and the folders dropped on it.
#include "BRCatalogPaneCtrlr.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "BRSourcesPane.h"
#include "BRSourcesTreeViewModel.h"
#include "HMSourcesModel.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {
BRCatalogPaneCtrlr::FolderChooser gCatalogFolderChooser;
}  // namespace

void BRCatalogPaneCtrlr::setFolderChooserForTesting(FolderChooser chooser) { gCatalogFolderChooser = std::move(chooser); }

void BRCatalogPaneCtrlr::onAddSourceClicked() {
  QString folder;
  if (gCatalogFolderChooser)
    folder = gCatalogFolderChooser();
  else
    folder = QFileDialog::getExistingDirectory(pane() ? pane()->window() : nullptr, tr("Select Folder to Catalog"),
                                               QVQtPathUtils::homeFolder(),
                                               QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (!folder.isEmpty()) addCatalogedFolders({folder});
}

int BRCatalogPaneCtrlr::addCatalogedFolders(const QStringList& paths) {
  int added = 0;
  QStringList refused;
  for (const QString& given : paths) {
    const QString path = QDir::cleanPath(given);
    if (path.isEmpty() || !QFileInfo(path).isDir() ||
        !HMSourcesModel::instance()->addCatalog(QVQtPath(path, true), kQVExploreCatalogPreviewPolicyStandard))
      refused << QDir::toNativeSeparators(path);
    else
      ++added;
  }
  if (added > 0 && viewModel()) viewModel()->refreshRootNodes();
  if (!refused.isEmpty())
    ZarvoMessageBox::warning(pane() ? pane()->window() : nullptr, tr("Add Cataloged Folder"),
                             tr("These could not be made Cataloged Folders (only folders can):\n%1")
                                 .arg(refused.join(QLatin1Char('\n'))),
                             ZarvoMessageBox::Ok);
  return added;
}
