// The process's one camera access: libgphoto2's unless a test put another in its place.
#include "ICameraAccess.h"

#include <mutex>

#include "QVGPhotoCameraAccess.h"

namespace {
std::mutex sAccessLock;
std::shared_ptr<ICameraAccess> sAccess;  // guarded by sAccessLock
}  // namespace

std::shared_ptr<ICameraAccess> ICameraAccess::shared() {
  std::lock_guard<std::mutex> hold(sAccessLock);
  if (!sAccess) sAccess = std::make_shared<QVGPhotoCameraAccess>();
  return sAccess;
}

void ICameraAccess::setShared(std::shared_ptr<ICameraAccess> access) {
  std::lock_guard<std::mutex> hold(sAccessLock);
  sAccess = std::move(access);
}
