// The edit-stack document builder: loads a photo's document (a raw photo's metadata without its
// pixels, any other file through its reader), and builds or fills a document controller from the
// document, its settings and metadata, one stack per layer over the photo's base pixels.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QColor>
#include <QString>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"

class PCDocViewInfos;
class QVConfig;
class PCStackDocCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreStackLayer;
class QVExploreMetadataProperties;

class QVCoreStackDocBuilder {
 public:
  QVCoreStackDocBuilder();
  // A builder without the host's configuration (the only kind made here: null is accepted).
  explicit QVCoreStackDocBuilder(QVConfig* config);
  virtual ~QVCoreStackDocBuilder();
  QVCoreStackDocBuilder(const QVCoreStackDocBuilder&) = delete;
  QVCoreStackDocBuilder& operator=(const QVCoreStackDocBuilder&) = delete;

  // A new controller (one reference for the caller) holding the document (retained), a copy of
  // the settings bytes (none: null) and one layer over the document, its stack loaded from the
  // settings when they are an archive. The thread count, the layered, lens-correction and build
  // flags and the progress are kept for the edit engine's later steps. 0, or 1005 without a
  // document (null controller).
  static int makeDocCtrlr(QVDocRef doc, CFDataRef settings, const QVExploreKey& key, int threads, bool layered,
                          bool lensCorrection, bool buildFlag, QVProgressRef progress, QVCoreStackDocCtrlr*& outCtrlr);

  // The progress whose cancel stops a load or a build (1007); borrowed.
  void setCancelProgress(QVProgressRef progress) { fProgress = progress; }
  QVProgressRef cancelProgress() const { return fProgress; }
  // The document to build from (retained; null clears).
  void setDoc(QVDocRef doc);
  QVDocRef doc() const { return fDoc; }
  // The photo's settings (an archive; copied; null: none).
  void setPhotoSettings(CFDataRef settings);
  CFDataRef photoSettings() const { return fSettings; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  // The photo's rectangle at 100 % when the document is a reduced copy of it (the built
  // controller's size at 100 %; empty: the document's own).
  void setCanvasRect100(_QVRect rect) { fCanvasRect100 = rect; }
  _QVRect canvasRect100() const { return fCanvasRect100; }
  // Threads a build and its renders may take (the same as threadCount).
  void setRenderThreads(int threads) { threadCount = threads > 0 ? threads : 1; }
  int renderThreads() const { return threadCount; }
  // The lens the photo was taken with, for lens correction (retained; null clears).
  void setLensData(QVImageFormatLensDataRef lens);
  QVImageFormatLensDataRef lensData() const { return fLens; }
  // The document is a reduced copy of the photo (a fit preview), not the photo at full size.
  void setReducedDoc(bool reduced) { fReducedDoc = reduced; }
  bool reducedDoc() const { return fReducedDoc; }
  // The box every render of the built photo fits into (0 x 0, the default: any size): loadDoc may
  // then decode a JPEG reduced, as far as its picture still covers the box, and the document is
  // that smaller picture. Only for a photo whose renders are never larger than the box and whose
  // settings place nothing by its pixels (an unedited photo exported smaller).
  void setReducedDecodeBox(_QVSize box) { fReducedDecodeBox = box; }
  _QVSize reducedDecodeBox() const { return fReducedDecodeBox; }
  // A shared OpenGL context for the build's renders: accepted; the renders are raster and make
  // none (one log line per run).
  void setUseSharedOpenGLContext(bool use);
  const QVExploreKey& key() const { return fKey; }
  // The photo's file (set by loadDoc and setDoc; a caller that loads by itself sets it).
  void setPath(const QString& path) { fPath = path; }
  const QString& path() const { return fPath; }

  // What a load and a build are asked for, kept for the loaders that honour them: the merged
  // composite of Photoshop files, the layers beside it, 16-bit pixels, the lens correction of
  // raw photos, the sandbox, the threads, the stand-alone noise-reduction edition.
  bool useMergedComposite = false;
  bool loadAllLayers = false;
  bool load16Bit = true;
  bool applyLensCorrection = false;
  bool useSandbox = false;
  bool stelvoStandalone = false;
  int threadCount = 1;
  // Whether a canvas the controller to fill was given is the photo's (the catalogue's size) and
  // stays; a placeholder made before the photo's size was known has its picture's size instead,
  // which the photo's own rectangle replaces.
  bool keepGivenCanvas = true;
  // The views the document is built for (retained; null clears).
  void setViewInfos(PCDocViewInfos* infos);
  PCDocViewInfos* viewInfos() const { return fViewInfos; }
  // The photo's catalogue metadata record (retained; null clears).
  void setMetaData(QVExploreMetadataProperties* metaData);
  QVExploreMetadataProperties* metaData() const { return fMetaData; }
  // Set by a load that moved a host catalogue's develop settings into a given controller.
  void setMigrated(bool migrated) { fMigrated = migrated; }
  bool migrated() const { return fMigrated; }
  // Asks the receiver of the built controller to reset all its settings.
  void setResetAll(bool reset) { fResetAll = reset; }
  bool resetAll() const { return fResetAll; }
  // Writes one line naming the load: the file, the reader and the result.
  static void logLoadInfo(int formatImplementation, const QString& fileName, int result);

  // Loads a photo's file as the document: a raw photo's metadata (its pixels are decoded when a
  // render needs them), any other file through its reader (with its merged composite when
  // useMergedComposite is set). 0; 1059 for a missing file; 1007 when cancelled; the reader's
  // code.
  int loadDoc(const QString& path);
  // A new controller built from the document and settings (one reference for the caller).
  // 0; 1026 without a document; 1007 when cancelled (no controller); the layer's code.
  int createDocCtrlr(PCStackDocCtrlr*& outCtrlr);
  // Fills a controller: the document, key, path and metadata, a layer over the document when it
  // has none (layers without pixels, a placeholder's, get the document's), the canvas unless it
  // has one, the settings loaded (settings that do not load are logged and the photo opens with
  // its defaults, the bytes kept). Codes as createDocCtrlr.
  int fillInDocCtrlr(PCStackDocCtrlr* ctrlr);
  // A new layer over the document's layer at the index (one reference): a stack with the model's
  // groups and the base pixels of the photo. 0; 1026 without a document; the pixels' code.
  int createLayer(int layerIndex, QVCoreStackLayer*& outLayer);
  // A colour-fill layer over the document's canvas at 100 %: the colour's pixels (8 bits), its
  // name, the colour kept on the layer (one reference for the caller). 0; 1026 without a document
  // or for an empty canvas; 1005 for an invalid colour; the images' codes.
  static int createColorFillLayer(QVCoreStackDocCtrlr* doc, const QString& name, const QColor& color,
                                  QVCoreStackLayer*& outLayer);
  // A colour-fill layer's pixels made anew in another colour, over its own size. 0; 1005 for a
  // layer that is not a colour fill or an invalid colour; the images' codes.
  static int refillColorFillLayer(QVCoreStackLayer* layer, const QColor& color);

 private:
  bool cancelled() const { return fProgress && QVProgressGetCancel(fProgress); }

  QVProgressRef fProgress = nullptr;
  QVDocRef fDoc = nullptr;
  CFDataRef fSettings = nullptr;
  QVExploreKey fKey;
  QString fPath;
  PCDocViewInfos* fViewInfos = nullptr;
  QVExploreMetadataProperties* fMetaData = nullptr;
  bool fMigrated = false;
  bool fResetAll = false;
  _QVRect fCanvasRect100{0, 0, 0, 0};
  QVImageFormatLensDataRef fLens = nullptr;
  bool fReducedDoc = false;
  _QVSize fReducedDecodeBox{0, 0};
};
