// Support for the preset manager tests: one ZELK_HOME for the binary (products keep the folders
// they resolved), a fresh tree folder per test, a preset kind and its factory, file helpers.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QVLog.h"
#include "QVPreset.h"
#include "QVPresetManager.h"

namespace presettest {

inline const std::string& Home() {
  static const std::string home = [] {
    char pattern[] = "/tmp/zelk-presetmgr-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string path = made ? made : "/tmp/zelk-presetmgr-fallback";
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

// Set before main, so ZELK_HOME is in place before any product lookup.
inline const bool kHomeSet = (Home(), true);

inline std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

inline std::string Text(const QVString& s) { return Text(s.toCFString()); }

inline std::vector<std::string> Texts(const QVStringList& list) {
  std::vector<std::string> out;
  for (const QVString& s : list) out.push_back(Text(s));
  return out;
}

inline QVStringList List(const std::vector<std::string>& texts) {
  QVStringList out;
  for (const std::string& t : texts) out.push_back(QVString(t.c_str()));
  return out;
}

inline std::string Path(CFURLRef url) {
  if (!url) return "<null>";
  UInt8 buffer[2048];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return "<unconvertible>";
  return reinterpret_cast<const char*>(buffer);
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A preset file's XML text with the given dictionary entries ("<key>..</key><string>..</string>").
inline std::string Plist(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + entries + "</dict>\n</plist>\n";
}

inline std::string Entry(const std::string& key, const std::string& string) {
  return "<key>" + key + "</key><string>" + string + "</string>";
}

inline std::string IntEntry(const std::string& key, int value) {
  return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

// The smallest concrete preset kind; counts live objects so leaks show.
class TestPreset : public QVPreset {
 public:
  TestPreset() { ++sLive; }
  ~TestPreset() override { --sLive; }
  void deletePreset() override { delete this; }
  static inline int sLive = 0;
};

class TestFactory : public QVPresetFactory {
 public:
  QVPreset* create() override { return new TestPreset(); }
};

class NullFactory : public QVPresetFactory {
 public:
  QVPreset* create() override { return nullptr; }
};

inline std::vector<std::string> Names(const QVPresetList& presets) {
  std::vector<std::string> out;
  for (QVPreset* p : presets) out.push_back(Text(p->name()));
  return out;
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

// Each test gets its own module data folder below the home; presets live in "<root>/Presets".
class PresetTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Home() + "/tree-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    presets = root + "/Presets";
    manager = QVRef<QVPresetManager>(new QVPresetManager(QVString(root.c_str()), QVString("Presets"),
                                                         QVString("QVEffects")));
  }
  void TearDown() override {
    QVPresetManager::setPresetSortCallback(nullptr);
    EXPECT_EQ(TestPreset::sLive, 0);
  }
  // A preset file <Presets>/<rel> holding a name and the given further entries.
  void MakePreset(const std::string& rel, const std::string& name, const std::string& more = "") {
    WriteText(presets + "/" + rel, Plist(Entry("presetName", name) + more));
  }
  std::string root, presets;
  QVRef<QVPresetManager> manager;
  TestFactory factory;
};

}  // namespace presettest
