// The DNG reader and writer: crop factor, the private calibration block byte for byte, rendered
// and camera-linear documents written and read back, and the records the DNG library exchanges.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "CImageFormatDNG.h"
#include "CodecTestSupport.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDNG.h"
#include "QVImageFormat.h"
#include "QVLumoraLinearBlob.h"
#include "QVMetaData.h"
#include "QVMetaDataSidecar.h"

namespace {

using codectest::Bytes;

// The build has to define DNG_FIXTURE_SCRIPT as a string, the path of the script. The path goes
// into a shell command unquoted, so it must hold no spaces or shell characters.
const std::string kDngGen = std::string(DNG_FIXTURE_SCRIPT);

// The output path goes last on the command line, after the caller's arguments. A script that fails
// is recorded as a test failure, but the path is returned all the same, so the calling test goes
// on and fails again when it reads the file.
std::string MakeFixture(const DocTempFolder& folder, const std::string& name, const std::string& args) {
  const std::string path = folder.path + "/" + name;
  EXPECT_EQ(codectest::Shell("/usr/bin/python3 " + kDngGen + " " + args + " " + path), 0);
  return path;
}

// A camera record with every private value set.
_QVLumoraCameraData PrivateRecord() {
  // The defaults come first because the lines below fill only the nine 4-byte slots of the private
  // area and leave the rest of the record alone.
  _QVLumoraCameraData record;
  LumoraCameraDataSetDefaults(&record);
  const uint32_t longs[4] = {7, 2, 0, 1};  // calibration, version, (unused slot), corrected WB
  // Slots are addressed by byte offset: whole numbers at 0, 4 and 20, the three biases at 8 to 19,
  // the three coefficients at 24 to 35. longs[2] is not copied anywhere; it only keeps the array's
  // numbering.
  std::memcpy(record.privateCalibration + 0, &longs[0], 4);
  std::memcpy(record.privateCalibration + 4, &longs[1], 4);
  std::memcpy(record.privateCalibration + 20, &longs[3], 4);
  const float biases[3] = {0.5f, -1.0f, 0.25f};
  std::memcpy(record.privateCalibration + 8, biases, 12);
  const float coefs[3] = {1.25f, 1.0f, 0.75f};
  std::memcpy(record.privateCalibration + 24, coefs, 12);
  return record;
}

// The nine private values: the four whole numbers exactly, the five others (three of them kept
// as powers of two) within rounding.
void ExpectSamePrivateValues(const _QVLumoraCameraData& written, const _QVLumoraCameraData& read) {
  // The same 36 bytes are copied out twice, once as integers and once as floats. Slots 0, 1 and 5
  // are compared as integers, where a float comparison would be meaningless, and slots 2 to 4 and
  // 6 to 8 as floats with a tolerance of 1e-4.
  uint32_t a[9], b[9];
  std::memcpy(a, written.privateCalibration, sizeof a);
  std::memcpy(b, read.privateCalibration, sizeof b);
  for (int i : {0, 1, 5}) EXPECT_EQ(a[i], b[i]) << i;
  float fa[9], fb[9];
  std::memcpy(fa, written.privateCalibration, sizeof fa);
  std::memcpy(fb, read.privateCalibration, sizeof fb);
  for (int i : {2, 3, 4, 6, 7, 8}) EXPECT_NEAR(fa[i], fb[i], 1e-4) << i;
}

// A null reference gives an empty vector. The bytes are copied, so the result stays valid after
// the data is released, which remains the caller's task.
Bytes BytesOf(CFDataRef data) {
  return data ? Bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data)) : Bytes{};
}

// The caller owns the returned data and has to release it.
CFDataRef DataOf(const Bytes& bytes) { return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())); }

// An 8-bit RGB document of one layer, a colour ramp, with a standard profile.
QVRef<CImageDoc> RampDoc(int width, int height, QVColorProfileStandardProfile profile) {
  // Width and height must be at least 2, since the ramps divide by width - 1 and height - 1.
  Bytes samples(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &samples[(size_t(y) * width + x) * 3];
      // Integer arithmetic that still reaches both ends: with width 64, x = 0 gives 0 and x = 63
      // gives 63 * 255 / 63 = 255. The third plane runs along the diagonal, where x + y is at most
      // width + height - 2.
      p[0] = uint8_t(x * 255 / (width - 1));
      p[1] = uint8_t(y * 255 / (height - 1));
      p[2] = uint8_t((x + y) * 255 / (width + height - 2));
    }
  QVRef<CImageDoc> doc = codectest::MakeDoc(kQVColorSpaceRGB, 8, 3, false, width, height, samples);
  QVColorProfileRef p = QVColorProfileCreateStandard(profile);
  doc->SetColorProfile(p);
  QVColorProfileRelease(p);
  return doc;
}

// The DNG library's record of a file, read directly.
struct FileRecord {
  // Zeroed at the start because the destructor hands the record to the release call even when
  // reading failed and nothing was filled in.
  _QVDNGMetaData record{};
  QVDNGRef dng = nullptr;
  // Stays non-zero unless both the read and the metadata call succeed, so tests check it before
  // they use the record.
  int code = -1;
  explicit FileRecord(const std::string& path) {
    DocFileURL url(path);
    QVStreamRef stream = QVStreamCreateForFile(url.ref, CFSTR("r"));
    QVStreamOpen(stream);
    dng = QVDNGOpen(stream);
    // The local reference to the stream ends here although the read follows, so the DNG object has
    // to keep the stream alive by itself.
    QVStreamRelease(stream);
    code = QVDNGRead2(dng, 0, 1, nullptr);
    if (code == 0) code = QVDNGGetMetadata(dng, &record);
  }
  // Releases what the record and the handle refer to. The struct has no copy protection, so
  // helpers take it by reference; a copy would release the same objects a second time.
  ~FileRecord() {
    QVDNGMetadataRelease(&record);
    QVDNGRelease(dng);
  }
};

// Image size over resolution gives the sensor size: 6000 / 1666.67 per centimetre is about 36 mm,
// factor 1, and 6000 / 2500 is 24 mm, so 36 / 24 = 1.5. The second row is the same sensor in
// inches, 6000 / 4233.333 = 1.417. Unit 1, which is no absolute unit, a zero denominator and a
// zero width each have to give 0.
TEST(DngCropFactor, SensorFromImageSizeAndFocalPlaneResolution) {
  struct Case {
    QVRational x, y;
    uint32_t unit;
    int32_t width, height;
    float factor;
  } cases[] = {
      {{166667, 100}, {166667, 100}, 3, 6000, 4000, 1.00f},  // 36 x 24 mm
      {{4233333, 1000}, {4233333, 1000}, 2, 6000, 4000, 1.00f},
      {{2500, 1}, {2500, 1}, 3, 6000, 4000, 1.50f},  // 24 x 16 mm
      {{166667, 100}, {166667, 100}, 1, 6000, 4000, 0.0f},
      {{166667, 0}, {166667, 100}, 3, 6000, 4000, 0.0f},
      {{166667, 100}, {166667, 100}, 3, 0, 4000, 0.0f},
  };
  // EXPECT_FLOAT_EQ allows a few float steps only. An unrounded ratio for the first row, about
  // 1.000002 because 1666.67 is itself rounded, would already fail.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CImageFormatDNG::CropFactor(c.x, c.y, c.unit, c.width, c.height), c.factor)
        << c.unit << " " << c.width;
}

// Pins the bytes themselves rather than a round trip, because a change made alike in the writing
// and the loading code would pass a round trip and still break blocks in files saved earlier.
TEST(DngPrivateData, BlockLayoutIsPinned) {
  const _QVLumoraCameraData record = PrivateRecord();
  CFDataRef data = nullptr;
  ASSERT_EQ(CImageFormatDNG::PopulatePrivateData(&record, &data), 0);
  const Bytes b = BytesOf(data);
  CFRelease(data);
  // Signature, big-endian header whose directory offset counts from after the signature.
  ASSERT_GE(b.size(), 26u + 2 + 9 * 12 + 4);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 18), "ZelkSoftwareV1.0.0");
  // The offset 8 is counted from byte 18, so the directory starts at 26, where the two bytes of
  // the entry count are checked next.
  EXPECT_EQ(Bytes(b.begin() + 18, b.begin() + 26), (Bytes{'M', 'M', 0, 42, 0, 0, 0, 8}));
  EXPECT_EQ(b[26], 0);
  EXPECT_EQ(b[27], 9);
  // Both helpers read big-endian, to match the MM mark, whatever the machine's own order.
  auto u16 = [&](size_t at) { return uint32_t(b[at] << 8 | b[at + 1]); };
  auto u32 = [&](size_t at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | b[at + 2] << 8 | b[at + 3]; };
  // TIFF types of the nine entries: 4 is an unsigned 32-bit number, 5 a rational. The 4s stand at
  // 0, 1 and 5, the same slots that ExpectSamePrivateValues compares as integers.
  const uint32_t types[9] = {4, 4, 5, 5, 5, 4, 5, 5, 5};
  for (size_t i = 0; i < 9; ++i) {
    // Entry i begins at 28 + 12 * i, with its tag at +0, type at +2, count at +4 and value or
    // offset at +8. The tags run without a gap from 4242 to 4250.
    const size_t at = 28 + i * 12;
    EXPECT_EQ(u16(at), 4242 + i);
    EXPECT_EQ(u16(at + 2), types[i]);
    EXPECT_EQ(u32(at + 4), 1u);
  }
  EXPECT_EQ(u32(28 + 8), 7u);           // calibration
  EXPECT_EQ(u32(28 + 12 + 8), 2u);      // version
  EXPECT_EQ(u32(28 + 5 * 12 + 8), 1u);  // corrected white balance
  // A rational's value offset counts from the block's first byte: 2^0.5 for the brightness bias.
  const uint32_t at = u32(28 + 2 * 12 + 8);
  ASSERT_LT(at + 8, b.size());
  EXPECT_NEAR(double(u32(at)) / u32(at + 4), std::sqrt(2.0), 1e-4);
  EXPECT_EQ(u32(28 + 9 * 12), 0u);  // no next directory
}

// The biases pass through a power of two and a rational on the way, for example 0.5 to 1.4142 and
// back, so they return close to the original and not bit for bit.
TEST(DngPrivateData, ValuesRoundTripThroughTheBlock) {
  const _QVLumoraCameraData written = PrivateRecord();
  CFDataRef data = nullptr;
  ASSERT_EQ(CImageFormatDNG::PopulatePrivateData(&written, &data), 0);
  _QVLumoraCameraData read;
  LumoraCameraDataSetDefaults(&read);
  EXPECT_EQ(CImageFormatDNG::LoadPrivateData(&read, data), 0);
  CFRelease(data);
  ExpectSamePrivateValues(written, read);
}

// Two outcomes are kept apart. A block without the signature belongs to someone else: it is
// ignored with code 0 and the record stays as it was. A block with the signature but a damaged
// header or directory offset is an error, 1001.
TEST(DngPrivateData, ForeignAndMalformedBlocks) {
  const _QVLumoraCameraData written = PrivateRecord();
  CFDataRef good = nullptr;
  ASSERT_EQ(CImageFormatDNG::PopulatePrivateData(&written, &good), 0);
  const Bytes block = BytesOf(good);
  CFRelease(good);
  struct Case {
    const char* what;
    // Each case copies its bytes over a good block at this offset, then cuts the block to `keep`
    // bytes. Offset 18 is the byte order, 20 the number 42 and 22 the directory offset; 17 bytes
    // is one short of the signature.
    size_t at;
    Bytes bytes;
    size_t keep;  // bytes kept of the block (0: all)
    int code;
  } cases[] = {
      {"another maker's signature", 0, {'A'}, 0, 0},
      {"seventeen bytes", 0, {}, 17, 0},
      {"no byte-order mark", 18, {'X', 'X'}, 0, 1001},
      {"not 42", 20, {0, 43}, 0, 1001},
      {"directory beyond the block", 22, {0x7F, 0, 0, 0}, 0, 1001},
  };
  for (const Case& c : cases) {
    Bytes b = block;
    std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + std::ptrdiff_t(c.at));
    if (c.keep) b.resize(c.keep);
    CFDataRef data = DataOf(b);
    _QVLumoraCameraData read;
    LumoraCameraDataSetDefaults(&read);
    // The copy is taken after the defaults are set, so the comparison below shows that an ignored
    // block changed nothing in the record.
    _QVLumoraCameraData before = read;
    EXPECT_EQ(CImageFormatDNG::LoadPrivateData(&read, data), c.code) << c.what;
    if (c.code == 0) { EXPECT_EQ(std::memcmp(&read, &before, sizeof read), 0) << c.what; }
    CFRelease(data);
  }
}

TEST(DngWriter, RenderedLayerReadsBackWithinOneStep) {
  struct Case {
    QVColorProfileStandardProfile profile;
    QVColorProfileStandardProfile readProfile;
  } cases[] = {{kQVColorProfileStandardSRGB, kQVColorProfileStandardSRGB},
               {kQVColorProfileStandardAdobeRGB1998, kQVColorProfileStandardAdobeRGB1998}};
  for (const Case& c : cases) {
    DocTempFolder folder;
    QVRef<CImageDoc> doc = RampDoc(64, 40, c.profile);
    // The metadata's colour space is set to match the attached profile, so the document names one
    // colour space in both places before it is saved.
    QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(doc->GetMetaData()), int32_t(c.profile));
    const std::string path = folder.path + "/ramp.dng";
    ASSERT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), path), 0);
    QVRef<CImageDoc> back;
    ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(path, &back), 0);
    EXPECT_EQ(QVColorProfileGetStandard(back->GetColorProfile()), c.readProfile);
    const Bytes source = codectest::LayerSamples(doc.get());
    // Asking for 8-bit samples makes the two vectors comparable byte by byte, even if the layer
    // read back has a deeper image. The source layer is 8-bit already.
    const Bytes read = codectest::LayerSamples(back.get(), kQVImageIORead8Bit);
    ASSERT_EQ(read.size(), source.size());
    int worst = 0;
    for (size_t i = 0; i < source.size(); ++i) worst = std::max(worst, std::abs(int(source[i]) - int(read[i])));
    EXPECT_LE(worst, 1) << c.profile;
  }
}

// The second layer alone makes the document unsavable here: RampDoc gives one layer, which the
// test above saves without trouble.
TEST(DngWriter, TwoLayersAreRefusedAndNothingIsWritten) {
  DocTempFolder folder;
  QVRef<CImageDoc> doc = RampDoc(16, 16, kQVColorProfileStandardSRGB);
  doc->AddLayer(CFSTR("second"), _QVRect{0, 0, 16, 16}, false, 0, 0, 0);
  const std::string path = folder.path + "/two.dng";
  EXPECT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), path), 1025);
  // WriteFile opens the path for writing before SaveDoc can refuse, so an empty file may be left
  // behind. A missing file and an empty one therefore both count as nothing written.
  EXPECT_EQ(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 0u);
}

// A linear description of a version this build does not know is refused before anything is
// written, rather than saved as colour data it cannot vouch for.
TEST(DngWriter, AnUnknownLinearDescriptionIsRefusedAndNothingIsWritten) {
  DocTempFolder folder;
  QVRef<CImageDoc> doc = RampDoc(16, 16, kQVColorProfileStandardSRGB);
  QVLumoraLinearCamera camera;
  camera.illuminants[0] = 17;
  Bytes bytes = QVLumoraLinearBlobEncode({}, camera);
  // Only this byte is changed after encoding, so the refusal comes from it and not from a
  // description that was malformed elsewhere.
  bytes[7] = 3;
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  CFDataRef data = DataOf(bytes);
  QVLinearImageInfoSetProxyData(info, data);
  CFRelease(data);
  // The layer carries the description when the document is saved. The test gives up its own
  // reference on the next line, so the layer has to hold one itself.
  doc->GetLayerAtIndex(0)->SetLinearImageInfo(info);
  QVLinearImageInfoRelease(info);
  const std::string path = folder.path + "/unknown.dng";
  EXPECT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), path), 1006);
  EXPECT_EQ(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 0u);
}

TEST(DngReader, CameraLinearDataKeepsItsDescriptionUnlessACompositeIsAsked) {
  DocTempFolder folder;
  const std::string path = MakeFixture(folder, "linear.dng", "linear --size 64x48");
  // With no preview asked for, the layer keeps its linear description at full width. Each of the
  // two preview types gives a ProPhoto22 document with a composite image and no linear
  // description, and the raw proxy comes at half width, 32 of 64.
  struct Case {
    int32_t previews;
    bool linear;
    int32_t width;
    QVColorProfileStandardProfile profile;
  } cases[] = {{0, true, 64, kQVColorProfileStandardSRGB},
               {kQVPreviewDNGLayerComposite, false, 64, kQVColorProfileStandardProPhoto22},
               {kQVPreviewRawProxy, false, 32, kQVColorProfileStandardProPhoto22}};
  for (const Case& c : cases) {
    // A fresh options object for each case, because the reader also writes to it: fImplementation
    // is an output that names the decoder used. It has to outlive the ReadFile call that is given
    // its address.
    CImageFormatOptions options;
    options.fPreviewTypes = c.previews;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(path, &doc, &options), 0);
    EXPECT_EQ(options.fImplementation, kQVImageFormatImplementationDNG);
    CImageLayer* layer = doc->GetLayerAtIndex(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetLinearImageInfo() != nullptr, c.linear) << c.previews;
    EXPECT_EQ(QVImageGetWidth(layer->GetImage()), c.width) << c.previews;
    EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), c.profile) << c.previews;
    EXPECT_EQ(doc->GetCompositeImage() != nullptr, !c.linear) << c.previews;
  }
}

TEST(DngWriter, CameraLinearLayerKeepsItsColourData) {
  DocTempFolder folder;
  const std::string source =
      MakeFixture(folder, "camera.dng",
                  "linear --size 48x32 --colour-matrix 0.9,-0.2,-0.1,-0.4,1.3,0.1,-0.05,0.2,0.7 --neutral 0.45,1,0.7");
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(source, &doc), 0);
  ASSERT_NE(doc->GetLayerAtIndex(0)->GetLinearImageInfo(), nullptr);
  const std::string written = folder.path + "/written.dng";
  ASSERT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), written), 0);

  // Both files are read through the library and not through CImageFormatDNG, so an error that the
  // reader and the writer make in opposite directions cannot hide.
  FileRecord before(source), after(written);
  ASSERT_EQ(before.code, 0);
  ASSERT_EQ(after.code, 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(after.record.matrices[0][i], before.record.matrices[0][i], 2e-4) << i;
  ASSERT_EQ(after.record.neutralCount, 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after.record.neutral[i], before.record.neutral[i], 2e-4) << i;
  // The saved black level is a single zero, one repeat row, since the samples were normalised when
  // the source was read.
  EXPECT_EQ(after.record.blackLevelRepeatRows, 1u);
  EXPECT_EQ(after.record.blackLevels[0][0], 0.0f);
  EXPECT_EQ(after.record.calibrationIlluminant1, before.record.calibrationIlluminant1);

  // Read again, the layer's description is the one it was written from.
  QVRef<CImageDoc> back;
  ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(written, &back), 0);
  auto blobOf = [](CImageDoc* d) {
    QVLumoraLinearBlob blob;
    CFDataRef bytes = QVLinearImageInfoGetProxyData(d->GetLayerAtIndex(0)->GetLinearImageInfo());
    // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value. The
    // bytes belong to the layer's description, so they are not released here.
    EXPECT_TRUE(QVLumoraLinearBlobDecode(CFDataGetBytePtr(bytes), size_t(CFDataGetLength(bytes)), &blob));
    return blob;
  };
  const QVLumoraLinearBlob a = blobOf(doc.get()), b = blobOf(back.get());
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a.matrix[i], b.matrix[i], 1e-3) << i;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.gains[i], b.gains[i], 1e-3) << i;
  const Bytes x = codectest::LayerSamples(doc.get()), y = codectest::LayerSamples(back.get());
  ASSERT_EQ(x.size(), y.size());
  // Colour values may move by a rounding step in the tags, but the samples have to come back byte
  // for byte.
  EXPECT_EQ(x, y);
}

// A description made from colour tags (the develop's raw decode for a DNG export) is written
// back as those tags; arguments that describe no camera are refused.
TEST(DngWriter, ADescriptionMadeFromColourTagsIsWrittenAsThem) {
  const float matrix[9] = {1.8f, -0.4f, -0.2f, -0.3f, 1.2f, 0.1f, 0.05f, -0.25f, 1.4f};
  const float neutral[3] = {0.6f, 1.0f, 0.75f};
  QVLinearImageInfoRef info = nullptr;
  // The arguments are the matrix, the neutral, the illuminant 17 and the white level 4095; each is
  // looked for again in the written file's record below.
  ASSERT_EQ(QVImageFormatCreateLinearImageInfo(matrix, neutral, 17, 4095, &info), 0);
  ASSERT_NE(info, nullptr);
  DocTempFolder folder;
  const std::string source = MakeFixture(folder, "plain.dng", "linear --size 48x32");
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(source, &doc), 0);
  // Replaces the description the fixture came with, so the tags checked below come from the
  // arguments above and not from the source file.
  doc->GetLayerAtIndex(0)->SetLinearImageInfo(info);
  QVLinearImageInfoRelease(info);
  const std::string written = folder.path + "/tags.dng";
  ASSERT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), written), 0);
  FileRecord after(written);
  ASSERT_EQ(after.code, 0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(after.record.matrices[0][i], matrix[i], 2e-4) << i;
  ASSERT_EQ(after.record.neutralCount, 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after.record.neutral[i], neutral[i], 2e-4) << i;
  EXPECT_EQ(after.record.calibrationIlluminant1, 17u);
  EXPECT_EQ(after.record.whiteLevel, 4095u);

  // The first two rows are equal, so the determinant is 0 and the matrix has no inverse. The
  // neutral below it has a zero component. Both give 1006, while a missing argument gives 1005.
  const float singular[9] = {1, 0, 0, 1, 0, 0, 0, 0, 1};
  const float dark[3] = {0.5f, 0.0f, 1.0f};
  const struct {
    const float* matrix;
    const float* neutral;
    bool out;
    int code;
  } refused[] = {{nullptr, neutral, true, 1005}, {matrix, nullptr, true, 1005}, {matrix, neutral, false, 1005},
                 {singular, neutral, true, 1006}, {matrix, dark, true, 1006}};
  for (const auto& r : refused) {
    // Starts as a non-null address that is neither used nor released, so finding null afterwards
    // proves that the refusing call cleared the output. With a null start the check would prove
    // nothing.
    QVLinearImageInfoRef made = reinterpret_cast<QVLinearImageInfoRef>(&folder);
    EXPECT_EQ(QVImageFormatCreateLinearImageInfo(r.matrix, r.neutral, 21, 65535, r.out ? &made : nullptr), r.code);
    if (r.out) EXPECT_EQ(made, nullptr);
  }
}

// Two lowercase digits for each byte, high half first, so 0x4D becomes "4d". The text passes the
// private block to the fixture script on its command line.
std::string Hex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The file's private block as the reader puts it into a camera record.
_QVLumoraCameraData PrivateValuesOf(const FileRecord& file) {
  _QVLumoraCameraData record;
  LumoraCameraDataSetDefaults(&record);
  // A missing block is recorded as a failure and the defaults are returned, so the caller's
  // comparison still runs without a null being passed on.
  EXPECT_NE(file.record.privateData, nullptr);
  if (file.record.privateData) { EXPECT_EQ(CImageFormatDNG::LoadPrivateData(&record, file.record.privateData), 0); }
  return record;
}

// The samples of the DNG library's own render of a file (colour matrix 1 and the neutral), 8 bits.
Bytes LibraryRender(const FileRecord& file) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVDNGCreateComposite(file.dng, 8, false, &image), 0);
  // The EXPECT above does not end the function, hence this check. The empty result is caught by
  // the caller's ASSERT on the size.
  if (!image) return {};
  const _QVRect bounds = QVImageGetBounds(image);
  // One byte per sample, as 8-bit samples are asked for: a 48 by 32 RGB render has rows of 144
  // bytes and 4608 bytes in all.
  const size_t rowBytes = size_t(bounds.width) * QVImageGetNumPlanes(image);
  Bytes samples(rowBytes * bounds.height);
  EXPECT_EQ(QVImageRead2(image, bounds, 0, -1, samples.data(), int64_t(rowBytes), kQVImageIORead8Bit), 0);
  QVImageRelease(image);
  return samples;
}

// Every field of the camera colour record that a DNG holds, compared between a file and the
// file saved from it; the saved file's levels are 0 and 65535, as a read normalises
// camera-linear samples to that range.
void ExpectSameColourRecord(const FileRecord& a, const FileRecord& b, const char* what) {
  // x is the file that was read and y the one saved from it. The levels are compared with fixed
  // numbers and not with x, since the original fixture has black 512 and white 60000 while its
  // saved copy has 0 and 65535.
  const _QVDNGMetaData &x = a.record, &y = b.record;
  EXPECT_EQ(y.calibrationIlluminant1, x.calibrationIlluminant1) << what;
  EXPECT_EQ(y.calibrationIlluminant2, x.calibrationIlluminant2) << what;
  for (int m = 0; m < 6; ++m)
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(y.matrices[m][i], x.matrices[m][i], 2e-4) << what << " matrix " << m;
  EXPECT_EQ(y.blackLevelRepeatRows, 1u) << what;
  EXPECT_EQ(y.blackLevelRepeatCols, 1u) << what;
  EXPECT_EQ(y.blackLevels[0][0], 0.0f) << what;
  EXPECT_EQ(y.whiteLevel, 65535u) << what;
  EXPECT_EQ(y.value576, x.value576) << what;
  // A failed ASSERT leaves this helper only; the calling test goes on with its next step.
  ASSERT_EQ(y.neutralCount, x.neutralCount) << what;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(y.neutral[c], x.neutral[c], 2e-4) << what;
  EXPECT_EQ(std::memcmp(y.rect, x.rect, sizeof x.rect), 0) << what;
  EXPECT_EQ(std::memcmp(y.value612, x.value612, sizeof x.value612), 0) << what;
  EXPECT_EQ(std::memcmp(y.value620, x.value620, sizeof x.value620), 0) << what;
  EXPECT_EQ(y.value628, x.value628) << what;
  EXPECT_EQ(y.pairCount, x.pairCount) << what;
  EXPECT_EQ(std::memcmp(y.pairs, x.pairs, sizeof x.pairs), 0) << what;
  EXPECT_EQ(y.iso, x.iso) << what;
  EXPECT_EQ(CFStringCompare(y.cameraMake, x.cameraMake, 0), kCFCompareEqualTo) << what;
  EXPECT_EQ(CFStringCompare(y.cameraModel, x.cameraModel, 0), kCFCompareEqualTo) << what;
  _QVRect size{};
  ASSERT_EQ(QVDNGGetDimensions(a.dng, &size), 0);
  // The crop factors are compared instead of the resolutions, so a save may express the same
  // sensor size with other rationals or another unit. Both use the dimensions of the first file.
  EXPECT_FLOAT_EQ(CImageFormatDNG::CropFactor(y.focalPlaneXResolution, y.focalPlaneYResolution,
                                              y.focalPlaneResolutionUnit, size.width, size.height),
                  CImageFormatDNG::CropFactor(x.focalPlaneXResolution, x.focalPlaneYResolution,
                                              x.focalPlaneResolutionUnit, size.width, size.height))
      << what;
  ExpectSamePrivateValues(PrivateValuesOf(a), PrivateValuesOf(b));
}

// A camera-linear DNG with two illuminants, all six matrices, private values, levels and a
// focal-plane resolution, read and saved, then read and saved again: each save keeps the whole
// colour record, and the library renders the saved file as it renders the source.
TEST(DngWriter, CameraLinearFileSavedTwiceKeepsItsWholeColourRecord) {
  DocTempFolder folder;
  const _QVLumoraCameraData calibration = PrivateRecord();
  CFDataRef block = nullptr;
  ASSERT_EQ(CImageFormatDNG::PopulatePrivateData(&calibration, &block), 0);
  // The block goes into the fixture as hex, so the source file carries the same bytes that
  // PopulatePrivateData makes for a saved file.
  const std::string privateHex = Hex(BytesOf(block));
  CFRelease(block);
  const std::string source =
      MakeFixture(folder, "camera.dng",
                  "linear --size 48x32 --colour-matrix 0.9,-0.2,-0.1,-0.4,1.3,0.1,-0.05,0.2,0.7 --neutral 0.45,1,0.7"
                  " --illuminant 17 --illuminant2 21 --colour-matrix2 0.8,-0.15,-0.1,-0.35,1.2,0.12,-0.04,0.18,0.75"
                  " --camera-calibration1 1.02,0,0,0,1,0,0,0,0.98 --camera-calibration2 1.01,0,0,0,1,0,0,0,0.99"
                  " --forward-matrix1 0.7,0.2,0.07,0.3,0.65,0.05,0.01,0.09,0.72"
                  " --forward-matrix2 0.68,0.22,0.06,0.28,0.66,0.06,0.02,0.1,0.71"
                  " --black 512 --white 60000 --focal-plane-resolution 1666.67 --private " +
                      privateHex);
  std::string saved[2] = {folder.path + "/once.dng", folder.path + "/twice.dng"};
  std::string from = source;
  // The second pass reads what the first one wrote, because `from` moves on to the file just
  // saved. A value that drifts a little with each save, or survives only the first, shows up in
  // the second comparison.
  for (const std::string& to : saved) {
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(from, &doc), 0) << from;
    ASSERT_NE(doc->GetLayerAtIndex(0)->GetLinearImageInfo(), nullptr) << from;
    ASSERT_EQ(codectest::WriteFile<CImageFormatDNG>(doc.get(), to), 0) << to;
    from = to;
  }
  FileRecord original(source), once(saved[0]), twice(saved[1]);
  ASSERT_EQ(original.code, 0);
  ASSERT_EQ(once.code, 0);
  ASSERT_EQ(twice.code, 0);
  EXPECT_EQ(original.record.calibrationIlluminant1, 17u) << "the fixture as asked";
  // Checks the fixture itself first. If the script had dropped the private values, comparing the
  // files with one another could pass on defaults alone.
  ExpectSamePrivateValues(calibration, PrivateValuesOf(original));
  ExpectSameColourRecord(original, once, "saved once");
  ExpectSameColourRecord(once, twice, "saved twice");

  const Bytes a = LibraryRender(original), b = LibraryRender(once), c = LibraryRender(twice);
  // The three sizes must agree before the loop below indexes all the renders with one counter.
  ASSERT_EQ(a.size(), size_t(48) * 32 * 3);
  ASSERT_EQ(b.size(), a.size());
  ASSERT_EQ(c.size(), a.size());
  int worst = 0;
  // Both saved files are measured against the original's render, so one step is the whole
  // allowance after two saves and not one step for each save.
  for (size_t i = 0; i < a.size(); ++i)
    worst = std::max({worst, std::abs(int(a[i]) - int(b[i])), std::abs(int(a[i]) - int(c[i]))});
  EXPECT_LE(worst, 1);
}

TEST(DngReader, SidecarIsReadOnlyWithoutAnEmbeddedPacket) {
  DocTempFolder folder;
  auto sidecar = [&](const std::string& name, const char* title) {
    const std::string packet = std::string(
                                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                   "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                   "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
                                   "<rdf:li xml:lang=\"x-default\">") +
                               title + "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>";
    // The name decides the role: "bare.xmp" and "embedded.xmp" share their base name with a DNG
    // beside them and act as its sidecar. "embedded.source" is written only because the lambda
    // also returns the packet's text, which is merged into the DNG below.
    folder.Write(name, Bytes(packet.begin(), packet.end()));
    return packet;
  };
  // A file without a packet takes its sidecar's title.
  const std::string bare = MakeFixture(folder, "bare.dng", "rgb --size 16x12");
  sidecar("bare.xmp", "From the sidecar");
  // A file whose packet has a title keeps it and ignores its sidecar.
  const std::string packet = sidecar("embedded.source", "From the file");
  const std::string embedded = MakeFixture(folder, "embedded.dng", "rgb --size 16x12");
  CFDataRef data = DataOf(Bytes(packet.begin(), packet.end()));
  DocFileURL embeddedURL(embedded);
  // Puts the packet inside the DNG file. The sidecar written afterwards has a different title, so
  // the title read back tells which of the two was used.
  ASSERT_EQ(QVMetaDataMergeDng(embeddedURL.ref, data), 0);
  CFRelease(data);
  sidecar("embedded.xmp", "From the sidecar");

  struct Case {
    std::string path;
    const char* title;
  } cases[] = {{bare, "From the sidecar"}, {embedded, "From the file"}};
  for (const Case& c : cases) {
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(c.path, &doc), 0) << c.path;
    CFStringRef title = QVMetaDataGetTitleCopy(reinterpret_cast<QVMetaDataRef>(doc->GetMetaData()));
    // ASSERT, since CFRelease must not be given null. The title is a copy that this test owns and
    // releases once the text is taken out.
    ASSERT_NE(title, nullptr) << c.path;
    char text[64] = {};
    CFStringGetCString(title, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(title);
    EXPECT_STREQ(text, c.title) << c.path;
  }
}

TEST(DngReader, OrientationTurnsTheLayerAndTheDepthOptionWidens) {
  DocTempFolder folder;
  // Orientation 6 is a quarter turn, so 40 by 30 becomes 30 by 40; orientation 3 is a half turn
  // and keeps the size. The last case leaves the orientation at 1 and asks for 16 bits, which also
  // changes the document's options from 0 to 2.
  struct Case {
    int orientation;
    bool load16;
    int32_t width, height, depth, docOptions;
  } cases[] = {{1, false, 40, 30, 8, 0}, {6, false, 30, 40, 8, 0}, {3, false, 40, 30, 8, 0}, {1, true, 40, 30, 16, 2}};
  for (const Case& c : cases) {
    // The name depends on the orientation alone, so the fourth case writes o1.dng again; the first
    // case is done with it by then.
    const std::string path = MakeFixture(folder, "o" + std::to_string(c.orientation) + ".dng",
                                         "rgb --size 40x30 --orientation " + std::to_string(c.orientation));
    CImageFormatOptions options;
    options.fLoad16Bit = c.load16 ? 1 : 0;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatDNG>(path, &doc, &options), 0) << c.orientation;
    QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
    EXPECT_EQ(QVImageGetWidth(image), c.width) << c.orientation;
    EXPECT_EQ(QVImageGetHeight(image), c.height) << c.orientation;
    EXPECT_EQ(doc->GetWidth(), c.width) << c.orientation;
    EXPECT_EQ(QVImageGetDepth(image), c.depth) << c.load16;
    EXPECT_EQ(doc->GetOptions(), c.docOptions) << c.load16;
  }
}

TEST(DngRecord, PrivateValuesAndLevelsSurviveTheFile) {
  DocTempFolder folder;
  const _QVLumoraCameraData camera = PrivateRecord();
  CFDataRef privateData = nullptr;
  ASSERT_EQ(CImageFormatDNG::PopulatePrivateData(&camera, &privateData), 0);

  QVImageRef image = nullptr;
  // No samples are written to this image: the test compares the record, and the file merely needs
  // some image to be saved with.
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 8, 6}, 16, 3, kQVColorSpaceRGB, 0, 1, &image), 0);
  const std::string path = folder.path + "/record.dng";
  {
    // The inner block ends with the DNG object released and the stream closed, in that order, so
    // the file is complete before FileRecord opens it.
    DocFileURL url(path);
    QVStreamRef stream = QVStreamCreateForFile(url.ref, CFSTR("w"));
    ASSERT_EQ(QVStreamOpen(stream), 0);
    QVDNGRef dng = QVDNGOpen(stream);
    _QVDNGMetaData m{};
    // The record borrows the data; the test's own reference is released after the save.
    m.privateData = privateData;
    m.calibrationIlluminant1 = 17;
    m.calibrationIlluminant2 = 21;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < 9; ++i) m.matrices[k][i] = 0.1f * float(i + 1) + float(k);
    // Four different levels in a 2 by 2 pattern. The library is called directly here, without the
    // normalisation of CImageFormatDNG, so the pattern and the white level 4095 have to come back
    // unchanged.
    m.blackLevelRepeatRows = 2;
    m.blackLevelRepeatCols = 2;
    m.blackLevels[0][0] = 64;
    m.blackLevels[0][1] = 65;
    m.blackLevels[1][0] = 66;
    m.blackLevels[1][1] = 67;
    m.whiteLevel = 4095;
    m.neutral[0] = 0.5f;
    m.neutral[1] = 1.0f;
    m.neutral[2] = 0.75f;
    m.neutralCount = 3;
    EXPECT_EQ(QVDNGSetImage(dng, image, nullptr), 0);
    EXPECT_EQ(QVDNGSave2(dng, &m, nullptr), 0);
    QVDNGRelease(dng);
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
  QVImageRelease(image);
  CFRelease(privateData);

  FileRecord file(path);
  ASSERT_EQ(file.code, 0);
  const _QVDNGMetaData& r = file.record;
  EXPECT_EQ(r.calibrationIlluminant1, 17u);
  EXPECT_EQ(r.calibrationIlluminant2, 21u);
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r.matrices[k][i], 0.1f * float(i + 1) + float(k), 1e-4);
  EXPECT_EQ(r.blackLevelRepeatRows, 2u);
  EXPECT_EQ(r.blackLevelRepeatCols, 2u);
  // The last cell, 67, differs from the other three, so it would not match if rows or columns had
  // been collapsed into one level.
  EXPECT_EQ(r.blackLevels[1][1], 67.0f);
  EXPECT_EQ(r.whiteLevel, 4095u);
  EXPECT_EQ(r.neutralCount, 3u);
  EXPECT_NEAR(r.neutral[2], 0.75f, 1e-4);
  _QVLumoraCameraData read;
  LumoraCameraDataSetDefaults(&read);
  ASSERT_EQ(CImageFormatDNG::LoadPrivateData(&read, r.privateData), 0);
  ExpectSamePrivateValues(camera, read);
}

}  // namespace
