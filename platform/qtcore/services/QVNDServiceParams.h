// The start parameters of the settings-and-presets service: where its store and the three kinds
// of presets live, whether it writes sidecars, and what the application lends it for work it
// cannot do itself (rendering a preset, finding a sidecar, reporting a sidecar error).
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVQtPath.h"

// What the service asks a preset processor to render: a photo's pixels in their profile, its
// settings, a preset over them (usage 2 merged into the settings, 3 into the target layer), an
// optional resize, the depth and the longest edge wanted; the render's size comes back.
struct QVNDApplyParams {
  QVImageRef sourceImage = nullptr;          // borrowed
  QVColorProfileRef colorProfile = nullptr;  // borrowed; null: sRGB
  QByteArray photoSettings;                  // a settings archive of usage 1; empty: none
  QByteArray preset;                         // the preset's archive; empty: none
  int presetUsage = 3;
  QByteArray resizeSettings;         // the resize module's settings; empty: none
  int depth = 16;                    // 8 asks for an 8-bit result
  int maxEdge = 1024;                // the render's longest edge (at most 4096)
  int threads = 0;                   // 0: the machine's
  _QVRect filteredRect{0, 0, 0, 0};  // out: the render's size
};

// Renders a photo with settings when the service asks (the application's preset processor).
class IQVNDPresetProcessor : public CBaseCore {
 public:
  // The render (one reference in outImage): 0, or the code of what failed.
  virtual int apply(QVNDApplyParams* params, QVImageRef& outImage) = 0;

 protected:
  ~IQVNDPresetProcessor() override = default;
};

// Finds the settings sidecar of a photo identifier (the application's resolver), from any thread
// of the service.
class IQVNDSidecarPathResolver : public CBaseCore {
 public:
  // Whether the photo's file lies on this computer (not only in the cloud).
  virtual bool isLocalPhoto(const QString& guid) = 0;
  // The sidecar of the photo (a version: its original's), empty for an item that has none; changed:
  // it differs from the path last given for the photo. 0 or the catalogue's code.
  virtual int getSidecarPath(const QString& guid, QVQtPath& outPath, bool& outChanged) = 0;
  // The photo at a path (empty when none) and the file of a photo (empty when none): 0 or a code.
  virtual int getPhotoGUID(const QVQtPath& path, QString& outGuid) = 0;
  virtual int getPhotoPath(const QString& guid, QVQtPath& outPath) = 0;

 protected:
  ~IQVNDSidecarPathResolver() override = default;
};

// The catalogue as the service reads photo metadata: it holds one reference on the catalogue.
class QVNDPhotoMetadataTools : public CBaseCore {
 public:
  // Takes over one reference on explore (may be null).
  explicit QVNDPhotoMetadataTools(QVExploreService* explore) : fExplore(explore) {}
  QVExploreService* explore() const { return fExplore.get(); }

 protected:
  ~QVNDPhotoMetadataTools() override = default;

 private:
  QVRef<QVExploreService> fExplore;
};

class QVNDServiceParams : public CBaseCore {
 public:
  // A photo path and a message, called from any thread of the service.
  using SidecarErrorFunction = std::function<void(const QString& photoPath, const QString& message)>;

  QVNDServiceParams() = default;

  bool fWriteSidecars = false;
  bool fSecondFlag = false;
  QVQtPath fDatastoreLocation;
  QVQtPath fUserPresetsPath;
  QVQtPath fCommonPresetsPath;  // empty when the edition shares no presets
  QVQtPath fFactoryPresetsPath;
  QString fDatabaseGuid;  // the catalogue database's identifier
  SidecarErrorFunction fSidecarErrorFunction;

  // The record keeps one reference on each object it is given (null clears).
  void setPresetProcessor(IQVNDPresetProcessor* processor) {
    fPresetProcessor = QVRef<IQVNDPresetProcessor>::Retain(processor);
  }
  IQVNDPresetProcessor* presetProcessor() const { return fPresetProcessor.get(); }
  void setSidecarPathResolver(IQVNDSidecarPathResolver* resolver) {
    fSidecarPathResolver = QVRef<IQVNDSidecarPathResolver>::Retain(resolver);
  }
  IQVNDSidecarPathResolver* sidecarPathResolver() const { return fSidecarPathResolver.get(); }
  void setPhotoMetadataTools(QVNDPhotoMetadataTools* tools) {
    fMetadataTools = QVRef<QVNDPhotoMetadataTools>::Retain(tools);
  }
  QVNDPhotoMetadataTools* photoMetadataTools() const { return fMetadataTools.get(); }

  // The photo-settings preset types: the list of key replaces the one stored under it.
  void setPhotoSettingPresetTypes(const QString& key, const QStringList& types) { fPresetTypes.insert(key, types); }
  const QMap<QString, QStringList>& photoSettingPresetTypes() const { return fPresetTypes; }

 protected:
  ~QVNDServiceParams() override = default;

 private:
  QVRef<IQVNDPresetProcessor> fPresetProcessor;
  QVRef<IQVNDSidecarPathResolver> fSidecarPathResolver;
  QVRef<QVNDPhotoMetadataTools> fMetadataTools;
  QMap<QString, QStringList> fPresetTypes;
};
