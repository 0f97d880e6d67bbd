// The browse controller's metadata commands: the catalogue's metadata of the selected photos read
// again from their files or put into them, each after the user agreed, under a progress, and
// their places filled from their positions.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "BRController.h"
#include "BREmbedMetadata.h"
#include "BRGridController.h"
#include "BRMapViewController.h"
#include "BRMetaDataPresets.h"
#include "BRReadMetadataFromFile.h"
#include "BRScanForMetadataTask.h"
#include "BRUtils.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreMetadataProperties.h"
#include "HMThreadedProgressCmd.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMappingService.h"
#include "QVPlaceIndex.h"
#include "QVNDPresetWrapper.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
// A free function has no tr() of its own, so the context is named here and the texts are looked up
// under BRController. With n left at -1 no plural form is chosen.
QString MetadataText(const char* text, int n = -1) { return QCoreApplication::translate("BRController", text, nullptr, n); }
}  // namespace

// Returns 1063 without a catalogue, 0 when there is nothing to do or another progress is running,
// 1007 when the user declines, and otherwise what the command reports.
int BRController::onReadMetadataFromPhoto() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = getSelectedKeys(false);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // Tested before the question, so nobody is asked about a run that could not start. A null
  // progress manager counts as nothing running.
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
    // A key whose path is not found, or whose type is refused, drops out without a message. The
    // stage length and the trace count the paths kept: five keys with one refused give 4.
    if (mExploreService->pathFromKey(key, &path, &type) == 0 && QVExploreService::isPhotoAnalog(type)) paths << path;
  }
  // Copied to a local so that the lambda captures the pointer and the paths by value, and not the
  // controller, whose members belong to the calling thread.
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
          // The file's metadata replaces the catalogue's (which keeps its own keywords and
          // marks): a photo that cannot be read is logged and the next one goes on.
          const int rc = BRReadMetadataFromFile::read(catalogue, paths.at(i));
          if (rc != 0) {
            QVLogEvent(rc, __FILE__, __LINE__);
            // Holds the last failure, and a later success does not clear it: codes 0, 5, 0 for
            // three photos give 5.
            result = rc;
          }
          if (run) QVProgressDoProgressUpdateStage(run, int32_t(i + 1));
        }
        if (run) QVProgressDoProgressEndStage(run);
        return result;
      },
      hostWindow());
  // 1007 is the answer for a cancelled command, so it is returned but not logged as an error.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  trace(QStringLiteral("browse: metadata read from %1 photos result %2").arg(paths.size()).arg(err));
  return err;
}

// One BREmbedMetadata object carries the whole command: preflight reads the records, run writes
// them on the command's thread, and its counters are read after execute for the trace, the warning
// and the result. The lambda shares its ownership.
int BRController::onEmbedMetadata() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = getSelectedKeys(false);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (keys.isEmpty() || (progress && progress->progressRunning())) return 0;
  // Every record is read before the question: one that cannot be read stops it all, nothing
  // written and nothing asked.
  auto embed = std::make_shared<BREmbedMetadata>();
  int rc = 0;
  if (!embed->preflight(mExploreService, keys, &rc)) {
    QV_LOG_EVENT(rc);
    BRUtils::reportError(rc, MetadataText("Embed Metadata").toUtf8().constData(), "");
    trace(QStringLiteral("metadata: embed preflight failed %1").arg(rc));
    return rc;
  }
  // Preflight may succeed and still leave no photo to write; the command then ends without a
  // question.
  if (embed->photoCount() == 0) return 0;
  const int count = embed->photoCount();
  ZarvoMessageBox box(QString(),
                      MetadataText("Embed Metadata in %1 %2?")
                          .arg(count)
                          .arg(count < 2 ? MetadataText("Photo") : MetadataText("Photos")),
                      hostWindow());
  box.setInformativeText(MetadataText("You are about to embed metadata into supported photo types. Metadata cannot "
                                      "be embedded in video or RAW files, but sidecars will be written for those "
                                      "formats. This cannot be undone."));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::NoButton);
  if (HMUtils::startupTraceEnabled()) {
    // exec() blocks, so the button's place is traced from a zero timer that fires once the box's
    // own event loop runs. The box is the timer's context object, so the call is dropped if the
    // box is gone first.
    QTimer::singleShot(0, &box, [&box] {
      if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        HMPlaceTrace::now(ok, QStringLiteral("metadata: embed question"));
    });
  }
  if (box.exec() != QMessageBox::Ok) return 1007;
  HMThreadedProgressCmd command;
  const int err = command.execute(
      MetadataText("Embedding Metadata"), false,
      [embed](__QVProgress* run) {
        if (run) {
          QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(MetadataText("Embedding Metadata")));
          QVProgressDoProgressBeginStage(run, 1, stage.get(), int32_t(embed->photoCount()));
        }
        // The callback gets an index from 0 while the stage counts finished photos, hence i + 1:
        // for three photos it reports 1, 2 and 3.
        embed->run([run](int i) {
          if (run) QVProgressDoProgressUpdateStage(run, int32_t(i + 1));
        });
        if (run) QVProgressDoProgressEndStage(run);
        return embed->lastSkipCode();
      },
      hostWindow());
  trace(QStringLiteral("metadata: embed done %1 written %2 skipped").arg(embed->written()).arg(embed->skipped()));
  if (embed->skipped() > 0) {
    // The first skipped photo's code is logged as well as the last one's.
    QVLogEvent(embed->firstSkipCode(), __FILE__, __LINE__);
    // The total is written plus skipped: 7 written and 2 skipped read as 7 of 9 photos, with 2
    // that could not be written.
    ZarvoMessageBox::warning(hostWindow(), MetadataText("Embed Metadata"),
                             MetadataText("Metadata was embedded into %1 of %2 photos; %3 could not be written "
                                          "(error %4).")
                                 .arg(embed->written())
                                 .arg(embed->written() + embed->skipped())
                                 .arg(embed->skipped())
                                 .arg(embed->lastSkipCode()));
  }
  // A cancelled command answers 1007 even when photos were skipped before it ended.
  return err == 1007 ? 1007 : embed->lastSkipCode();
}

int BRController::onSetLocationFromGPS() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, true);
  if (keys.isEmpty()) return 0;
  // Checked before editing permission is asked for, so without a lookup service or a map
  // controller the user gets only this warning and 1016.
  if (!QVMappingService::locationLookupAvailable() || !mMapViewController) {
    ZarvoMessageBox::warning(hostWindow(), MetadataText("Set Location From GPS Coordinates"),
                             MetadataText("No location service is available: the list of cities (libgeonames0) "
                                          "is not installed."));
    return 1016;
  }
  if (!editMetaDataAllowed(keys)) return 1007;
  // A background job fills the empty places; the catalogue's change messages refresh the panes.
  return mMapViewController->setLocationFromGps(keys);
}

// The settings are read into steps before the command starts and copied into its lambda, so
// changing them during a run does not alter that run.
int BRController::scanSelectionForAIMetadata() {
  if (!mExploreService) return 1063;
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, true);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (keys.isEmpty() || (progress && progress->progressRunning())) return 0;
  HMSettings* settings = HMSettings::sharedInstance();
  BRScanForMetadataTask::Steps steps;
  steps.places = settings->getKeywordAI_UseGPS();
  steps.histogram = settings->getKeywordAI_ScanPhotographicProperties();
  steps.faces = settings->getKeywordAI_ScanFaces();
  steps.objects = settings->getKeywordAI_ScanObjects();
  auto task = std::make_shared<BRScanForMetadataTask>(keys);
  // The command's lambda returns 0 whatever was scanned, so the count comes back through this
  // shared atomic, set on the command's thread and read here for the trace.
  auto scanned = std::make_shared<std::atomic<int>>(0);
  QVExploreService* catalogue = mExploreService;
  const QVPlaceIndex* places = QVPlaceIndex::shared();
  HMThreadedProgressCmd command;
  const int err = command.execute(
      MetadataText("Scan for AI Metadata"), false,
      [task, scanned, catalogue, places, steps, count = int(keys.size())](__QVProgress* run) {
        if (run) {
          QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(MetadataText("Scan for AI Metadata")));
          QVProgressDoProgressBeginStage(run, 1, stage.get(), int32_t(count));
        }
        *scanned = task->run(catalogue, steps, places, [run, task](int i) {
          // A progress update that answers 1007 means the user cancelled. The callback only tells
          // the task; the lambda goes on to store the count and end the stage once run returns.
          if (run && QVProgressDoProgressUpdateStage(run, int32_t(i + 1)) == 1007) task->cancel();
        });
        if (run) QVProgressDoProgressEndStage(run);
        return 0;
      },
      hostWindow());
  trace(QStringLiteral("metadata: scan done %1 of %2").arg(scanned->load()).arg(keys.size()));
  // Done whatever the result, since a cancelled scan may already have changed some photos.
  updateMetadataEditPane();
  return err;
}

// The guid is cleared first and set only after a successful deletion. A dismissed dialog returns 0
// as well, so the caller must look at guid, not at the result, to know whether a preset went.
int BRController::deleteMetadataPreset(std::string& guid) {
  guid.clear();
  BRMetaDataPresets presets;
  QList<QVNDPresetWrapper*> listed;
  // 1007 is let through here, and the dialog opens with whatever was listed. Other failures
  // release the wrappers already collected before leaving.
  if (const int rc = presets.createPresetIterator(listed); rc != 0 && rc != 1007) {
    QV_LOG_EVENT(rc);
    for (QVNDPresetWrapper* preset : listed) preset->Release();
    return rc;
  }
  int rc = 0;
  {
    // The dialog is given the address of the list, so the inner block destroys it before the
    // wrappers are released below.
    QVCoreDeleteStyleDialog dialog(hostWindow(), &listed, MetadataText("Preset"), true);
    if (dialog.exec() == QDialog::Accepted && !dialog.presetStyleID().isEmpty()) {
      const std::string chosen = dialog.presetStyleID().toStdString();
      rc = presets.deletePreset(chosen);
      if (rc == 0) guid = chosen;
      else if (rc != 1007) QV_LOG_EVENT(rc);
    }
  }
  for (QVNDPresetWrapper* preset : listed) preset->Release();
  trace(QStringLiteral("metadata: preset deleted %1").arg(guid.empty() ? QStringLiteral("none") : QString::fromStdString(guid)));
  return rc;
}
