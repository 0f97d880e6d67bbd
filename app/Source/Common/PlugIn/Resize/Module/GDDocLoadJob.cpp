// The resize module's reads of a photo: the first picture and the whole photo.
#include "GDDocLoadJob.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMutex>

#include "CBaseCore.h"
#include "HMConstants.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackDocBuilder.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

namespace {

// Reads a photo at two speeds: readPreview fetches a reduced picture or an embedded one, and run
// delivers the whole photo as sRGB. run first looks up the stored edit. Without one a JPEG is
// decoded directly, and anything else goes through the stack builder, the document controller and
// the exporter before its pixels become a QImage. Inner steps report integer codes with 0 for
// success, and run passes on the first one that stops it. The two test hooks are the only state
// shared between calls, and this lock guards both.
QMutex gGDDocLoadHookLock;
GDDocLoadJob::Hook gGDDocLoadHook;
GDDocLoadJob::PictureHook gGDDocLoadPictureHook;

// The pixels a document shows: its composite, else its first layer's.
QVImageRef GDDocLoadPixels(QVDocRef doc) {
  if (QVImageRef composite = QVDocGetCompositeImage(doc)) return composite;
  QVLayerRef layer = QVDocGetLayerCount(doc) > 0 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
  return layer ? QVLayerGetImage(layer) : nullptr;
}

// A document's pixels as an 8-bit picture in sRGB. 0; 1052 when they are not RGB; 1016 without
// pixels; the conversion's code.
int GDDocLoadPicture(QVDocRef doc, QImage* out) {
  QVImageRef image = GDDocLoadPixels(doc);
  if (!image) return 1016;
  const int space = QVImageGetColorSpaceType(image);
  // An unset colour space passes as RGB here.
  if (space != kQVColorSpaceRGB && space != kQVColorSpaceUnset) return 1052;
  QImage picture;
  if (int err = QVPreviewSvc::pictureOfImage(image, &picture)) return err;
  // Without a usable profile the pixel values stay as they are and count as sRGB.
  if (QVColorProfileRef profile = QVDocGetColorProfile(doc);
      profile && QVColorProfileIsValid(profile) && QVColorProfileGetStandard(profile) != kQVColorProfileStandardSRGB)
    if (CFDataRef icc = QVColorProfileGetICCData(profile)) {
      const QColorSpace own = QColorSpace::fromIccProfile(QVQtCF::toByteArray(icc));
      if (own.isValid()) {
        picture.setColorSpace(own);
        picture.convertToColorSpace(QColorSpace::SRgb);
      }
    }
  *out = picture.convertToFormat(QImage::Format_RGB32);
  return 0;
}

// The photo with its edit at full size (a raw developed, turned upright) as an sRGB document.
// 1052 for a file whose own pixels are not RGB (grey, CMYK), before anything is developed.
// Each step's time in ms (test tooling: the trace says where a read's time goes).
int GDDocLoadDevelop(const QString& path, const QByteArray& edit, QVProgressRef cancel, QVDocRef* outDoc,
                     qint64 steps[3]) {
  QElapsedTimer clock;
  clock.start();
  QVCoreStackDocBuilder builder;
  builder.setCancelProgress(cancel);
  if (!edit.isEmpty()) {
    QVQtCF::Ref<CFDataRef> settings(QVQtCF::createData(edit));
    builder.setPhotoSettings(settings.get());
  }
  // The same thread count is given to the export below.
  builder.setRenderThreads(QVProcessGetNumProcessors());
  if (int err = builder.loadDoc(path)) return err;
  if (!builder.doc()) return 1016;
  // A raw passes this check whatever its type; run checks the developed document instead.
  if (!QVDocIsRaw(builder.doc()) && QVDocGetColorSpaceType(builder.doc()) != kQVColorSpaceRGB) return 1052;
  // restart returns the elapsed time and begins again at zero, so the steps do not overlap: 300 ms
  // to load and 20 ms for the controller give 300 and 20, not 300 and 320.
  steps[0] = clock.restart();
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) return err;
  QVRef<PCStackDocCtrlr> stack(made);
  steps[1] = clock.restart();
  QVCoreDocExportParams params;  // sRGB pixels
  params.threads = QVProcessGetNumProcessors();
  // The document made here is the caller's to release, and run does so even when the code is not
  // 0.
  const int err = QVCoreDocExporter::createQVDoc(stack.get(), params, false, cancel, *outDoc);
  steps[2] = clock.elapsed();
  return err;
}

// The photo's current settings (its edit) stored for its catalogue id; empty without any.
QByteArray GDDocLoadEdit(const QString& guid) {
  // A photo without a catalogue id cannot have a stored edit, so the service is not asked.
  if (guid.isEmpty()) return QByteArray();
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  QVNDPresetWrapper* record = nullptr;
  // A missing service, a failed lookup and a missing record all count as no edit, so run still
  // delivers the photo.
  if (!service || service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, record) != 0 ||
      !record)
    return QByteArray();
  // Taken before Release, after which the record must not be touched.
  const QByteArray data = record->data();
  record->Release();
  return data;
}

// A JPEG read straight into an upright 8-bit sRGB picture (the edit stack would give the same
// pixels for a photo without an edit). 0; 1016 when it does not read.
int GDDocLoadDecoded(const QString& path, QImage* out) {
  QImageReader reader(path);
  // For run, any code but 0 from here is no failure: it goes on to the edit stack, which handles
  // the other formats.
  if (reader.format() != "jpeg") return 1016;
  reader.setAutoTransform(true);
  QImage picture = reader.read();
  if (picture.isNull()) return 1016;
  // A picture that names no colour space is taken as sRGB already.
  if (picture.colorSpace().isValid() && picture.colorSpace() != QColorSpace(QColorSpace::SRgb))
    picture.convertToColorSpace(QColorSpace::SRgb);
  *out = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
  return 0;
}

}  // namespace

// An empty hook switches the call off, as run tests it first.
void GDDocLoadJob::setHookForTests(Hook hook) {
  QMutexLocker locker(&gGDDocLoadHookLock);
  gGDDocLoadHook = std::move(hook);
}

// run calls this hook with the lock held, so the setter waits for a call in progress. The hook
// itself must not call either setter: QMutex is not recursive.
void GDDocLoadJob::setPictureHookForTests(PictureHook hook) {
  QMutexLocker locker(&gGDDocLoadHookLock);
  gGDDocLoadPictureHook = std::move(hook);
}

// Tries Qt's reader first for a file that is not raw, and falls through to the document framework
// when that yields no picture. The photo size is written only together with a picture.
int GDDocLoadJob::readPreview(const QString& path, int side, QImage* outPicture, QSize* outPhotoSize) {
  *outPicture = QImage();
  const QVQtPath file(path);
  if (!file.isRawPhoto()) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The rotate-90 bit is also set in the 270 degree and the mirrored quarter turns, so this one
    // test finds every case that swaps width and height.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    // size() gives the stored size, before the turn: 6000 x 4000 becomes 4000 x 6000.
    if (turned) size.transpose();
    const QSize shown = size.scaled(QSize(side, side), Qt::KeepAspectRatio);
    // Only reduces. With side 1200 the photo above is shown at 800 x 1200, while an 800 x 600 one
    // would grow to 1200 x 900 and is read at its own size.
    if (size.isValid() && shown.width() < size.width()) {
      QSize decoded = shown;
      // The reader scales before it turns, so it needs the size in stored orientation, here 1200 x
      // 800.
      if (turned) decoded.transpose();
      reader.setScaledSize(decoded);
    }
    const QImage image = size.isValid() ? reader.read() : QImage();
    if (!image.isNull()) {
      *outPhotoSize = size;
      *outPicture = image.convertToFormat(QImage::Format_RGB32);
      return 0;
    }
  }
  // A raw's own picture from the camera (at the photo's size as the file gives it), or a file
  // that only the document framework reads.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(file));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewAny | kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{side, side});
  QVDocRef read = nullptr;
  int err = url ? QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &read) : 1059;
  QVImageFormatOptionsRelease(options);
  if (err == 0 && !read) err = 1016;
  // A raw is left out here; the preview's own colour space is tested below.
  if (err == 0 && !file.isRawPhoto() && QVDocGetColorSpaceType(read) != kQVColorSpaceRGB) err = 1052;
  if (err == 0) {
    const _QVRect bounds = QVDocGetBounds(read);
    QVImageRef preview = QVDocGetBestPreview(read);
    // No preview in the file: its own pixels are reduced instead.
    if (!preview) preview = GDDocLoadPixels(read);
    QImage picture;
    // The bounds become the photo size, so an empty one counts as unreadable.
    if (!preview || bounds.width <= 0 || bounds.height <= 0) {
      err = 1016;
    } else if (QVImageGetColorSpaceType(preview) != kQVColorSpaceRGB) {
      err = 1052;
    } else if (QVPreviewSvc::pictureOfImage(preview, &picture) == 0) {
      *outPhotoSize = QSize(bounds.width, bounds.height);
      *outPicture =
          picture.scaled(QSize(side, side).boundedTo(picture.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    } else {
      err = 1016;
    }
  }
  // Released only now, because the preview belongs to the document being read.
  if (read) QVDocRelease(read);
  if (err == 1052) QV_LOG_EVENT(err);
  // Codes other than 1052, such as 1059 for a path that gives no URL, reach the caller as 1016.
  return err == 1052 ? 1052 : outPicture->isNull() ? 1016 : 0;
}

QSize GDDocLoadJob::headerSize(const QString& path) {
  if (QVQtPath(path).isRawPhoto()) return {};
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90)) size.transpose();
  return size;
}

// Checks for cancelling after the hook, after a direct decode and after the develop, since the
// direct decode cannot be interrupted.
int GDDocLoadJob::run(const QString& path, QVProgressRef cancel, QImage* outPicture, const QString& guid) {
  if (!outPicture) return 1005;
  *outPicture = QImage();
  {
    QMutexLocker locker(&gGDDocLoadHookLock);
    if (gGDDocLoadHook) {
      // The hook runs on a copy with the lock released, so a slow one holds up neither the setters
      // nor other reads.
      Hook hook = gGDDocLoadHook;
      locker.unlock();
      hook(cancel);
    }
  }
  if (cancel && QVProgressGetCancel(cancel)) return 1007;
  const QByteArray edit = GDDocLoadEdit(guid);
  // A JPEG without an edit: its decode is the photo.
  if (edit.isEmpty() && !QVQtPath(path).isRawPhoto()) {
    QElapsedTimer clock;
    clock.start();
    if (GDDocLoadDecoded(path, outPicture) == 0) {
      if (cancel && QVProgressGetCancel(cancel)) {
        *outPicture = QImage();
        return 1007;
      }
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(
            QStringLiteral("resize: whole read %1 ms, edit 0 ms, render 0 ms, picture 0 ms").arg(clock.elapsed()));
      QMutexLocker locker(&gGDDocLoadHookLock);
      if (gGDDocLoadPictureHook) gGDDocLoadPictureHook(*outPicture);
      return 0;
    }
  }
  QVDocRef doc = nullptr;
  qint64 steps[3] = {0, 0, 0};
  int err = GDDocLoadDevelop(path, edit, cancel, &doc, steps);
  // Success without a document would leave nothing to convert.
  if (err == 0 && !doc) err = 1016;
  if (err == 0 && cancel && QVProgressGetCancel(cancel)) err = 1007;
  if (err == 0 && QVDocGetColorSpaceType(doc) != kQVColorSpaceRGB) err = 1052;
  QElapsedTimer clock;
  clock.start();
  if (err == 0) err = GDDocLoadPicture(doc, outPicture);
  if (doc) QVDocRelease(doc);
  if (err == 0 && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: whole read %1 ms, edit %2 ms, render %3 ms, picture %4 ms")
            .arg(steps[0])
            .arg(steps[1])
            .arg(steps[2])
            .arg(clock.elapsed()));
  if (err == 0) {
    QMutexLocker locker(&gGDDocLoadHookLock);
    if (gGDDocLoadPictureHook) gGDDocLoadPictureHook(*outPicture);
  }
  // Cancelling is an ordinary outcome and is not logged.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}
