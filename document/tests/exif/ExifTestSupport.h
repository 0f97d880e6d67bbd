// Helpers of the EXIF block tests: field models filled in a line, blocks built from them and
// read back as TIFF structures, texts of model fields, and the EXIF payload of a JPEG.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tiff/TiffFixture.h"
#include "DocTestFiles.h"
#include "ExifDoc.h"
#include "MetaDataModel.h"
#include "TiffDoc.h"

inline const char* const kGoexifDir = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif";

struct Model {
  Model() : m(new MetaDataModel) {}
  ~Model() { m->Release(); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  MetaDataModel* operator->() const { return m; }
  MetaDataModel* get() const { return m; }
  MetaDataModel* m;
};

struct CF {
  explicit CF(const std::string& s)
      : ref(CFStringCreateWithCString(kCFAllocatorDefault, s.c_str(), kCFStringEncodingUTF8)) {}
  ~CF() { CFRelease(ref); }
  CF(const CF&) = delete;
  CF& operator=(const CF&) = delete;
  operator CFStringRef() const { return ref; }
  CFStringRef ref;
};

inline std::string Text(CFStringRef s) {
  if (!s) return "<none>";
  char buffer[2048];
  return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<unconvertible>";
}

inline std::vector<uint8_t> DataBytes(CFDataRef d) {
  if (!d) return {};
  const uint8_t* p = CFDataGetBytePtr(d);
  return std::vector<uint8_t>(p, p + CFDataGetLength(d));
}

// The block of a model (empty when none is made); rc through the pointer.
inline std::vector<uint8_t> BlockOf(const Model& model, QVStreamByteOrder order = kQVStreamByteOrderLittleEndian,
                                    int* rc = nullptr) {
  CFDataRef data = nullptr;
  int r = ExifDoc::WriteFrom(model.get(), nullptr, order, &data);
  if (rc) *rc = r;
  auto bytes = DataBytes(data);
  if (data) CFRelease(data);
  return bytes;
}

// A block read back as a TIFF structure with the EXIF reader's behaviour rows.
inline QVRef<TiffDoc> Structure(const std::vector<uint8_t>& block) {
  QVStreamRef s = OpenBytes(block);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  doc->SetTagBehaviors(ExifDoc::getMakerNoteTagBehaviors());
  QVStreamRelease(s);
  return doc->Read(0) == 0 ? doc : QVRef<TiffDoc>();
}

// A block read into a fresh model.
inline int ReadBlockInto(const std::vector<uint8_t>& block, const Model& model) {
  QVStreamRef s = OpenBytes(block);
  int rc = ExifDoc::ReadInto(model.get(), s, false, nullptr);
  QVStreamRelease(s);
  return rc;
}

// The TIFF structure after the first "Exif\0\0" of a file (the EXIF APP1 payload).
inline std::vector<uint8_t> ExifPayload(const std::filesystem::path& path) {
  auto bytes = DocFileBytes(path);
  static const uint8_t kMark[] = {'E', 'x', 'i', 'f', 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(kMark), std::end(kMark));
  if (at == bytes.end()) return {};
  return std::vector<uint8_t>(at + 6, bytes.end());
}
