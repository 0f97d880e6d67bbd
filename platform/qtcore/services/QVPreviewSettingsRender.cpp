// The edited photos' previews: the settings looked up, the photo developed with them and the
// render's sRGB pixels copied into a picture.
#include "QVPreviewSettingsRender.h"

#include <memory>
#include <mutex>

#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVProcess.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {

// Settings a request carries under a resize module's key belong to the resize stack.
bool PreviewSettingsAreResize(const QStringList& pluginIds) {
  const QString resize = QVQtCF::toQString(kQVKTZPluginIDResize);
  for (const QString& id : pluginIds)
    if (id.startsWith(resize)) return true;
  return false;
}

// The 8-bit RGB pixels of a render as a picture; null when they do not read.
QImage PreviewSettingsPicture(QVImageRef pixels) {
  const _QVRect bounds = QVImageGetBounds(pixels);
  if (bounds.width <= 0 || bounds.height <= 0 || QVImageGetDepth(pixels) != 8 || QVImageGetNumPlanes(pixels) < 3)
    return QImage();
  QImage picture(bounds.width, bounds.height, QImage::Format_RGB888);
  if (picture.isNull()) return QImage();
  const int32_t lo = QVImageGetLoPlane(pixels);
  if (QVImageRead(pixels, bounds, lo, lo + 2, picture.bits(), picture.bytesPerLine()) != 0) return QImage();
  return picture;
}

std::mutex& PreviewResizeStepLock() {
  static std::mutex lock;
  return lock;
}

// Shared with the calls under way, so that a step replaced stays alive until they end.
std::shared_ptr<const QVPreviewSettingsRender::ResizeStep>& PreviewResizeStep() {
  static std::shared_ptr<const QVPreviewSettingsRender::ResizeStep> step;
  return step;
}

// The photo's stored record under a settings key, through its catalogue id: empty without one.
QByteArray PreviewStoredRecord(const QVPreviewSvcParams& params, const QString& key) {
  if (key.isEmpty()) return QByteArray();
  QString guid = params.fGuid;
  if (guid.isEmpty() && params.fKey.isValid() && QVExploreService::sRunning.load()) {
    if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->guidForKey(params.fKey, &guid);
  }
  if (guid.isEmpty()) return QByteArray();
  QVNDPresetWrapper* record = nullptr;
  if (QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, key, true, record) != 0 || !record)
    return QByteArray();
  const QByteArray data = record->data();
  record->Release();
  return data;
}

}  // namespace

void QVPreviewSettingsRender::setResizeStep(ResizeStep step) {
  std::lock_guard<std::mutex> hold(PreviewResizeStepLock());
  PreviewResizeStep() = step ? std::make_shared<const ResizeStep>(std::move(step)) : nullptr;
}

int QVPreviewSettingsRender::finish(const QVPreviewSvcParams& params, QImage& picture) {
  std::shared_ptr<const ResizeStep> step;
  {
    std::lock_guard<std::mutex> hold(PreviewResizeStepLock());
    step = PreviewResizeStep();
  }
  if (!step || picture.isNull()) return 0;
  QByteArray settings;
  bool carried = false;
  for (const QVPreviewSvcParams::PhotoSetting& setting : params.photoSettings()) {
    if (!PreviewSettingsAreResize(setting.pluginIds)) continue;
    carried = true;
    if (!setting.data.isEmpty()) settings = setting.data;
  }
  // A request that carries none (a tool's, a filmstrip's): the photo's record.
  if (!carried && params.photoSettings().isEmpty())
    settings = PreviewStoredRecord(params, QVQtCF::toQString(kQVKTZPluginIDResize));
  if (settings.isEmpty()) return 0;
  return (*step)(settings, picture);
}

void QVPreviewSettingsRender::install() { QVPreviewSvc::setSettingsRenderer(std::make_shared<QVPreviewSettingsRender>()); }

QByteArray QVPreviewSettingsRender::settingsFor(const QVPreviewSvcParams& params) {
  const QString key = QVPreviewSvc::sCurrentSettingsKey;
  // The resize record a request carries is not the photo's own settings.
  bool carried = false;
  for (const QVPreviewSvcParams::PhotoSetting& setting : params.photoSettings()) {
    if (PreviewSettingsAreResize(setting.pluginIds)) continue;
    carried = true;
    if (!setting.data.isEmpty()) return setting.data;
  }
  if (carried) return QByteArray();
  // A request that carries none (a tool's, a loader's): the photo's record.
  return PreviewStoredRecord(params, key);
}

int QVPreviewSettingsRender::render(const QVQtPath& path, const QByteArray& settings, const QSize& size,
                                    QVProgressRef progress, QImage& outPicture) {
  outPicture = QImage();
  if (size.width() <= 0 || size.height() <= 0) return 1005;
  QVCoreStackDocBuilder builder;
  builder.setCancelProgress(progress);
  if (const int err = builder.loadDoc(path.path())) return err;
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(settings));
  builder.setPhotoSettings(archive.get());
  PCStackDocCtrlr* made = nullptr;
  if (const int err = builder.createDocCtrlr(made)) return err;
  QVRef<PCStackDocCtrlr> doc(made);
  QVCoreStackCreateImageParams request(QStringLiteral("QVPreviewSettingsRender"));
  request.fitBox = _QVSize{size.width(), size.height()};
  request.outputDepth = 8;
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  if (!srgb) return 1062;
  request.setOutputProfile(srgb);
  QVColorProfileRelease(srgb);
  request.threads = QVProcessGetNumProcessors();
  request.progress = progress;
  QVCoreImage* image = nullptr;
  if (const int err = doc->createImage(request, image)) return err;
  QVRef<QVCoreImage> held(image);
  outPicture = image && image->image() ? PreviewSettingsPicture(image->image()) : QImage();
  if (outPicture.isNull()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  return 0;
}
