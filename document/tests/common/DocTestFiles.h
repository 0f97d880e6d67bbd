// Files for the document framework's tests: temporary folders removed afterwards, file URLs,
// the public test files, whole files as bytes and what a shell command prints.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReadTestFile.h"

// A new folder under /tmp, removed with everything in it when the object goes.
struct DocTempFolder {
  DocTempFolder() {
    char pattern[] = "/tmp/doc-tests-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~DocTempFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  DocTempFolder(const DocTempFolder&) = delete;
  DocTempFolder& operator=(const DocTempFolder&) = delete;
  // Writes the bytes as a file of this name in the folder and answers its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }
  std::string path;
};

// A file URL of a path, released with the object.
struct DocFileURL {
  explicit DocFileURL(const std::string& path)
      : ref(CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.c_str()),
                                                    CFIndex(path.size()), false)) {}
  ~DocFileURL() { CFRelease(ref); }
  DocFileURL(const DocFileURL&) = delete;
  DocFileURL& operator=(const DocFileURL&) = delete;
  CFURLRef ref;
};

// A file of the public test suites; ZELK_TESTDATA_DIR in the environment names another place.
inline std::string DocTestDataFile(const char* name) {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  return std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/exiftool-images/" + name;
}

inline std::vector<uint8_t> DocFileBytes(const std::string& path) {
  return zelktest::ReadFile<std::vector<uint8_t>>(path);
}

// What a shell command prints on its standard output.
inline std::string DocShellOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}
