// The stack controller of one layer of an edit-stack document: its groups of bundles, target
// bundle, crop record, orientation and base pixels; the operations that change the stack and
// announce each change, its archives and its renders. Changed on the main thread only; a copy
// (createCopy) may be rendered or archived on any one thread.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackCropPresetInfo.h"
#include "QVCoreViewDataProvider.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"

class IQVCoreStackCreateArchiveDelegate;
class QImage;
class QVCoreImage;
class QVCoreStackBundle;
class QVCoreStackChangeMsg;
class QVCoreStackCreateImageParams;
class QVCoreStackDocCtrlr;
class QVCoreStackGroup;
class QVCoreStackLayer;
class QVCoreStackListener;
struct QVCoreRotateParams;
struct QVStackCtrlrPixels;
class QVStackRenderer;
class QVStackViewRoad;
namespace stackliquify {
struct Stroke;
}

class QVCoreStackCtrlr : public QVCoreViewDataProvider {
 public:
  QVCoreStackCtrlr();

  // --- The data provider's slots: renders of this layer alone ---
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  _QVRectF origImageRectAt100() override;
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override;
  void invalidateCache() override;

  // --- The slots a derived model replaces, in this order ---
  // Decodes the base pixels now (the caller's thread); 0 or the decode's code.
  virtual int primeBaseImages();
  virtual QVMetaDataOrientation orientation() const;
  // The base pixels come from the photo's file: replacing them is refused (1025).
  virtual int applyImageToBaseImage(QVImageRef image);
  // Turns the stack to an orientation: the crop record follows the picture (reset: the crop is
  // cleared instead); announced unless sendMessage is false. 0; 1005 for an invalid orientation.
  virtual int rotate(QVMetaDataOrientation orientation, bool reset, bool sendMessage, QVCoreRotateParams* outParams);
  // The quarter turn that takes one orientation to another (1 none, 2, 3, 4).
  virtual QVCoreRotateDirection rotateDirection(QVMetaDataOrientation from, QVMetaDataOrientation to) const;
  // An independent controller with copies of the groups and the same base pixels (shared
  // read-only); one reference for the caller.
  virtual int createCopy(QVCoreStackCtrlr*& outCopy) const;
  // A copy as createCopy whose render is what `bundle` is given to work on: the bundle and every
  // bundle above it in its group switched off. 0; 1005 for a bundle of another stack.
  int createCopyBelow(const QVCoreStackBundle* bundle, QVCoreStackCtrlr*& outCopy) const;
  // The base pixels at a magnification (the smallest mip level at least that large).
  virtual int baseImageForMag(float mag, QVCoreImage*& outImage);
  // The crop bundle, made when missing.
  virtual int makeCropBundle(QVCoreStackBundle*& outBundle);
  virtual QVCoreStackBundle* cropBundle() const;
  // New identities for the stack and its nodes (a model that names its stacks uniquely); the base
  // model's stacks have none: 0.
  virtual int makeUnique();
  // The stack's identity ("uniqueID" of its archive, kept by copies), empty without one.
  const QString& uniqueID() const { return fUniqueID; }
  // Makes the groups and bundles every stack has (develop with its tone and colour bundle,
  // transform with the crop, the overall settings); 0.
  virtual int configureModel();
  // Takes the base pixels of a document's layer (a raw photo: its raw data; else the layer's
  // image) and the rectangles at 100 %; 0 or the code of the source.
  virtual int configureImage(QVDocRef doc, int layerIndex);
  // Settings of a photo that is no raw: no Kelvin values.
  virtual int configureNonRaw();
  // Loads the photo's settings archive (none: defaults); 0 or loadArchive's code.
  virtual int configureInfo(CFDataRef archive);
  // After configuration: the target bundle chosen; 0.
  virtual int didConfigure();
  // A render under a name of its own (the named-image caches key on it).
  virtual int createNamedImage(const QString& name, QVCoreStackCreateImageParams& params, QVCoreImage*& outImage);

  // --- Groups and bundles ---
  int numGroups() const { return int(fGroups.size()); }
  QVCoreStackGroup* groupAtIndex(int index) const;
  QVCoreStackGroup* groupWithClassID(const QString& classID) const;
  QVCoreStackGroup* groupWithClassID(int group) const;  // a PCModel::Group value
  // The group of a class id, made (in weight order) when missing; 0 or 1005 for an empty id.
  int makeGroup(const QString& classID, QVCoreStackGroup*& outGroup);
  // Inserts a group (retained); -1 places it by weight. 0; 1005 for a group in a stack already
  // or a second group of the same class id.
  int insertGroupAtIndex(QVCoreStackGroup* group, int index);
  int removeGroup(QVCoreStackGroup* group);
  // The class ids of the groups, in stack order.
  int getGroupIDs(QStringList& outIDs) const;
  // The registry's description of a bundle kind ("classID", "group", "name", "items",
  // "canDisable"), borrowed; null for an unknown kind.
  CFDictionaryRef bundleInfoWithClassID(const QString& classID) const;
  static CFDictionaryRef bundleInfoWithClassIDStatic(const QString& classID);
  // The panes' view of a kind in a group (the group's class id, "develop" ...): not valid for a
  // kind the registry does not know or that belongs to another group.
  QVCoreStackBundleInfo bundleInfoWithClassID(const QString& groupID, const QString& classID) const;
  // The same without a stack: the filter registry's facts of the kind in that group.
  static QVCoreStackBundleInfo bundleInfoWithClassIDStatic(const QString& groupID, const QString& classID);
  // The bundle of a group with a class id (the first), null when none.
  QVCoreStackBundle* bundleForPath(const QString& groupID, const QString& classID) const;
  // A new bundle of a kind (one reference); 1016 for a kind the registry does not know.
  int createBundleInstance(const QString& classID, QVCoreStackBundle*& outBundle) const;
  // (QVCoreStackCtrlrColorMask.cpp) The same with a colour mask: plain white (the whole photo),
  // plain black (none of it), or the AI quick mask's pixels (grey over the photo as oriented) of
  // those categories, inverted when painted out, saved under the stack's identity; a kind
  // without a mask record (the effects' filters) as it is made. The group's id names where the
  // caller puts it. 0; 1016 as above; 1005 for a null picture; the save's code.
  int createBundleInstanceWithWhiteMask(const QString& groupID, const QString& classID,
                                        QVCoreStackBundle*& outBundle) const;
  int createBundleInstanceWithBlackMask(const QString& groupID, const QString& classID,
                                        QVCoreStackBundle*& outBundle) const;
  int createBundleInstanceWithAIQuickMask(const QString& groupID, const QString& classID, const QImage& pixels,
                                          bool inverted, uint64_t categories, QVCoreStackBundle*& outBundle) const;
  // Puts a bundle into a group of this stack at the index (-1 appends): 0; 1005 for a bundle in
  // a group already or a group of another stack. Announced as inserted.
  int insertBundleAtIndex(QVCoreStackGroup* group, QVCoreStackBundle* bundle, int index);
  // Takes a bundle out of its group: 0; 1025 for a permanent one; 1005 for one of another stack.
  int removeBundle(QVCoreStackBundle* bundle);
  int moveBundle(QVCoreStackGroup* group, int from, int to);
  // Loads a settings dictionary into a bundle (announced as changed with its settings before):
  // 0, or the bundle's code (nothing changed).
  int reloadBundle(QVCoreStackBundle* bundle, CFDictionaryRef settings);
  // The same for settings that change nothing but the bundle's mask's painted pixels (a mask bug
  // shaped on the photo): a view's render after a run of such changes may draw its last render
  // again only where the masks changed it.
  int reloadBundleMask(QVCoreStackBundle* bundle, CFDictionaryRef settings);
  // The generation the run of masks-only changes that led to the generation now started from (0:
  // the last change was another).
  uint64_t masksOnlySince() const;
  int resetBundle(QVCoreStackBundle* bundle);
  // Every group back at its defaults; the crop and orientation kept.
  int reset();
  // Whether the bundle lies in this stack.
  bool containsBundle(const QVCoreStackBundle* bundle) const;

  // --- Renders on the thread pool ---
  // A render of the request on the core's thread pool, the newest request of this stack winning:
  // the delivery is called on a pool thread with 0 and the image (borrowed for the call) and the
  // generation it was made at, or with the failure code; a request overtaken before it finished
  // is dropped without a call. The recipe is made here, on the caller's thread.
  using ImageDelivery = std::function<void(int result, QVCoreImage* image, uint64_t generation)>;
  int requestImage(QVCoreStackCreateImageParams& params, ImageDelivery delivery);
  // Cancels the running request, drops the pending one and waits until none runs.
  void cancelImageRequests();

  // --- Changes and renders ---
  // The stack is to render again; false: a live preview only (no undo step).
  void stackChanged(bool final);
  // Everything rendered is to be made again (a live update that touches the whole stack).
  void markAllDirty(bool dirty) {
    if (dirty) invalidateCache();
  }
  void beginLiveUpdate(QVCoreStackBundle* bundle);
  void endLiveUpdate();
  bool liveUpdate() const { return fLiveBundle != nullptr; }
  QVCoreStackBundle* liveUpdateBundle() const { return fLiveBundle; }
  // Sends a change message to the listeners (the document's, or this stack's own when it stands
  // alone); messages on a thread other than the main thread are dropped (logged 1005).
  void sendMessage(QVCoreStackChangeMsg* message);
  void addListener(QVCoreStackListener* listener);
  void removeListener(QVCoreStackListener* listener);
  // The layer's transform changed: what was rendered of it is dropped.
  void invalidateOnLayerTransform() { invalidateCache(); }
  // Grows with every change a render would show; a render carries the value it was made at.
  uint64_t generation() const;

  QVCoreStackBundle* targetBundle() const { return fTargetBundle; }
  // 0; 1005 for a bundle of another stack (null clears).
  int setTargetBundle(QVCoreStackBundle* bundle);

  // --- Crop ---
  // The crop record; 0 (an empty record without a crop bundle). A model whose crop bundle keeps
  // its crop otherwise answers and takes it itself.
  virtual int cropInfo(QVCoreStackCropInfo& outInfo) const;
  // Stores a crop record: the rectangle clipped to the picture at 100 % (while the area a crop
  // uncovers is filled, to the picture and two more of its sizes around it); 1005 for one empty
  // after clipping or not finite (nothing changed). Announced as a change of the crop bundle.
  virtual int setCropInfo(const QVCoreStackCropInfo& info);
  // The preset the crop was made with: empty without a crop bundle, for a freeform crop and for
  // a crop stored before its preset was kept. 0.
  int cropPresetInfo(QVCoreStackCropPresetInfo& outInfo) const;
  // Stores a crop record (as setCropInfo) and the preset it was made with, announced as one change
  // of the crop bundle; the same codes, nothing changed on a failure.
  int setCropAndPresetInfo(const QVCoreStackCropInfo& info, const QVCoreStackCropPresetInfo& preset);
  // The retouch group's fill of the area a crop uncovers (null without one), and whether the
  // render fills that area (an enabled fill).
  QVCoreStackBundle* retouchFillBundle() const;
  bool fillsUncovered() const;

  // --- Archives ---
  // The stack's settings archive (XML property list); a new reference for the caller. With a
  // delegate, only the groups and bundles it chooses (IQVCoreStackCreateArchiveDelegate).
  int createArchive(CFDataRef& outArchive, const IQVCoreStackCreateArchiveDelegate* delegate = nullptr) const;
  // Replaces the stack's settings with an archive's (a stack's or a document's first layer).
  // 0; 1005 for an archive that does not read, is too large, holds a value of the wrong type or
  // not finite: the stack left as it was (one log line).
  int loadArchive(CFDataRef archive);
  // Merges an archive's bundles over the stack's: bundles of kinds the stack holds are loaded,
  // others added. Codes as loadArchive.
  int applyArchive(CFDataRef archive);
  // The settings form of the stack and its reading (the archives' inner form).
  CFDictionaryRef createInfo(const IQVCoreStackCreateArchiveDelegate* delegate = nullptr) const;
  int loadInfo(CFDictionaryRef info, bool merge);

  // --- The document and layer the stack belongs to ---
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  QVCoreStackLayer* layer() const { return fLayer; }
  // The pixel base and its facts (private to the renderer).
  QVStackCtrlrPixels* pixels() const { return fPixels.get(); }
  // The photo's pixels at 100 % as they are stored (before the orientation).
  _QVSizeF baseSizeAt100() const { return fBaseSize; }
  // The photo's facts the tone and colour bundle follows: whether it allows Kelvin values and
  // its as-shot white as a Kelvin temperature and tint.
  bool supportsKelvin() const { return fSupportsKelvin; }
  // Whether the photo's pixels are decoded (a render can be asked for), and whether they are a
  // raw photo's sensor data (false before they are).
  bool hasPixels() const;
  bool isRaw() const;
  // The photo's camera and lens as its file names them, and the focal length (mm): 0 when the
  // record was filled; 1026 before the pixels are decoded or for a photo that is not raw.
  struct LensData {
    QString cameraMake, cameraModel, lensMake, lensModel;
    float focalLength = 0;
  };
  int originalLensData(LensData& out) const;
  // The lens of the raw engine's database that best matches the photo's own (empty: none).
  QString matchedLensModel() const;
  // That lens and the database's maker whose list holds it; false when there is none.
  bool matchedLensProfile(QString& maker, QString& model) const;
  // The user's override for the photo's lens (the application answers the raw engine's
  // lens-override question): the profile and the four manual corrections (distortion,
  // colour-fringe strength, fall-off amount, midpoint); false when the lens has none.
  bool userLensOverride(QString& maker, QString& model, float manual[4]) const;
  // The application's answer to which lens style an override of a lens came from (lens make,
  // lens model; empty: none). One for the process; null removes it.
  using LensStyleLookup = QString (*)(const QString& lensMake, const QString& lensModel);
  static void setLensStyleLookup(LensStyleLookup lookup);
  // The style of the user's override for the photo's lens (empty: none or no lookup).
  QString userLensOverrideStyleID() const;
  // What Auto gives the photo: the user's override of its lens, else the database's match with no
  // manual corrections. False when neither applies.
  bool autoLensProfile(QString& maker, QString& model, float manual[4]) const;
  // The photo's own lens profile (autoLensProfile) written into the tone and colour bundle (no
  // undo step) when the bundle names none, for a raw photo that is not a merge: true when one
  // was written.
  bool applyMatchedLensProfile();
  // Automatic tone for the photo as the stack's white balance shows it (blacks, whites, exposure,
  // contrast, shadows, midtones, highlights, in model units). 0; 1026 before the pixels are
  // decoded.
  int computeAutoTone(std::array<float, 7>& values) const;
  // Automatic colour for the photo as the stack shows it: the temperature and tint of the
  // effects' colour enhancer (-1..1) that make its mean neutral. 0; 1026 before the pixels are
  // decoded, 1005 when no pixel has a colour to read.
  int computeAutoColor(float& temperature, float& tint) const;
  // The same for a grey point at (x, y), shares of the photo's sides: 1005 outside the photo or on
  // a clipped or black pixel.
  int computeGreyPointColor(float x, float y, float& temperature, float& tint) const;
  // The tone that matches the raw's embedded preview (the same order and units). 0; 1026 before
  // the pixels are decoded or for a photo without an embedded preview.
  int computeAutoMatch(std::array<float, 7>& values) const;
  // Automatic black and white of one of its bundles, from what the bundle is given to work on
  // (createCopyBelow, a small linear render): the six colour responses (red, yellow, green, aqua,
  // blue, magenta), or the tone (brightness, contrast, highlights, shadows, whites, blacks) of the
  // bundle's own conversion. 0; 1026 before the pixels are decoded, 1005 for a bundle of another
  // stack or kind.
  int computeAutoColorResponse(const QVCoreStackBundle* bundle, std::array<float, 6>& responses) const;
  int computeAutoBlackAndWhiteTone(const QVCoreStackBundle* bundle, std::array<float, 6>& tone) const;
  // Whether the raw carries an embedded preview to match (read the first time this is asked).
  bool hasEmbeddedPreview() const;
  float asShotKelvin() const { return fAsShotKelvin; }
  float asShotTint() const { return fAsShotTint; }
  void setPhotoWhite(bool supportsKelvin, float asShotKelvin, float asShotTint);

  // A liquify stroke under way (drawn, not yet let go): the screen's previews warp by it after the
  // stored strokes, other renders never; null for none. A change renders the views again (live).
  void setLiquifyStrokeUnderWay(std::shared_ptr<const stackliquify::Stroke> stroke);
  const std::shared_ptr<const stackliquify::Stroke>& liquifyStrokeUnderWay() const { return fLiquifyUnderWay; }

 protected:
  QVCoreStackCtrlr(const QVCoreStackCtrlr& other);
  ~QVCoreStackCtrlr() override;
  // The keys a derived model writes into the stack's settings beside the base's (over a copy of
  // the newer model's keys kept from the last load), and reads back when settings are loaded
  // whole: none in this model, whose archives hold only its own keys.
  virtual void addModelInfo(CFMutableDictionaryRef info) const { (void)info; }
  virtual void loadModelInfo(CFDictionaryRef info) { (void)info; }
  // The change that announces a bundle's new settings (type 3 with the settings before).
  void announceBundleChange(QVCoreStackBundle* bundle, CFDictionaryRef oldInfo);
  void setBaseSizeAt100(_QVSizeF size) { fBaseSize = size; }
  void setOrientationValue(QVMetaDataOrientation orientation) { fOrientation = orientation; }
  void setUniqueID(const QString& uniqueID) { fUniqueID = uniqueID; }
  void setPixels(std::shared_ptr<QVStackCtrlrPixels> pixels) { fPixels = std::move(pixels); }

 private:
  friend class QVCoreStackDocCtrlr;
  friend class QVCoreStackLayer;
  void adoptGroup(QVCoreStackGroup* group, int index);
  // Gives a bundle the photo's facts (the tone and colour bundle's Kelvin support and white).
  void applyPhotoFacts(QVCoreStackBundle* bundle) const;
  // Brings a group of this stack to a group read from an archive (bundles matched by kind and
  // reloaded in place, the others inserted; with merge nothing is removed), noting the changes.
  void syncGroup(QVCoreStackGroup* group, QVCoreStackGroup* read, bool merge, QVCoreStackChangeMsg* message);
  void dropTarget(QVCoreStackBundle* bundle);
  bool mayAnnounce() const;
  // The crop record written, with the preset when one is given (else the stored one kept).
  int storeCrop(const QVCoreStackCropInfo& info, const QVCoreStackCropPresetInfo* preset);

  std::vector<QVCoreStackGroup*> fGroups;      // one reference each, by weight
  QVCoreStackBundle* fTargetBundle = nullptr;  // retained
  QVCoreStackBundle* fLiveBundle = nullptr;    // retained while a live update runs
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QVCoreStackLayer* fLayer = nullptr;
  std::vector<QVCoreStackListener*> fListeners;
  QVMetaDataOrientation fOrientation = 1;
  _QVSizeF fBaseSize{0.0f, 0.0f};
  std::atomic<uint64_t> fGeneration{1};
  uint64_t fMasksOnlyFrom = 0, fMasksOnlyTo = 0;  // the run of masks-only changes (main thread)
  std::shared_ptr<QVStackCtrlrPixels> fPixels;  // shared read-only with the copies
  std::shared_ptr<const stackliquify::Stroke> fLiquifyUnderWay;  // shared read-only with the copies
  bool fSupportsKelvin = false;
  float fAsShotKelvin = 5500.0f;
  float fAsShotTint = 0.0f;
  CFMutableDictionaryRef fUnknown = nullptr;  // archive keys of a newer model
  QString fUniqueID;                          // the stack's identity, empty without one
  QVStackRenderer* fRenderer = nullptr;       // this stack's own (its caches follow its view)
  // The viewers' requests (createImage with ready), a road for each requester's name (each view
  // names itself), the most recently asked first; a few are kept.
  std::vector<std::pair<QString, std::unique_ptr<QVStackViewRoad>>> fViewRoads;
};
