// The application's buffer of copied photo settings.
#include "HMCopyPasteBuffer.h"

#include <QMutexLocker>

#include "QVLog.h"

// Keeps one reference-counted buffer behind an atomic pointer and moves a retained CFData archive
// in and out of it. The pointer holds a reference of its own, which shutdown drops; code that must
// keep the buffer past a shutdown takes another through sharedInstanceAddRef, as
// copyOfSharedSettings does while it reads the archive.
std::atomic<HMCopyPasteBuffer*> HMCopyPasteBuffer::sHMCopyPasteBuffer{nullptr};
QMutex HMCopyPasteBuffer::sHMCopyPasteMutex;

int HMCopyPasteBuffer::initialize() {
  auto* buffer = new HMCopyPasteBuffer();
  HMCopyPasteBuffer* old = sHMCopyPasteBuffer.exchange(buffer);
  // A second start-up lets the earlier buffer go rather than leak it.
  if (old && old != buffer) old->Release();
  return 0;
}

HMCopyPasteBuffer* HMCopyPasteBuffer::sharedInstance() { return sHMCopyPasteBuffer.load(std::memory_order_acquire); }

HMCopyPasteBuffer* HMCopyPasteBuffer::sharedInstanceAddRef() {
  HMCopyPasteBuffer* buffer = nullptr;
  QMutexLocker hold(&sHMCopyPasteMutex);
  buffer = sHMCopyPasteBuffer.load(std::memory_order_acquire);
  if (!buffer) {
    buffer = new HMCopyPasteBuffer();
    sHMCopyPasteBuffer.store(buffer, std::memory_order_release);
  }
  // Referenced under the lock, so a shutdown on another thread cannot free it in between.
  buffer->AddRef();
  return buffer;
}

int HMCopyPasteBuffer::shutdown() {
  QMutexLocker hold(&sHMCopyPasteMutex);
  HMCopyPasteBuffer* buffer = sHMCopyPasteBuffer.exchange(nullptr);
  if (!buffer) return 1026;
  buffer->Release();
  return 0;
}

HMCopyPasteBuffer::~HMCopyPasteBuffer() {
  if (fSettings) CFRelease(fSettings);
}

void HMCopyPasteBuffer::setCopyOfSettings(CFDataRef settings) {
  // The new archive is retained before the old one is released: were the held archive given again
  // with one retain left, the other order would free it first.
  if (settings) CFRetain(settings);
  if (fSettings) CFRelease(fSettings);
  fSettings = settings;
}

CFDataRef HMCopyPasteBuffer::getCopyOfSettings() const {
  // The extra retain keeps the archive valid for the caller after a later copy replaces it here.
  if (fSettings) CFRetain(fSettings);
  return fSettings;
}

CFDataRef HMCopyPasteBuffer::copyOfSharedSettings(int* outCode) {
  QVRef<HMCopyPasteBuffer> buffer(sharedInstanceAddRef());
  CFDataRef copy = buffer ? buffer->getCopyOfSettings() : nullptr;
  const int code = !buffer ? 1002 : copy ? 0 : 1016;
  if (code) QV_LOG_EVENT(code);
  if (outCode) *outCode = code;
  return copy;
}
