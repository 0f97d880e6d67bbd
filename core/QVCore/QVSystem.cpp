// Exported system probes: the once-only graphics probe, the system version, messages on
// standard error, opening locations with xdg-open and raw pixel dumps.
#include "QVSystem.h"

#include "BaseFD.h"
#include "BaseSpawn.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "BaseFileMgrUtil.h"
#include "BaseSystemProbe.h"
#include "CBaseCoreFile.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcessRunner17.h"

namespace {

std::once_flag sProbeOnce;
std::atomic<uint64_t> sVRAMBytes{0};
std::atomic<CFStringRef> sCardName{nullptr};

void RunProbe() {
  BaseProbeResult found = BaseSystemProbeChoose(BaseSystemProbeReadCards());
  if (found.vramBytes != 0) {
    size_t mb = static_cast<size_t>(static_cast<float>(found.vramBytes) * (1.0f / 1048576.0f) + 0.5f);
    QVLog(CFSTR("VRAM Found in XML: Amount is %zu bytes (%zu MB)"), static_cast<size_t>(found.vramBytes), mb);
  }
  sVRAMBytes = found.vramBytes;
  if (!found.name.empty()) {
    CFStringRef name = BaseCreateString(found.name);
    if (CFStringRef old = sCardName.exchange(name)) CFRelease(old);
  }
}

void EnsureProbe() {
  try {
    std::call_once(sProbeOnce, RunProbe);
  } catch (...) {
    QV_LOG_EVENT(kQVResultUnhandled);
  }
}

void DumpToPath(const void* pixels, int32_t width, int32_t height, int32_t bits, int32_t channels,
                const std::string* prefix, const std::string& folder) {
  if (!pixels || width <= 0 || height <= 0 || bits <= 0 || channels <= 0 || folder.empty()) return;
  uint64_t rowBits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) * static_cast<uint64_t>(channels);
  uint64_t total = static_cast<uint64_t>(height) * (rowBits / 8);
  // The name is made a legal single file name, so no prefix can lead out of the folder.
  CFHolder<CFStringRef> raw(BaseCreateString(BaseSystemDumpFileName(prefix, width, height, bits, channels)));
  CFHolder<CFStringRef> legal(raw ? CBaseCoreFile::CreateLegalFileName(raw.get()) : nullptr);
  std::string name = BaseUTF8(legal.get());
  if (!BaseIsSingleName(name)) return;
  std::string path = (folder.back() == '/' ? folder : folder + "/") + name;
  unlink(path.c_str());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  BaseWriteAll(fd, pixels, static_cast<size_t>(total));  // a short dump is still a dump
  close(fd);
}

}  // namespace

namespace {

struct SystemMessageBoxHandler {
  QVUtilsMessageBoxHandler handler = nullptr;
  void* context = nullptr;
};

std::mutex& SystemMessageBoxMutex() {
  static std::mutex mutex;
  return mutex;
}

SystemMessageBoxHandler& SystemMessageBoxRegistration() {
  static SystemMessageBoxHandler registration;
  return registration;
}

}  // namespace

extern "C" {

CFStringRef QVUtilsGetVideoCardCopy(void) {
  EnsureProbe();
  CFStringRef name = sCardName.load();
  return name ? CFStringCreateCopy(kCFAllocatorDefault, name) : nullptr;
}

uint32_t QVUtilsGetVRAMAvaliableInMB(void) {
  EnsureProbe();
  return BaseSystemProbeAvailableMB(sVRAMBytes.load());
}

uint32_t QVUtilsGetVRAMDedicatedVideoMemoryInMB(void) { return static_cast<uint32_t>(sVRAMBytes.load() / 1048576ull); }

uint32_t QVUtilsGetVRAMDedicatedSystemMemoryInMB(void) { return 0; }

uint32_t QVUtilsGetVRAMSharedSystemMemoryInMB(void) { return 0; }

uint32_t QVUtilsGetOSVersion(void) {
  static const uint32_t sVersion = QVGuardValue<uint32_t>(0u, [] {
    struct utsname u;
    return uname(&u) == 0 ? BaseSystemOSVersionFromRelease(u.release) : 0u;
  });
  return sVersion;
}

void QVUtilsSetMessageBoxHandler(QVUtilsMessageBoxHandler handler, void* context) {
  std::lock_guard<std::mutex> lock(SystemMessageBoxMutex());
  SystemMessageBoxRegistration() = {handler, handler ? context : nullptr};
}

void QVUtilsMessageBoxOK(CFStringRef title, CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  QVGuard([&] {
    CFHolder<CFStringRef> text(format ? CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, args)
                                      : nullptr);
    SystemMessageBoxHandler registered;
    {
      std::lock_guard<std::mutex> lock(SystemMessageBoxMutex());
      registered = SystemMessageBoxRegistration();
    }
    // The box is modal and may wait for the user: it is shown outside the registration's lock.
    if (registered.handler) {
      registered.handler(registered.context, title, text.get());
    } else {
      std::fprintf(stderr, "%s\n%s\n", BaseUTF8(title).c_str(), BaseUTF8(text.get()).c_str());
    }
    return 0;
  });
  va_end(args);
}

int QVUtilsLaunchFileBrowserAtLocation(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    CFHolder<CFURLRef> absolute(CFURLCopyAbsoluteURL(url));
    std::string text;
    if (!absolute || !BaseStringToUTF8(CFURLGetString(absolute.get()), &text) || text.empty()) return -1;
    char program[] = "xdg-open";
    char* argv[] = {program, text.data(), nullptr};
    pid_t pid = 0;
    int err = BaseSpawnDetached(program, argv, true, &pid);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    QVProcessRunner17::Shared()->AdoptChild(pid);  // reaped when it ends
    return 0;
  });
}

void QVUtilsDumpMemoryAsImage(const void* pixels, int32_t width, int32_t height, int32_t bitsPerChannel,
                              int32_t channels, CFStringRef prefix, CFURLRef folder) {
  QVGuard([&] {
    std::string folderPath, prefixText;
    if (!BaseURLToPath(folder, &folderPath)) return 0;
    bool hasPrefix = prefix && BaseStringToUTF8(prefix, &prefixText);
    DumpToPath(pixels, width, height, bitsPerChannel, channels, hasPrefix ? &prefixText : nullptr, folderPath);
    return 0;
  });
}

void QVUtilsDumpMemoryAsImageUTF8(const void* pixels, int32_t width, int32_t height, int32_t bitsPerChannel,
                                  int32_t channels, const char* prefix, const char* folderPath) {
  QVGuard([&] {
    if (!folderPath) return 0;
    CFHolder<CFURLRef> folder(BaseCreateURLFromPath(folderPath, true));
    CFHolder<CFStringRef> prefixString(prefix ? BaseCreateString(prefix) : nullptr);
    QVUtilsDumpMemoryAsImage(pixels, width, height, bitsPerChannel, channels, prefixString.get(), folder.get());
    return 0;
  });
}

}  // extern "C"
