// The resize module's controller: the settings of the photos shown, their undo steps, Apply
// and Cancel.
#include "GDController.h"

#include <cmath>

#include "GDPhotoSettingsCache.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "GDStackSettings.h"
#include "GDUndoCmdDocumentSize.h"
#include "GDUndoCmdRotate.h"
#include "HMUtils.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

int GDController::turnsOf(QVMetaDataOrientation orientation) {
  QVMetaDataOrientation at = 1;
  for (int turns = 0; turns < 4; ++turns) {
    if (at == orientation) return turns;
    at = QVMetaDataCalculateOrientation(at, 2);
  }
  return 0;
}

void GDController::nameOwnSize(GDBundleDocumentSize& bundle) {
  // Settings that name no size stand for the photo at its own size; stored so, every reader
  // (export, batch, the tools) takes them, where a size of none is refused as damaged.
  GDBundleDocumentSize::ResizeData data = bundle.resizeData();
  if (data.type != kGDResizeDimensions || data.width > 0 || data.height > 0) return;
  const _QVRectF crop = bundle.cropRect();
  if (!(crop.width > 0) || !(crop.height > 0)) return;
  data.units = kDimPixels;
  data.width = std::round(crop.width);
  data.height = std::round(crop.height);
  bundle.setResizeData(data);
}

GDController::GDController(QObject* parent) : QObject(parent) {
  loadStack(QByteArray());
  // Every step taken, undone or redone (the panes' bundle changes too) shows the settings again.
  connect(&fUndo, &QUndoStack::indexChanged, this, [this] { emitChanged(); });
}

GDController::~GDController() {
  // The steps go before the stack they point into, and tell no one.
  disconnect(&fUndo, nullptr, this, nullptr);
  fUndo.clear();
}

void GDController::emitChanged() {
  if (fOpen && HMUtils::startupTraceEnabled()) {
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: pixels %1 %2").arg(outputWidth()).arg(outputHeight()));
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: estimate %1").arg(estimatedMegabytes(), 0, 'f', 1));
  }
  emit changed();
}

GDBundleDocumentSize& GDController::bundle() { return fStack->documentSizeBundle()->documentSize(); }

const GDBundleDocumentSize& GDController::bundle() const { return fStack->documentSizeBundle()->documentSize(); }

void GDController::loadStack(const QByteArray& archive) {
  QByteArray bytes = archive;
  if (bytes.isEmpty() && !fGuid.isEmpty()) {
    CFDataRef data = nullptr;
    GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(fGuid, data);
    QVQtCF::Ref<CFDataRef> held(data);
    if (data && CFDataGetLength(data) <= GDStackSettings::kMaxArchiveBytes) bytes = QVQtCF::toByteArray(data);
  }
  fStack = makeStack(bytes, fWidth > 0 ? fWidth : 1.0, fHeight > 0 ? fHeight : 1.0);
}

QVRef<GDStackCtrlr> GDController::makeStack(const QByteArray& archive, double width, double height) {
  GDStackCtrlr::registerKinds();
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  stack->configureModel();
  GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
  if (!archive.isEmpty() && archive.size() <= GDStackSettings::kMaxArchiveBytes) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(archive));
    CFDictionaryRef info = nullptr;
    bool modelForm = false;
    if (GDStackSettings::readArchive(data.get(), &info, &modelForm) == 0 && info) {
      // The model's form carries every bundle; the earlier form only the size.
      if (!modelForm || stack->loadArchive(data.get()) != 0) size.loadInfo(info);
      CFRelease(info);
    }
  }
  // Again after the load, whose bundles are new: the algorithm bundle belongs to the size again.
  // Settings turned a quarter stand on the picture turned; without a size given, on the picture
  // the settings were made on (a square of one pixel when they do not say).
  double baseWidth = 1.0, baseHeight = 1.0;
  if (width > 0 && height > 0) {
    const bool across = turnsOf(stack->orientation()) % 2 == 1;
    baseWidth = across ? height : width;
    baseHeight = across ? width : height;
  } else if (const _QVSizeF known = stack->settingsDimension(); known.width > 0 && known.height > 0) {
    baseWidth = known.width;
    baseHeight = known.height;
  }
  stack->setBaseImageRectAt100({0.0f, 0.0f, float(baseWidth), float(baseHeight)});
  GDBundleDocumentSize& loaded = stack->documentSizeBundle()->documentSize();
  loaded.setCropEnabled(true);
  loaded.setBaseSize(baseWidth, baseHeight);
  nameOwnSize(loaded);
  return stack;
}

CFDataRef GDController::createArchive() const {
  CFDataRef data = nullptr;
  return fStack->createArchive(data) == 0 ? data : nullptr;
}

int GDController::open(const QString& guid, double width, double height) {
  if (!(width > 0) || !(height > 0)) return 1005;
  if (fOpen && !fGuid.isEmpty() && fUndo.count() > 0) {
    QVQtCF::Ref<CFDataRef> archive(createArchive());
    if (archive.get()) fPending.insert(fGuid, QVQtCF::toByteArray(archive.get()));
  }
  fUndo.clear();
  fGuid = guid;
  fWidth = width;
  fHeight = height;
  fOpen = true;
  loadStack(guid.isEmpty() ? QByteArray() : fPending.value(guid));
  emit stackReplaced();
  emitChanged();
  return 0;
}

int GDController::rotate(bool clockwise) {
  // A turn of settings without pixels fails only on an orientation that is none.
  if (!fOpen || !QVMetaDataCheckOrientationValid(fStack->orientation())) return 1005;
  auto* command = new GDUndoCmdRotate();
  command->initialize(fStack.get(), clockwise ? 2 : 3, [this] {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: turned %1").arg(turns()));
  });
  fUndo.pushCommand(command);
  return command->result();
}

int GDController::turns() const { return turnsOf(fStack->orientation()); }

void GDController::pushEdit(const QString& text, const GDBundleDocumentSize& after) {
  GDBundleDocumentSize& now = bundle();
  if (after.resizeData() == now.resizeData() && after.docResolution() == now.docResolution() &&
      after.docDensityUnits() == now.docDensityUnits() && after.algorithmSettings() == now.algorithmSettings())
    return;
  fUndo.pushCommand(new GDUndoCmdDocumentSize(text, &now, now, after, [this] { emitChanged(); }));
}

int GDController::outputWidth() const { return int(std::lround(bundle().width(kDimPixels))); }
int GDController::outputHeight() const { return int(std::lround(bundle().height(kDimPixels))); }

double GDController::estimatedMegabytes() const {
  return double(outputWidth()) * double(outputHeight()) * 3.0 / (1024.0 * 1024.0);
}

int GDController::apply() {
  int result = 0;
  GDPhotoSettingsCache* store = GDPhotoSettingsCache::sharedInstance();
  for (auto it = fPending.constBegin(); it != fPending.constEnd(); ++it) {
    if (it.key() == fGuid) continue;
    QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(it.value()));
    if (int err = store->setSettingForPhoto(it.key(), archive.get(), false)) result = err;
  }
  if (fOpen && !fGuid.isEmpty()) {
    QVQtCF::Ref<CFDataRef> archive(createArchive());
    const int err = archive.get() ? store->setSettingForPhoto(fGuid, archive.get(), true) : 1002;
    if (err != 0)
      result = err;
    else if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: saved %1").arg(fGuid));
  }
  fPending.clear();
  fUndo.clear();
  return result;
}

void GDController::cancel() {
  fPending.clear();
  fUndo.clear();
  if (!fOpen) return;
  loadStack(QByteArray());
  emit stackReplaced();
  emitChanged();
}
