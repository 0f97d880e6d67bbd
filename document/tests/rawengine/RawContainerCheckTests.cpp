// The container check before the raw readers: damaged boxes, directories, heaps and headers are
// refused with 1029 at once (the 200-byte CR3 whose moov claims 2^63 bytes among them), real
// files of every kind pass, and a refused file never reaches the raw engine or LibRaw.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocTestLog.h"
#include "QVStructureLimits.h"
#include "RawContainerCheck.h"
#include "RawTestSupport.h"

namespace {

struct ContainerBytes {
  std::vector<uint8_t> b;
  bool big = true;
  ContainerBytes& u8(uint32_t v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  ContainerBytes& u16(uint32_t v) { return big ? u8(v >> 8).u8(v) : u8(v).u8(v >> 8); }
  ContainerBytes& u32(uint32_t v) { return big ? u16(v >> 16).u16(v) : u16(v).u16(v >> 16); }
  ContainerBytes& u64(uint64_t v) { return u32(uint32_t(v >> 32)).u32(uint32_t(v)); }
  ContainerBytes& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  ContainerBytes& pad(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
};

ContainerBytes Ftyp() {
  ContainerBytes c;
  c.u32(24).text("ftypcrx ").u32(1).text("crx isom");
  return c;
}

// The 200-byte CR3 whose moov box states a 64-bit size of 2^63.
std::vector<uint8_t> HugeMoov() {
  ContainerBytes c = Ftyp();
  c.u32(1).text("moov").u64(uint64_t(1) << 63);
  c.pad(200 - c.b.size());
  return c.b;
}

// moov boxes nested n deep, each holding the next.
std::vector<uint8_t> NestedMoov(int n) {
  ContainerBytes c = Ftyp();
  for (int i = 0; i < n; ++i) c.u32(8 * uint32_t(n - i)).text("moov");
  return c.b;
}

// A well-formed CR3 shape: ftyp, moov holding a trak and Canon's metadata box, an mdat.
std::vector<uint8_t> GoodCr3() {
  ContainerBytes c = Ftyp();
  c.u32(8 + 16 + 24).text("moov").u32(16).text("trak").u32(8).text("mdia");
  c.u32(24).text("uuid");
  c.u8(0x85).u8(0xc0).u8(0xb6).u8(0x87).u8(0x82).u8(0x0f).u8(0x11).u8(0xe0);
  c.u8(0x81).u8(0x11).u8(0xf4).u8(0xce).u8(0x46).u8(0x2b).u8(0x6a).u8(0x48);
  c.u32(16).text("mdat").pad(8);
  return c.b;
}

// A little-endian TIFF whose first directory's SubIFD list names `pointers` offsets.
std::vector<uint8_t> TiffWithSubIFDs(uint32_t pointers, bool toFirst) {
  ContainerBytes c;
  c.big = false;
  c.text("II").u16(42).u32(8);
  const uint32_t list = 8 + 2 + 12 + 4;
  c.u16(1).u16(330).u16(4).u32(pointers).u32(pointers == 1 ? (toFirst ? 8 : list) : list).u32(0);
  const uint32_t dirs = list + (pointers == 1 ? 0 : pointers * 4);
  if (pointers > 1)
    for (uint32_t i = 0; i < pointers; ++i) c.u32(toFirst ? 8 : dirs + i * 6);
  for (uint32_t i = 0; i < pointers; ++i) c.u16(0).u32(0);
  return c.b;
}

// A first directory whose next offset lies past the file, or one of `entries` entries that runs
// past it.
std::vector<uint8_t> TiffDirectory(uint16_t entries, uint32_t next) {
  ContainerBytes c;
  c.big = false;
  c.text("II").u16(42).u32(8).u16(entries).pad(12).u32(next).pad(16);
  return c.b;
}

// A CIFF file: a heap with one record of another heap that claims more than its parent.
std::vector<uint8_t> CiffHeap(bool damaged) {
  ContainerBytes c;
  c.big = false;
  c.text("II").u32(26).text("HEAPCCDR").u32(0x00010002).pad(8);
  // Heap at 26: a sub-heap of 6 bytes (table at 0: no records, offset word), then the table.
  c.u16(0).u32(0);  // the sub-heap: count 0, its table offset 0
  c.u16(1).u16(0x300a).u32(damaged ? 600 : 6).u32(0);
  c.u32(6);  // the table follows the sub-heap
  return c.b;
}

std::vector<uint8_t> Raf(uint32_t cfaLength) {
  ContainerBytes c;
  c.text("FUJIFILMCCD-RAW ").pad(84 - 16);
  c.u32(108).u32(4).u32(112).u32(4).u32(116).u32(cfaLength);
  c.pad(12);
  return c.b;
}

std::vector<uint8_t> Mrw(uint32_t blockSize) {
  ContainerBytes c;
  c.u8(0).text("MRM").u32(16).u8(0).text("PRD").u32(blockSize).pad(8).pad(8);
  return c.b;
}

}  // namespace

TEST(RawContainerCheck, DamagedContainersAreRefusedAndWholeOnesPass) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  } cases[] = {
      {"a CR3 whose moov claims 2^63 bytes", HugeMoov(), 1029},
      {"a CR3 of well-formed boxes", GoodCr3(), 0},
      {"boxes nested to the bound", NestedMoov(kQVContainerMaxDepth), 0},
      {"boxes nested past the bound", NestedMoov(kQVContainerMaxDepth + 1), 1029},
      {"a TIFF whose SubIFD list names the first directory again", TiffWithSubIFDs(100000, true), 1029},
      {"a TIFF with a few sub-directories", TiffWithSubIFDs(3, false), 0},
      {"a TIFF with more sub-directories than the bound", TiffWithSubIFDs(kQVTiffMaxSubIFDs + 1, false), 1029},
      {"a TIFF chain that leaves the file ends there", TiffDirectory(1, 100000), 0},
      {"a TIFF directory that runs past the file", TiffDirectory(100, 0), 1029},
      {"a CRW heap inside its parent", CiffHeap(false), 0},
      {"a CRW sub-heap past its parent", CiffHeap(true), 1029},
      {"a RAF header whose parts lie in the file", Raf(4), 0},
      {"a RAF header whose CFA runs past the file", Raf(1u << 30), 1029},
      {"an MRW header of blocks", Mrw(8), 0},
      {"an MRW block past its header", Mrw(4096), 1029},
      {"a file no walker knows", std::vector<uint8_t>(64, 0x55), 0},
  };
  for (const Case& c : cases) {
    DocLogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RawContainerCheck::CheckBytes(c.bytes.data(), c.bytes.size()), c.result) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    EXPECT_EQ(log.Lines("Raw container refused"), c.result ? 1 : 0) << c.what;
  }
}

TEST(RawContainerCheck, RealCameraFilesPass) {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  const std::filesystem::path images = std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/exiftool-images";
  ASSERT_TRUE(std::filesystem::exists(images)) << "no sample camera files in " << images;
  for (const char* name : {"CanonRaw.cr3", "CanonRaw.cr2", "CanonRaw.crw", "FujiFilm.raf", "Minolta.mrw", "Nikon.nef",
                           "Panasonic.rw2", "DNG.dng"}) {
    ASSERT_TRUE(std::filesystem::exists(images / name)) << name;
    DocFileURL url((images / name).string());
    EXPECT_EQ(RawContainerCheck::CheckFile(url.ref), 0) << name;
  }
}

TEST(RawContainerCheck, ARefusedFileNeverReachesTheRawReaders) {
  DocTempFolder folder;
  const std::string path = folder.path + "/huge-moov.cr3";
  const std::vector<uint8_t> bytes = HugeMoov();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  for (QVImageFormatImplementation implementation :
       {kQVImageFormatImplementationAny, kQVImageFormatImplementationLibRaw, kQVImageFormatImplementationSystem,
        kQVImageFormatImplementationRawEngine}) {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetImplementation(options, implementation);
    rawtest::ReadResult read;
    const auto start = std::chrono::steady_clock::now();
    rawtest::ReadFile(path, options, &read);
    EXPECT_EQ(read.code, 1029) << implementation;
    EXPECT_EQ(read.doc, nullptr) << implementation;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << implementation;
    QVImageFormatOptionsRelease(options);
  }
}
