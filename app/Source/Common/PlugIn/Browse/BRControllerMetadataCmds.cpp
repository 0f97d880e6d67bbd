// The browse controller's metadata commands: the catalogue's metadata of the selected photos read
// again from their files, after the user agreed to have it overwritten, under a progress.
#include <QCoreApplication>

#include "BRController.h"
#include "HMThreadedProgressCmd.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
QString MetadataText(const char* text) { return QCoreApplication::translate("BRController", text); }
}  // namespace

int BRController::onReadMetadataFromPhoto() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = getSelectedKeys(false);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (keys.isEmpty() || (progress && progress->progressRunning())) return 0;
  const auto answer = ZarvoMessageBox::question(
      hostWindow(), MetadataText("Read Metadata from Photo"),
      MetadataText("Are you sure you want to update metadata from the file? This operation will overwrite some or "
                   "all of the existing metadata."),
      QMessageBox::Yes | QMessageBox::Cancel);
  if (answer != QMessageBox::Yes) return 1007;
  if (mHost) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseReadMetadataFromPhoto)));
    mHost->trackFeature(name.get());
  }
  // The paths are looked up here; the files are read on the command's thread.
  QList<QVQtPath> paths;
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    int32_t type = 0;
    if (mExploreService->pathFromKey(key, &path, &type) == 0 && QVExploreService::isPhotoAnalog(type)) paths << path;
  }
  QVExploreService* catalogue = mExploreService;
  HMThreadedProgressCmd command;
  const int err = command.execute(
      MetadataText("Reading Metadata"), false,
      [catalogue, paths](__QVProgress* run) {
        if (run) {
          QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(MetadataText("Reading Metadata")));
          QVProgressDoProgressBeginStage(run, 1, stage.get(), int32_t(paths.size()));
        }
        int result = 0;
        for (int i = 0; i < paths.size(); ++i) {
          // The file's metadata replaces the catalogue's: a photo that cannot be read is logged
          // and the next one goes on.
          QVExploreKey key;
          const int rc = catalogue->readFileMetadataSync(paths.at(i), &key);
          if (rc != 0) {
            QVLogEvent(rc, __FILE__, __LINE__);
            result = rc;
          }
          if (run) QVProgressDoProgressUpdateStage(run, int32_t(i + 1));
        }
        if (run) QVProgressDoProgressEndStage(run);
        return result;
      },
      hostWindow());
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  trace(QStringLiteral("browse: metadata read from %1 photos result %2").arg(paths.size()).arg(err));
  return err;
}
