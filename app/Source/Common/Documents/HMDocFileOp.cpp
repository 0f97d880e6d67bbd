// The document file operation: loading photos through the photo builder, or saving a document.
#include "HMDocFileOp.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMLayersLog.h"
#include "HMPhotoBuilder.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVAnalytics.h"
#include "QVPhotoLocationFactory.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

namespace {

// The shared progress manager's current progress, held for one run.
class HMDocFileOpProgress {
 public:
  // The reference taken here belongs to this object and is released in the destructor; get() only
  // lends it. Keep the object alive for as long as the pointer is in use, as load() and save() do
  // with a local.
  HMDocFileOpProgress() : fProgress(ZarvoProgressMgr::sharedInstance()->copyCurrentProgress()) {}
  ~HMDocFileOpProgress() {
    if (fProgress) QVProgressRelease(fProgress);
  }
  QVProgressRef get() const { return fProgress; }

 private:
  QVProgressRef fProgress;
};

// The features that say which decoder read a photo.
QStringList HMDocFileOpDecoderFeatures(int decoder) {
  // Code 1 is the only one that yields two features; any code outside 1 to 4 counts as the default
  // decoder.
  switch (decoder) {
    case 1:
      return {QString::fromLatin1(kQVAnalyticsUsedLibRaw), QString::fromLatin1(kQVAnalyticsLoadedImageUsingLibRaw)};
    case 2:
      return {QString::fromLatin1(kQVAnalyticsLoadedImageUsingImageIO)};
    case 3:
      return {QString::fromLatin1(kQVAnalyticsLoadedImageUsingQVLumora)};
    case 4:
      return {QString::fromLatin1(kQVAnalyticsLoadedImageUsingAdobeDNG)};
    default:
      return {QString::fromLatin1(kQVAnalyticsLoadedImageUsingDefault)};
  }
}

// Uses the same codes as the switch above, so a new decoder needs a case in both, or the log and
// the analytics will disagree.
const char* HMDocFileOpDecoderName(int decoder) {
  switch (decoder) {
    case 1:
      return "LibRaw";
    case 2:
      return "ImageIO";
    case 3:
      return "QVLumora";
    case 4:
      return "Adobe DNG SDK";
    default:
      return "Default";
  }
}

}  // namespace

HMDocFileOp::HMDocFileOp() : fFormatOptions(QVImageFormatOptionsCreate()) {}

// Balances the references taken by addPath() and setDoc(). Every entry in fLocations is non-null
// and owns one reference, which is why the loop needs no check.
HMDocFileOp::~HMDocFileOp() {
  if (fFormatOptions) QVImageFormatOptionsRelease(fFormatOptions);
  if (fDoc) fDoc->Release();
  for (QVPhotoLocation* location : fLocations) location->Release();
}

// A null location is dropped by addPath(), so the run can produce fewer messages than there were
// entries in photos.
void HMDocFileOp::initializeLoad(const QList<_KTZRunInfoPhoto>& photos, bool compositeOnly) {
  fMode = 1;
  for (const _KTZRunInfoPhoto& photo : photos) addPath(photo.location);
  if (compositeOnly) QVImageFormatOptionsSetCompositeOnly(fFormatOptions, 1);
}

void HMDocFileOp::initializeSave(HMDoc* doc, QVQtPath& path, const HMSaveInfo& saveInfo) {
  fMode = 2;
  setDoc(doc);
  fSavePath = path;
  fSaveInfo = saveInfo;
}

void HMDocFileOp::addPath(QVPhotoLocation* location) {
  if (!location) return;
  location->AddRef();
  fLocations << location;
}

void HMDocFileOp::addPath(QVQtPath& path) {
  QVPhotoLocation* location = nullptr;
  // The factory hands back a location that already carries a reference, and the list takes it
  // over. That is why there is no AddRef here, unlike in the overload above. A path the factory
  // refuses is left out without an error.
  if (QVPhotoLocationFactory::initialize(path, &location) == 0 && location) fLocations << location;
}

void HMDocFileOp::setDoc(HMDoc* doc) {
  // The new document is retained before the old one is released, so passing the document already
  // held cannot destroy it in between.
  if (doc) doc->AddRef();
  if (fDoc) fDoc->Release();
  fDoc = doc;
}

void HMDocFileOp::Run() {
  // The flag covers the whole run, including a run whose mode was never set (0), which does
  // nothing.
  fRunning.store(true);
  if (fMode == 1)
    load();
  else if (fMode == 2)
    save();
  fRunning.store(false);
}

void HMDocFileOp::TaskComplete() {
  if (endsProgress) HMDocMgr::sharedInstance()->taskCompleted();
}

bool HMDocFileOp::cancelled() const {
  HMDocFileOpProgress progress;
  // Either source ends the run: a stop asked of the task itself, or a cancel on the shared
  // progress, which is fetched afresh at each call.
  return GetStop() || QVProgressGetCancel(progress.get());
}

QString HMDocFileOp::titleFor(QVPhotoLocation* location, int index, int count) const {
  const QString verb = fMode == 1 ? QCoreApplication::translate("HMDocFileOp", "Loading")
                                  : QCoreApplication::translate("HMDocFileOp", "Saving");
  QString name = location ? HMUtils::getFactoryExtrasDisplayName(location->path()) : QString();
  if (name.isEmpty() && location) name = location->path().filename();
  // A single item gets no counter. Index 1 of 3 while loading gives "Loading - name (2 of 3)";
  // index 0 of 1 gives "Loading - name".
  if (count < 2) return QStringLiteral("%1 - %2").arg(verb, name);
  return QStringLiteral("%1 - %2 (%3 of %4)").arg(verb, name).arg(index + 1).arg(count);
}

void HMDocFileOp::setTitle(QVPhotoLocation* location, int index, int count) {
  const QString title = titleFor(location, index, count);
  fTitles << title;
  ZarvoProgressMgr::sharedInstance()->setTitle(title);
}

void HMDocFileOp::load() {
  static const char* const kTrace = "HMDocFileOp::load() ";
  HMDocFileOpProgress progress;
  HMSettings* settings = HMSettings::sharedInstance();
  const int total = int(fLocations.size());
  int last = 0;
  bool stopped = false;
  for (int index = 0; index < total && !stopped; ++index) {
    QVPhotoLocation* location = fLocations.at(index);
    HMDocMsg message;
    message.setPath(location->path());
    message.setInfo(location);
    setTitle(location, index, total);

    HMPhotoBuilder builder;
    builder.setProgress(progress.get());
    builder.setSixteenBit(sixteenBit);
    builder.setLoadFlag(builderLoadFlag);
    builder.setApplySettings(applySettings);
    builder.setStackBuildFlag(stackBuildFlag);
    builder.setThreadCount(QVProcessGetNumProcessors());
    // Without a settings object, lens correction is on.
    builder.setApplyLensCorrection(settings ? settings->applyLensCorrectionToRaw() : true);
    if (keepComposite) builder.setKeepComposite(true);
    builder.setLoadAllLayers(true);

    QVDocRef doc = nullptr;
    int err = builder.loadFromInfo(location);
    // 1007 is the code this loop itself uses for a cancelled run, so it is not logged as a
    // failure.
    if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, kTrace);
    if (err == 0) {
      QVDocRef loaded = builder.doc();
      QVLayerRef first = QVDocGetLayerAtIndex(loaded, 0);
      const bool raw = location->path().isRawPhoto() || (first && QVLayerGetScaledProxy(first));
      const bool mustRender = location->isVersion();
      // With applySettings on, rendering needs one more reason: a raw photo, stored photo
      // settings, or a location that is a version. A standalone effects host renders in every
      // case.
      const bool renderIt = (applySettings && (raw || builder.photoSettings() || mustRender)) ||
                            HMHostConfig::sharedInstance()->effectsStandalone();
      if (renderIt) {
        err = render(builder, doc);
      } else {
        doc = loaded;
        // render() retains its document too, so after either branch doc owns one reference, and
        // the single release at the end of the pass fits both.
        QVDocRetain(doc);
        const QString suffix = location->path().suffix().toLower();
        const bool photoshop = suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
        if (photoshop && !QVDocGetCompositeImage(doc) && keepComposite) {
          QVImageRef merged = nullptr;
          err = builder.mergeLayers(merged);
          // A merge that reports success but gives no image is turned into an error, so the
          // composite is never set from null.
          if (err == 0 && !merged) err = 1002;
          if (err == 0) {
            QVDocSetCompositeImage(doc, merged);
            QVImageRelease(merged);
          } else {
            HM_LAYERS_FAIL(err, kTrace);
          }
        }
      }
      if (err == 0 && !doc) err = 1002;
      if (err == 0) message.setDoc(doc);
    }
    if (err != 0) {
      // On cancel the loop is left at once, past the release at its end, so doc is released here
      // and the photo gets no message. Any other error is stored in the message and the next photo
      // is still tried.
      if (cancelled()) {
        if (doc) QVDocRelease(doc);
        last = 1007;
        break;
      }
      message.setStatus(err);
    }
    const int decoder = builder.decoderUsed();
    if (builder.editableCloudPreview()) fFeatures << QString::fromLatin1(kQVAnalyticsZelkSyncEditProxy);
    fFeatures << HMDocFileOpDecoderFeatures(decoder);
    QString line = QStringLiteral("********************** Opened file %1 with %2")
                       .arg(location->path().filename(), QString::fromLatin1(HMDocFileOpDecoderName(decoder)));
    if (err != 0) line += QStringLiteral(" error: %1").arg(err);
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(line));
    QVLogWithParams(1, CFSTR("HMDocFileOp"), 0, CFSTR("%@"), text.get());

    // Runs after the log line above, so a profile error does not appear in that line, only in the
    // message status.
    if (err == 0 && doc && !colorProfile.isEmpty()) {
      bool converted = false;
      err = loadColorProfile(doc, converted);
      if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, kTrace);
      message.setProfileConverted(converted);
      // Unlike the cancel above, this one lets the pass finish so that doc is released below; the
      // photo's message is dropped and the loop then ends.
      if (err != 0 && cancelled()) stopped = true;
      message.setStatus(err);
    }
    if (!stopped) {
      fResults.push_back(message);
      if (message.status() != 0 && message.status() != 1007) {
        const QByteArray local = location->path().path().toLocal8Bit();
        QVLogWithParams(1, CFSTR("HMDocFileOp"), message.status(), CFSTR("Could not load photo %s (%d of %d)"),
                        local.constData(), index + 1, total);
      }
    }
    // Holds the latest photo's code only: a failure followed by a success leaves 0 here, while the
    // failure stays in its own message.
    last = err;
    if (doc) QVDocRelease(doc);
  }
  if (last != 0 && last != 1007) HMLayersTrace(last, kTrace);
}

int HMDocFileOp::render(HMPhotoBuilder& builder, QVDocRef& outDoc) {
  // The edit engine applies no edits yet: the rendered document is the loaded one, with the
  // photo's settings kept beside it.
  outDoc = builder.doc();
  // Retained for the caller, because the builder goes out of scope before the message is finished.
  if (outDoc) QVDocRetain(outDoc);
  return outDoc ? 0 : 1002;
}

int HMDocFileOp::loadColorProfile(QVDocRef doc, bool& converted) {
  converted = false;
  if (QVDocGetColorSpaceType(doc) != 2) return 0;
  QVColorProfileRef profile = QVDocGetColorProfile(doc);
  QVQtCF::Ref<CFStringRef> wanted(QVQtCF::createString(colorProfile));
  if (profile && QVColorProfileIsValid(profile)) {
    QVQtCF::Ref<CFStringRef> name(QVColorProfileGetDisplayNameCopy(profile));
    const QString current = name ? QVQtCF::toQString(name.get()) : QString();
    // Nothing to do when the names match regardless of case, or when the current profile has no
    // name to compare.
    if (current.isEmpty() || current.compare(colorProfile, Qt::CaseInsensitive) == 0) return 0;
    HMDocFileOpProgress progress;
    const int err = QVDocConvertColorProfileName2(doc, wanted.get(), QVProcessGetNumProcessors(), progress.get());
    if (err == 0) converted = true;
    return err;
  }
  // With no valid profile there is nothing to convert from, so the named one is simply set on the
  // document and converted stays false.
  QVColorProfileRef created = nullptr;
  const int err = QVColorProfileCreateWithName(wanted.get(), &created);
  if (err != 0) return err;
  QVDocSetColorProfile(doc, created);
  QVColorProfileRelease(created);
  return 0;
}

void HMDocFileOp::save() {
  if (!fDoc) {
    fResult = 1005;
    return;
  }
  QVPhotoLocation* location = nullptr;
  // This location serves only for the title. If the factory gives none, the title is built with an
  // empty name and the save goes on.
  QVPhotoLocationFactory::initialize(fSavePath, &location);
  setTitle(location, 0, 1);
  if (location) location->Release();
  // For such a document its own profile replaces whatever destination profile initializeSave() was
  // given.
  if (fDoc->externalEditorDoc) {
    fSaveInfo.setDestColorProfile(fDoc->colorProfile());
    fSaveInfo.keepOwnProfile = true;
  }
  HMDocFileOpProgress progress;
  fResult = fDoc->save(fSavePath, fSaveInfo, progress.get());
}
