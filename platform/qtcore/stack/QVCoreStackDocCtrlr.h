// The document controller of the edit-stack model, one per open photo (counted): the core
// document of the edit and its stored settings bytes, the layers with their stack controllers,
// the target layer and bundle, canvas and orientation, catalogue key, path, global id and
// metadata; the listeners, the archives, copies and renders. Changed on the main thread only;
// copies (createCopy) may be rendered, archived or saved on a worker.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVCoreViewDataProvider.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class PCStackCtrlr;
class QVCoreStackBundle;
class QVCoreStackChangeMsg;
class QVCoreStackCtrlr;
class QVCoreStackListener;
class QVStackLayersRoad;
struct QVStackLayerRender;

class QVCoreStackDocCtrlr : public QVCoreViewDataProvider {
 public:
  QVCoreStackDocCtrlr() = default;
  QVCoreStackDocCtrlr(const QVCoreStackDocCtrlr&) = delete;
  QVCoreStackDocCtrlr& operator=(const QVCoreStackDocCtrlr&) = delete;

  // --- The data provider's slots: the document's composite ---
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  _QVRectF origImageRectAt100() override;
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override;
  void invalidateCache() override;

  // (createImage) One shown layer at full opacity: its own render. Several: each shown layer's
  // render with the request's settings (8 or 16 bits; 1025 for float), at its origin, composited
  // bottom-up in its blend mode and opacity over transparency (an RGBA image); a viewer's request
  // (ready set) of several layers answers the newest composite at once (-128 while there is
  // none), each layer's from its own road, the composite made on a thread of the document's.
  // The composite rendered on the thread pool, the newest request winning (the stack
  // controller's requestImage of the layer shown; 1025 for several shown layers); 0 or the
  // recipe's code.
  int requestImage(QVCoreStackCreateImageParams& params,
                   std::function<void(int result, QVCoreImage* image, uint64_t generation)> delivery);
  void cancelImageRequests();

  // The controller's document: retains the new one (null clears), then releases the old.
  void setDoc(QVDocRef doc);
  QVDocRef doc() const { return fDoc; }
  // The photo's settings as they were stored (bytes handed back unchanged; the model's own
  // settings are its archive, createArchive).
  void setSettings(const QByteArray& settings) { fSettings = settings; }
  const QByteArray& settings() const { return fSettings; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  const QVExploreKey& key() const { return fKey; }
  // Whether the photo is a smart photo (its settings travel inside a layered file).
  void setSmartPhoto(bool smart) { fSmartPhoto = smart; }
  bool smartPhoto() const { return fSmartPhoto; }
  // The resolution unit of the edit: 1 pixels per inch, 2 pixels per centimetre (the
  // document's own when it has one).
  int resolutionUnit() const;
  void setPath(const QString& path) { fPath = path; }
  const QString& path() const { return fPath; }
  void setGlobalID(const QString& id) { fGlobalID = id; }
  const QString& globalID() const { return fGlobalID; }
  // The photo's metadata (retained; null clears).
  void setMetaData(QVMetaDataRef metaData);
  QVMetaDataRef metaData() const { return fMetaData; }

  // A new controller over the same stack (the copy flag: its settings and layers copied too,
  // the pixel bases shared read-only), one reference for the caller in *outCopy (null first);
  // the code a test set in createCopyResult, else 0.
  int createCopy(bool copyState, QVCoreStackDocCtrlr** outCopy) const;
  // The new, empty controller a copy is made into (one reference): a derived model's copies are of
  // its own class.
  virtual QVCoreStackDocCtrlr* makeNewInstance() const;
  // Tests: what createCopy answers, and what a copy records of how it was made.
  int createCopyResult = 0;
  bool copiedWithState = false;
  const QVCoreStackDocCtrlr* copiedFrom = nullptr;

  // --- Layers ---
  int numLayers() const { return int(fLayers.size()); }
  // Borrowed; null outside.
  QVCoreStackLayer* layerAtIndex(int index) const;
  int indexOfLayer(const QVCoreStackLayer* layer) const;
  // The stack controller of a layer (borrowed), null outside.
  PCStackCtrlr* localImageStackCtrlr(int index) const;
  QVCoreStackLayer* targetLayer() const { return layerAtIndex(fTargetLayer); }
  int targetLayerIndex() const { return fTargetLayer; }
  PCStackCtrlr* targetStackCtrlr() const { return localImageStackCtrlr(fTargetLayer); }
  // 0; 1005 for a layer of another document.
  int setTargetLayer(QVCoreStackLayer* layer);
  // Adds a layer (retained) at the index (-1 on top): 0; 1005 for one in a document already.
  int addLayer(QVCoreStackLayer* layer, int index);
  int removeLayer(int index);
  int moveLayer(int from, int to);
  // A layer's own properties (name, visibility, opacity, blend mode) were set: the listeners hear
  // a layer-settings change and, with final or not, that the document is to render again. 1005
  // for a layer of another document.
  int layerPropertiesChanged(QVCoreStackLayer* layer, bool final);
  // A new layer over the document's canvas with an empty stack (one layer for an empty document).
  int initializeWithEmptyLayer();
  QVCoreStackBundle* targetBundle() const;
  int setTargetBundle(QVCoreStackBundle* bundle);
  // How renders show the target layer's mask: 'cmSN' not at all (the default), 'cmSG' as grey
  // over the canvas, 'cmSO' as a red overlay over the composite (QVEffectsMaskView's codes; any
  // other code is taken as 'cmSN'). A layer without a mask renders as it is.
  uint32_t maskView() const { return fMaskView; }
  void setMaskView(uint32_t view);
  // Sensor dust shown on the screen's previews (a retouch tool's aid): each preview shows the
  // photo's fine local contrast in grey, so spots stand out; other renders are the photo as it is.
  // A change is told to the listeners (didChangeVisualizeDust) and the views render again.
  bool visualizeDust() const { return fVisualizeDust; }
  void setVisualizeDust(bool on);
  // The liquify tools' mesh over the on-screen previews (QVStackMesh.h); they render again.
  bool showLiquifyMesh() const { return fShowLiquifyMesh; }
  void setShowLiquifyMesh(bool on);

  // --- Text areas ---
  // The photo's text areas, drawn over every render the document answers, a viewer's included
  // (over the frame it is handed). Setting them is a change a render shows, and only the text's:
  // the layers' renders are kept, and the areas drawn over them again (a render's generation is
  // its layers' generation plus the text's of when the areas were drawn).
  const std::vector<QVCoreStackSettingsForTextElement>& textSettings() const { return fTextSettings; }
  void setTextSettings(std::vector<QVCoreStackSettingsForTextElement> areas);

  // --- Canvas and orientation ---
  _QVRectF canvasRect100() const { return fCanvasRect100; }
  void setCanvasRect100(_QVRectF rect) { fCanvasRect100 = rect; }
  // The photo's rectangle at 100 % (upright) when the document is a reduced copy of it: the
  // canvas and every layer's size at 100 % become it, so magnifications are the photo's. An
  // empty rectangle changes nothing.
  void updateOrigImageRectAt100(_QVRectF rect);
  // The canvas becomes the rectangle at a density and its units (1 inches, 2 centimetres),
  // announced when sendMessage is set: 0; 1005 for an empty rectangle or a density not positive.
  int resizeCanvas(_QVRectF rect, double density, int densityUnits, bool sendMessage);
  // The canvas was changed by the canvas size command (the document keeps another format).
  bool canvasChanged() const { return fCanvasChanged; }
  void setCanvasChanged(bool changed) { fCanvasChanged = changed; }
  double docResolutionX() const { return fDensity; }
  double docResolutionY() const { return fDensity; }
  int docDensityUnits() const { return fDensityUnits; }
  // A layer's transform changed: what was rendered of the layers is dropped.
  void invalidateOnLayerTransform() { invalidateCache(); }
  QVMetaDataOrientation orientation() const;
  // Turns every layer to the orientation (the canvas follows): codes as the stack's rotate.
  int rotate(QVMetaDataOrientation orientation, bool reset, bool sendMessage);

  // --- Settings ---
  // The target layer's stack back at its defaults; every layer's, and the orientation as shot.
  int reset();
  int resetAll();
  // The document's settings archive: its layers' stacks (a new reference for the caller).
  int createArchive(CFDataRef& outArchive) const;
  // The same with a new archive id.
  int createUniqueArchive(CFDataRef& outArchive) const;
  // A document archive of the text areas and the target layer alone, without the layers' stacks:
  // what a file whose layers carry the edit keeps of it (loading it changes no layer). Null with
  // 0 when the document has no text areas.
  int createTextArchive(CFDataRef& outArchive) const;
  // Loads a settings archive (a document's: each layer; a stack's: the target layer). 0; 1005
  // for one that does not read or holds a value of the wrong type or not finite: nothing changed.
  // The layers' user snapshots come from the archive too, unless userSnapshots is false (an undo
  // step's archive: snapshots are not undone, so the layers keep theirs).
  int loadArchive(CFDataRef archive, bool userSnapshots = true);
  // With the archive's usage: 1 a photo's settings (loadArchive), 3 a preset or style (merged
  // into the target layer). 1025 for another usage.
  int loadArchiveWithUsage(CFDataRef archive, int usage);
  // A layer's stack with an archive's bundles merged over it (nothing removed; a crop bundle at
  // its defaults is no crop of its own and leaves the layer's crop, angle and canvas); and
  // brought to the archive's groups (the groups it holds replaced, others left).
  int mergeArchive(int layerIndex, CFDataRef archive);
  int syncArchive(int layerIndex, CFDataRef archive);
  // The parts of an archive that a mask of QVCoreStackSettingsFlag bits names, merged over a
  // layer's stack (bundles of the kinds the stack holds loaded, others added, nothing removed).
  // Mask 0 changes nothing (0). Codes as mergeArchive.
  int mergeArchiveFiltered(int layerIndex, int32_t mask, CFDataRef archive);
  // The QVCoreStackSettingsFlag parts a layer's stack holds edits of (bundles away from their
  // defaults); 0 for a layer the document has not.
  int32_t availableSettings(int layerIndex) const;
  // A layer's stack as a preset archive.
  int createPresetArchive(int layerIndex, CFDataRef& outArchive) const;

  // --- Listeners and changes ---
  void addListener(QVCoreStackListener* listener);
  void removeListener(QVCoreStackListener* listener);
  // Tells the listeners that a layer's user snapshot at an index was added (0), deleted (1) or
  // changed (2).
  void announceUserSnapshot(int change, QVCoreStackLayer* layer, int snapshot);
  // Off: no message reaches the listeners until it is on again.
  void setMsgBroadcastingEnabled(bool enabled) { fBroadcasting = enabled; }
  bool msgBroadcastingEnabled() const { return fBroadcasting; }
  // The document changed outside the stacks (listeners: docDidChange).
  void docChanged(bool final);
  // The text areas changed (setTextSettings): the listeners are told as by docChanged, and the
  // layers' renders stay.
  void textChanged(bool final);
  // Grows with every change a render would show.
  uint64_t generation() const {
    return fGeneration.load(std::memory_order_acquire) + fTextGeneration.load(std::memory_order_acquire);
  }
  // Grows with every such change but the text areas': the layers' renders, which the areas are
  // drawn over afterwards, are made again only when it grows (the stacks' generation).
  uint64_t layersGeneration() const { return fGeneration.load(std::memory_order_acquire); }
  // The newest control input that wrote the model (its serial and steady-clock nanoseconds):
  // every render asked after it carries it, so a view can say which input a frame shows.
  void noteInput(uint64_t serial, int64_t ns) {
    fInputNs.store(ns, std::memory_order_relaxed);
    fInputSerial.store(serial, std::memory_order_release);
  }
  uint64_t inputSerial() const { return fInputSerial.load(std::memory_order_acquire); }
  int64_t inputNs() const { return fInputNs.load(std::memory_order_relaxed); }

 protected:
  // A core document of the layers' renders (the shown ones, or all) as layers of their names,
  // modes, opacities, visibility and origins over the bottom layer's render, in its profile (one
  // reference for the caller). 0; 1026 without a layer; 1025 for renders that are not of one
  // depth of 8 or 16 bits; the renders' codes.
  int layersDoc(QVCoreStackCreateImageParams& params, bool shownOnly, QVDocRef& outDoc);
  // A one-layer core document of the stack's render laid on the canvas when the canvas is not
  // the photo's own (the layer, composite and bounds replaced). 0 or the placement's code.
  int placeOnCanvas(PCStackCtrlr& stack, QVDocRef doc) const;
  // Whether renders of the stack are laid on a canvas of their own: one layer, a canvas other
  // than its photo.
  bool canvasShown(PCStackCtrlr& stack) const;
  // The stack's render laid on the canvas, for a request of the canvas (scale, box, a viewer's).
  int canvasImage(PCStackCtrlr& stack, QVCoreStackCreateImageParams& params, QVCoreImage*& outImage);
  ~QVCoreStackDocCtrlr() override;
  // A copy of this controller's state into a new one (the copy's own class made by the caller).
  int copyStateInto(QVCoreStackDocCtrlr* copy) const;
  // The stacks' calls: their messages, renders and target changes reach the listeners here.
  void sendStackMessage(QVCoreStackCtrlr* stack, QVCoreStackChangeMsg* message);
  void stackDidChange(QVCoreStackCtrlr* stack, bool final);
  void announceTargetBundle(QVCoreStackCtrlr* stack, QVCoreStackBundle* bundle, bool done);
  void sendDocMessage(QVCoreStackChangeMsg* message);

 private:
  // The composite before the text areas are drawn over it.
  int createImageWithoutText(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage);
  friend class QVCoreStackCtrlr;
  bool mayAnnounce() const;
  // Each layer's render (the shown ones, or all) with how it is laid, bottom first, and the
  // renders' scale of the canvas at 100 %.
  int layerRenders(QVCoreStackCreateImageParams& params, bool shownOnly, std::vector<QVStackLayerRender>& outRenders,
                   float& outScale);
  void attach(QVCoreStackLayer* layer);
  void detach(QVCoreStackLayer* layer);
  // A merge (only the parts of *mask when given) or a sync of the archive into a layer.
  int mergeInto(int layerIndex, CFDataRef archive, bool merge, const int32_t* mask);

  QVDocRef fDoc = nullptr;
  QByteArray fSettings;
  QVExploreKey fKey;
  bool fSmartPhoto = false;
  QString fPath;
  QString fGlobalID;
  QVMetaDataRef fMetaData = nullptr;
  QVCoreStackLayerList fLayers;  // one reference each
  // The viewers' composites of several layers, a road for each requester's name (each view names
  // itself), the most recently asked first; a few are kept.
  std::vector<std::pair<QString, std::shared_ptr<QVStackLayersRoad>>> fLayersRoads;
  int fTargetLayer = -1;
  uint32_t fMaskView = 0x636d534e;  // 'cmSN'
  bool fVisualizeDust = false;
  bool fShowLiquifyMesh = false;
  _QVRectF fCanvasRect100{0, 0, 0, 0};
  bool fCanvasChanged = false;
  double fDensity = 300.0;
  int fDensityUnits = 1;
  std::vector<QVCoreStackListener*> fListeners;
  bool fBroadcasting = true;
  std::vector<QVCoreStackSettingsForTextElement> fTextSettings;
  std::atomic<uint64_t> fGeneration{1};
  std::atomic<uint64_t> fTextGeneration{0};  // the text areas' changes
  // The last answers with text drawn over a layers' render, one per render (a view's, the
  // navigator's): which render (its pixels, generation, extent and scale, the canvas), the
  // answer's generation and the areas drawn. An answer over the same render tells the views that
  // only the parts of the areas that changed differ.
  struct TextAnswer {
    const void* under = nullptr;
    uint64_t layers = 0;
    _QVRectF extent{0, 0, 0, 0};
    float scale = 0;
    double canvasWidth = 0, canvasHeight = 0;
    uint64_t generation = 0;
    std::vector<QVCoreStackSettingsForTextElement> areas;
    QVRef<QVCoreImage> answer;  // the answer itself, given again while nothing changed (none for the render itself)
    // Whether the note is of the render given, over the canvas given.
    bool over(const QVCoreImage& render, QSizeF canvas) const;
  };
  // Notes an answer over a layers' render with the areas of now, and tells it the part it
  // changed since the answer noted before over the same render.
  void noteTextAnswer(const QVCoreImage& under, QSizeF canvas, QVCoreImage& answer);
  // The answer noted over the same render for the generation given, retained; null if none.
  QVCoreImage* notedTextAnswer(const QVCoreImage& under, QSizeF canvas, uint64_t generation);
  std::mutex fTextAnswersLock;
  std::vector<TextAnswer> fTextAnswers;
  std::atomic<uint64_t> fInputSerial{0};
  std::atomic<int64_t> fInputNs{0};
  CFMutableDictionaryRef fUnknown = nullptr;   // archive keys of a newer model
  CFMutableArrayRef fUnknownLayers = nullptr;  // archived stacks of layers this document has not
};
