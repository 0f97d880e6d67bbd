// The OpenCV module found beside the object that holds this code, or by the library path, and
// loaded at its first use.
#include "QVOpenCVModule.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "QVLog.h"

namespace QVOpenCVModule {

namespace {

constexpr const char* kOpenCVModuleName = "libzelkopencv.so";

const QVOpenCVCalls* OpenCVModuleBind() {
  void* handle = nullptr;
  // Beside the program (or, in a tree of shared libraries, the library) that asks.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&OpenCVModuleBind), &info) && info.dli_fname) {
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    if (slash != std::string::npos)
      handle = ::dlopen((self.substr(0, slash + 1) + kOpenCVModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) handle = ::dlopen(kOpenCVModuleName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    QVLogUTF8("The OpenCV module cannot be loaded: %s\n", ::dlerror());
    return nullptr;
  }
  using Entry = const QVOpenCVCalls* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "zelk_opencv_calls"));
  const QVOpenCVCalls* calls = entry ? entry() : nullptr;
  if (!calls) QVLogUTF8("The OpenCV module lacks its calls\n");
  return calls;
}

}  // namespace

const QVOpenCVCalls* calls() {
  static std::once_flag once;
  static const QVOpenCVCalls* bound = nullptr;
  std::call_once(once, [] { bound = OpenCVModuleBind(); });
  return bound;
}

}  // namespace QVOpenCVModule
