// The application's requester of the plug-in proxy protocol: on the listening link of a proxy's
// connection it pulls the host document (a file, or a description and tiles) and pushes the result.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVTile.h"

class CRunInfo;

class CProxyPluginAPI : public CBaseCore {
 public:
  CProxyPluginAPI() = default;
  ~CProxyPluginAPI() override;

  // Retains the new stream, releases the old.
  void SetStream(struct __QVStream* stream);
  struct __QVStream* GetStream() const { return fStream; }

  int ProxyFinished(CRunInfo& run);
  // A new run description from the answer; -1 without a body.
  int RunCompleted(CRunInfo& run, CRunInfo** outRun);
  // A new document from the description; -1 without a body or with a "result" other than 0,
  // 1005 for a description the document framework refuses.
  int GetDocCopy(QVDocRef* outDoc);
  // "doc_file_path" (retained); -1 without one or with a "result" other than 0.
  int GetDocPathCopy(CFStringRef* outPath);
  // The file's bytes (retained); the answer's "result" when it carries one, -1 when the body is
  // not binary or is empty.
  int GetDocContentsCopy(CFDataRef* outData);
  // A new tile from the answer; -1 without a body, 1005 for a tile that does not hold what it
  // says or is not the one asked for.
  int GetImageTileCopy(QVTileRef request, QVTileRef* outTile);
  int SetImageTile(QVTileRef tile);
  int BeginImageTransaction(int32_t transaction, int32_t imageKind, CFArrayRef channels, int32_t layerID);
  int EndImageTransaction();
  // A new profile; -1 without a body (a document without one).
  int GetColorProfileCopy(QVColorProfileRef* outProfile);
  // "layer_id" of the answer into layerID when present.
  int CreateLayer(CFStringRef name, int32_t& layerID);
  int SetSelectionPath(CFDataRef path, int32_t treatment);
  int ResizeDoc(int32_t value);
  int Progress(int32_t stage, int32_t value);
  // The bytes as the run's rendered JPEG; the answer's "result" when it refuses them.
  int SaveJpegData(CFDataRef jpeg);
  // The document's target layer encoded as JPEG with the document's profile: 1006 without one.
  // outBytes (when given) gets the JPEG's size.
  int SaveJpegData(QVDocRef doc, CFIndex* outBytes = nullptr);

  // ---- the tile route ----
  // The image input-output flags of the document's option: loading 1 / saving 2 for 16-bit host
  // data in 0..32768 (option 1), 32 / 16 for 8-bit host data in a 16-bit document (option 2),
  // else 0.
  static uint32_t GetConversionFlagsForDoc(QVDocRef doc, bool save);
  // The host's colour profile set on the document: the request's code (-1 without one).
  int LoadColorProfile(QVDocRef doc);
  // The input tiles of every layer, of the alpha channels and of the selection.
  static int32_t DocTileCount(QVDocRef doc);
  // Reads one image of the host in input tiles inside a read transaction; a tile that does not
  // come leaves the rest of its band as it was, a cancel of progress stops the image. tileCount
  // runs over the whole document. 0.
  int LoadImage(QVProgressRef progress, QVDocRef doc, int32_t kind, QVImageRef image, CFArrayRef channels,
                int32_t layerID, uint32_t flags, int32_t& tileCount);
  // Writes one image in output tiles inside a write transaction: the first failing code, else 0.
  int SaveImage(QVDocRef doc, int32_t kind, QVImageRef image, CFArrayRef channels, int32_t layerID, uint32_t flags);
  // Fills every image of a document the description made (GetDocCopy): layers (a create-empty
  // layer cleared, one the previous document holds taken from it), their masks, the alpha
  // channels, the selection, then the colour profile. The first failing code, else the profile
  // step's.
  int LoadDoc(QVDocRef doc, QVDocRef previous, bool fixTransparency, QVProgressRef progress);
  // Writes the edited document back: the target layer (the one whose id is targetLayerID), when
  // changed, and its mask to the host's layer, the changed layers before it (into new host layers
  // with newLayers, except the one whose id is skipLayerID), the changed alpha channels and new
  // selection, then the selection path.
  int SaveDoc(QVDocRef doc, int32_t hostLayerID, int32_t targetLayerID, int32_t skipLayerID, bool newLayers);

 private:
  // Writes the request (a dictionary or a binary body, or none) and reads the answer into
  // response; the write's or the read's code.
  int Exchange(CFStringRef cmd, CFDictionaryRef body, CFDataRef binary, class CHTTPMessage& response);
  // A layer's image and its mask written to layerID.
  int SaveLayer(QVDocRef doc, QVLayerRef layer, int32_t layerID, uint32_t flags);

  struct __QVStream* fStream = nullptr;
};
