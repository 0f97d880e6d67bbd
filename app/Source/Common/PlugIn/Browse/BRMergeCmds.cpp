// The browse's merge commands: the selection turned into the photos or folders of a merge, the
// questions asked, then the run.
#include "BRMergeCmds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "BRController.h"
#include "BRGridController.h"
#include "BRHDRBatchMgr.h"
#include "BRHDRMgr.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUtils.h"
#include "HMHostConfig.h"
#include "HMTimelapse.h"
#include "HMTimelapseDlg.h"
#include "HMTimelapseParams.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {
// Turns the current browse selection into a merge and returns a result code. createHDR sends a
// selection without folders to a single merge and hands folders to a batch, while onTimelapse
// collects at least two photos for a movie. The controller supplies the selection, the parent
// window and the host, and is told to refresh when new files should appear. A question the user
// declines ends the command with 1007.
QString MergeText(const char* text) { return QCoreApplication::translate("BRMergeCmds", text); }
}  // namespace

// Replaces a selected folder by the readable files directly inside it, in name order; subfolders
// are not entered and file types are not checked. Selecting a.jpg and a folder holding c.jpg and
// d.txt gives a.jpg, c.jpg, d.txt. An empty folder adds nothing.
QList<QVQtPath> BRMergeCmds::mergePaths(BRController& controller) {
  QList<QVQtPath> paths;
  for (const QVQtPath& path : controller.getSelectedPathsForView(true, false)) {
    const QFileInfo info(path.path());
    if (!info.isDir()) {
      paths << path;
      continue;
    }
    const QFileInfoList files = QDir(path.path()).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) paths << QVQtPath(file.absoluteFilePath());
  }
  return paths;
}

int BRMergeCmds::createHDR(BRController& controller) {
  const QList<QVExploreKey> selection = controller.getSelectedKeysForView(true, false);
  int photos = 0, folders = 0, layered = 0, extras = 0;
  controller.countKeyCollectionByAttribute(selection, photos, folders, layered, extras);
  // One folder in the selection is enough to choose the batch, and photos selected beside it are
  // then left out: three photos and one folder merge only the folder.
  if (folders == 0) return createSingleHDR(controller);
  QList<QVExploreKey> containers;
  BRModelAdaptor* model = controller.browseModel();
  for (const QVExploreKey& key : selection)
    if (model && model->isContainer(key)) containers << key;
  // Without a model, or with no key it calls a container, nothing is asked and 0 is returned.
  return containers.isEmpty() ? 0 : createBatchedHDR(controller, containers);
}

int BRMergeCmds::createSingleHDR(BRController& controller) {
  BRHDRDlgConfig config;
  config.showAlignment = true;
  config.showGhostReduction = true;
  config.showPanes = true;
  // Lives only for this call; the selector below holds the controller by reference, which is valid
  // because run finishes before either goes away.
  BRHDRMgr manager{config};
  manager.setBrowseModel(controller.browseModel());
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) manager.setHost(plugin->host());
  // The result is shown selected in the grid before it opens.
  manager.setSelector([&controller](const QVExploreKey& key) {
    // Selecting is tried only after the refresh returned 0; otherwise the refresh's own code goes
    // back to the manager.
    const int refreshed = controller.refreshGridSync();
    return refreshed != 0 ? refreshed : controller.selectKey(key);
  });
  // The keys must be set before run, as must the model, host and selector above.
  manager.setKeysFromPaths(mergePaths(controller));
  return manager.run(controller.hostWindow(), {});
}

int BRMergeCmds::createBatchedHDR(BRController& controller, const QList<QVExploreKey>& folders) {
  ZarvoMessageBox box(MergeText("Batch HDR"), MergeText("Create new HDR photos from the selected folders?"),
                      controller.hostWindow());
  // The two sentences are joined as the detail reads them.
  box.setInformativeText(
      MergeText("The contents of each selected folder will be used to create a new merged HDR photo.The new HDR "
                "photo will live in the folder for the source brackets."));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.button(QMessageBox::Ok)->setText(MergeText("Create HDR Photos"));
  box.setDefaultButton(QMessageBox::Ok);
  // Anything but OK, closing the box included, leaves before a batch is made.
  if (box.exec() != QMessageBox::Ok) return 1007;
  BRPlugin* plugin = BRPlugin::sharedInstance();
  BRHDRBatchMgr batch(plugin ? plugin->host() : controller.host(), folders);
  const int result = batch.runHdrBatch(controller.hostWindow());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("browse: batch hdr %1 folders %2 merged").arg(folders.size()).arg(batch.results().size()));
  // The merged photos join the folder shown when it is one of the folders.
  if (!batch.results().isEmpty()) controller.refreshView();
  // The refresh above depends on merged photos and not on this code, so a batch that ends in an
  // error after some merges still shows them.
  return result;
}

QString BRMergeCmds::notEnoughPhotosForTimelapseText() {
  return MergeText("There are not enough photos to create a Time-Lapse.");
}

int BRMergeCmds::onTimelapse(BRController& controller) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  // The selected photos in the order the grid shows them.
  QList<QVExploreKey> photos;
  for (const QVExploreKey& key : controller.getSelectedKeysForView(true, false))
    if (catalogue->isPhotoAnalog(key)) photos << key;
  // Counts photos only: one photo and two folders make 1, and the warning appears.
  if (photos.size() < 2) {
    const HMHostConfig* config = HMHostConfig::sharedInstance();
    ZarvoMessageBox::warning(controller.hostWindow(), config ? config->productName() : QString(),
                             notEnoughPhotosForTimelapseText());
    return 1007;
  }
  const QVExploreKey first = photos.first();
  HMTimelapseParams* made = nullptr;
  if (!HMTimelapseDlg::run(first, photos, made, controller.hostWindow())) return 1007;
  // Holds the parameters from here on, so the early return below needs no release by hand.
  QVRef<HMTimelapseParams> params(made);
  QVQtPath source;
  if (const int rc = catalogue->pathFromKey(first, &source)) return rc;
  // The output path is derived from the first photo's path and the chosen parameters, and must be
  // set before run.
  params->outputFile = HMTimelapse::createOutputPath(source, *params.get());
  // The grid's own previews wait while a foreground build asks the preview service for frames.
  const bool foreground = !params->background;
  // Must be paired with the call after run; a return added in between would leave the grid's
  // previews paused.
  if (foreground) controller.pauseCatalogPreviewGeneration(true);
  KTZHost* host = controller.host();
  const int rc =
      HMTimelapse::run(first, photos, params.get(), host ? host->taskMgr() : nullptr, controller.hostWindow());
  if (foreground) controller.pauseCatalogPreviewGeneration(false);
  // A finished movie joins the folder shown.
  if (rc == 0 && foreground) controller.refreshView();
  return rc;
}
