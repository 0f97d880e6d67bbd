// The application's one buffer of copied photo settings: the settings archive the browse, edit
// and resize modules last copied, which any of them can paste onto other photos.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QMutex>

#include <atomic>

#include "CBaseCore.h"

class HMCopyPasteBuffer : public CBaseCore {
 public:
  // Installs an empty buffer as the instance (the window's service start-up, once). 0.
  static int initialize();
  // The instance, borrowed, or null.
  static HMCopyPasteBuffer* sharedInstance();
  // The instance with a reference for the caller, made empty when there is none.
  static HMCopyPasteBuffer* sharedInstanceAddRef();
  // Lets the instance go (references callers hold keep it alive). 0; 1026 without one.
  static int shutdown();

  // Holds the archive (null empties the buffer); the held one may be given again.
  void setCopyOfSettings(CFDataRef settings);
  // The held archive retained for the caller, or null.
  CFDataRef getCopyOfSettings() const;
  bool hasCopy() const { return fSettings != nullptr; }
  // What a paste takes: the instance's archive retained for the caller; null with 1002 in
  // *outCode when there is no buffer, 1016 when it holds nothing (logged either way).
  static CFDataRef copyOfSharedSettings(int* outCode);

 protected:
  ~HMCopyPasteBuffer() override;

 private:
  HMCopyPasteBuffer() = default;

  CFDataRef fSettings = nullptr;  // one retain; main thread
  // Read without the lock; created and let go under it.
  static std::atomic<HMCopyPasteBuffer*> sHMCopyPasteBuffer;
  static QMutex sHMCopyPasteMutex;
};
