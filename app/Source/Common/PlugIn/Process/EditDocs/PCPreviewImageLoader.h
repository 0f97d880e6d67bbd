// Gets a preview document of one photo file from the preview service and waits for it, so a
// worker thread gets the picture synchronously; built on the caller's stack for one load.
#pragma once

#include <QSize>

#include <condition_variable>
#include <mutex>

#include "IPreviewSvcListener.h"
#include "QVDocumentTypes.h"
#include "QVGeometry.h"

class QVExplorePhoto;
class QVQtPath;

class PCPreviewImageLoader : public IPreviewSvcListener {
 public:
  // How long one wait lasts, and how many there are at most.
  static constexpr int kWaitMs = 240000;
  static constexpr int kWaits = 2;

  PCPreviewImageLoader();
  ~PCPreviewImageLoader() override;
  PCPreviewImageLoader(const PCPreviewImageLoader&) = delete;
  PCPreviewImageLoader& operator=(const PCPreviewImageLoader&) = delete;

  // Asks the preview service for the file's preview (for the catalogue photo when given) at size
  // (800 x 800 when null) and waits for it. 0, with doc() null when the wait ended without a
  // picture (a preview error, a reply without a picture, signal(), or two waits of kWaitMs); -1
  // for a missing file (nothing queued); 1005 on the main thread (it would freeze the window);
  // the queue's code. 0 without a preview service.
  int loadDoc(const QVQtPath& path, QVExplorePhoto* photo, const _QVSize* size);
  // The preview document (borrowed), or null.
  QVDocRef doc() const;
  // The status the service reported (0 at first; -1 for a reply without a picture).
  int status() const;
  // Ends a wait early from another thread.
  void signal();
  // The size the last loadDoc asked for.
  QSize requestedSize() const { return fRequested; }

  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;

 private:
  void setDoc(QVDocRef doc);  // under fMutex

  mutable std::mutex fMutex;
  std::condition_variable fWaitCondition;
  QVDocRef fDoc = nullptr;  // one reference; guarded by fMutex
  int fStatus = 0;          // guarded by fMutex
  bool fSignalled = false;  // guarded by fMutex
  QSize fRequested;
};
