// The document load job: the builder set up for the photo, the document loaded or given, the
// controller filled, built or kept, the catalogue's size and density written into the document.
#include "PCDocLoadJob.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

#include "HMHostConfig.h"
#include "HMStackDocBuilder.h"
#include "PCDocViewInfos.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVExploreMetadataProperties.h"
#include "QVGeometry.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Builds or completes one photo's edit-stack document in a single call of run, working from what
// the setters stored beforehand. The document comes first, loaded through the builder or taken as
// given, then the controller: one with its pixels is kept, a placeholder is filled, otherwise a
// new one is made. The document, controller, error code and flags stay in the job's members, where
// the completion reads them after run has returned. A failing step jumps to the common ending, so
// the progress stage is closed and result is written on that path too.
PCDocLoadJob::PCDocLoadJob() : jobCreated(QDateTime::currentDateTime()) {}

PCDocLoadJob::~PCDocLoadJob() {
  setSettings(nullptr);
  setDoc(nullptr);
  setDocCtrlr(nullptr);
  setFakeDocCtrlr(nullptr);
  setViewInfos(nullptr);
}

void PCDocLoadJob::setSettings(CFDataRef settings) {
  // The new value is retained before the old one is released, so setting the object already held
  // cannot free it in between.
  if (settings) CFRetain(settings);
  if (fSettings) CFRelease(fSettings);
  fSettings = settings;
}

void PCDocLoadJob::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void PCDocLoadJob::setDocCtrlr(PCStackDocCtrlr* controller) { PCHoldInSlot(fDocCtrlr, controller); }
void PCDocLoadJob::setFakeDocCtrlr(PCStackDocCtrlr* controller) { PCHoldInSlot(fFakeDocCtrlr, controller); }
void PCDocLoadJob::setViewInfos(PCDocViewInfos* infos) { PCHoldInSlot(fViewInfos, infos); }

bool PCDocLoadJob::isPhotoshop(QVDocRef doc) {
  const int format = doc ? int(QVDocGetImageFormat(doc)) : 0;
  return format == kQVImageFormatPSD || format == kQVImageFormatPSB;
}

bool PCDocLoadJob::forcePSDToQVPhoto(QVDocRef doc) {
  if (!isPhotoshop(doc) || QVDocGetLayerCount(doc) < 1) return false;
  QVLayerRef first = QVDocGetLayerAtIndex(doc, 0);
  QVImageRef composite = QVDocGetCompositeImage(doc);
  // Without a composite the bounds are empty, so a first layer of any real size differs from them
  // and the answer is true. With one, a first layer of 400 by 300 in a composite of 1000 by 800
  // also gives true, and equal rectangles give false.
  const _QVRect compositeBounds = composite ? QVImageGetBounds(composite) : _QVRect{0, 0, 0, 0};
  return !QVRectEqual(QVLayerGetBounds(first), compositeBounds);
}

void PCDocLoadJob::run() {
  QVProgressRef running = progress();
  HMStackDocBuilder builder;
  QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(QCoreApplication::translate("PCDocLoadJob", "Loading Image")));
  QVProgressDoProgressBeginStage(running, 1, stage.get(), 3);
  builder.setCancelProgress(running);
  builder.useMergedComposite = true;
  builder.stelvoStandalone = HMHostConfig::sharedInstance()->stelvoStandalone();
  builder.applyLensCorrection = applyLensCorrection;
  builder.loadAllLayers = true;
  builder.threadCount = QVProcessGetNumProcessors();
  builder.keepGivenCanvas = fakeCanvasIsPhotos;
  builder.setKey(key);
  int err = 0;
  PCStackDocCtrlr* made = nullptr;
  do {
    if (fDoc) {
      builder.setDoc(fDoc);
    } else {
      err = builder.loadDocLrMigration(key, fFakeDocCtrlr, true);
      if (err != 0) {
        PC_LOG_FAILURE(err);
        break;
      }
      // Set only on this path, so a given document counts as not migrated. When it is true, the
      // settings handed to the job are not applied below.
      lrMigrated = builder.migrated();
      // The job takes its own reference, because the builder is a local of this call while the
      // completion reads the document later.
      setDoc(builder.doc());
    }
    // The item's settings (a backup the user took, or the photo's current record) are the ones
    // the document opens with.
    if (fSettings && !lrMigrated) builder.setPhotoSettings(fSettings);
    builder.setViewInfos(fViewInfos);
    QVProgressDoProgressUpdateStage(running, 2);
    if (fDocCtrlr && fDocCtrlr->imageLoaded()) {
      // Already holding its pixels: kept as it is.
    } else if (fFakeDocCtrlr) {
      err = builder.fillInDocCtrlr(fFakeDocCtrlr);
      if (err != 0) {
        PC_LOG_FAILURE(err);
        break;
      }
      // The filled placeholder becomes the result, so whoever already holds it sees the loaded
      // content in the same object.
      setDocCtrlr(fFakeDocCtrlr);
      if (fDoc) {
        // The catalogue's size and density go into the document when its canvas differs.
        const _QVRect canvas = QVRectFToQVRectISQ(fDocCtrlr->canvasRect100());
        const _QVRect bounds = QVDocGetBounds(fDoc);
        QVMetaDataRef metaData = QVDocGetMetaData(fDoc);
        // An empty canvas is never written, and an equal one leaves size and density in the
        // metadata untouched.
        if (metaData && canvas.width > 0 && canvas.height > 0 && !QVRectEqual(canvas, bounds)) {
          QVMetaDataSetDimensions(metaData, _QVSize{canvas.width, canvas.height});
          QVExploreMetadataProperties* record = builder.metaData();
          if (record && record->hasResolutionUnit() && record->resolutionUnit() != 0 && record->xResolution() > 0 &&
              record->yResolution() > 0) {
            QVMetaDataSetResolutionUnits(metaData, record->resolutionUnit());
            // Adding a half before the cut rounds to the nearest whole number, as both values are
            // above zero here: 299.7 becomes 300/1 and 72.4 becomes 72/1.
            QVMetaDataSetResolution(metaData, QVRational{int32_t(record->xResolution() + 0.5), 1},
                                    QVRational{int32_t(record->yResolution() + 0.5), 1});
          }
        }
      }
    } else if (!fDocCtrlr) {
      err = builder.createDocCtrlr(made);
      if (err != 0) {
        PC_LOG_FAILURE(err);
        break;
      }
      setDocCtrlr(made);
    }
    fDocCtrlr->setGlobalID(guid);
    // A lone layer stands for the composite unless it belongs to a Photoshop document whose first
    // layer has other bounds than the composite.
    if (fDocCtrlr->numLayers() == 1) fDocCtrlr->layerAtIndex(0)->setStandsForComposite(!forcePSDToQVPhoto(fDoc));
    resetAll = builder.resetAll();
  } while (false);
  QVProgressDoProgressEndStage(running);
  // Drops the reference createDocCtrlr handed over; setDocCtrlr holds its own. On the other paths
  // made is still null.
  if (made) made->Release();
  result = err;
}
