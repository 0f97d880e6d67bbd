// Canon CRW: the CIFF header's answers, directories outside their heap, shot information and
// rotation tables, heaps that contain themselves or nest too deep, records leaving their heap,
// and whether the embedded JPEG is read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CImagePreviewExtractorCanonCRW.h"
#include "PreviewTestSupport.h"
#include "RawgenFixtures.h"

namespace crwtest {
using rawgenfixtures::Bytes;
using rawgenfixtures::DirectRun;
using rawgenfixtures::MetaText;
using rawgenfixtures::SlotSize;

// Writes the low bytes of the value, lowest first: 0x300A in two bytes becomes 0A 30. The size
// must not exceed 4, as a shift by 32 or more is undefined for a 32-bit value.
void Put(std::vector<uint8_t>* out, uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

struct Record {
  uint16_t tag;
  std::vector<uint8_t> data;
  // When true, the value sits in the directory entry itself, cut or zero-filled to eight bytes,
  // and sizeDelta is ignored.
  bool inRecord = false;
  int64_t sizeDelta = 0;  // written size minus the data's (a record leaving its heap)
};

// The records' data, the directory and its offset word.
std::vector<uint8_t> Heap(const std::vector<Record>& records) {
  std::vector<uint8_t> data, entries;
  for (const Record& r : records) {
    if (r.inRecord) {
      // The 0x4000 bit marks an entry that carries its value. Such an entry is 2 + 8 bytes, the
      // same ten as one with a tag, size and offset, so the directory keeps a fixed stride.
      Put(&entries, r.tag | 0x4000, 2);
      std::vector<uint8_t> eight = r.data;
      eight.resize(8, 0);
      entries.insert(entries.end(), eight.begin(), eight.end());
      continue;
    }
    // Offsets count from the start of this heap, not of the file, which lets a finished heap be
    // nested in another as plain data.
    const uint32_t offset = uint32_t(data.size());
    data.insert(data.end(), r.data.begin(), r.data.end());
    // Padding keeps the next record at an even offset. The size written below is that of the data
    // without the pad byte.
    if (data.size() & 1) data.push_back(0);
    Put(&entries, r.tag, 2);
    // The sum is made in 64 bits so that a negative delta works as well.
    Put(&entries, uint32_t(int64_t(r.data.size()) + r.sizeDelta), 4);
    Put(&entries, offset, 4);
  }
  std::vector<uint8_t> out = data;
  Put(&out, uint32_t(records.size()), 2);
  out.insert(out.end(), entries.begin(), entries.end());
  // The last four bytes of a heap say where its directory starts, here right after the data. A
  // reader finds them from the heap's end, so nothing may be appended to a heap without changing
  // its meaning.
  Put(&out, uint32_t(data.size()), 4);
  return out;
}

// The length and byte-order mark are only claims: the header written is 26 bytes and its numbers
// are little-endian whatever the arguments say. That lets a test spoil one field and leave the
// rest as it was.
std::vector<uint8_t> File(const std::vector<uint8_t>& root, uint32_t headerLength = 26, const char* order = "II") {
  std::vector<uint8_t> out(order, order + 2);
  Put(&out, headerLength, 4);
  out.insert(out.end(), {'H', 'E', 'A', 'P', 'C', 'C', 'D', 'R'});
  Put(&out, 0x00010002, 4);
  // The fields above take 18 bytes; the zeros bring the root heap to offset 26, where the default
  // header length puts it.
  out.resize(26, 0);
  out.insert(out.end(), root.begin(), root.end());
  return out;
}

std::vector<uint8_t> Words(std::vector<uint16_t> values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) Put(&out, v, 2);
  return out;
}

std::vector<uint8_t> MakeModel() {
  // Make and model are two zero-terminated strings in a row. sizeof counts the final zero as well,
  // giving 20 bytes.
  const char text[] = "Canon\0Canon EOS D30";
  return std::vector<uint8_t>(text, text + sizeof text);
}

// Width and height come first, and the rotation is at byte 12. The third word is the bit pattern
// of the float 1.0.
std::vector<uint8_t> ImageInfo(int32_t rotation) {
  std::vector<uint8_t> out;
  Put(&out, 3072, 4);
  Put(&out, 2048, 4);
  Put(&out, 0x3F800000, 4);
  Put(&out, uint32_t(rotation), 4);
  out.resize(28, 0);
  return out;
}

// A file whose image-properties heap holds these records (and no JPEG).
std::vector<uint8_t> PropsFile(const std::vector<Record>& props) { return File(Heap({{0x300A, Heap(props)}})); }

// The last argument skips the embedded JPEG. Without it, a PropsFile would answer 1 for its
// missing JPEG, and the tests could not expect 0.
DirectRun MetadataRun(const std::vector<uint8_t>& file) {
  return DirectRun(new CImagePreviewExtractorCanonCRW(), file, kQVPreviewAny, 1);
}

TEST(CanonCRWPreviews, HeaderAnswers) {
  const std::vector<uint8_t> root = Heap({{0x300A, Heap({{0x080A, MakeModel()}})}});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int parsed;
    bool document;
  } cases[] = {
      {"CIFF", File(root), 0, true},
      {"big-endian mark", File(root, 26, "MM"), 1054, false},
      {"header length 28", File(root, 28), 1054, false},
  };
  // Each file goes through the parser alone and then through the extractor, because their answers
  // differ: a header the parser refuses with 1054 gives result 0 and no document from the
  // extractor.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFDataRef data = CFDataCreate(nullptr, c.file.data(), CFIndex(c.file.size()));
    QVStreamRef stream = QVStreamCreateForData(data);
    CFRelease(data);
    QVStreamOpen(stream);
    // Declared before the parser that is handed its raw pointer, so it is destroyed after it.
    QVRef<MetaData> meta(new MetaData);
    CIFFParser parser(nullptr, false);
    parser.setMetaData(meta.get());
    EXPECT_EQ(parser.parse(stream), c.parsed);
    QVStreamClose(stream);
    QVStreamRelease(stream);
    DirectRun run = MetadataRun(c.file);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(bool(run.doc), c.document);
  }
}

TEST(CanonCRWPreviews, DirectoryOutsideItsHeapIs1027) {
  std::vector<uint8_t> root = Heap({{0x300A, Heap({{0x080A, MakeModel()}})}});
  const uint32_t beyond = uint32_t(root.size() + 100);
  // Overwrites the root heap's directory offset with a place 100 bytes past the heap's end. Unlike
  // a single record that leaves its heap, which is passed over, this fails the whole read.
  std::memcpy(root.data() + root.size() - 4, &beyond, 4);
  EXPECT_EQ(MetadataRun(File(root)).result, 1027);
}

TEST(CanonCRWPreviews, ShotInformationTable) {
  std::vector<uint16_t> values(34, 0);
  // The expected answers fit 32 units to a stop. Aperture 256 is 8 stops, and 2^(8/2) is f/16;
  // shutter 192 is 6 stops, or 1/64 s; bias 32 is one stop. Word 2, the ISO, gives 100 for 160.
  values[1] = 0, values[2] = 160, values[6] = 32, values[21] = 256, values[22] = 192;
  DirectRun run = MetadataRun(PropsFile({{0x300B, Heap({{0x102A, Words(values)}})}}));
  ASSERT_EQ(run.result, 0);
  int32_t iso = 0;
  QVRational aperture{0, 0}, shutter{0, 0}, bias{0, 0};
  ASSERT_TRUE(run.Meta()->GetISO(&iso));
  EXPECT_EQ(iso, 100);
  ASSERT_TRUE(run.Meta()->GetAperture(&aperture));
  EXPECT_FLOAT_EQ(float(aperture.numerator) / float(aperture.denominator), 16.0f);
  ASSERT_TRUE(run.Meta()->GetShutterSpeed(&shutter));
  EXPECT_FLOAT_EQ(float(shutter.numerator) / float(shutter.denominator), 1.0f / 64);
  ASSERT_TRUE(run.Meta()->GetExposureBias(&bias));
  EXPECT_EQ(bias.numerator, 1);
  EXPECT_EQ(bias.denominator, 1);

  values[6] = 65524;  // no row of the bias table
  DirectRun none = MetadataRun(PropsFile({{0x300B, Heap({{0x102A, Words(values)}})}}));
  // bias still holds 1/1 from the first run, so only the return value tells that no bias was
  // stored.
  EXPECT_FALSE(none.Meta()->GetExposureBias(&bias));

  // A block of five values holds the ISO: aperture, shutter and bias values are not made up.
  DirectRun shortBlock = MetadataRun(PropsFile({{0x300B, Heap({{0x102A, Words({10, 0, 160, 0, 0})}})}}));
  // The ISO at index 2 lies inside the five words, while the aperture and shutter at 21 and 22 lie
  // beyond them.
  EXPECT_TRUE(shortBlock.Meta()->GetISO(&iso));
  EXPECT_FALSE(shortBlock.Meta()->GetAperture(&aperture));
  EXPECT_FALSE(shortBlock.Meta()->GetShutterSpeed(&shutter));
}

TEST(CanonCRWPreviews, RotationGivesTheCameraOrientation) {
  // Degrees on the left, EXIF orientation on the right: 90 becomes 6, 180 becomes 3, 270 becomes 8
  // and 0 becomes 1.
  const std::pair<int32_t, int32_t> cases[] = {{270, 8}, {90, 6}, {180, 3}, {0, 1}};
  for (auto [rotation, orientation] : cases) {
    SCOPED_TRACE(rotation);
    DirectRun run = MetadataRun(PropsFile({{0x1810, ImageInfo(rotation)}}));
    ASSERT_EQ(run.result, 0);
    QVMetaDataOrientation camera = 0;
    ASSERT_TRUE(run.Meta()->GetCameraOrientation(&camera));
    EXPECT_EQ(camera, orientation);
    _QVSize size{0, 0};
    ASSERT_TRUE(run.Meta()->GetDimensions(&size));
    EXPECT_EQ(size.width, 3072);
  }
}

TEST(CanonCRWPreviews, HeapsAreWalkedOnceAndEightDeep) {
  // The generated heap that names itself as its own sub-heap.
  DirectRun itself(new CImagePreviewExtractorCanonCRW(), Bytes("fault-heap-contains-itself.crw"), kQVPreviewAny);
  ASSERT_EQ(itself.result, 0);
  // The walk comes back from the heap that contains itself with both the model and the preview.
  EXPECT_EQ(MetaText(itself.Meta(), &MetaData::GetModelCopy), "Canon EOS 10D");
  EXPECT_EQ(SlotSize(itself.doc->GetIntermediatePreview()).width, 768);

  // The depth counts heaps from the 0x300A one down, without the root: nested(1) has the model
  // directly in 0x300A, and each further level wraps it in a 0x2807 heap. The model is still read
  // at depth 8 and no longer at 9.
  auto nested = [](int depth) {
    std::vector<uint8_t> inner = Heap({{0x080A, MakeModel()}});
    for (int i = 1; i < depth; ++i) inner = Heap({{0x2807, inner}});
    return File(Heap({{0x300A, inner}}));
  };
  EXPECT_EQ(MetaText(MetadataRun(nested(8)).Meta(), &MetaData::GetModelCopy), "Canon EOS D30");
  EXPECT_EQ(MetaText(MetadataRun(nested(9)).Meta(), &MetaData::GetModelCopy), "");
}

TEST(CanonCRWPreviews, RecordLeavingItsHeapIsPassedOver) {
  // The first record claims 20 + 4096 bytes in a heap of only 74, so its model is dropped. The
  // orientation comes from the record after it, which shows that one bad entry does not end the
  // directory.
  DirectRun run = MetadataRun(PropsFile({{0x080A, MakeModel(), false, 4096}, {0x1810, ImageInfo(90)}}));
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetModelCopy), "");
  QVMetaDataOrientation camera = 0;
  EXPECT_TRUE(run.Meta()->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 6);
}

TEST(CanonCRWPreviews, EmbeddedJpegOnlyWhenWanted) {
  const std::vector<uint8_t> file = Bytes("canon-plain.crw");
  DirectRun wanted(new CImagePreviewExtractorCanonCRW(), file, kQVPreviewAny);
  ASSERT_EQ(wanted.result, 0);
  EXPECT_EQ(SlotSize(wanted.doc->GetIntermediatePreview()).width, 768);
  EXPECT_EQ(MetaText(wanted.Meta(), &MetaData::GetCameraSerialNumberCopy), "560018150");
  QVRational focal{0, 0};
  ASSERT_TRUE(wanted.Meta()->GetFocalLength(&focal));
  EXPECT_EQ(focal.numerator, 50);

  // The same file with the skip argument set: the metadata is still read, and only the preview
  // slot stays empty.
  DirectRun skipped(new CImagePreviewExtractorCanonCRW(), file, kQVPreviewAny, 1);
  ASSERT_EQ(skipped.result, 0);
  EXPECT_EQ(skipped.doc->GetIntermediatePreview(), nullptr);
  EXPECT_EQ(MetaText(skipped.Meta(), &MetaData::GetModelCopy), "Canon EOS 10D");

  // Wanting the JPEG of a file that has none answers 1.
  DirectRun missing(new CImagePreviewExtractorCanonCRW(), PropsFile({{0x080A, MakeModel()}}), kQVPreviewAny);
  EXPECT_EQ(missing.result, 1);
}

}  // namespace crwtest
