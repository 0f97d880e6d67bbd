// Stand-in of the generator of catalogue previews until fresh previews are built: made, configured
// and stopped by the browse controller (journalled); it is not handed to the catalogue, so the
// catalogue asks it for nothing, and it has no preview-service client of its own.
#pragma once

#include <QSize>

#include "CBaseCore.h"

class QVConfig;
class QVImageCacheParams;

class BRPreviewGeneratorBridge : public CBaseCore {
 public:
  BRPreviewGeneratorBridge();
  // The watched-content cache's parameters (borrowed; the controller keeps them).
  void setDiskCacheParams(const QVImageCacheParams* params) { fDiskCacheParams = params; }
  const QVImageCacheParams* diskCacheParams() const { return fDiskCacheParams; }
  void setMaxPreviewSize(const QSize& size) { fMaxPreviewSize = size; }
  QSize maxPreviewSize() const { return fMaxPreviewSize; }
  void loadConfig(QVConfig*) {}
  // -1: no preview-service client yet.
  int previewClientID() const { return -1; }
  // Journalled as stopped.
  void setShuttingDown();
  bool isShuttingDown() const { return fShuttingDown; }

 protected:
  ~BRPreviewGeneratorBridge() override = default;

 private:
  const QVImageCacheParams* fDiskCacheParams = nullptr;
  QSize fMaxPreviewSize;
  bool fShuttingDown = false;
};
