// The OpenCV module found beside the object that holds this code, or by the library path, and
// loaded at its first use.
#include "QVOpenCVModule.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "QVLog.h"

namespace QVOpenCVModule {

namespace {

constexpr const char* kOpenCVModuleName = "libzelkopencv.so";

// The module's path beside the object that holds this code: a library's own file, or the program's
// as the kernel knows it (not as it was started: its first argument is the starter's to choose).
std::string OpenCVModuleBeside() {
  Dl_info info{};
  struct link_map* map = nullptr;
  if (!::dladdr1(reinterpret_cast<void*>(&OpenCVModuleBeside), &info, reinterpret_cast<void**>(&map),
                 RTLD_DL_LINKMAP) ||
      !map || !map->l_name)
    return std::string();
  std::string self = map->l_name;
  if (self.empty()) {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return std::string();
    self.assign(path, size_t(length));
  }
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash + 1) + kOpenCVModuleName;
}

const QVOpenCVCalls* OpenCVModuleBind() {
  void* handle = nullptr;
  const std::string beside = OpenCVModuleBeside();
  if (!beside.empty()) handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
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
