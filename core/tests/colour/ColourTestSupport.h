// Helpers of the colour tests: a temporary ZELK_HOME, ICC profiles made with Little CMS
// (version, device class, model, description and colour space chosen), and log capture.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QVLog.h"

class ColourHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/zelk-colour-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    fPath = made;
    setenv("ZELK_HOME", fPath.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  static const std::string& Path() { return fPath; }

 private:
  static inline std::string fPath;
};

struct ProfileSpec {
  double version = 2.1;
  cmsProfileClassSignature deviceClass = cmsSigDisplayClass;
  uint32_t model = 0;                  // header device model, 0 for none
  const wchar_t* description = nullptr;  // null: no description tag
  bool cmyk = false;
};

inline std::vector<uint8_t> SaveProfile(cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  EXPECT_TRUE(cmsSaveProfileToMem(h, nullptr, &size));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(cmsSaveProfileToMem(h, bytes.data(), &size));
  return bytes;
}

// An RGB (sRGB primaries) or CMYK profile as ICC bytes.
inline std::vector<uint8_t> MakeProfileBytes(const ProfileSpec& spec) {
  cmsHPROFILE h = nullptr;
  if (spec.cmyk) {
    h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
  } else {
    h = cmsCreate_sRGBProfile();
    // The built-in description would otherwise stay.
    cmsWriteTag(h, cmsSigProfileDescriptionTag, nullptr);
  }
  cmsSetDeviceClass(h, spec.deviceClass);
  cmsSetProfileVersion(h, spec.version);
  cmsSetHeaderModel(h, spec.model);
  if (spec.description) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", spec.description);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
  }
  std::vector<uint8_t> bytes = SaveProfile(h);
  cmsCloseProfile(h);
  return bytes;
}

inline CFDataRef CreateData(const std::vector<uint8_t>& bytes) {
  return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline CFURLRef CreateFileURL(const std::string& path, bool folder = false) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                 static_cast<CFIndex>(path.size()), folder);
}

inline std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  char buffer[2048] = {0};
  CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// Keeps every log line written while it lives.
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
