// A pixel job of the edit-stack model: what to render (a counted image, or a document controller
// and a render request rendered on the job's thread), its render mode and options, and the
// pixels and error code the render leaves in it.
#pragma once

#include <QMetaType>

#include "CBaseCore.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVImage.h"
#include "QVProgress.h"

class QVCoreImage;
class QVCoreStackDocCtrlr;

class QVCorePixelJob : public CBaseCore {
 public:
  // The render modes: the image's pixels as they are, or a document's composite for saving.
  enum RenderMode : int { kRenderModePixels = 1, kRenderModeComposite = 2 };

  QVCorePixelJob() = default;
  // The image to hand out (retained; null clears).
  void setImage(QVCoreImage* image);
  QVCoreImage* image() const { return fImage; }
  // A document to render when the job runs (retained) with the request: the caller gives a copy
  // (createCopy) when the job runs on another thread than the one that edits the document.
  void setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr, const QVCoreStackCreateImageParams& params);
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  const QVCoreStackCreateImageParams& params() const { return fParams; }
  void setRenderMode(int mode) { fRenderMode = mode; }
  int renderMode() const { return fRenderMode; }
  void setProgress(QVProgressRef progress) { fProgress = progress; }
  QVProgressRef progress() const { return fProgress; }
  void setThreads(int threads) { fThreads = threads; }
  int threads() const { return fThreads; }
  // Whether the pixels keep the origin of the image's extent.
  void setKeepPixelOrigin(bool keep) { fKeepPixelOrigin = keep; }
  bool keepPixelOrigin() const { return fKeepPixelOrigin; }
  // The graphics engine asked for (0 Vulkan, 1 OpenGL) and the process-wide graphics switch:
  // accepted and ignored, every render runs on the processor.
  void setGraphicsEngine(int engine) { fGraphicsEngine = engine; }
  int graphicsEngine() const { return fGraphicsEngine; }
  static void setGPURender(bool on);
  static bool gpuRender();

  // --- Results, set by the render ---
  // The rendered pixels (borrowed), null before a render or after a failure.
  QVImageRef pixels() const { return fPixels; }
  // A new reference to them, null when none.
  QVImageRef copyPixels() const;
  int error() const { return fError; }
  void setResult(int error, QVImageRef pixels);

 protected:
  ~QVCorePixelJob() override;

 private:
  QVCoreImage* fImage = nullptr;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QVCoreStackCreateImageParams fParams;
  int fRenderMode = kRenderModePixels;
  QVProgressRef fProgress = nullptr;
  int fThreads = 0;
  bool fKeepPixelOrigin = true;
  int fGraphicsEngine = 0;
  QVImageRef fPixels = nullptr;
  int fError = 0;
};

Q_DECLARE_METATYPE(QVCorePixelJob*)
