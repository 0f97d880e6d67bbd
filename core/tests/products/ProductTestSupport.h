// Support for the product tests: one ZELK_HOME for the whole test binary (the registry keeps
// the folders it resolved for the life of the process), whose name holds " (X86)" so that the
// bundle rule for such folders can be tried; string, URL and file helpers.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QVLog.h"

namespace producttest {

// The binary's home, made on first use and removed at exit.
inline const std::string& Home() {
  static const std::string home = [] {
    char pattern[] = "/tmp/zelk-products (X86)-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string path = made ? made : "/tmp/zelk-products-fallback";
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) unsetenv(v);
    setenv("ZELK_HOME", path.c_str(), 1);
    static struct Remover {
      std::string path;
      ~Remover() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    } remover{path};
    return path;
  }();
  return home;
}

// Set before main, so ZELK_HOME is in place before any test (and any product lookup) runs.
inline const bool kHomeSet = (Home(), true);

inline std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

inline std::string Path(CFURLRef url) {
  if (!url) return "<null>";
  UInt8 buffer[2048];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return "<unconvertible>";
  return reinterpret_cast<const char*>(buffer);
}

// The path below the binary's home ("<null>" for null).
inline std::string Below(CFURLRef url) {
  std::string p = Path(url);
  const std::string& home = Home();
  if (p.compare(0, home.size() + 1, home + "/") == 0) return p.substr(home.size() + 1);
  return p;
}

inline CFStringRef CF(const std::string& s) { return CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8); }

inline mode_t Mode(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    fLogger = QVLoggerCreate();
    QVLoggerProcs procs{&LogCapture::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(fLogger, &procs, this);
    QVLogAddLogger(fLogger);
  }
  ~LogCapture() {
    QVLogRemoveLogger(fLogger);
    QVLoggerRelease(fLogger);
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : fLines) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  static void OnLog(void* context, CFStringRef line) { static_cast<LogCapture*>(context)->fLines.push_back(Text(line)); }
  QVLoggerRef fLogger;
  std::vector<std::string> fLines;
};

}  // namespace producttest
