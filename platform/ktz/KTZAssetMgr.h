// The extras (asset) manager as modules see it: one object for the life of the process that lends
// the asset collections of each kind and tells when the extras changed.
#pragma once

#include "KTZAssetMessage.h"

class KTZAssetCollection;
class QObject;
class QWidget;

class KTZAssetMgr {
 public:
  // The kinds of asset collections, in the order their folders are named by kindFolder.
  enum Kind {
    kTextures,
    kBorders,
    kColorTables,
    kSunFlares,
    kSkies,
    kCustomBrushes,
    kBackgrounds,
    kWatermarks,
    kKinds
  };
  // Which page the extras manager opens on: 0 presets, 1 resize, 2 backgrounds, 3 borders, 4
  // textures, 5 colour tables, 6 to 9 borders, textures, colour tables and brushes with an import
  // started, 10 sun flares, 11 skies, 12 watermarks.
  using KTZAssetMgrUIHint = int;

  virtual ~KTZAssetMgr() = default;

  // The shared collection of a kind with one more reference (the caller's), made and loaded on
  // first use; null when the manager lends none. Each acquire is paired with a release.
  virtual KTZAssetCollection* acquireCollection(Kind kind) {
    (void)kind;
    return nullptr;
  }
  virtual void releaseCollection(Kind kind) { (void)kind; }
  KTZAssetCollection* acquireTextureCollection() { return acquireCollection(kTextures); }
  KTZAssetCollection* acquireBorderCollection() { return acquireCollection(kBorders); }
  KTZAssetCollection* acquireColorTableCollection() { return acquireCollection(kColorTables); }
  KTZAssetCollection* acquireSunFlareCollection() { return acquireCollection(kSunFlares); }
  KTZAssetCollection* acquireSkyCollection() { return acquireCollection(kSkies); }
  // The brush tips the masking brushes paint with.
  KTZAssetCollection* acquireCustomBrushCollection() { return acquireCollection(kCustomBrushes); }
  void releaseTextureCollection() { releaseCollection(kTextures); }
  void releaseBorderCollection() { releaseCollection(kBorders); }
  void releaseColorTableCollection() { releaseCollection(kColorTables); }
  void releaseSunFlareCollection() { releaseCollection(kSunFlares); }
  void releaseSkyCollection() { releaseCollection(kSkies); }
  void releaseCustomBrushCollection() { releaseCollection(kCustomBrushes); }
  KTZAssetCollection* acquireBackgroundCollection() { return acquireCollection(kBackgrounds); }
  void releaseBackgroundCollection() { releaseCollection(kBackgrounds); }
  KTZAssetCollection* acquireWatermarkCollection() { return acquireCollection(kWatermarks); }
  void releaseWatermarkCollection() { releaseCollection(kWatermarks); }
  // Drops the icons the held collections keep (backgrounds and watermarks excepted).
  virtual void clearIcons() {}
  // The bus that carries the extras' changes to their listeners (borrowed); null when none.
  virtual KTZAssetMessageBus* messageBus() { return nullptr; }

  // Connects the manager's assetsChanged() (or assetsDlgClosed()) to the receiver's slot, given
  // as SLOT(...): 0, or -1 when no connection was made.
  virtual int registerAssetsChangedMsg(QObject* receiver, const char* slot) {
    (void)receiver;
    (void)slot;
    return -1;
  }
  virtual void unregisterAssetsChangedMsg(QObject* receiver, const char* slot) {
    (void)receiver;
    (void)slot;
  }
  virtual int registerAssetsDlgClosedMsg(QObject* receiver, const char* slot) {
    (void)receiver;
    (void)slot;
    return -1;
  }
  virtual void unregisterAssetsDlgCloseddMsg(QObject* receiver, const char* slot) {
    (void)receiver;
    (void)slot;
  }
  // Runs the extras manager over the parent on the hinted page; accepted reloads every lent
  // collection and tells assetsChanged(), otherwise assetsDlgClosed().
  virtual void manageAssets(QWidget* parent, KTZAssetMgrUIHint hint) {
    (void)parent;
    (void)hint;
  }
};
