// The HEIC reader: files made in memory by libheif's own encoder, read back and compared with
// libheif's own decode of the same bytes; load options, orientation, EXIF, profiles,
// thumbnails, size limits and refused containers.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <libheif/heif.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>

#include "CImageFormatHEIC.h"
#include "CodecTestSupport.h"
#include "HEICSizeCheck.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVImageLimits.h"
#include "ReadTestFile.h"

using codectest::Bytes;
using codectest::LayerSamples;

// libx265 keeps encoder state for the life of the process (libheif never ends it); the tests
// encode their files with it, the reader never does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

// Present under the sanitizers only: lets a test see the largest single allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {

// Encode({}) with these defaults gives an opaque 64 x 48 picture with no metadata. Both sides must
// be at least 2, because Encode divides by width - 1 and height - 1. With alpha, a width up to 128
// keeps the 255 - x * 2 ramp from wrapping.
struct HeicSpec {
  int width = 64, height = 48;
  bool alpha = false;
  Bytes exif;                                              // handed to libheif as it is
  int thumbnail = 0;                                       // the thumbnail's longest side; none for 0
  heif_orientation orientation = heif_orientation_normal;  // written as the container's rotation
  Bytes icc;
};

// ASSERT_EQ can only return from a void function, so it sits here and not in Encode, which returns
// bytes. A failure marks the test as failed, but Encode itself goes on to its next call.
void Check(const heif_error& error) { ASSERT_EQ(error.code, heif_error_Ok) << error.message; }

// Write callback for libheif: `out` is the Bytes object that Encode passes as the last argument of
// heif_context_write. Appending keeps what came before if the data arrive in several pieces.
heif_error AppendBytes(heif_context*, const void* data, size_t size, void* out) {
  auto* bytes = static_cast<Bytes*>(out);
  bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A smooth picture (different in every plane) encoded by libheif's HEVC encoder.
Bytes Encode(const HeicSpec& spec) {
  Bytes file;
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  Check(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
  // The encoding is lossy, so a decoded file does not give back the exact ramps drawn below. That
  // is why the tests compare with Reference and not with these formulas.
  heif_encoder_set_lossy_quality(encoder, 90);
  heif_image* image = nullptr;
  Check(heif_image_create(spec.width, spec.height, heif_colorspace_RGB,
                          spec.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image));
  Check(heif_image_add_plane(image, heif_channel_interleaved, spec.width, spec.height, 8));
  // Rows may be padded, so pixels are addressed by the stride libheif reports and not by width
  // times channels.
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int channels = spec.alpha ? 4 : 3;
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      uint8_t* p = plane + size_t(y) * size_t(stride) + size_t(x) * channels;
      // The ramp covers the full range: at width 64, x = 0 gives 0 and x = 63 gives 255. The third
      // channel stays between 96 and 159.
      p[0] = uint8_t(x * 255 / (spec.width - 1));
      p[1] = uint8_t(y * 255 / (spec.height - 1));
      p[2] = uint8_t(96 + (x + y) % 64);
      if (spec.alpha) p[3] = uint8_t(255 - x * 2);
    }
  }
  // The profile has to be on the image before heif_context_encode_image runs, while EXIF and the
  // thumbnail need the handle which that call returns and so come after it.
  if (!spec.icc.empty()) Check(heif_image_set_raw_color_profile(image, "prof", spec.icc.data(), spec.icc.size()));
  heif_encoding_options* options = heif_encoding_options_alloc();
  // Only the container's rotation changes; the plane drawn above is handed over unturned.
  options->image_orientation = spec.orientation;
  heif_image_handle* handle = nullptr;
  Check(heif_context_encode_image(context, image, encoder, options, &handle));
  if (!spec.exif.empty())
    Check(heif_context_add_exif_metadata(context, handle, spec.exif.data(), int(spec.exif.size())));
  if (spec.thumbnail > 0) {
    heif_image_handle* thumbnail = nullptr;
    Check(heif_context_encode_thumbnail(context, image, handle, encoder, options, spec.thumbnail, &thumbnail));
    heif_image_handle_release(thumbnail);
  }
  // The 1 is the version of libheif's writer structure, which has the callback as its only
  // function.
  heif_writer writer{1, AppendBytes};
  Check(heif_context_write(context, &writer, &file));
  heif_image_handle_release(handle);
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  return file;
}

// Holds width * height * channels bytes. A picture that could not be decoded stays 0 x 0 with no
// samples.
struct Picture {
  int width = 0, height = 0, channels = 0;
  Bytes samples;  // interleaved, rows without padding
};

// What libheif itself decodes from the bytes (with the container's rotation applied).
Picture Reference(const Bytes& file, bool alpha) {
  Picture picture;
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  // Each step runs only if the one before succeeded, and any failure leaves the picture empty. The
  // context reads `file` in place, so the bytes must outlive it; here it is freed before the
  // function returns.
  if (heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
      heif_decode_image(handle, &image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
              .code == heif_error_Ok) {
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    picture.width = heif_image_get_width(image, heif_channel_interleaved);
    picture.height = heif_image_get_height(image, heif_channel_interleaved);
    picture.channels = alpha ? 4 : 3;
    // Only the used part of each row is copied, so the result can be compared byte for byte with
    // the reader's samples.
    const size_t row = size_t(picture.width) * size_t(picture.channels);
    for (int y = 0; y < picture.height; ++y)
      picture.samples.insert(picture.samples.end(), plane + size_t(y) * size_t(stride),
                             plane + size_t(y) * size_t(stride) + row);
  }
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return picture;
}

// The picture shown upright for an EXIF orientation: 3 a half turn, 6 a quarter clockwise.
Picture Turned(const Picture& in, int orientation) {
  // Any other value gives the picture back unchanged; the orientation test passes 0 to mean no
  // turn.
  if (orientation != 3 && orientation != 6) return in;
  Picture out = in;
  if (orientation == 6) std::swap(out.width, out.height);
  const size_t ch = size_t(in.channels);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Walks the output and looks up the source pixel. For a quarter turn of 64 x 48 the output
      // is 48 x 64: output (0, 0) comes from source (0, 47), the bottom left, and output (47, 0)
      // from source (0, 0), so the top left moves to the top right.
      const int sx = orientation == 3 ? in.width - 1 - x : y;
      const int sy = orientation == 3 ? in.height - 1 - y : in.height - 1 - x;
      std::memcpy(&out.samples[(size_t(y) * size_t(out.width) + size_t(x)) * ch],
                  &in.samples[(size_t(sy) * size_t(in.width) + size_t(sx)) * ch], ch);
    }
  }
  return out;
}

// A big-endian EXIF block holding one orientation, with or without its "Exif\0\0" header.
Bytes ExifWithOrientation(int orientation, bool header) {
  Bytes block = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, uint8_t(orientation),
                 0,   0,   0, 0,  0, 0};
  // Offsets inside the block count from the block's own first byte, so putting the header in front
  // changes nothing in it.
  if (header) block.insert(block.begin(), {'E', 'x', 'i', 'f', 0, 0});
  return block;
}

// Returns the reader's result code. The tests here expect 0 for success, 1002 for a size over the
// pixel limit and 1003 for a container that is refused.
int Read(const Bytes& file, QVRef<CImageDoc>* doc, CImageFormatOptions* options = nullptr) {
  return codectest::ReadMemory<CImageFormatHEIC>(file, doc, options);
}

QVRef<CImageFormatOptions> Options() { return QVRef<CImageFormatOptions>(new CImageFormatOptions()); }

// The null check comes first because the lines after it dereference the document; it ends only
// this helper, not the calling test. The sample comparison is exact, with no tolerance, and
// EXPECT_TRUE keeps the samples themselves out of the failure message.
void ExpectPixels(CImageDoc* doc, const Picture& want, const std::string& what) {
  ASSERT_TRUE(doc) << what;
  EXPECT_EQ(doc->GetWidth(), want.width) << what;
  EXPECT_EQ(doc->GetHeight(), want.height) << what;
  EXPECT_TRUE(LayerSamples(doc) == want.samples) << what << ": pixels differ from libheif's decode";
}

// Replaces the width and height of every "ispe" box (the coded tile's and the primary image's).
void SetStoredSize(Bytes* file, uint32_t width, uint32_t height) {
  const uint8_t tag[] = {'i', 's', 'p', 'e'};
  size_t found = 0;
  // Stepping one byte past each match lets the search go on to the next box instead of finding the
  // same one again.
  for (auto at = file->begin(); (at = std::search(at, file->end(), std::begin(tag), std::end(tag))) != file->end();
       ++at, ++found) {
    // Four bytes of type, four of version and flags and four each for width and height must all
    // lie inside the file before they are overwritten.
    ASSERT_GE(file->end() - at, 16);
    uint8_t* p = &*at + 8;  // after the type and the version and flags
    for (uint32_t value : {width, height}) {
      // Box fields are big-endian: 256 is stored as 0, 0, 1, 0.
      p[0] = uint8_t(value >> 24), p[1] = uint8_t(value >> 16), p[2] = uint8_t(value >> 8), p[3] = uint8_t(value);
      p += 4;
    }
  }
  // Without this check a file with no such box would pass through unaltered and the caller would
  // test the wrong thing.
  ASSERT_GT(found, 0u);
}

// The limit is a global setting, so the old value is put back when the object leaves its scope,
// also when an ASSERT returns early. Declared inside a loop, it is restored after each case.
class PixelLimit {
 public:
  explicit PixelLimit(int64_t pixels) : saved_(QVImageGetPixelLimit()) { QVImageSetPixelLimit(pixels); }
  ~PixelLimit() { QVImageSetPixelLimit(saved_); }

 private:
  int64_t saved_;
};

TEST(HeicReader, ReadsThePrimaryImageAsLibheifDecodesIt) {
  const Bytes file = Encode({});
  QVRef<CImageDoc> doc;
  ASSERT_EQ(Read(file, &doc), 0);
  // Exact equality with libheif's own decode means that the reader may neither convert the colours
  // nor reorder the channels.
  ExpectPixels(doc.get(), Reference(file, false), "8-bit RGB");
  EXPECT_EQ(doc->fImageFormat, kQVImageFormatHEIC);
  EXPECT_EQ(doc->GetDepth(), 8);
  EXPECT_EQ(doc->GetNumPlanes(), 3);
  EXPECT_EQ(QVImageGetTransparency(doc->GetLayerAtIndex(0)->GetImage()), 0);
  // Without an embedded profile the document is sRGB.
  EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), kQVColorProfileStandardSRGB);
  // This format cannot be written: SaveDoc answers 1025 even for a document that the same class
  // has just read.
  EXPECT_EQ(QVRef<CImageFormatHEIC>(new CImageFormatHEIC())->SaveDoc(doc.get()), 1025);
}

TEST(HeicReader, LoadOptionsGiveWideSamplesTransparencyOrNoPixels) {
  struct Case {
    const char* what;
    bool load16, alpha, metaDataOnly;
  } cases[] = {{"16-bit", true, false, false},
               {"with transparency", false, true, false},
               {"16-bit with transparency", true, true, false},
               {"metadata only", false, false, true}};
  for (const Case& c : cases) {
    HeicSpec spec;
    // The file gets an alpha channel exactly when the case asks for transparency, so the option
    // and the content agree.
    spec.alpha = c.alpha;
    const Bytes file = Encode(spec);
    QVRef<CImageFormatOptions> options = Options();
    options->fLoad16Bit = c.load16;
    options->fAddTransparency = c.alpha;
    options->fMetaDataOnly = c.metaDataOnly;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(Read(file, &doc, options.get()), 0) << c.what;
    // A metadata-only document has no layer, so the case must end here, before the checks below
    // take the layer at index 0.
    if (c.metaDataOnly) {
      EXPECT_EQ(doc->GetLayerCount(), 0) << c.what;
      EXPECT_EQ(doc->fImageFormat, kQVImageFormatHEIC) << c.what;
      continue;
    }
    const Picture want = Reference(file, c.alpha);
    ASSERT_EQ(doc->GetNumPlanes(), c.alpha ? 4 : 3) << c.what;
    EXPECT_EQ(QVImageGetTransparency(doc->GetLayerAtIndex(0)->GetImage()) != 0, c.alpha) << c.what;
    if (!c.load16) {
      ExpectPixels(doc.get(), want, c.what);
      continue;
    }
    EXPECT_EQ(doc->GetDepth(), 16) << c.what;
    EXPECT_EQ(doc->GetOptions(), 2) << c.what;
    // The document is 16 bits deep but still remembers that its source had 8.
    EXPECT_EQ(doc->GetOriginalDepth(), 8) << c.what;
    const Bytes wide = LayerSamples(doc.get());
    // Two bytes per sample. The size must be checked before the loop below, which reads one word
    // for each reference sample.
    ASSERT_EQ(wide.size(), want.samples.size() * 2) << c.what;
    const auto* words = reinterpret_cast<const uint16_t*>(wide.data());
    size_t differing = 0;
    // Multiplying by 257 repeats the byte in both halves of the word and maps the full range
    // exactly: 128 becomes 32896 (0x8080) and 255 becomes 65535. Counting the differences gives
    // one failure message instead of one for each sample.
    for (size_t i = 0; i < want.samples.size(); ++i) differing += words[i] != want.samples[i] * 257;
    EXPECT_EQ(differing, 0u) << c.what << ": samples are not the 8-bit ones times 257";
  }
}

// Orientation r asked for against m stored in the EXIF block: turned by r when they differ,
// and when they agree only where the decoder has not turned the pixels yet.
TEST(HeicReader, TurnsByTheRequestedOrientationExactlyOnce) {
  // The EXIF value and the container's rotation are set independently, since the decoder applies
  // only the second. A quarter turn shows in the picture's shape, 64 x 48 becoming 48 x 64; a half
  // turn keeps the shape, so the size cannot tell whether it was applied.
  struct Case {
    const char* what;
    int exif;  // 0: no EXIF block
    heif_orientation container;
    int requested;
    int turn;  // what the test expects applied to libheif's decode
  } cases[] = {
      {"nothing asked: as decoded", 6, heif_orientation_normal, 0, 0},
      {"asked for the stored 6, decoded wide: turned", 6, heif_orientation_normal, 6, 6},
      {"stored 6 and the container's turn applied: not turned again", 6, heif_orientation_rotate_90_cw, 6, 0},
      {"asked for 3, none stored", 0, heif_orientation_normal, 3, 3},
      {"stored 3 asked for: always turned", 3, heif_orientation_normal, 3, 3},
      {"asked for 6 against a stored 3", 3, heif_orientation_normal, 6, 6},
  };
  for (const Case& c : cases) {
    HeicSpec spec;
    if (c.exif) spec.exif = ExifWithOrientation(c.exif, true);
    spec.orientation = c.container;
    const Bytes file = Encode(spec);
    // Reference already includes the container's rotation, so `turn` is only what the reader has
    // to add to it.
    const Picture decoded = Reference(file, false);
    ASSERT_GT(decoded.width, 0) << c.what;
    // Makes sure that the container's rotation took effect, 64 x 48 becoming 48 x 64; otherwise
    // the case would not show that a second turn is left out.
    if (c.container == heif_orientation_rotate_90_cw) { ASSERT_LT(decoded.width, decoded.height) << c.what; }
    QVRef<CImageFormatOptions> options = Options();
    options->fOrientation = c.requested;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(Read(file, &doc, options.get()), 0) << c.what;
    ExpectPixels(doc.get(), Turned(decoded, c.turn), c.what);
  }
}

TEST(HeicReader, ReadsExifWithOrWithoutItsHeaderAndTheThumbnail) {
  for (bool header : {true, false}) {
    HeicSpec spec;
    // 8 differs from the usual upright value of 1, so finding it shows that the block was really
    // parsed.
    spec.exif = ExifWithOrientation(8, header);
    spec.thumbnail = 16;
    const Bytes file = Encode(spec);
    QVRef<CImageDoc> doc;
    ASSERT_EQ(Read(file, &doc), 0) << header;
    // Starts at 0, which is no valid orientation, so a getter that leaves it alone is noticed.
    QVMetaDataOrientation orientation = 0;
    ASSERT_TRUE(doc->GetMetaData());
    EXPECT_TRUE(doc->GetMetaData()->GetOrientation(&orientation));
    EXPECT_EQ(orientation, 8) << (header ? "with" : "without") << " the Exif header";
    QVImageRef thumbnail = doc->GetThumbnail();
    ASSERT_TRUE(thumbnail);
    const _QVRect bounds = QVImageGetBounds(thumbnail);
    // 16 is the longest side: 64 x 48 shrinks to 16 x 12. The thumbnail has four planes even
    // though the encoded picture has no alpha.
    EXPECT_EQ(std::max(bounds.width, bounds.height), 16);
    EXPECT_EQ(QVImageGetNumPlanes(thumbnail), 4);
  }
  // Not asked for: preview kind 0x100 leaves it out.
  HeicSpec spec;
  // The file does hold a thumbnail, so its absence from the document comes from the option alone.
  // The picture itself is still loaded as one layer.
  spec.thumbnail = 16;
  QVRef<CImageFormatOptions> options = Options();
  options->fPreviewTypes = kQVPreviewMetaDataOnly;
  QVRef<CImageDoc> bare;
  ASSERT_EQ(Read(Encode(spec), &bare, options.get()), 0);
  EXPECT_FALSE(bare->GetThumbnail());
  EXPECT_EQ(bare->GetLayerCount(), 1);
}

// Takes over the profile and closes it, so callers can pass a newly created one directly. The
// first save, without a buffer, only reports the size; the second fills a buffer of that size.
Bytes ProfileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

TEST(HeicReader, KeepsAnEmbeddedProfileThatFitsTheImageElseUsesSRGB) {
  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_TRUE(adobe);
  CFDataRef adobeICC = QVColorProfileCreateICCData(adobe);
  QVColorProfileRelease(adobe);
  ASSERT_TRUE(adobeICC);
  // Copies the data, because the CFData behind the pointer is released on the next line.
  const Bytes adobeBytes(CFDataGetBytePtr(adobeICC), CFDataGetBytePtr(adobeICC) + CFDataGetLength(adobeICC));
  CFRelease(adobeICC);
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  // The curve is freed only after the profile that was built from it has been saved and closed.
  const Bytes grayBytes = ProfileBytes(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
  cmsFreeToneCurve(gamma);
  struct Case {
    const char* what;
    Bytes icc;
    QVColorProfileStandardProfile want;
  } cases[] = {{"Adobe RGB kept", adobeBytes, kQVColorProfileStandardAdobeRGB1998},
               {"a gray profile cannot take RGB pixels: sRGB", grayBytes, kQVColorProfileStandardSRGB}};
  for (const Case& c : cases) {
    HeicSpec spec;
    spec.icc = c.icc;
    QVRef<CImageDoc> doc;
    // A profile that does not fit is no reason to fail: the read still returns 0 and only the
    // document's profile changes.
    ASSERT_EQ(Read(Encode(spec), &doc), 0) << c.what;
    EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), c.want) << c.what;
  }
}

TEST(HeicReader, RefusesSizesBeyondThePixelLimitBeforeDecoding) {
  // 100000 x 100000 is 10,000,000,000 pixels, and 64 x 48 is 3072, just over 3000. With a limit of
  // 40 the 64-pixel side alone is larger than the limit, and the result is the container's
  // refusal, 1003, instead of 1002.
  struct Case {
    const char* what;
    uint32_t storedWidth, storedHeight;  // 0: as encoded (64 x 48)
    int64_t limit;
    int want;
  } cases[] = {{"a header claiming 100000 x 100000", 100000, 100000, kQVImageDefaultPixelLimit, 1002},
               {"64 x 48 under a limit of 3000 pixels", 0, 0, 3000, 1002},
               {"a side beyond the limit: libheif refuses the container", 0, 0, 40, 1003}};
  for (const Case& c : cases) {
    Bytes file = Encode({});
    // Only the stored size changes; the coded picture remains 64 x 48, so the refusal must come
    // from what the header claims.
    if (c.storedWidth) SetStoredSize(&file, c.storedWidth, c.storedHeight);
    PixelLimit limit(c.limit);
    QVRef<CImageDoc> doc;
    EXPECT_EQ(Read(file, &doc), c.want) << c.what;
    EXPECT_FALSE(doc) << c.what;
  }
}

// The encoder writes its picture as a grid over one padded tile, the tile hidden. With the grid's
// tile reference ("dimg") renamed "thmb" the grid becomes the tile's thumbnail: the container is
// valid and holds no image to show.
TEST(HeicReader, AContainerWithoutAPrimaryImageGivesAnEmptyDocument) {
  Bytes file = Encode({});
  const uint8_t tag[] = {'d', 'i', 'm', 'g'};
  const auto at = std::search(file.begin(), file.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(at, file.end()) << "the encoder wrote no grid";
  // Four bytes replace four, so every box size and file offset stays valid. Only the first match
  // is renamed.
  std::copy_n("thmb", 4, at);
  QVRef<CImageDoc> doc;
  // Having no image to show counts as a successful read: the result is 0 and the document exists,
  // but has no layers.
  ASSERT_EQ(Read(file, &doc), 0);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->GetLayerCount(), 0);
  EXPECT_FALSE(doc->GetThumbnail());
}

TEST(HeicReader, RefusesWhatIsNotAContainerAndTruncatedFiles) {
  const Bytes file = Encode({});
  // A third of a real file, 64 zero bytes and no bytes at all must end the same way, with 1003 and
  // no document.
  const Bytes cases[] = {Bytes(file.begin(), file.begin() + long(file.size() / 3)), Bytes(64, 0), Bytes{}};
  for (const Bytes& bytes : cases) {
    QVRef<CImageDoc> doc;
    EXPECT_EQ(Read(bytes, &doc), 1003) << bytes.size() << " bytes";
    EXPECT_FALSE(doc);
  }
}

// Reads all of `size` or nothing. The offset is checked first so that the subtraction cannot wrap,
// and offset + size, which could overflow, is never formed. With 100 bytes and offset 90, a size
// of 10 is read and 11 is refused.
bool ReadFromBytes(void* context, uint64_t offset, void* buffer, size_t size) {
  const Bytes& bytes = *static_cast<const Bytes*>(context);
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  std::memcpy(buffer, bytes.data() + offset, size);
  return true;
}

// Calls the size check directly, without the reader, so that tests see its verdict and reason. The
// cast only fits the untyped context pointer; ReadFromBytes treats the bytes as const again.
heicsize::Finding CheckSizes(const Bytes& file, int64_t limit) {
  return heicsize::CheckCodedSizes({ReadFromBytes, const_cast<Bytes*>(&file), file.size()}, limit);
}

// The length field of the first sequence parameter set in the "hvcC" record, set to `length`.
void SetSpsLengthInConfig(Bytes* file, uint16_t length) {
  const uint8_t tag[] = {'h', 'v', 'c', 'C'};
  auto at = std::search(file->begin(), file->end(), std::begin(tag), std::end(tag));
  ASSERT_NE(at, file->end());
  // Skips the four type bytes and the 22 fixed bytes of the HEVC configuration record, which
  // brings p to the count of parameter set arrays.
  size_t p = size_t(at - file->begin()) + 4 + 22;
  const size_t arrays = (*file)[p++];
  for (size_t a = 0; a < arrays; ++a) {
    // The low six bits hold the NAL unit type, and 33 is a sequence parameter set. The next two
    // bytes are the big-endian number of units, which makes a header of three bytes.
    const bool sps = ((*file)[p] & 0x3f) == 33;
    const size_t units = size_t((*file)[p + 1]) << 8 | (*file)[p + 2];
    p += 3;
    // p now stands on the length field of the array's first unit. Only that field changes and the
    // unit's data stay, so a large value points past the end of the record.
    if (sps) {
      (*file)[p] = uint8_t(length >> 8), (*file)[p + 1] = uint8_t(length);
      return;
    }
    // Each unit is a two-byte length followed by that many bytes: a length of 24 moves p on by 26.
    for (size_t u = 0; u < units; ++u) p += 2 + (size_t((*file)[p]) << 8 | (*file)[p + 1]);
  }
  FAIL() << "no parameter set array";
}

// Stored sizes rewritten, the coded pictures left as they are: the decoder would allocate by
// the coded size.
TEST(HeicReader, ChecksCodedSizesAgainstStoredSizesAndTheLimit) {
  using heicsize::Verdict;
  // The picture is coded as 256 x 128. Rounded up to multiples of 64, 200 x 100 gives just that
  // and fits, while 64 x 48 falls short in both directions and 256 x 48 in height. 128 x 256 is
  // accepted because a quarter turn swaps the sides. The coded 32768 pixels are over the limit of
  // 4096.
  struct Case {
    const char* what;
    uint32_t storedWidth, storedHeight;  // 0: as encoded (256 x 128)
    int64_t limit;
    Verdict want;
    ptrdiff_t cut = 0;       // > 0: keep this many bytes; < 0: drop this many from the end
    uint16_t spsLength = 0;  // the parameter set's length in the configuration record
  } cases[] = {
      {"as encoded", 0, 0, kQVImageDefaultPixelLimit, Verdict::kFits},
      {"stored as 200 x 100: within whole coding blocks of the coded size", 200, 100, kQVImageDefaultPixelLimit,
       Verdict::kFits},
      {"stored as 64 x 48", 64, 48, kQVImageDefaultPixelLimit, Verdict::kMalformed},
      {"stored as 256 x 48: the height alone too large", 256, 48, kQVImageDefaultPixelLimit, Verdict::kMalformed},
      {"stored as 128 x 256: the size after a quarter turn", 128, 256, kQVImageDefaultPixelLimit, Verdict::kFits},
      {"a stored size beyond a limit of 4096 pixels", 0, 0, 4096, Verdict::kOverPixelLimit},
      {"cut inside the item tables", 0, 0, kQVImageDefaultPixelLimit, Verdict::kMalformed, 200},
      {"cut inside the picture data: nothing more to check", 0, 0, kQVImageDefaultPixelLimit, Verdict::kFits, -10},
      {"a parameter set running past its record", 0, 0, kQVImageDefaultPixelLimit, Verdict::kMalformed, 0, 0xffff},
  };
  HeicSpec spec;
  spec.width = 256;
  spec.height = 128;
  // Encoded once; each case alters its own copy, so no change carries over to the next.
  const Bytes encoded = Encode(spec);
  for (const Case& c : cases) {
    Bytes file = encoded;
    if (c.storedWidth) SetStoredSize(&file, c.storedWidth, c.storedHeight);
    if (c.spsLength) SetSpsLengthInConfig(&file, c.spsLength);
    // Cutting comes last because the setters above search the whole file for their boxes. A cut of
    // 200 keeps the first 200 bytes, and -10 drops the last ten.
    if (c.cut) file.resize(c.cut > 0 ? size_t(c.cut) : file.size() - size_t(-c.cut));
    const heicsize::Finding found = CheckSizes(file, c.limit);
    EXPECT_EQ(found.verdict, c.want) << c.what << ": " << found.why;
  }
}

// The reader: metadata stays readable, no decode runs, the refusal is the read's result.
TEST(HeicReader, DecodesNothingOfAFileWhoseCodedSizesAreRefused) {
  // The first file contradicts its own coded size and gives 1003. The second is consistent, but
  // its 200 x 100 = 20000 pixels exceed 10000, which gives 1002.
  struct Case {
    const char* what;
    uint32_t storedWidth, storedHeight;
    int64_t limit;
    int want;
  } cases[] = {{"coded 256 x 128 stored as 64 x 48", 64, 48, kQVImageDefaultPixelLimit, 1003},
               {"stored 200 x 100 beyond a limit of 10000 pixels", 200, 100, 10000, 1002}};
  HeicSpec spec;
  spec.width = 256;
  spec.height = 128;
  spec.exif = ExifWithOrientation(6, true);
  const Bytes encoded = Encode(spec);
  for (const Case& c : cases) {
    Bytes file = encoded;
    SetStoredSize(&file, c.storedWidth, c.storedHeight);
    PixelLimit limit(c.limit);
    QVRef<CImageDoc> doc;
    EXPECT_EQ(Read(file, &doc), c.want) << c.what;
    EXPECT_FALSE(doc) << c.what;
    QVRef<CImageFormatOptions> options = Options();
    // The same altered file under the same limit: without pixels to decode the read succeeds, and
    // the orientation stored by the encoder is still found.
    options->fMetaDataOnly = true;
    ASSERT_EQ(Read(file, &doc, options.get()), 0) << c.what;
    QVMetaDataOrientation orientation = 0;
    ASSERT_TRUE(doc->GetMetaData()) << c.what;
    EXPECT_TRUE(doc->GetMetaData()->GetOrientation(&orientation)) << c.what;
    EXPECT_EQ(orientation, 6) << c.what;
  }
}

// Atomic because allocations can come from several threads at once, such as those of the decoder.
std::atomic<size_t> gLargestAllocation{0};

// Runs inside the allocator, so it must not allocate anything itself.
void NoteAllocation(const volatile void*, size_t size) {
  size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
  // Keeps the maximum without a lock. A failed exchange reloads `seen`, so if this thread brings
  // 300 while another has just stored 500, the loop sees 500 and stops without lowering it.
  while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

// The hooks are installed as a pair; frees do not matter for the largest allocation.
void IgnoreFree(const volatile void*) {}

// Two fuzz findings, 40 x 24 photos made by the encoder and then altered: one whose 16 x 8
// thumbnail grid reads its canvas size from past the "idat" box (the location's base offset was
// changed; 24681 x 27759, 2.7 GB of planes), one whose grid names another data reference, which
// the library ignores, and a canvas of 36904 x 24.
TEST(HeicReader, RefusesGridsWhoseCanvasIsFarLargerThanStored) {
  const char* names[] = {"grid-canvas-past-idat.heic", "grid-canvas-other-data-reference.heic"};
  // The weak symbol is null when no sanitizer runtime is linked. The results are then still
  // checked, only the allocation size is not.
  const bool measured = __sanitizer_install_malloc_and_free_hooks != nullptr;
  if (measured) __sanitizer_install_malloc_and_free_hooks(NoteAllocation, IgnoreFree);
  PixelLimit limit(int64_t{4096} * 4096);
  for (const char* name : names) {
    const Bytes file = zelktest::ReadFile<Bytes>(std::string(ZELK_SOURCE_DIR "/document/tests/heic/") + name);
    // A missing or empty file would be refused as well, and the test would pass without having
    // tried the grid.
    ASSERT_GT(file.size(), 1000u) << name;
    const heicsize::Finding found = CheckSizes(file, int64_t{4096} * 4096);
    EXPECT_EQ(found.verdict, heicsize::Verdict::kMalformed) << name << ": " << found.why;
    for (bool metaDataOnly : {false, true}) {
      QVRef<CImageFormatOptions> options = Options();
      options->fMetaDataOnly = metaDataOnly;
      // Reset just before the read, so that loading the file and the earlier passes do not count.
      gLargestAllocation = 0;
      QVRef<CImageDoc> doc;
      const int result = Read(file, &doc, options.get());
      // Without pixels the read must succeed but offer no thumbnail; with pixels the whole read is
      // refused.
      if (metaDataOnly) {
        EXPECT_EQ(result, 0) << name;
        ASSERT_TRUE(doc) << name;
        EXPECT_FALSE(doc->GetThumbnail()) << name;
      } else {
        EXPECT_EQ(result, 1003) << name;
        EXPECT_FALSE(doc) << name;
      }
      // 64 << 20 is 67108864 bytes, far below the gigabytes that the claimed canvas would need, so
      // a decode that allocated its planes before being refused would show up here.
      if (measured) { EXPECT_LT(gLargestAllocation.load(), size_t{64} << 20) << name << " " << metaDataOnly; }
    }
  }
}

}  // namespace
