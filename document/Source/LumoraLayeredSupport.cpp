// Class-wide raw engine state of the layered photo reader.
#include "LumoraLayeredSupport.h"

#include <mutex>

#include "QVLog.h"

namespace {
struct Support {
  std::recursive_mutex mutex;
  CFURLRef files[3] = {nullptr, nullptr, nullptr};
  LumoraLayeredFunctions functions;
  bool ready = false;
};

Support& State() {
  static Support* support = new Support;  // lives for the process: readers may run at exit
  return *support;
}

void Replace(CFURLRef* slot, CFURLRef value) {
  CFRetain(value);
  if (*slot) CFRelease(*slot);
  *slot = value;
}
}  // namespace

int LumoraLayeredSupport::SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (!cameraList || !cameraSpec || !isoSpec) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  Replace(&s.files[0], cameraList);
  Replace(&s.files[1], cameraSpec);
  Replace(&s.files[2], isoSpec);
  return 0;
}

int LumoraLayeredSupport::InitSupport() {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (s.ready) return 0;
  for (CFURLRef file : s.files) {
    if (!file) {
      QV_LOG_EVENT(kQVResultInvalidRequest);
      return kQVResultInvalidRequest;
    }
  }
  void* library = nullptr;
  int result = LumoraLoadEngine(&library);
  LumoraLayeredFunctions functions;
  if (result == 0) result = functions.Bind(library);
  if (result != 0) return result;  // logged where detected
  if (!functions.init) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  result = LumoraCall([&] { return functions.init(s.files[0], s.files[1], s.files[2]); });
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  s.functions = functions;
  s.ready = true;
  return 0;
}

const LumoraLayeredFunctions* LumoraLayeredSupport::Functions() {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  return s.ready ? &s.functions : nullptr;
}
