// The edit of a document controller made into a new core document and a file: flattened (the
// composite and one layer) or layered (the composite, the edit's layers and its text), written
// under a temporary name beside the destination (PSD and TIFF too large for their format go as
// PSB), then catalogued.
#pragma once

#include <CoreFoundation/CFData.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVMetaData.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class PCStackDocCtrlr;
class QVCoreStackDocCtrlr;

// Everything one build and save of a document needs. Counted; a copy is a new record holding its
// own references. The profile, metadata and XMP setters retain the new value before releasing the
// old one.
class QVCoreDocExportParams : public CBaseCore {
 public:
  QVCoreDocExportParams();
  QVCoreDocExportParams(const QVCoreDocExportParams& other);
  QVCoreDocExportParams& operator=(const QVCoreDocExportParams& other);
  ~QVCoreDocExportParams() override;

  // The output format: 2 JPEG, 3 TIFF, 4 PSD, 7 PSB, 8 PNG, 9 DNG, 10 layered photo document,
  // 11 HEIC; writeDocToDisk makes a PSD or TIFF too large for its format a PSB (7).
  int formatType = 0;
  // The JPEG quality handed to the writer.
  int quality = 80;
  // The destination file: its base name names layer zero; writeDocToDisk gives a PSB its ".psb".
  QVQtPath destPath;
  // Threads of the renders and conversions (the processors by default).
  int threads = 0;
  // The render may use the graphics processor, and with which engine.
  bool useGPU = false;
  int graphicsEngine = 0;
  // The source was an 8-bit document promoted to 16 bits: the file is written with 8 again.
  bool promoted8Bit = false;
  // Before writing, the document's metadata is merged into the source's XMP packet.
  bool mergeOriginalXMP = false;
  // Rendered layers keep a transparency plane (they always do: every render here has one).
  bool forceLayerTransparency = false;
  // A layered build of a one-layer edit takes the composite as its one layer.
  bool compositeAsLayerZero = false;
  // The edit flattened even when the caller asks for layers (the host's round trip).
  bool flatten = false;
  // Density of the document (0: the controller's) in its unit (1 inches, 2 centimetres).
  double density = 0;
  int densityUnit = 1;

  // The profile of the output pixels (sRGB for a new record); null keeps the working ProPhoto 2.2.
  QVColorProfileRef destColorProfile() const { return fDestColorProfile; }
  void setDestColorProfile(QVColorProfileRef profile);
  // The output's metadata; null: the controller's own.
  QVMetaDataRef metadata() const { return fMetadata; }
  void setMetadata(QVMetaDataRef metadata);
  // The source file's XMP packet.
  CFDataRef originalXMP() const { return fOriginalXMP; }
  void setOriginalXMP(CFDataRef packet);

 private:
  void copyFrom(const QVCoreDocExportParams& other);
  QVColorProfileRef fDestColorProfile = nullptr;  // one reference
  QVMetaDataRef fMetadata = nullptr;              // one reference
  CFDataRef fOriginalXMP = nullptr;               // one reference
};

class QVCoreDocExporter : public CBaseCore {
 public:
  // The box of a document's thumbnail.
  static constexpr int kThumbnailWidth = 160, kThumbnailHeight = 120;

  QVCoreDocExporter() = default;
  ~QVCoreDocExporter() override;

  // The controller's edit at 100 % under the progress (null: none; its cancel answers 1007) as a
  // new document (one reference for the caller in outDoc, null on failure): the composite in the
  // destination profile, the metadata (params', else the controller's with a catalogued photo's
  // record from the catalogue written over it) upright at the document's
  // size, a thumbnail; with layers (and params not flattening) one layer per edit layer with its
  // name, visibility, mode, opacity and mask, and a layer "Text" on top when the edit has text,
  // else one layer holding the composite, named after the destination ("Layer 0" without one,
  // "Background" for the flattening without a destination). Any thread, for a controller no
  // other thread touches. 0; 1005 without a controller; 1002 when a document or layer cannot be
  // made; 1026 without a composite; the render's code.
  static int createQVDoc(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params, bool withLayers,
                         QVProgressRef progress, QVDocRef& outDoc);
  // A one-layer document of an image in a profile, with a copy of the metadata (a new one when
  // null) and a thumbnail. 1005 without image or profile; 1002.
  static int createQVDoc(QVImageRef image, QVColorProfileRef profile, QVMetaDataRef metadata, QVDocRef& outDoc);

  // The edit controller's document built (layered for PSD and PSB), written and catalogued; the
  // document stays in builtDoc. 1005 without controller or params; the steps' codes.
  int save(PCStackDocCtrlr* controller, QVCoreDocExportParams* params, QVProgressRef progress);
  QVDocRef builtDoc() const { return fBuiltDoc; }

  // Writes the document to params' destination in its format (a PSD or TIFF too large for it as
  // a PSB beside it, the params changed to say so) through a temporary name in the destination's
  // folder swapped in once whole: a failed write leaves nothing under the final name and an
  // older file there as it was. 0; 1005 without document or destination; the writer's code.
  static int writeDocToDisk(QVCoreDocExportParams& params, QVDocRef doc, QVProgressRef progress);
  // The written file at params' destination catalogued with the document's metadata. 1063
  // without a catalogue; 1002 when it cannot be found; the catalogue's code.
  static int updateBrowse(const QVCoreDocExportParams& params, QVDocRef doc);
  // Whether a layer of the edit corrects its lens: its tone and colour bundle is on and names a
  // lens profile, or sets a distortion, vignette or fringe correction. The flattened document
  // says so (QVDocSetLensCorrectionBurned), so that it is not corrected a second time.
  static bool isLensCorrectionEnabled(QVCoreStackDocCtrlr* controller);
  // Whether a DNG of the edit keeps the raw photo's own camera-linear data as its layer zero:
  // one layer, no text, a raw photo's edit stack, and every group but develop (whose settings
  // the file's preview shows) and the overall settings without an edit of its own; a crop, or an
  // edit of a group above develop, sets needsRender (the edit would have to be rendered into
  // the linear data). A group below develop with an edit answers no.
  static bool canSetupLayerZeroDNG(QVCoreStackDocCtrlr* controller, bool& needsRender);
  // Layer zero of a flattened document that has none yet: the raw's upright full decode with its
  // linear description, named after the destination ("Layer 0" without one). 1005 for a
  // document of another shape; 1016 without an edit stack or raw source; 1026 without an image;
  // 1025 with needsRender (no render of the edit into camera-linear data is made here); the
  // decode's code.
  static int setupLayerZeroDNG(bool needsRender, QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params,
                               QVDocRef doc, QVProgressRef progress);
  // A flattened document of the edit (composite and one layer) made a DNG's when
  // canSetupLayerZeroDNG answers yes without a render: a new document in doc (the old one
  // released) whose layer zero is the raw's (above), over the raw's size, with the old one's
  // composite (the file's preview of the edit), metadata, profile, density, path and thumbnail;
  // kept says so. Otherwise doc stays and kept is false. 0 or the steps' codes.
  static int keepRawLayerZeroDNG(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params, QVDocRef& doc,
                                 QVProgressRef progress, bool& kept);
  // The catalogue's record of the photo under key as a new metadata object (one reference for
  // the caller in outMetadata): its texts, keywords, label and rights. 1005 for an invalid key;
  // 1063 without a catalogue; 1016 when the key names no photo with metadata; the catalogue's
  // or the writer's code.
  static int loadMetadataFromDatabase(const QVExploreKey& key, QVMetaDataRef& outMetadata);
  // Whether a document in the format is written as PSB instead: the document saver's rule (a PSD
  // longer than 30000 pixels or estimated above 2147483648 bytes, a TIFF of more than 4000000000
  // bytes of pixels), which the export's files follow too.
  static bool shouldBePSB(int formatType, QVDocRef doc);
  static bool shouldBePSB(int formatType, int64_t width, int64_t height, int64_t estimatedBytes, int64_t pixelBytes);

 private:
  void setBuiltDoc(QVDocRef doc);
  QVDocRef fBuiltDoc = nullptr;  // one reference
};
