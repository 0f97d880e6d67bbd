// The HDR merge manager's looks, the default look's choice, and the full-size merge and save of
// the result.
#include "BRHDRMgr.h"

#include <QCoreApplication>

#include <thread>

#include "BRHDRChooseDlg.h"
#include "BRHDRItem.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "PCStackCtrlr.h"
#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVStandInJournal.h"
#include "ZarvoProgressMgr.h"

namespace {

// Runs the bracket set's merge on a worker thread behind a progress window and turns the full-size
// result into a saved photo with a starting look. save chains the steps: merge, document, stack
// controller, look values, file, result key; each runs only when the one before answered 0, and
// the first failure is what the caller gets. The brackets live in fItems and must be loaded before
// a merge. fResultKey carries the saved photo on to handleDlgSuccess, which selects it and may
// switch to a module.
QString LookText(const char* text) { return QCoreApplication::translate("BRHDRChooseDlg", text); }

// The merge's values of each look: haze and vibrance of the tone-and-colour bundle, compression
// and detail of the HDR look bundle.
struct LookValues {
  // The constants below fill these by position, so changing the order here would silently swap
  // their values.
  float haze, vibrance, compression, detail;
};
// Each set serves both the plain look and its Auto twin, which differ only in the automatic tone
// set by updateStackWithLook.
constexpr LookValues kNaturalValues{0.f, 0.1f, 1.0f, 0.2f};
constexpr LookValues kSurrealValues{-0.15f, 0.3f, 1.5f, 0.3f};

// The effects kind and filter of the HDR look.
const QString kHDRLookKind = QStringLiteral("hdr_look");

// 1007 is the user's own cancel, an expected end rather than an error, so it is passed on without
// a log entry.
void LogUnlessCancelled(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
}

}  // namespace

BRHDRMgr::BRHDRMgr(const BRHDRDlgConfig& config, QObject* parent)
    : QObject(parent), fConfig(config), fItems(new BRHDRItems) {}

void BRHDRMgr::shutdown() { QVStandInJournal::stopped("BRHDRMgr"); }

int BRHDRMgr::handleDlgSuccessSelectKey(const QVExploreKey& key) { return fSelector ? fSelector(key) : 0; }

int BRHDRMgr::handleDlgSuccess(const QString& moduleID) {
  // Selection comes first and its failure ends the step, so no module is opened for a photo that
  // could not be selected.
  int result = handleDlgSuccessSelectKey(fResultKey);
  if (result != 0) {
    LogUnlessCancelled(result);
    return result;
  }
  if (moduleID.isEmpty()) return 0;
  QVPhotoLocation* location = nullptr;
  result = QVPhotoLocationFactory::initialize(fResultKey, &location);
  if (result == 0 && !location) result = 1002;
  if (result == 0) {
    HMPluginSwitchInfo info(moduleID);
    info.addDoc(location, false, false);
    HMPluginMgr::sharedInstance()->switchToPluginID(info);
  }
  // Released only after the switch, because info was given this location and is used by
  // switchToPluginID.
  if (location) location->Release();
  LogUnlessCancelled(result);
  return result;
}

BRHDRLook BRHDRMgr::lookFromText(const QString& text) {
  // The macro only marks the names for translation and leaves them in English; LookText translates
  // them at the time of the comparison. Both must use the same context as the chooser, or a
  // translated button text would match no look.
  const std::pair<const char*, BRHDRLook> looks[] = {{QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Natural"), kBRHDRLookNatural},
                                                     {QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Natural Auto"), kBRHDRLookNaturalAuto},
                                                     {QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Surreal"), kBRHDRLookSurreal},
                                                     {QT_TRANSLATE_NOOP("BRHDRChooseDlg", "Surreal Auto"), kBRHDRLookSurrealAuto}};
  for (const auto& [name, look] : looks)
    if (text == LookText(name)) return look;
  return kBRHDRLookNone;
}

// Resets both bundles and then writes the look, so applying a second look leaves nothing of the
// first. The bundles are found or made before anything is reset, and a failure up to there leaves
// the existing settings as they were.
int BRHDRMgr::updateStackWithLook(PCStackCtrlr* stack, BRHDRLook look) {
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  QVCoreStackGroup* effects = nullptr;
  if (!tone || stack->makeEffectsGroup(effects) != 0 || !effects) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  QVCoreStackBundle* hdrLook = nullptr;
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    // Both tests are needed: an HDR look bundle without the merge's mark is not the merge's own
    // and is left untouched. If several are marked, the last one is used.
    if (bundle && bundle->classID() == kHDRLookKind && bundle->isHDRMergeBundle()) hdrLook = bundle;
  }
  if (!hdrLook) {
    QVCoreStackBundle* made = nullptr;
    int err = stack->createBundleInstance(kHDRLookKind, made);
    if (err == 0 && !made) err = 1006;
    if (err == 0) {
      // Marked before insertion, so the bundle is already recognisable as the merge's when it
      // enters the stack and a later call finds it again.
      made->setHDRMergeBundle(true);
      err = stack->insertBundleAtIndex(effects, made, -1);
    }
    // Gives up this function's reference whether or not the insertion worked. The pointer is used
    // further on, which relies on the effects group keeping a reference of its own.
    if (made) made->Release();
    if (err != 0) {
      QV_LOG_EVENT(1006);
      return 1006;
    }
    hdrLook = made;
  }
  tone->reset();
  hdrLook->reset();
  // The mark is part of the bundle's state, which the reset cleared.
  hdrLook->setHDRMergeBundle(true);
  QVCoreStackItem* raw = tone->rawFilter();
  QVCoreStackItem* colour = tone->colorFilter();
  QVCoreStackItem* filter = hdrLook->stackItemWithClassID(QStringLiteral("QVCoreFilterHDRLook"));
  if (raw) raw->setParamFloat(CFSTR("RAWDecodeDefringeExStrengthKey"), 0.5f);
  if (look != kBRHDRLookNone) {
    // Relies on the enum's order: 0 and 1 are the Natural looks, 2 and 3 the Surreal ones. A new
    // look has to be placed with that in mind.
    const LookValues& values = look >= kBRHDRLookSurreal ? kSurrealValues : kNaturalValues;
    if (raw) raw->setParamFloat(CFSTR("RAWDecodeDehaze"), values.haze);
    if (colour) colour->setParamFloat(CFSTR("ColorEnhancerVibrance"), values.vibrance);
    // The model keeps each value within its range.
    if (filter) {
      filter->setParamFloat(CFSTR("HDRLookCompression"), values.compression);
      filter->setParamFloat(CFSTR("HDRLookDetail"), values.detail);
    }
  }
  // Written for kBRHDRLookNone as well, where it turns automatic tone off.
  tone->setAutoTone(look == kBRHDRLookNaturalAuto || look == kBRHDRLookSurrealAuto ? 1 : 0);
  // Announced once, after all the values are in, so the stack is not told of a half-written look.
  stack->stackChanged(true);
  return 0;
}

int BRHDRMgr::catalogueResult(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1016;
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  int result = service->discoverPhoto(path, &item, &added);
  if (result == 0 && !item) result = 1002;
  // The key is taken before the item is released; on a failure the result key keeps its former
  // value.
  if (result == 0) fResultKey = item->key();
  if (item) item->Release();
  service->Release();
  return result;
}

BRHDRLook BRHDRMgr::chooseDefaultLook(QWidget* parent) {
  BRHDRChooseDlg chooser(parent);
  // Any text that is not one of the four looks is ignored here, so it cannot overwrite the stored
  // look.
  connect(&chooser, &BRHDRChooseDlg::buttonClicked, this, [](const QString& text) {
    const BRHDRLook look = lookFromText(text);
    if (look != kBRHDRLookNone) HMSettings::sharedInstance()->setHDRDefaultLook(look);
  });
  chooser.exec();
  // The answer is read back from the settings and not from the click, so closing the chooser
  // returns a look stored earlier, if there is one. A stored number outside 0 to 3 counts as none.
  const int stored = HMSettings::sharedInstance()->hdrDefaultLook();
  return stored >= kBRHDRLookNatural && stored <= kBRHDRLookSurrealAuto ? static_cast<BRHDRLook>(stored)
                                                                         : kBRHDRLookNone;
}

int BRHDRMgr::mergeUnderProgress(QWidget* parent, bool fullSize, const std::function<int()>& after) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QCoreApplication::translate("BRHDRMgr", "Merging"));
  const int handle = progress->beginProgress(parent, 0);
  QVProgressRef run = progress->copyCurrentProgress();
  int result = 0;
  // The merge runs here while the calling thread stays in runProgress. The lambda holds references
  // to locals of this function, which is sound because the thread is joined before they go.
  std::thread worker([&] {
    result = fItems->merge(run, fullSize);
    // Runs on the worker too, before the progress is ended, so the window also covers what follows
    // the merge. It must therefore not touch widgets.
    if (result == 0 && after) result = after();
    progress->endProgress(handle);
  });
  progress->runProgress(handle);
  // result is written by the worker without a lock, so it may be read only after this join.
  worker.join();
  progress->endProgress(handle);
  if (run) QVProgressRelease(run);
  LogUnlessCancelled(result);
  return result;
}

int BRHDRMgr::createMergeDoc(QWidget* parent) { return mergeUnderProgress(parent, false, {}); }

int BRHDRMgr::save(QWidget* parent, const QVQtPath& target, BRHDRLook look) {
  BRHDRItem* keyFrame = fItems->keyFrameItem();
  if (!keyFrame) keyFrame = fItems->baseExposureItem();
  if (!keyFrame) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The full-size merge and the result's document on a worker, under the "Merging" window.
  QVDocRef doc = nullptr;
  // Drops the half-size pixels of a preview, so that each enabled bracket makes its pixels anew at
  // full size.
  fItems->clearRawImages();
  int result = mergeUnderProgress(parent, true, [&] {
    return keyFrame->createFullSizeDoc(fItems->mergedRawPixels(), fItems->mergedWidth(), fItems->mergedHeight(), doc);
  });
  // Done on success and failure alike: the full-size pixels are large and the saving below works
  // from the document alone.
  fItems->clearRawImages();
  if (result != 0) {
    if (doc) QVDocRelease(doc);
    return result;
  }

  QVCoreStackDocCtrlr* controller = nullptr;
  result = QVCoreStackDocBuilder::makeDocCtrlr(doc, nullptr, QVExploreKey(), 1, false, false, true, nullptr, controller);
  // Released whether or not the controller was made; from here on the document is reached only
  // through the controller.
  QVDocRelease(doc);
  if (result == 0 && !controller) result = 1002;
  if (result == 0) result = updateStackWithLook(controller->targetStackCtrlr(), look);
  if (result == 0) {
    QVCoreStackDocSave saver;
    saver.setFileFormat(kQVImageFormatQVPhoto);
    result = saver.saveFile(fHost, target, controller, nullptr);
    // An invalid key from the saver is stored as an empty one, which clears the key of an earlier
    // merge. Otherwise the test below would see the old key as valid and skip the catalogue.
    if (result == 0) fResultKey = saver.saveKey().isValid() ? saver.saveKey() : QVExploreKey();
    // Without a host the saver catalogues nothing: the result is found or added here.
    if (result == 0 && !fResultKey.isValid()) result = catalogueResult(saver.savePath().isEmpty() ? target : saver.savePath());
  }
  // Reached on failures as well, since the steps above are skipped by testing result instead of
  // returning early.
  if (controller) controller->Release();
  LogUnlessCancelled(result);
  return result;
}
