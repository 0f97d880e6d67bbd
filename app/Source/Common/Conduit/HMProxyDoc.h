// The host document of one proxy run: fetched from the proxy on a worker thread (the photo
// library's file, or a description and tiles) and sent back when the run is applied.
#pragma once

#include <QString>

#include <cstdint>

#include "QVDoc.h"

class CProxyPluginAPI;

class HMProxyDoc {
 public:
  HMProxyDoc(CProxyPluginAPI* proxyAPI, uint32_t hostID);
  ~HMProxyDoc();
  HMProxyDoc(const HMProxyDoc&) = delete;
  HMProxyDoc& operator=(const HMProxyDoc&) = delete;

  // Fetches the document on a worker thread while the caller's event loop runs: a new
  // reference in outDoc and 0, or the transfer's code.
  int getDocCopy(QVDocRef* outDoc);
  // Sends the edited document back: the photo library gets its target layer as JPEG
  // (outBytes: its size), other hosts the tiles of the changed layers (1006 when the layered
  // document's target, appTargetLayerID, is gone). 0 or the code.
  int save(QVDocRef doc, int64_t* outBytes = nullptr);

  // The transfer itself, on the calling thread.
  int runWithProgress();
  // A document from a file handed over as path and bytes: a JPEG is read from memory, any other
  // file from a private copy in the application's own 0700 scratch folder (tempFile names it).
  int loadDocFromPath(const QString& path, CFDataRef data, QVDocRef* outDoc);

  // The photo file's name as the proxy gave it, and the copy this object wrote (empty when it
  // wrote none): only that copy may be deleted.
  QString fileName() const { return fFileName; }
  QString tempFile() const { return fTempFile; }

  int32_t hostTargetLayerID = -1;
  int32_t layerBelowID = -1;
  int32_t layerAboveID = -1;
  int32_t appTargetLayerID = -1;
  bool eightBitOption = true;

 private:
  QVDocRef fDoc = nullptr;
  CProxyPluginAPI* fProxyAPI;
  uint32_t fHostID;
  int fResult = 0;
  QString fFileName;
  QString fTempFile;
};
