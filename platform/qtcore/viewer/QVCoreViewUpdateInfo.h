// A paint request of an image view: what to do when the frame that answers it has been drawn
// (completion) or when a later request or a deactivation takes its place (drop); exactly one runs.
#pragma once

#include <functional>

#include "CBaseCore.h"

class QVCoreViewUpdateInfo : public CBaseCore {
 public:
  using Callback = std::function<void(QVCoreViewUpdateInfo* info)>;

  QVCoreViewUpdateInfo() = default;
  QVCoreViewUpdateInfo(const QVCoreViewUpdateInfo&) = delete;
  QVCoreViewUpdateInfo& operator=(const QVCoreViewUpdateInfo&) = delete;

  // Called on the main thread, once, after the frame of this request was painted.
  void setCompletionCB(Callback callback) { fCompletion = std::move(callback); }
  // Called on the main thread, once, when the request is superseded or dropped undrawn.
  void setDropCB(Callback callback) { fDrop = std::move(callback); }
  // A dry run asks the provider for the new image without changing what the view shows; it
  // completes as soon as the provider has answered.
  void setDryRun(bool dryRun) { fDryRun = dryRun; }
  bool dryRun() const { return fDryRun; }
  // On by default: the view renders its provider anew for the request. Off, the request only
  // waits for the next frame the view paints anyway.
  void setRenderAnew(bool on) { fRenderAnew = on; }
  bool renderAnew() const { return fRenderAnew; }

  // Ends the request: the first of these two calls runs its callback, later ones do nothing.
  void complete();
  void drop();
  bool finished() const { return fFinished; }

 protected:
  ~QVCoreViewUpdateInfo() override;

 private:
  void finish(Callback& callback);
  Callback fCompletion;
  Callback fDrop;
  bool fDryRun = false;
  bool fRenderAnew = true;
  bool fFinished = false;
};
