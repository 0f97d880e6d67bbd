// Helpers shared by the core's test binaries: a private temporary ZELK_HOME, log capture, text
// of strings, file URLs and paths, whole files, folder listings and deterministic samples.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "BaseCF.h"  // CFHolder, BaseCreateString
#include "QVLog.h"
#include "ReadTestFile.h"

namespace zelktest {

// The UTF-8 text of a string, whole; "<null>" for null. Through the CF interface only, so
// that tests of libraries outside the core can use it too.
inline std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  const CFIndex length = CFStringGetLength(s);
  CFIndex used = 0;
  CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used);
  std::string out(static_cast<size_t>(used), '\0');
  const CFIndex converted = CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                                             reinterpret_cast<UInt8*>(out.data()), used, &used);
  return converted == length ? out : "<unconvertible>";
}

// A new file URL for a path (the caller releases it, or holds it in a CFHolder).
inline CFURLRef FileURL(const std::string& path, bool folder = false) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), folder);
}

// The file-system path of a URL; "<null>" for null.
inline std::string Path(CFURLRef url) {
  if (!url) return "<null>";
  UInt8 buffer[4096];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return "<unconvertible>";
  return reinterpret_cast<const char*>(buffer);
}

// Replaces the whole file with bytes, making its folder first.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Whether anything (a link itself included) stands at path.
inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The permission bits of what stands at path (a link itself); 0 when nothing does.
inline mode_t Mode(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The names in a folder, sorted; none when it cannot be read.
inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Deterministic samples of an integer type or float (0 to 1) from seed.
template <class T>
std::vector<T> Pattern(size_t count, uint32_t seed = 1) {
  std::vector<T> out(count);
  T* samples = out.data();  // not operator[]: at -O0 a call per sample, most of a paging test's time
  uint32_t h = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    if constexpr (std::is_same_v<T, float>)
      samples[i] = float(h % 1001) / 1000.0f;
    else
      samples[i] = T(h);
  }
  return out;
}

// Under ThreadSanitizer a many-threaded test cannot start a child process (the checker's runtime
// fails a CHECK in its fork hook, not a finding): a case that starts one says so and skips there;
// the other trees run it.
#if defined(__SANITIZE_THREAD__)
#define ZELK_TEST_NO_CHILDREN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELK_TEST_NO_CHILDREN 1
#endif
#endif
#if defined(ZELK_TEST_NO_CHILDREN)
inline constexpr bool kZelkTestMayStartChildren = false;
#define ZELK_SKIP_WITHOUT_CHILDREN() GTEST_SKIP() << "ThreadSanitizer fails in its fork hook when this test starts a child"
#else
inline constexpr bool kZelkTestMayStartChildren = true;
#define ZELK_SKIP_WITHOUT_CHILDREN() (void)0
#endif

// What must finish before a TempHome changes the environment or removes its folder: a test
// binary adds the waits for threads of the code under test that read the environment or write
// into the home (the environment is not safe to change under a reader).
inline std::vector<std::function<void()>>& EnvironmentChangeHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
inline void RunEnvironmentChangeHooks() {
  for (const auto& hook : EnvironmentChangeHooks()) hook();
}

// A new private (0700) temporary folder "<name>-XXXXXX" that ZELK_HOME points at while this
// lives; the XDG folder variables are cleared so that nothing of the real home can leak in.
// At the end the variables are put back and the folder is removed, whatever modes a test
// left on its contents.
class TempHome {
 public:
  explicit TempHome(const std::string& name = "zelk-test") {
    RunEnvironmentChangeHooks();
    // Emptied, not unset (an empty folder variable counts as unset everywhere): a name taken out and
    // added again grows the environment's array anew, which moves it under a worker thread of an
    // earlier test reading it (getenv) — per-test homes are made while such workers still run.
    for (const char* variable : kVariables) {
      const char* value = getenv(variable);
      fSaved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
      setenv(variable, "", 1);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      // Going on would leave the tests on the real home.
      std::perror("zelktest::TempHome: mkdtemp");
      std::abort();
    }
    fPath = pattern;
    setenv("ZELK_HOME", fPath.c_str(), 1);
  }
  ~TempHome() {
    RunEnvironmentChangeHooks();
    namespace fs = std::filesystem;
    std::error_code ec;
    chmod(fPath.c_str(), 0700);
    for (auto it = fs::recursive_directory_iterator(fPath, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(fPath, ec);
    for (const auto& [variable, value] : fSaved) setenv(variable, value ? value->c_str() : "", 1);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Path() const { return fPath; }
  // The path of name inside the home.
  std::string File(const std::string& name) const { return fPath + "/" + name; }

 private:
  static constexpr const char* kVariables[] = {"ZELK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                               "XDG_RUNTIME_DIR"};
  std::string fPath;
  std::vector<std::pair<const char*, std::optional<std::string>>> fSaved;
};

// One TempHome for the whole test binary, from before the first test to after the last:
//   static auto* const kHome = ::testing::AddGlobalTestEnvironment(new zelktest::HomeEnvironment("zelk-x"));
class HomeEnvironment : public ::testing::Environment {
 public:
  explicit HomeEnvironment(std::string name) : fName(std::move(name)) {}
  void SetUp() override {
    fHome.emplace(fName);
    sPath = fHome->Path();
  }
  void TearDown() override { fHome.reset(); }
  // The binary's home.
  static const std::string& Path() { return sPath; }

 private:
  std::string fName;
  std::optional<TempHome> fHome;
  static inline std::string sPath;
};

// Keeps every line the log writes while it lives (from any thread), and counts the sink's
// start-up and shut-down calls.
class LogCapture {
 public:
  LogCapture() {
    fLogger = QVLoggerCreate();
    QVLoggerProcs procs{&LogCapture::OnLog, &LogCapture::OnStartup, &LogCapture::OnShutdown};
    QVLoggerSetProcs(fLogger, &procs, this);
    QVLogAddLogger(fLogger);
  }
  ~LogCapture() {
    QVLogRemoveLogger(fLogger);
    QVLoggerRelease(fLogger);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fLines;
  }
  // Every line, joined as they came.
  std::string All() const {
    std::lock_guard<std::mutex> lock(fLock);
    std::string text;
    for (const std::string& line : fLines) text += line;
    return text;
  }
  // The number of lines that hold text.
  int Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(fLock);
    int n = 0;
    for (const std::string& line : fLines) n += line.find(text) != std::string::npos;
    return n;
  }
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  int Startups() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fStartups;
  }
  int Shutdowns() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fShutdowns;
  }

 private:
  static void OnLog(void* context, CFStringRef line) {
    auto* self = static_cast<LogCapture*>(context);
    std::string text = Text(line);
    std::lock_guard<std::mutex> lock(self->fLock);
    self->fLines.push_back(std::move(text));
  }
  static void OnStartup(void* context) {
    auto* self = static_cast<LogCapture*>(context);
    std::lock_guard<std::mutex> lock(self->fLock);
    ++self->fStartups;
  }
  static void OnShutdown(void* context) {
    auto* self = static_cast<LogCapture*>(context);
    std::lock_guard<std::mutex> lock(self->fLock);
    ++self->fShutdowns;
  }

  QVLoggerRef fLogger = nullptr;
  mutable std::mutex fLock;
  std::vector<std::string> fLines;
  int fStartups = 0;
  int fShutdowns = 0;
};

// Root reads and writes where permissions say no. For a test of a folder or file nobody may write,
// the calling thread gives that right up (on false) or takes it back (on true); threads it starts
// meanwhile inherit the state. True for other users, who never had it.
inline bool OverridePermissions(bool on) {
  if (geteuid() != 0) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    if (on)
      data[bit / 32].effective |= 1u << (bit % 32);
    else
      data[bit / 32].effective &= ~(1u << (bit % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace zelktest
