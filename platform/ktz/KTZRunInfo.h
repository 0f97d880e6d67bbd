// A module's run record: what the module manager tells a module about its run (host, texts,
// flags, settings, photos, preset, transaction and document controller). One per module,
// kept between its activations. Holds one reference on each counted object it is given.
#pragma once

#include <QList>
#include <QString>

#include "KTZTypes.h"
#include "QVCoreStackPath.h"

class KTZPreset;
class KTZPluginTransaction;
class KTZSettings;
class QVCoreStackDocCtrlr;
class QVPhotoLocation;

// One photo of a run. Whoever puts an entry into a list retains its location; the list's
// owner releases every location when the list goes.
struct _KTZRunInfoPhoto {
  bool target = false;   // the photo that becomes the base document or is in focus
  bool asLayer = false;  // added as a layer to the target photo's document
  QVPhotoLocation* location = nullptr;
};

class KTZRunInfo {
 public:
  KTZRunInfo() = default;
  ~KTZRunInfo();
  KTZRunInfo(const KTZRunInfo&) = delete;
  KTZRunInfo& operator=(const KTZRunInfo&) = delete;

  // Each keeps its own reference on the new object (null clears) and drops the old one.
  void setPreset(KTZPreset* preset);
  void setTransaction(KTZPluginTransaction* transaction);
  void setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr);
  KTZPreset* preset() const { return fPreset; }
  KTZPluginTransaction* transaction() const { return fTransaction; }
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }

  void setEditSingleImage(bool on) { fEditSingleImage = on; }
  bool editSingleImage() const { return fEditSingleImage; }
  void setSaveIntermediateFiles(bool on) { fSaveIntermediateFiles = on; }
  bool saveIntermediateFiles() const { return fSaveIntermediateFiles; }
  void setAutomation(bool on) { fAutomation = on; }
  bool automation() const { return fAutomation; }

  // Releases every photo's location and empties the list.
  void clearPhotos();
  // Appends a copy of the entry and retains its location (when there is one).
  void addPhoto(_KTZRunInfoPhoto& photo);
  const QList<_KTZRunInfoPhoto>& photos() const { return fPhotos; }

  // True for the image-editor hosts of the Photoshop plug-in interface (kinds 2 to 5).
  static bool isPhotoshopStyleHost(KTZConduitHost host);

  // Fields the module manager writes at activation.
  int docMode = 1;    // 2 when the document makes a round trip to a host, else 1
  int viewIndex = 0;  // the host's view the module last asked for (a KTZViewIndex, or any int)
  KTZConduitHost conduitHost = kKTZConduitHostNone;
  bool applyAtOnce = false;
  bool smartFilter = false;
  bool applyToTargetLayer = false;
  KTZSettings* settings = nullptr;  // the product settings; owned by the module manager
  bool fullEdition = false;
  bool batchRunning = false;
  QString hostApplyText;
  QString hostCancelText;
  bool smartObject = false;
  bool settingsFlag = false;
  QString personalityID;
  QString nextModuleID;
  bool photoshopFileFromBrowse = false;
  bool saveAndCloseShown = false;
  bool cropAvailable = true;
  bool notPhotoshopStyleHost = true;
  bool backgroundExportAvailable = true;
  bool textAvailable = true;
  bool slideshowAvailable = true;
  bool previousNotLayers = true;
  bool resetPresetBrowserCache = false;
  QVCoreStackPath stackPath;
  int browseView = -1;  // the browse module's view index, kept between activations
  // Why the module is activated: 1 the first activation of the launch (the start-up greeting
  // is offered then), 0 any other (a switch between modules).
  int activationReason = 0;

 private:
  KTZPreset* fPreset = nullptr;
  KTZPluginTransaction* fTransaction = nullptr;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  bool fEditSingleImage = false;
  bool fSaveIntermediateFiles = false;
  bool fAutomation = false;
  QList<_KTZRunInfoPhoto> fPhotos;
};
