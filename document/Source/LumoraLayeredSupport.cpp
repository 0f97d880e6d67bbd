// Class-wide raw engine state of the layered photo reader.
#include "LumoraLayeredSupport.h"

#include <mutex>

#include "QVLog.h"

namespace {
struct LayeredSupport {
  std::recursive_mutex mutex;
  LumoraConfigFiles files;
  LumoraLayeredFunctions functions;
  bool ready = false;
};

LayeredSupport& LayeredSupportState() {
  static LayeredSupport* support = new LayeredSupport;  // lives for the process: readers may run at exit
  return *support;
}
}  // namespace

int LumoraLayeredSupport::SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  LayeredSupport& s = LayeredSupportState();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  return s.files.Set(cameraList, cameraSpec, isoSpec);
}

int LumoraLayeredSupport::InitSupport() {
  LayeredSupport& s = LayeredSupportState();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (s.ready) return 0;
  if (int result = s.files.CheckComplete()) return result;
  void* library = nullptr;
  int result = LumoraLoadEngine(&library);
  LumoraLayeredFunctions functions;
  if (result == 0) result = functions.Bind(library);
  if (result != 0) return result;  // logged where detected
  if (int failed = s.files.InitEngine(functions.init)) return failed;
  s.functions = functions;
  s.ready = true;
  return 0;
}

const LumoraLayeredFunctions* LumoraLayeredSupport::Functions() {
  LayeredSupport& s = LayeredSupportState();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  return s.ready ? &s.functions : nullptr;
}
