// Helpers of the image-format C interface tests: a scratch folder, file contents, and a
// format whose reads and writes the test scripts.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "ImageFormatFactory.h"

namespace imageformattest {

// A folder that lives as long as the object (ZELK_HOME points into it).
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = "/tmp/vintrel-imageformat-XXXXXX";
    fPath = mkdtemp(pattern.data()) ? pattern : std::string();
    setenv("ZELK_HOME", fPath.c_str(), 1);
  }
  ~ScratchFolder() {
    std::string command = "rm -rf '" + fPath + "'";
    if (!fPath.empty()) (void)std::system(command.c_str());
  }
  std::string Path(const std::string& name) const { return fPath + "/" + name; }
  const std::string& Folder() const { return fPath; }

 private:
  std::string fPath;
};

inline CFURLRef Url(const std::string& path) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), false);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What the scripted format does: the bytes a save writes and the code it answers, what a
// read answers, and what it saw.
struct Script {
  std::string bytes = "new contents";
  int saveResult = 0;
  bool wroteMetaData = false;
  int createResult = 0;
  bool makeDoc = true;
  int opened = 0;
  std::string openedPath;
  // The reader's options as CreateDoc saw them.
  bool hadOptions = false;
  int32_t metaDataOnly = -1, compositeOnly = -1, skipThumbnail = -1;
};
// One script for each kind; gScript is the PNG kind's, the one most tests use.
inline Script gScripts[static_cast<size_t>(ImageFormatKind::Count)];
inline Script& gScript = gScripts[static_cast<size_t>(ImageFormatKind::PNG)];

template <ImageFormatKind K>
class ScriptedFormat : public CImageFormat {
  Script& gScript = gScripts[static_cast<size_t>(K)];

 public:
  int Open(CFURLRef url, CFStringRef mode) override {
    ++gScript.opened;
    char path[4096];
    CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path);
    gScript.openedPath = path;
    if (CFStringCompare(mode, CFSTR("w"), 0) == kCFCompareEqualTo) fFile = std::fopen(path, "wb");
    return 0;
  }
  int Close() override {
    if (fFile) std::fclose(fFile);
    fFile = nullptr;
    return 0;
  }
  int CreateDoc(CImageDoc** outDoc) override {
    if (CImageFormatOptions* o = GetOptions()) {
      gScript.hadOptions = true;
      gScript.metaDataOnly = o->fMetaDataOnly;
      gScript.compositeOnly = o->fCompositeOnly;
      gScript.skipThumbnail = o->fSkipThumbnail;
    }
    *outDoc = gScript.makeDoc ? new CImageDoc : nullptr;
    return gScript.createResult;
  }
  int SaveDoc(CImageDoc*) override {
    // Half the bytes are written before a failure, as a writer that fails midway would.
    const std::string& b = gScript.bytes;
    const size_t count = gScript.saveResult ? b.size() / 2 : b.size();
    if (fFile) std::fwrite(b.data(), 1, count, fFile);
    fWroteMetaData = gScript.wroteMetaData;
    return gScript.saveResult;
  }

 private:
  std::FILE* fFile = nullptr;
};

// Serves a kind with the scripted format for the object's life.
template <ImageFormatKind K>
class ScriptedKind {
 public:
  ScriptedKind() {
    gScripts[static_cast<size_t>(K)] = Script();
    fOld = ImageFormatFactory::Register(K, []() -> CImageFormat* { return new ScriptedFormat<K>; });
  }
  ~ScriptedKind() { ImageFormatFactory::Register(K, fOld); }
  Script& script() const { return gScripts[static_cast<size_t>(K)]; }

 private:
  ImageFormatMaker fOld;
};

}  // namespace imageformattest
