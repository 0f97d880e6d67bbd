// One photo to export as the export manager takes it, until the export engine is built: its
// catalogue key, open image document, settings filed under a key, edit stack and metadata,
// its resize settings record, each retained, the render and the opened controller kept for its
// other presets, and the mark that the caller supplies the settings.
// Reference counted.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QString>

#include "CBaseCore.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVExploreMetadataProperties.h"

class HMExportPhoto : public CBaseCore {
 public:
  HMExportPhoto() = default;

  void setExploreKey(const QVExploreKey& key) { fKey = key; }
  const QVExploreKey& exploreKey() const { return fKey; }
  void setNativeDoc(QVDocRef doc) {
    if (doc) QVDocRetain(doc);
    if (fDoc) QVDocRelease(fDoc);
    fDoc = doc;
  }
  QVDocRef nativeDoc() const { return fDoc; }
  void setNDESettings(const QString& key, CFDataRef data) {
    if (data) CFRetain(data);
    if (fSettings) CFRelease(fSettings);
    fSettings = data;
    fSettingsKey = key;
  }
  CFDataRef ndeSettings() const { return fSettings; }
  const QString& ndeSettingsKey() const { return fSettingsKey; }
  void setStackDocCtrlr(QVCoreStackDocCtrlr* controller) { fStack = QVRef<QVCoreStackDocCtrlr>::Retain(controller); }
  QVCoreStackDocCtrlr* stackDocCtrlr() const { return fStack.get(); }
  void setMetadata(QVExploreMetadataProperties* metadata) {
    fMetadata = QVRef<QVExploreMetadataProperties>::Retain(metadata);
  }
  QVExploreMetadataProperties* metadata() const { return fMetadata.get(); }
  // The photo's resize settings record (the resize module's archive; null: none), retained.
  void setResizeSettings(CFDataRef data) {
    if (data) CFRetain(data);
    if (fResize) CFRelease(fResize);
    fResize = data;
  }
  CFDataRef getResizeSettings() const { return fResize; }
  bool containsResize() const { return fResize != nullptr; }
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
  void dropRender() {
    if (fRender) QVDocRelease(fRender);
    fRender = nullptr;
    fExportCtrlr = QVRef<QVCoreStackDocCtrlr>();
  }
  // The export takes the photo's own settings rather than the catalogue's.
  void setUsesCallerSettings(bool uses) { fCallerSettings = uses; }
  bool usesCallerSettings() const { return fCallerSettings; }

 protected:
  ~HMExportPhoto() override {
    if (fDoc) QVDocRelease(fDoc);
    if (fSettings) CFRelease(fSettings);
    if (fResize) CFRelease(fResize);
    dropRender();
  }

 private:
  QVExploreKey fKey;
  QVDocRef fDoc = nullptr;
  CFDataRef fSettings = nullptr;
  CFDataRef fResize = nullptr;
  QVDocRef fRender = nullptr;
  QString fSettingsKey;
  QVRef<QVCoreStackDocCtrlr> fStack;
  QVRef<QVCoreStackDocCtrlr> fExportCtrlr;
  QVRef<QVExploreMetadataProperties> fMetadata;
  bool fCallerSettings = false;
};
