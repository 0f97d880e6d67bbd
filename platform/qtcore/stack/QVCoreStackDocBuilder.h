// The edit-stack document builder: loads a photo's document (a raw photo's metadata without its
// pixels, any other file through its reader), and builds or fills a document controller from the
// document, its settings and metadata, one stack per layer over the photo's base pixels.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVProgress.h"

class PCStackDocCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreStackLayer;

class QVCoreStackDocBuilder {
 public:
  QVCoreStackDocBuilder();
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
  const QVExploreKey& key() const { return fKey; }

  // Loads a photo's file as the document: a raw photo's metadata (its pixels are decoded when a
  // render needs them), any other file through its reader. 0; 1059 for a missing file; 1007 when
  // cancelled; the reader's code.
  int loadDoc(const QString& path);
  // A new controller built from the document and settings (one reference for the caller).
  // 0; 1026 without a document; 1007 when cancelled (no controller); the layer's code.
  int createDocCtrlr(PCStackDocCtrlr*& outCtrlr);
  // Fills a controller: the document, key, path and metadata, a layer over the document when it
  // has none, the settings loaded (settings that do not load are logged and the photo opens with
  // its defaults, the bytes kept). Codes as createDocCtrlr.
  int fillInDocCtrlr(PCStackDocCtrlr* ctrlr);
  // A new layer over the document's layer at the index (one reference): a stack with the model's
  // groups and the base pixels of the photo. 0; 1026 without a document; the pixels' code.
  int createLayer(int layerIndex, QVCoreStackLayer*& outLayer);

 private:
  bool cancelled() const { return fProgress && QVProgressGetCancel(fProgress); }

  QVProgressRef fProgress = nullptr;
  QVDocRef fDoc = nullptr;
  CFDataRef fSettings = nullptr;
  QVExploreKey fKey;
  QString fPath;
};
