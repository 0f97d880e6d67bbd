// The resize module's controller: the settings of the photos shown, their undo steps, Apply
// and Cancel.
#include "GDController.h"

#include <cmath>

#include "GDPhotoSettingsCache.h"
#include "GDStackSettings.h"
#include "GDUndoCmdDocumentSize.h"
#include "HMUtils.h"
#include "QVQtCF.h"

GDController::GDController(QObject* parent) : QObject(parent) {}

GDController::~GDController() = default;

void GDController::emitChanged() {
  if (fOpen && HMUtils::startupTraceEnabled()) {
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: pixels %1 %2").arg(outputWidth()).arg(outputHeight()));
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: estimate %1").arg(estimatedMegabytes(), 0, 'f', 1));
  }
  emit changed();
}

void GDController::loadStored() {
  fBundle = GDBundleDocumentSize();
  fBundle.setCropEnabled(true);
  fBundle.setBaseSize(fWidth, fHeight);
  if (fGuid.isEmpty()) return;
  CFDataRef data = nullptr;
  GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(fGuid, data);
  QVQtCF::Ref<CFDataRef> held(data);
  if (!data) return;
  CFDictionaryRef info = nullptr;
  if (GDStackSettings::readArchive(data, &info) != 0 || !info) return;
  fBundle.loadInfo(info);
  CFRelease(info);
  fBundle.setBaseSize(fWidth, fHeight);
}

int GDController::open(const QString& guid, double width, double height) {
  if (!(width > 0) || !(height > 0)) return 1005;
  if (fOpen && !fGuid.isEmpty() && fUndo.count() > 0) fPending.insert(fGuid, fBundle);
  fUndo.clear();
  fGuid = guid;
  fWidth = width;
  fHeight = height;
  fOpen = true;
  auto pending = fPending.constFind(guid);
  if (!guid.isEmpty() && pending != fPending.constEnd())
    fBundle = pending.value();
  else
    loadStored();
  emitChanged();
  return 0;
}

void GDController::pushEdit(const QString& text, const GDBundleDocumentSize& after) {
  if (after.resizeData() == fBundle.resizeData() && after.docResolution() == fBundle.docResolution() &&
      after.docDensityUnits() == fBundle.docDensityUnits())
    return;
  fUndo.pushCommand(new GDUndoCmdDocumentSize(text, &fBundle, fBundle, after, [this] { emitChanged(); }));
}

int GDController::outputWidth() const { return int(std::lround(fBundle.width(kDimPixels))); }
int GDController::outputHeight() const { return int(std::lround(fBundle.height(kDimPixels))); }

double GDController::estimatedMegabytes() const {
  return double(outputWidth()) * double(outputHeight()) * 3.0 / (1024.0 * 1024.0);
}

int GDController::apply() {
  if (fOpen && !fGuid.isEmpty()) fPending.insert(fGuid, fBundle);
  int result = 0;
  GDPhotoSettingsCache* store = GDPhotoSettingsCache::sharedInstance();
  for (auto it = fPending.constBegin(); it != fPending.constEnd(); ++it) {
    if (it.key() == fGuid) continue;
    QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(it.value()));
    if (!archive.get()) {
      result = 1002;
      continue;
    }
    if (int err = store->setSettingForPhoto(it.key(), archive.get(), false)) result = err;
  }
  if (fOpen && !fGuid.isEmpty()) {
    QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(fBundle));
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
  loadStored();
  emitChanged();
}
