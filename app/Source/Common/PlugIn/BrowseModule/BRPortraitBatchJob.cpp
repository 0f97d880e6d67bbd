// A portrait batch's job: one photo opened, its faces added, rendered, saved as a new file and
// its edit stored as the photo's settings.
#include "BRPortraitBatchJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BRBatchStatus.h"
#include "HMConstants.h"
#include "HMStackDocBuilder.h"
#include "IBRBatchHost.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStatics.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVProcess.h"
#include "QVCoreTypes.h"
#include "QVQtCF.h"

namespace {
// Takes one photo through a chain in which each step runs only while the code is still 0: edit
// document, faces, flat rendering, new file, stored settings. processPortraitPhotoForJob owns the
// controller and the document that the steps create, and releases both wherever the chain stopped.
// The steps also report through members: applyPortraitSettings sets the face count and saveDoc the
// output path. Path, format and quality are asked of the host at the time of saving. writeNewFile
// and catalogueKey are static and depend on no job.
void LogFailure(int err) {
  // 1007 is the code createSaveDoc returns for a cancel, so a cancel is not logged as a failure.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}

// The caller owns the returned URL and must release it; it can be null. The bytes are in the file
// system's own encoding, as the CF call expects.
CFURLRef FileURL(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 CFIndex(bytes.size()), false);
}
}  // namespace

// The status is kept as a reference and the host as a plain pointer, so both must outlive the job.
BRPortraitBatchJob::BRPortraitBatchJob(const QVExploreKey& key, const QVQtPath& source, BRBatchStatus& status,
                                       IBRBatchHost* host)
    : fKey(key), fSource(source), fStatus(status), fHost(host) {}

BRPortraitBatchJob::~BRPortraitBatchJob() = default;

QString BRPortraitBatchJob::getPhotoName() const {
  return fSource.path().isEmpty() ? QString() : QFileInfo(fSource.path()).fileName();
}

QVQtPath BRPortraitBatchJob::getSavePath() { return fHost ? fHost->getSavePath(fSource) : QVQtPath(); }

QVImageFormatType BRPortraitBatchJob::getSaveFormatType() const {
  return fHost ? fHost->getSaveFileType() : kQVImageFormatPSD;
}

int BRPortraitBatchJob::getSaveJpegQuality() const { return fHost ? fHost->getSaveJpegQuality() : 80; }

int BRPortraitBatchJob::processPortraitPhotoForJob(QVProgressRef progress) {
  // Reset so that a repeated run does not report the file or faces of the one before.
  fOutput.clear();
  fFaces = 0;
  // The folder watchers wait while the job writes beside the photos; what they find meanwhile
  // is taken once they go on.
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  // Paired with resumeWatchers at the end. The function has a single exit for this reason: an
  // early return would leave the watchers paused.
  if (catalogue) catalogue->pauseWatchers();
  PCStackDocCtrlr* controller = nullptr;
  QVDocRef doc = nullptr;
  int err = createDocCtrlr(progress, controller);
  if (err == 0) err = applyPortraitSettings(controller);
  if (err == 0) err = createSaveDoc(progress, controller, doc);
  if (err == 0) err = saveDoc(progress, doc);
  // Comes last, so the source photo's settings change only after its copy is on disk. If this step
  // fails, the job fails, yet the copy stays and fOutput still names it.
  if (err == 0 && fStoreSettings) err = saveNDESettings(controller, doc);
  if (err != 0) {
    LogFailure(err);
    // Unlike the event log, the batch log gets a line for a cancel too.
    fStatus.logBatchMessage(err, QStringLiteral("Error Processing Photo '%1'").arg(fSource.path()));
  }
  fResult = err;
  if (doc) QVDocRelease(doc);
  if (controller) controller->Release();
  if (catalogue) catalogue->resumeWatchers();
  return err;
}

int BRPortraitBatchJob::createDocCtrlr(QVProgressRef progress, PCStackDocCtrlr*& outCtrlr) {
  // The pointer must come in null; overwriting a controller would lose the caller's reference to
  // it.
  if (outCtrlr) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVPhotoLocation* location = nullptr;
  // The catalogue key is preferred, and the path serves when the key is invalid.
  int err = fKey.isValid() ? QVPhotoLocationFactory::initialize(fKey, &location)
                           : QVPhotoLocationFactory::initialize(fSource, &location);
  HMStackDocBuilder builder;
  builder.setRenderThreads(QVProcessGetNumProcessors());
  builder.setCancelProgress(progress);
  // A full edit document with the photo's stored settings, as the edit module loads one.
  builder.loadAllLayers = true;
  if (err == 0) err = builder.loadDocLrMigration(location, nullptr, true);
  if (err == 0) err = builder.createDocCtrlr(outCtrlr);
  LogFailure(err);
  // Released after the builder has finished with it, on failure too.
  if (location) location->Release();
  return err;
}

// Finds the faces in the portrait group, then moves each one into the image's stack. A photo
// without faces returns 0, so its copy is still made.
int BRPortraitBatchJob::applyPortraitSettings(PCStackDocCtrlr* controller) {
  if (!controller) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackCtrlr* stack = controller->localImageStackCtrlr(0);
  if (!stack) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  HMStackDocBuilder::makePortraitGroup(controller, 0);
  // The cast also gives null for a group of another class, so both cases end as 1016.
  auto* group = dynamic_cast<QVCoreStackGroupPortrait*>(stack->groupWithClassID(int(PCModel::kGroupPortrait)));
  if (!group) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  int err = group->findFaces(stack, [](int, double) { return false; });
  if (err != 0) {
    LogFailure(err);
    return err;
  }
  // Counted now, because the loop below empties the group.
  fFaces = group->numFaces();
  if (fFaces < 1) fStatus.logBatchMessage(0, QStringLiteral("Photo '%1'. No faces found").arg(fSource.path()));
  // Index 0 is taken each time because removing a face moves the next one up. With three faces the
  // loop runs three times and ends on null; without removeFace it would not end.
  while (QVCoreStackBundle* face = group->faceAtIndex(0)) {
    err = stack->insertBundleAtIndex(group, face, 0);
    if (err == 0) err = group->removeFace(face);
    if (err != 0) {
      LogFailure(err);
      return err;
    }
  }
  return 0;
}

int BRPortraitBatchJob::createSaveDoc(QVProgressRef progress, PCStackDocCtrlr* controller, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (!controller) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Checked before the costly rendering; outDoc is still null when this returns.
  if (QVProgressGetCancel(progress)) return 1007;
  QVCoreStackCreateImageParams params(QStringLiteral("portrait batch"));
  params.outputDepth = 8;
  QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  // The same profile is set on the document below, so its pixels and its tag agree.
  params.setOutputProfile(profile);
  QVCoreImage* made = nullptr;
  int err = controller->createImage(params, made);
  // Takes over the image's reference and keeps it until the function returns, after the layer has
  // been given the pixels.
  QVRef<QVCoreImage> image(made);
  // Success without an image counts as a failure, as the code below reads the image.
  if (err == 0 && !made) err = 1001;
  if (err == 0) {
    QVImageRef pixels = made->image();
    const _QVRect bounds{0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
    QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(pixels), 3, 1, 72.0, 72.0);
    QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
    // Covers a failed document as well as a failed layer; a document without its layer is
    // released, not handed out.
    if (!layer) {
      if (doc) QVDocRelease(doc);
      err = 1001;
    } else {
      QVLayerSetImage(layer, pixels);
      QVDocSetColorProfile(doc, profile);
      QVDocSetLensCorrectionBurned(doc, true);
      // Ownership passes to the caller, which has to release the document.
      outDoc = doc;
    }
  }
  QVColorProfileRelease(profile);
  LogFailure(err);
  return err;
}

int BRPortraitBatchJob::writeNewFile(QVDocRef doc, QVImageFormatType type, int jpegQuality,
                                     const std::function<QString()>& nextName, QString& outPath) {
  outPath.clear();
  // The name is taken first, atomically: a file that exists (or appears meanwhile) is never
  // opened, and the next name is asked for.
  QString target;
  // Ends when a name is reserved, the callback gives none, or the system refuses for a reason
  // other than a taken name. If another program creates the chosen file just before open, EEXIST
  // leads to the next name.
  for (;;) {
    target = nextName();
    if (target.isEmpty()) return 1005;
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    // A missing folder or missing permission would fail for the next name too, so the loop stops.
    if (errno != EEXIST) return kQVResultNotCreated;
  }
  // The data goes to a temporary file beside it, moved over the reserved name when whole.
  const QFileInfo info(target);
  QString temporary;
  int fd = -1;
  // For copy.jpg the tries run from .copy.jpg.0.tmp to .copy.jpg.99.tmp. Leftovers of those names
  // are skipped, not overwritten, and mode 0600 keeps the unfinished file to its owner.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = info.dir().filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(attempt));
    fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    ::unlink(QFile::encodeName(target).constData());
    return kQVResultNotCreated;
  }
  ::close(fd);
  CFURLRef url = FileURL(temporary);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(options, jpegQuality);
  int err = url ? QVImageFormatSaveDoc(url, type, options, doc, nullptr) : kQVResultNotCreated;
  QVImageFormatOptionsRelease(options);
  if (url) CFRelease(url);
  // The copy gets the mode a new file of the user's would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 the mode becomes 0644.
  if (err == 0 && ::chmod(QFile::encodeName(temporary).constData(), 0666 & ~mask) != 0) err = kQVResultNotCreated;
  // Being in the same folder keeps both names on one file system, where rename replaces the empty
  // reserved file in one step.
  if (err == 0 && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
    err = kQVResultNotCreated;
  // The reserved name goes as well, or an empty file would be left looking like a copy.
  if (err != 0) {
    ::unlink(QFile::encodeName(temporary).constData());
    ::unlink(QFile::encodeName(target).constData());
    return err;
  }
  outPath = target;
  return 0;
}

int BRPortraitBatchJob::saveDoc(QVProgressRef progress, QVDocRef doc) {
  (void)progress;
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int err = writeNewFile(
      doc, getSaveFormatType(), getSaveJpegQuality(),
      [this] {
        // Asked again for each try, so the host looks at the folder anew. A folder path counts as
        // no name and ends in 1005.
        const QVQtPath path = getSavePath();
        return path.isFolder() ? QString() : path.path();
      },
      fOutput);
  LogFailure(err);
  return err;
}

int BRPortraitBatchJob::catalogueKey(QVExploreService* catalogue, const QVQtPath& path, QVExploreKey& outKey) {
  outKey = QVExploreKey();
  // A photo the catalogue holds is looked up (a read); only one it does not hold is discovered,
  // which writes.
  if (catalogue->keyFromPath(path, &outKey) == 0 && outKey.isValid()) {
    QVExploreBaseItem* item = nullptr;
    // A key alone does not prove that the photo is catalogued; reading its item does. The item
    // serves only for this test.
    const bool held = catalogue->readCopy(outKey, 0, &item) == 0 && item;
    if (item) item->Release();
    if (held) return 0;
  }
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  int err = catalogue->discoverPhoto(path, &item, &added);
  QVRef<QVExploreBaseItem> found(item);
  if (err == 0 && !item) err = 1002;
  // After a failure outKey may still hold the key looked up above, so callers must go by the code.
  if (err == 0) outKey = item->key();
  return err;
}

// Archives the whole edit stack and stores it under the source photo's guid. The document
// parameter is not used.
int BRPortraitBatchJob::saveNDESettings(PCStackDocCtrlr* controller, QVDocRef) {
  if (fSource.path().isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackCtrlr* stack = controller ? controller->localImageStackCtrlr(0) : nullptr;
  if (!stack) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  CFDataRef archive = nullptr;
  int err = stack->createArchive(archive);
  // Takes over the archive, so it is released on every path; the bytes are copied from it before
  // that.
  QVQtCF::Ref<CFDataRef> held(archive);
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  QString guid;
  if (err == 0 && !catalogue) err = 1036;
  QVExploreKey key;
  // The key is looked up again from the path, so this also works for a job made without a valid
  // key.
  if (err == 0) err = catalogueKey(catalogue, fSource, key);
  if (err == 0) err = catalogue->guidForKey(key, &guid);
  if (err == 0) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    err = QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(),
                                                            false, false, QString());
  }
  LogFailure(err);
  return err;
}
