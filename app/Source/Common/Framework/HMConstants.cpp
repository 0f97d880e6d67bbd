// Process-wide constants of the application.
#include "HMConstants.h"

#include <mutex>
#include <shared_mutex>

#include "QVProductNames.h"
#include "QVQtCF.h"

namespace HMConstants {

const CFStringRef kLayerCmdUri = CFSTR("layers");
const CFStringRef kLayerCmdPing = CFSTR("ping");
const CFStringRef kLayerCmdInstance = CFSTR("instance");
const CFStringRef kLayerParamArg = CFSTR("arg");
const CFStringRef kHostTextPhotoshop = CFSTR("photoshop");
const CFStringRef kHostTextLightroom = CFSTR("lightroom");
const CFStringRef kHostTextPhotos = CFSTR("photos");
const CFStringRef kHostTextAffinityPhoto = CFSTR("affinity_photo");
const CFStringRef kHostTextCorelPaint = CFSTR("corel_paint");
const CFStringRef kHostTextCaptureOne = CFSTR("capture_one");
const CFStringRef kHostFunctionalTest = CFSTR("test");
const CFStringRef kHostCameraUri = CFSTR("camera");

const QColor kZarvoDarkGray(20, 20, 20);
const QColor kZarvoLightGray(128, 128, 128);

const QString kDomain = QStringLiteral("tesquali.com");
const QString kPreviewToggleTabName = QStringLiteral("preview_toggle");
const QString kBrowseTabName = QStringLiteral("Browse");
const QString kCatalogTabName = QStringLiteral("Catalog");
const QString kFiltersTabName = QStringLiteral("Filters");
const QString kPresetsTabName = QStringLiteral("Presets");

const QString kQVKTZPluginIDProcess = QVQtCF::toQString(::kQVKTZPluginIDProcess);
const QString kQVKTZPluginIDDevelop = QVQtCF::toQString(::kQVKTZPluginIDDevelop);
const QString kQVKTZPluginIDDovraEffects = QVQtCF::toQString(::kQVKTZPluginIDDovraEffects);
const QString kQVKTZPluginIDDovraPortrait = QVQtCF::toQString(::kQVKTZPluginIDDovraPortrait);
const QString kQVKTZPluginIDResize = QVQtCF::toQString(::kQVKTZPluginIDResize);
const QString kQVKTZPluginIDBrowseLight = QVQtCF::toQString(::kQVKTZPluginIDBrowseLight);
const QString kQVKTZPluginIDHDR = QVQtCF::toQString(::kQVKTZPluginIDHDR);
const QString kQVKTZPluginIDDovraLayers = QVQtCF::toQString(::kQVKTZPluginIDDovraLayers);
const QString kQVKTZPluginIDStelvo = QVQtCF::toQString(::kQVKTZPluginIDStelvo);
const QString kQVKTZPluginIDZandrel = QVQtCF::toQString(::kQVKTZPluginIDZandrel);
const QString kQVKTZPluginIDLocalAdjustments = QVQtCF::toQString(::kQVKTZPluginIDLocalAdjustments);
const QString kQVKTZPluginIDBrowse = QVQtCF::toQString(::kQVKTZPluginIDBrowse);
const QString kQVKTZPluginIDDovraWatermark = QVQtCF::toQString(::kQVKTZPluginIDDovraWatermark);
const QString kQVKTZPluginIDFilterTest = QVQtCF::toQString(::kQVKTZPluginIDFilterTest);
const QString kQVKTZPluginIDEmpty = QVQtCF::toQString(::kQVKTZPluginIDEmpty);

namespace {
std::shared_mutex sKeyLock;
QString sCurrentNDESettingsKey;
}  // namespace

QString currentNDESettingsKey() {
  std::shared_lock<std::shared_mutex> lock(sKeyLock);
  return sCurrentNDESettingsKey;
}

void setCurrentNDESettingsKey(const QString& key) {
  std::unique_lock<std::shared_mutex> lock(sKeyLock);
  sCurrentNDESettingsKey = key;
}

bool isPhotoshopStyleHost(int conduitHost) {
  return conduitHost == 1 || conduitHost == 3 || conduitHost == 4 || conduitHost == 5;
}

}  // namespace HMConstants
