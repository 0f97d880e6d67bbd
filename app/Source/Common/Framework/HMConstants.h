// Process-wide constants of the application: local protocol commands, host texts, tab
// names, module ids, colours, the settings organisation and the current photo-settings key.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QColor>
#include <QString>

namespace HMConstants {

extern const CFStringRef kLayerCmdUri;
extern const CFStringRef kLayerCmdPing;
extern const CFStringRef kLayerCmdInstance;
extern const CFStringRef kLayerParamArg;
extern const CFStringRef kHostTextPhotoshop;
extern const CFStringRef kHostTextLightroom;
extern const CFStringRef kHostTextPhotos;
extern const CFStringRef kHostTextAffinityPhoto;
extern const CFStringRef kHostTextCorelPaint;
extern const CFStringRef kHostTextCaptureOne;
extern const CFStringRef kHostFunctionalTest;
extern const CFStringRef kHostCameraUri;

extern const QColor kZarvoDarkGray;
extern const QColor kZarvoLightGray;
constexpr int kSlideshowDurationManual = -1;

// The organisation name of the settings stores. Never change it: the stores are found by it.
extern const QString kDomain;
extern const QString kPreviewToggleTabName;
extern const QString kBrowseTabName;
extern const QString kCatalogTabName;
extern const QString kFiltersTabName;
extern const QString kPresetsTabName;

extern const QString kQVKTZPluginIDProcess;
extern const QString kQVKTZPluginIDDevelop;
extern const QString kQVKTZPluginIDDovraEffects;
extern const QString kQVKTZPluginIDDovraPortrait;
extern const QString kQVKTZPluginIDResize;
extern const QString kQVKTZPluginIDBrowseLight;
extern const QString kQVKTZPluginIDHDR;
extern const QString kQVKTZPluginIDDovraLayers;
extern const QString kQVKTZPluginIDStelvo;
extern const QString kQVKTZPluginIDZandrel;
extern const QString kQVKTZPluginIDLocalAdjustments;
extern const QString kQVKTZPluginIDBrowse;
extern const QString kQVKTZPluginIDDovraWatermark;
extern const QString kQVKTZPluginIDFilterTest;
extern const QString kQVKTZPluginIDEmpty;

// The key the current edition's photo settings are read and written under; empty until the
// edition configuration sets it at start-up.
QString currentNDESettingsKey();
void setCurrentNDESettingsKey(const QString& key);

// True for the image-editor hosts: 1 photoshop, 3 photos, 4 affinity_photo, 5 corel_paint.
bool isPhotoshopStyleHost(int conduitHost);

}  // namespace HMConstants
