// The inner loops of reading metadata: an EXIF block, an XMP packet and an IPTC block parsed
// into a new metadata object, and a metadata-only read of a whole JPEG from memory, for camera
// files of the shared test data; libexif loading the same EXIF blocks is the peer.
#include <benchmark/benchmark.h>
#include <libexif/exif-data.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormatJPEG.h"
#include "CImageFormatOptions.h"
#include "MetaData.h"
#include "QVMetaData.h"
#include "QVStream.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(ZELK_TESTDATA_DIR) + "/exiftool-images/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

CFDataRef Data(const std::vector<uint8_t>& bytes) { return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())); }

QVStreamRef MemoryStream(const std::vector<uint8_t>& bytes) {
  CFDataRef data = Data(bytes);
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  return stream;
}

// The file's EXIF block (after its "Exif" name), or none.
CFDataRef ExifOf(const std::string& name) {
  QVStreamRef stream = MemoryStream(ReadFile(name));
  QVStreamOpen(stream);
  CFDataRef exif = nullptr;
  CImageFormatJPEG::ExtractExifFromJPEG(stream, &exif);
  QVStreamRelease(stream);
  return exif;
}

// The payload of the file's XMP segment, or none.
CFDataRef XmpOf(const std::string& name) {
  std::vector<uint8_t> file = ReadFile(name);
  static const std::string kName("http://ns.adobe.com/xap/1.0/\0", 29);
  for (size_t at = 2; at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA;) {
    size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    if (file[at + 1] == 0xE1 && length > 2 + kName.size() && at + 2 + length <= file.size() &&
        std::equal(kName.begin(), kName.end(), file.begin() + std::ptrdiff_t(at + 4)))
      return CFDataCreate(nullptr, file.data() + at + 4 + kName.size(), CFIndex(length - 2 - kName.size()));
    at += 2 + length;
  }
  return nullptr;
}

// The IPTC block of the file's image resources, through a metadata-only read.
CFDataRef IptcOf(const std::string& name) {
  QVStreamRef stream = MemoryStream(ReadFile(name));
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fMetaDataOnly = 1;
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  reader->SetOptions(options.get());
  CImageDoc* doc = nullptr;
  CFDataRef iptc = nullptr;
  if (reader->Open(stream) == 0 && reader->CreateDoc(&doc) == 0 && doc && doc->GetMetaData()->GetRawIptc())
    iptc = CFDataCreateCopy(nullptr, doc->GetMetaData()->GetRawIptc());
  if (doc) doc->Release();
  QVStreamRelease(stream);
  return iptc;
}

// Each iteration parses the block into a new metadata object; the block is released after.
template <typename Parse>
void ParseEach(benchmark::State& state, CFDataRef block, const char* what, Parse parse) {
  if (!block) return state.SkipWithError(what);
  for (auto _ : state) {
    QVRef<MetaData> metaData(new MetaData());
    if (parse(metaData.get(), block) != 0) state.SkipWithError(what);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * CFDataGetLength(block));
  CFRelease(block);
}

void ExifParse(benchmark::State& state, const char* name) {
  ParseEach(state, ExifOf(name), "EXIF block not read",
            [](MetaData* m, CFDataRef b) { return m->LoadData(b, kQVMetaDataNameSpaceEXIF, false); });
}

// libexif over the same block, with its "Exif" name put back in front.
void ExifParseLibexif(benchmark::State& state, const char* name) {
  CFDataRef exif = ExifOf(name);
  if (!exif) return state.SkipWithError("no EXIF block");
  std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), CFDataGetBytePtr(exif), CFDataGetBytePtr(exif) + CFDataGetLength(exif));
  for (auto _ : state) {
    ExifData* data = exif_data_new_from_data(block.data(), unsigned(block.size()));
    benchmark::DoNotOptimize(data);
    exif_data_unref(data);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * CFDataGetLength(exif));
  CFRelease(exif);
}

void XmpParse(benchmark::State& state, const char* name) {
  ParseEach(state, XmpOf(name), "XMP packet not read", [](MetaData* m, CFDataRef b) { return m->ParseXMP(b, true); });
}

void IptcParse(benchmark::State& state, const char* name) {
  ParseEach(state, IptcOf(name), "IPTC block not read", [](MetaData* m, CFDataRef b) { return m->ParseIPTC(b); });
}

// A whole metadata-only read: the segments, EXIF, XMP, image resources, reconciliation.
void JpegMetaRead(benchmark::State& state, const char* name) {
  std::vector<uint8_t> file = ReadFile(name);
  if (file.empty()) return state.SkipWithError("no file");
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fMetaDataOnly = 1;
  for (auto _ : state) {
    QVStreamRef stream = MemoryStream(file);
    QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
    reader->SetOptions(options.get());
    CImageDoc* doc = nullptr;
    if (reader->Open(stream) != 0 || reader->CreateDoc(&doc) != 0) state.SkipWithError("not read");
    if (doc) doc->Release();
    QVStreamRelease(stream);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

BENCHMARK_CAPTURE(ExifParse, Canon, "Canon.jpg");
BENCHMARK_CAPTURE(ExifParseLibexif, Canon, "Canon.jpg");
BENCHMARK_CAPTURE(ExifParse, Nikon, "Nikon.jpg");
BENCHMARK_CAPTURE(ExifParseLibexif, Nikon, "Nikon.jpg");
BENCHMARK_CAPTURE(ExifParse, GPS, "GPS.jpg");
BENCHMARK_CAPTURE(ExifParseLibexif, GPS, "GPS.jpg");
BENCHMARK_CAPTURE(XmpParse, XMP, "XMP.jpg");
BENCHMARK_CAPTURE(XmpParse, MWG, "MWG.jpg");
BENCHMARK_CAPTURE(IptcParse, IPTC, "IPTC.jpg");
BENCHMARK_CAPTURE(JpegMetaRead, Canon, "Canon.jpg");
BENCHMARK_CAPTURE(JpegMetaRead, XMP, "XMP.jpg");
BENCHMARK_CAPTURE(JpegMetaRead, IPTC, "IPTC.jpg");

}  // namespace

BENCHMARK_MAIN();
