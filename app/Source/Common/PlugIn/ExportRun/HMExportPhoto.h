// One photo as every export takes it: its catalogue key or location, an open image document or
// stack document, its settings archives keyed by module, metadata, and the sizes it will have.
// Reference counted.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QString>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVExploreMetadataProperties.h"
#include "QVPhotoLocation.h"
#include "QVQtPath.h"

class HMExportPhoto : public CBaseCore {
 public:
  // The output file type that always counts as an edit (a DNG carries the settings it renders).
  static constexpr int kFileTypeDNG = 9;

  // One settings archive under its key (a key begins with the module's id); data retained.
  struct NDESettings {
    QString key;
    CFDataRef data = nullptr;
  };

  HMExportPhoto() = default;

  // The setters take the new object before they let the old one go; null clears.
  void setExploreKey(const QVExploreKey& key) { fKey = key; }
  const QVExploreKey& exploreKey() const { return fKey; }
  void setSourcePhoto(QVPhotoLocation* location) { fSource = QVRef<QVPhotoLocation>::Retain(location); }
  QVPhotoLocation* sourcePhoto() const { return fSource.get(); }
  void setNativeDoc(QVDocRef doc);
  QVDocRef nativeDoc() const { return fDoc; }
  void setStackDocCtrlr(QVCoreStackDocCtrlr* controller) { fStack = QVRef<QVCoreStackDocCtrlr>::Retain(controller); }
  QVCoreStackDocCtrlr* stackDocCtrlr() const { return fStack.get(); }
  void setMetadata(QVExploreMetadataProperties* metadata) {
    fMetadata = QVRef<QVExploreMetadataProperties>::Retain(metadata);
  }
  QVExploreMetadataProperties* metadata() const { return fMetadata.get(); }
  // The catalogued photo's layer count (size estimates of layered outputs).
  void setLayerCount(int32_t count) { fLayerCount = count; }
  int32_t layerCount() const { return fLayerCount; }
  // Set for an open document of the resize module or one the main window exports.
  void setFromOpenDocument(bool from) { fFromOpenDocument = from; }
  bool fromOpenDocument() const { return fFromOpenDocument; }
  // Set on the list's most-selected photo (HMExportPhotoList::setMostSelected).
  void setMostSelected(bool most) { fMostSelected = most; }
  bool mostSelected() const { return fMostSelected; }

  // The settings list: an entry of an equal key is let go and removed, then the new one (data
  // retained when not null) appended at the end.
  void setNDESettings(const QString& key, CFDataRef data);
  // The entry of exactly that key (data borrowed); false and null when none.
  bool getNDESettings(const QString& key, CFDataRef& outData) const;
  // The first entry whose key begins with the edit module's id, or the resize module's; key and
  // borrowed data; false, null and the key unchanged when none.
  bool getDevelopSettings(QString& outKey, CFDataRef& outData) const;
  bool getResizeSettings(QString& outKey, CFDataRef& outData) const;
  // The develop settings' data alone (borrowed), null when none.
  CFDataRef developSettings() const;
  CFDataRef resizeSettings() const;
  bool ndeSettingsExist() const { return !fSettings.empty(); }
  const std::vector<NDESettings>& ndeSettingsList() const { return fSettings; }
  void clearSettings();

  // Whether the export renders an edit: always for a DNG output (fileType of the preset), else
  // with develop settings or an edit controller.
  bool containsEdit(int outputFileType) const;
  // Whether it carries resize settings (the preset is not asked).
  bool containsResize() const { return resizeSettings() != nullptr; }

  // The photo's pixel size: from its metadata, else its open document; false (r empty) without.
  bool rect(_QVRect& r) const;
  // The size the photo will have after its crop and resize settings: the size the runner's
  // resize made, else the first one computed; from the stack controller, else the catalogue's
  // cropped size (what its develop settings give), then the resize settings over it. False with
  // r empty (or the cropped size) when nothing tells a size or the resize settings do not read.
  bool filteredRect(_QVRect& r) const;
  // The pixels the photo's render holds at its largest: its own, or its output's when its resize
  // settings make it larger (0 when nothing tells a size). What the runner sizes its side-by-side
  // renders by.
  int64_t peakPixels() const;
  // The size the runner's resize step made (empty: none yet); kept for the export's later presets.
  void setResizedRect(const _QVRect& r) { fResizedRect = r; }
  const _QVRect& resizedRect() const { return fResizedRect; }

  // The display name: the catalogue's name of the key, else of the location's key or the
  // location's file name, else the controller's document file name, else the document's name;
  // may be empty (the runner takes that for a missing source).
  QString name() const;
  // The catalogue's name of a key (empty without the catalogue or the item).
  static QString nameFromKey(const QVExploreKey& key);

  // The photo's document an export keeps while it writes the photo's other presets (developed,
  // in the file's profile and depth; null: none kept or none made yet); the slot holds one
  // reference, released by dropRender or the photo.
  QVDocRef* renderSlot() { return &fRender; }
  // The document controller the export opened for the photo's first preset (its decoded source
  // and develop), kept with the render so that its other presets open nothing again (null: none).
  void keepExportCtrlr(QVCoreStackDocCtrlr* controller) {
    fExportCtrlr = QVRef<QVCoreStackDocCtrlr>::Retain(controller);
  }
  QVCoreStackDocCtrlr* exportCtrlr() const { return fExportCtrlr.get(); }
  void dropRender();
  // The export takes the photo's own settings rather than the catalogue's.
  void setUsesCallerSettings(bool uses) { fCallerSettings = uses; }
  bool usesCallerSettings() const { return fCallerSettings; }

 protected:
  ~HMExportPhoto() override;

 private:
  QVRef<QVPhotoLocation> fSource;
  QVExploreKey fKey;
  QVDocRef fDoc = nullptr;
  bool fMostSelected = false;
  QVRef<QVExploreMetadataProperties> fMetadata;
  int32_t fLayerCount = 0;
  bool fFromOpenDocument = false;
  QVRef<QVCoreStackDocCtrlr> fStack;
  std::vector<NDESettings> fSettings;
  mutable _QVRect fFilteredRectCache{0, 0, 0, 0};
  _QVRect fResizedRect{0, 0, 0, 0};
  QVDocRef fRender = nullptr;
  QVRef<QVCoreStackDocCtrlr> fExportCtrlr;
  bool fCallerSettings = false;
};
