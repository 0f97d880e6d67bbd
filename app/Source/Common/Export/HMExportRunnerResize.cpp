// The export's resize stack: a photo with resize settings is rendered at their size through the
// resize document builder, in the working space, before the file's colour profile is applied.
#include <QFileInfo>

#include "GDStackDocBuilder.h"
#include "HMConstants.h"
#include "HMExportRunner.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVQtCF.h"

CFDataRef HMExportRunner::createResizeSettings(const QString& guid) {
  if (guid.isEmpty()) return nullptr;
  QVNDSettingRecord* record = nullptr;
  if (QVNDService::getSettingForPhotoCopy(guid, HMConstants::kQVKTZPluginIDResize, &record) != 0 || !record)
    return nullptr;
  const QByteArray data = record->data();
  record->Release();
  if (data.isEmpty()) return nullptr;
  return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(data.constData()), CFIndex(data.size()));
}

int HMExportRunner::resizeDocument(CFDataRef settings, QVDocRef& doc, QFile* logFile, const QString& source,
                                   QVProgressRef progress, int threads) {
  if (!settings || !doc) return 0;
  // A layered photo is resized as it looks: the builder flattens its layers.
  GDStackDocCtrlr* resize = nullptr;
  int err = GDStackDocBuilder::makeDocCtrlr(doc, settings, &resize, -1, true, threads);
  if (err) {
    log(logFile, QStringLiteral("Export: The resize settings of %1 cannot be used (%2).\n").arg(source).arg(err));
    return err;
  }
  QVImageRef pixels = nullptr;
  err = resize->createImage(&pixels, progress);
  const bool cut = resize->scaleWasClamped();
  const GDBundleDocumentSize& size = resize->documentSize();
  const QVDensityUnits density = size.docDensityUnits();
  const double resolution = size.docResolution();
  // The rendered document's own profile when it is the working space already.
  QVColorProfileRef own = QVDocGetColorProfile(doc);
  QVColorProfileRef profile = own && QVColorProfileGetStandard(own) == QVColorProfileGetStandard(resize->colorProfile())
                                  ? own
                                  : resize->colorProfile();
  QVColorProfileRetain(profile);
  resize->Release();
  // The working copy's blocks back to the system before the file's conversion and copies.
  QVImageReleaseWaitingMemory();
  if (err) {
    QVColorProfileRelease(profile);
    return err;
  }
  const _QVRect bounds{0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
  const bool resolved = (density == 1 || density == 2) && resolution > 0;
  QVDocRef made = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 16, 3, resolved ? density : QVDocGetDensityUnit(doc),
                                        resolved ? resolution : QVDocGetDensityX(doc),
                                        resolved ? resolution : QVDocGetDensityY(doc));
  QVLayerRef layer = made ? QVDocAddLayerParams(made, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (!layer) {
    if (made) QVDocRelease(made);
    QVImageRelease(pixels);
    QVColorProfileRelease(profile);
    return 1002;
  }
  // No composite yet: the save converts the layer into the file's profile and takes it as the
  // composite then (one image set as both would be converted twice).
  QVLayerSetImage(layer, pixels);
  QVDocSetColorProfile(made, profile);
  QVDocSetMetaData(made, QVDocGetMetaData(doc));
  QVDocSetPath(made, QVDocGetPath(doc));
  QVImageRelease(pixels);
  QVColorProfileRelease(profile);
  QVDocRelease(doc);
  doc = made;
  log(logFile, QStringLiteral("Export: Resized %1 to %2 x %3 pixels%4.\n")
                   .arg(QFileInfo(source).fileName())
                   .arg(bounds.width)
                   .arg(bounds.height)
                   .arg(cut ? QStringLiteral(", the most this machine's memory allows") : QString()));
  return 0;
}
