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

 private:
  // Writes the request (a dictionary or a binary body, or none) and reads the answer into
  // response; the write's or the read's code.
  int Exchange(CFStringRef cmd, CFDictionaryRef body, CFDataRef binary, class CHTTPMessage& response);

  struct __QVStream* fStream = nullptr;
};
