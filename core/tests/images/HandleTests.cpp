// Image handles: creation by storage kind and its refusals, neutral answers for null
// handles, clipped and unclipped pixel access, plane bytes, keep-resident, memory images
// over caller buffers, the stream form and copies.
#include <CoreFoundation/CFData.h>

#include <cstring>
#include <filesystem>

#include "CImageRec.h"
#include "ImageTestSupport.h"
#include "QVFileMgr.h"
#include "QVImageConvertData.h"
#include "QVStream.h"
#include "QVTile.h"

namespace {

// Exercises the image C interface by its return codes and by the pixels it gives back, with the
// Image holder and the MakeImage, ImageWith, WriteAll and ReadAll helpers doing the setup and
// cleanup. Several tests run the same steps over storage kinds 1 (memory) and 2 (paged), so a rule
// that holds for one must hold for the other. The blit tests state few pixel values: they send
// identical samples down two routes and require identical images. Tests share no images; the only
// shared state is the pair of globals behind CountFree, which the test that uses them resets.
TEST(ImageCreate, StorageKindDecidesTheRecordAndOthersAreRefused) {
  struct Case {
    QVImageDataSourceType kind;
    int result;
    QVImageDataSourceType reads;
  };
  // Each row is the kind asked for, the result code and the kind read back. Kind 0 is accepted but
  // reads back as 2, so the kind asked for is not always the kind reported. The refused kinds 4
  // and -1 read back 0 because the getter is then given the cleared, null handle.
  const Case cases[] = {{0, 0, 2}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 1005, 0}, {-1, 1005, 0}};
  for (const Case& c : cases) {
    QVImageRef image = reinterpret_cast<QVImageRef>(uintptr_t(1));  // must be cleared
    EXPECT_EQ(QVImageCreateWithParams2({0, 0, 8, 8}, 8, 3, 2, 0, c.kind, &image), c.result) << c.kind;
    EXPECT_EQ(QVImageGetDataSourceType(image), c.reads) << c.kind;
    if (image) QVImageRelease(image);
  }
  EXPECT_EQ(QVImageCreateWithParams({0, 0, 8, 8}, 8, 3, nullptr), 1005);
  // Bounds apart, these values differ from the ones accepted in CreateParamsRoundTrip only in the
  // last, the storage kind: 9 lies outside 0 to 3.
  _QVImageCreateParams params = {{0, 0, 4, 4}, 16, 4, 2, 1, 9};
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams3(&params, &image), 1005);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(QVImageCreateFromStream(nullptr, nullptr, nullptr), 1005);
}

TEST(ImageCreate, CreateParamsRoundTrip) {
  const _QVImageCreateParams params = {{-3, 5, 7, 9}, 16, 4, 2, 1, 1};
  Image image;
  ASSERT_EQ(QVImageCreateWithParams3(&params, image.out()), 0);
  _QVImageCreateParams back = {};
  ASSERT_EQ(QVImageGetCreateParams(image, &back), 0);
  // A byte comparison covers every field at once, the negative x origin included, and would cover
  // a field added later. It also compares any padding the struct might gain.
  EXPECT_EQ(std::memcmp(&back, &params, sizeof params), 0);
  EXPECT_EQ(QVImageGetCreateParams(nullptr, &back), 1005);
}

TEST(ImageHandle, NullHandlesGiveNeutralValues) {
  const _QVRect none = QVImageGetBounds(nullptr);
  EXPECT_TRUE(none.x == 0 && none.y == 0 && none.width == 0 && none.height == 0);
  EXPECT_EQ(QVImageGetTransparency(nullptr), 0);
  EXPECT_EQ(QVImageGetWidth(nullptr), 0);
  EXPECT_EQ(QVImageGetID(nullptr), -1);
  EXPECT_EQ(QVImageGetRefCon2(nullptr), -1);
  EXPECT_EQ(QVImageGetInternalID(nullptr), -1);
  EXPECT_EQ(QVImageGetName(nullptr), nullptr);
  EXPECT_EQ(QVImageRetain(nullptr), nullptr);
  QVImageRelease(nullptr);
  // Two null handles do not count as equal, so this call cannot serve as a plain pointer
  // comparison.
  EXPECT_FALSE(QVImageEqual(nullptr, nullptr));
  EXPECT_FALSE(QVImageSetKeepResident(nullptr, 1));
  // Starts as true so that the check below can tell an untouched output from one set to false. The
  // getter answers 0 even for a null handle, so its result does not show whether the value was
  // filled in.
  bool burned = true;
  EXPECT_EQ(QVImageGetLensCorrectionBurned(nullptr, &burned), 0);
  EXPECT_TRUE(burned);
}

TEST(ImageHandle, SettersReachTheRecord) {
  Image image = MakeImage({0, 0, 2, 2}, 8, 1);
  // The values differ from one another, so a setter that stored into a neighbouring field would
  // show up in the getters below.
  QVImageSetID(image, 7);
  QVImageSetRefCon2(image, 9);
  QVImageSetMipLevel(image, 3);
  QVImageSetPadding(image, 5);
  QVImageSetRate(image, 2.5);
  QVImageSetName(image, CFSTR("layer"));
  QVImageSetLensCorrectionBurned(image, true);
  EXPECT_EQ(QVImageGetID(image), 7);
  EXPECT_EQ(QVImageGetRefCon2(image), 9);
  EXPECT_EQ(QVImageGetMipLevel(image), 3);
  EXPECT_EQ(QVImageGetPadding(image), 5);
  EXPECT_EQ(QVImageGetRate(image), 2.5);
  EXPECT_EQ(CFStringCompare(QVImageGetName(image), CFSTR("layer"), 0), kCFCompareEqualTo);
  // Starts as false, so the true checked below has to come from the getter.
  bool burned = false;
  EXPECT_EQ(QVImageGetLensCorrectionBurned(image, &burned), 0);
  EXPECT_TRUE(burned);
  // Retain hands back the same handle with one more reference. The explicit release below balances
  // it, and the holder's destructor gives up the original one.
  EXPECT_EQ(QVImageRetain(image), image.get());
  QVImageRelease(image);
}

class ImageKinds : public ::testing::TestWithParam<QVImageDataSourceType> {};

TEST_P(ImageKinds, Read2ClipsAndReadsTheClippedRectangleIntoTheBufferStart) {
  std::vector<uint8_t> samples(100 * 100);
  // The period 251 is not a multiple of the row length 100, so nearby rows start on different
  // values: row 1 at 100, row 2 at 200, row 3 at 300 - 251 = 49. A read from the wrong row
  // therefore fails the comparison.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i % 251);
  Image image = ImageWith<uint8_t>({0, 0, 100, 100}, 1, samples, GetParam());
  std::vector<uint8_t> buffer(100, 0xEE);
  // The rectangle spans -5 to 5 both ways, so clipping leaves {0, 0, 5, 5}. Those 25 samples land
  // packed from buffer[0], five to a row, and not at the offset they had in the requested 10 x 10
  // rectangle. A caller that expects the original layout must allow for the clip itself.
  ASSERT_EQ(QVImageRead2(image, {-5, -5, 10, 10}, 0, -1, buffer.data(), 0, 0), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(buffer[y * 5 + x], samples[y * 100 + x]) << x << "," << y;
  EXPECT_EQ(buffer[25], 0xEE);  // nothing beyond the clipped 5 x 5
  std::vector<uint8_t> untouched(16, 0x11);
  // A rectangle wholly outside the image is no error: the call answers 0 and leaves the buffer
  // alone, so success does not mean that pixels were delivered.
  EXPECT_EQ(QVImageRead2(image, {200, 0, 4, 4}, 0, -1, untouched.data(), 0, 0), 0);
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0x11));
  // Unclipped access leaves the check to the record.
  EXPECT_EQ(QVImageRead(image, {-5, -5, 10, 10}, 0, -1, buffer.data(), 0), 1005);
  // The rectangle ends at 105, past the edge at 100, and is refused. For reads it is the form with
  // the 2 that clips and the plain one that refuses; for writes it is the other way round, as
  // WriteClipsToo shows.
  EXPECT_EQ(QVImageWrite2(image, {95, 95, 10, 10}, 0, -1, buffer.data(), 0, 0), 1005);
  EXPECT_EQ(QVImageRead2(image, {0, 0, 1, 1}, 0, -1, nullptr, 0, 0), 1005);
}

TEST_P(ImageKinds, WriteClipsToo) {
  Image image = MakeImage({10, 10, 4, 4}, 8, 1, GetParam());
  const std::vector<uint8_t> ones(16, 1);
  // The image covers 10 to 14 both ways, so only {12, 12, 2, 2} is written. The zeros expected
  // elsewhere also rely on a new image reading as zero. Since the source is all ones, this does
  // not show which source samples are used after clipping.
  ASSERT_EQ(QVImageWrite(image, {12, 12, 4, 4}, 0, -1, ones.data(), 0), 0);
  const std::vector<uint8_t> all = ReadAll<uint8_t>(image);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(all[y * 4 + x], x >= 2 && y >= 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndPaged, ImageKinds, ::testing::Values(1, 2));

// A clipped read reports the asked rectangle and the bounds on one line; a clipped blit
// reports all four rectangles with their right and bottom edges. Both go on afterwards.
TEST(ImageBoundsReport, ClippedReadsAndBlitsNameTheirRectangles) {
  Image image = MakeImage({0, 0, 100, 100}, 8, 1);
  std::vector<uint8_t> buffer(100);
  {
    // Each block has a capture of its own, so the message from this read cannot reach the check in
    // the next block that nothing was reported.
    zelktest::LogCapture sink;
    ASSERT_EQ(QVImageRead2(image, {-5, -5, 10, 10}, 0, -1, buffer.data(), 0, 0), 0);
    EXPECT_TRUE(sink.Contains("Bounds check failure - r x:-5 y:-5 w:10 h:10 bounds x:0 y:0 w:100 h:100")) << sink.All();
  }
  {
    zelktest::LogCapture sink;
    ASSERT_EQ(QVImageRead2(image, {0, 0, 10, 10}, 0, -1, buffer.data(), 0, 0), 0);
    EXPECT_FALSE(sink.Contains("Bounds check failure")) << sink.All();
  }
  // The in-memory destination reports from its own blit, the solid fill through the source's.
  for (QVImageDataSourceType kind : {1, 3}) {
    Image destination = MakeImage({10, 20, 8, 8}, 8, 1, kind);
    zelktest::LogCapture sink;
    // Both rectangles overrun: the source ends at 95 + 10 = 105 against 100, the destination at 10
    // + 10 = 20 against 18. The r and b values in the expected text are these sums, x + w and y +
    // h. The blit still answers 0.
    ASSERT_EQ(QVImageBlit(image, {95, 0, 10, 4}, destination, {10, 20, 10, 4}, 1), 0) << kind;
    EXPECT_TRUE(
        sink.Contains("Bounds check failure!\n"
                      "   srcRect  :(x:95 y:0 w:10 h:4 (r:105 b:4))\n"
                      "   srcBOUNDS:(x:0 y:0 w:100 h:100 (r:100 b:100))\n"
                      "   dstRect  :(x:10 y:20 w:10 h:4 (r:20 b:24))\n"
                      "   dstBOUNDS:(x:10 y:20 w:8 h:8 (r:18 b:28))\n"))
        << kind << sink.All();
  }
}

// Without a folder the dump goes to "+raw" in the home folder; with one, into that folder.
TEST(ImageDump, DefaultFolderIsRawInTheHomeFolder) {
  CFURLRef home = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderHome, CFSTR("+raw"), &home);
  CFHolder<CFURLRef> held(home);
  ASSERT_NE(home, nullptr);
  const std::string raw = zelktest::Path(home);
  // With position 0, rfind can match only at the very start, which makes this a prefix test. Being
  // an ASSERT, it ends the test before any folder or dump is made outside the temporary home.
  ASSERT_EQ(raw.rfind(zelktest::HomeEnvironment::Path(), 0), 0u) << raw;  // under the test home
  std::filesystem::create_directories(raw);
  Image image = MakeImage({0, 0, 3, 2}, 8, 1, 2, 1);
  QVImageDumpPathUTF8(image, "d", nullptr);
  // The file name is built from the given name, the colour kind, width x height and the depth.
  EXPECT_TRUE(zelktest::Exists(raw + "/d-GRAY3x2x8bit.raw"));
  const std::string elsewhere = zelktest::HomeEnvironment::Path() + "/dumps";
  std::filesystem::create_directories(elsewhere);
  QVImageDumpPathUTF8(image, "e", elsewhere.c_str());
  // 3 x 2 pixels of one 8-bit channel make 6 bytes, so the raw file holds samples only, with no
  // header or row padding.
  EXPECT_EQ(zelktest::ReadFile<std::vector<uint8_t>>(elsewhere + "/e-GRAY3x2x8bit.raw").size(), 6u);
}

TEST(ImageHandle, SetPlaneBytesRecomputesSizesOrIsRefusedWithStorage) {
  Image solid = MakeImage({0, 0, 10, 2}, 8, 3, 3);
  // Two bytes per sample give a depth of 16, 3 channels x 2 = 6 bytes per pixel and 10 pixels x 6
  // = 60 bytes per row. A solid image can change this way; the kinds below already have storage
  // laid out for the old sizes.
  ASSERT_EQ(QVImageSetPlaneBytes(solid, 2), 0);
  EXPECT_EQ(QVImageGetDepth(solid), 16);
  EXPECT_EQ(QVImageGetColBytes(solid), 6);
  EXPECT_EQ(QVImageGetRowBytes(solid), 60);
  EXPECT_EQ(QVImageSetPlaneBytes(solid, 3), 1005);
  for (QVImageDataSourceType kind : {1, 2}) {
    Image image = MakeImage({0, 0, 10, 2}, 8, 3, kind);
    // A refusal must also leave the sizes as they were: 8 bits, and 10 x 3 x 1 = 30 bytes per row.
    EXPECT_EQ(QVImageSetPlaneBytes(image, 2), 1025) << kind;
    EXPECT_EQ(QVImageGetDepth(image), 8);
    EXPECT_EQ(QVImageGetRowBytes(image), 30);
  }
}

TEST(ImageHandle, KeepResidentAnswersTrueOnSuccess) {
  Image paged = MakeImage({0, 0, 600, 600}, 8, 4, 2);
  // This call answers a boolean, where true is success, unlike the calls that answer 0 for
  // success.
  EXPECT_TRUE(QVImageSetKeepResident(paged, 1));
  // No pixel has been read or written yet, so the tile is not loaded as a side effect of access.
  // The image has to be larger than one tile in both directions for tile 1, 1 to exist.
  EXPECT_TRUE(QVImageGetTileLoaded(paged, 1, 1));
  EXPECT_TRUE(QVImageSetKeepResident(paged, 0));
  Image memory = MakeImage({0, 0, 6, 6}, 8, 4, 1);
  EXPECT_TRUE(QVImageSetKeepResident(memory, 1));
}

TEST(ImageHandle, NativeTilesOfPagedImagesOnly) {
  Image paged = MakeImage({0, 0, 600, 600}, 8, 1, 2);
  Image memory = MakeImage({0, 0, 6, 6}, 8, 1, 1);
  EXPECT_TRUE(QVImageIsTileBacked(paged));
  EXPECT_FALSE(QVImageIsTileBacked(memory));
  QVTileRef tile = nullptr;
  // The tile comes back already in use, and stays locked until QVTileReleaseUse. Each successful
  // call needs that release, or the image goes on reporting a tile in use.
  ASSERT_EQ(QVImageGetNativeTile(paged, 1, 1, &tile), 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_NE(QVTileGetLock(tile), 0);
  EXPECT_TRUE(QVImageTileInUse(paged));
  QVTileReleaseUse(tile);
  EXPECT_FALSE(QVImageTileInUse(paged));
  // The variable still holds the earlier tile pointer here, so the null checked next proves that a
  // refused call clears its output.
  EXPECT_EQ(QVImageGetNativeTile(memory, 0, 0, &tile), 1025);
  EXPECT_EQ(tile, nullptr);
  EXPECT_EQ(QVImageGetNativeTile(paged, 0, 0, nullptr), 1005);
}

// The callback receives nothing but the buffer, so what it saw has to be kept in globals.
int gFreed = 0;
void* gFreedBuffer = nullptr;
void CountFree(void* buffer) {
  ++gFreed;
  gFreedBuffer = buffer;
}

TEST(ImageMemory, CallerBufferIsUsedAndHandedBackOnce) {
  // Unlike the create calls tested above, this one leaves the output alone when it refuses a null
  // buffer. A caller must go by the result code and not by the handle.
  QVImageRef untouched = reinterpret_cast<QVImageRef>(uintptr_t(8));
  EXPECT_EQ(QVImageCreateMemory({0, 0, 2, 2}, 8, 1, 1, 0, nullptr, &untouched), 1026);
  EXPECT_EQ(untouched, reinterpret_cast<QVImageRef>(uintptr_t(8)));
  // The pixels live on the stack, so the free callback may only record the pointer and must not
  // free it.
  uint8_t pixels[4] = {1, 2, 3, 4};
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, 2, 2}, 8, 1, 1, 0, pixels, &image), 0);
  // Getting the same address back shows that the image works directly on the caller's memory,
  // which must therefore outlive the image.
  EXPECT_EQ(QVImageLockBuffer(image), pixels);
  QVImageUnlockBuffer(image);
  EXPECT_EQ(ReadAll<uint8_t>(image), std::vector<uint8_t>({1, 2, 3, 4}));
  EXPECT_EQ(QVImageSetFreeCB(nullptr, CountFree), 1026);
  ASSERT_EQ(QVImageSetFreeCB(image, CountFree), 0);
  gFreed = 0;
  // The handle is held raw instead of in an Image because this release is the step under test; a
  // holder would release it a second time.
  QVImageRelease(image);
  EXPECT_EQ(gFreed, 1);
  EXPECT_EQ(gFreedBuffer, pixels);
  Image paged = MakeImage({0, 0, 2, 2}, 8, 1, 2);
  EXPECT_EQ(QVImageSetFreeCB(paged, CountFree), 1005);
}

TEST(ImageStream, PagedImagesRoundTripOtherKindsAnswer1025) {
  const std::vector<uint16_t> samples = Pattern<uint16_t>(700 * 300 * 3);
  Image image = ImageWith<uint16_t>({0, 0, 700, 300}, 3, samples, 2);
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  QVStreamRef out = QVStreamCreateForData(data);
  ASSERT_EQ(QVStreamOpen(out), 0);
  ASSERT_EQ(QVImageSaveToStream(image, out), 0);
  QVStreamRelease(out);
  // A second stream over the same data reads from the beginning, after the writing stream has been
  // released. The test keeps its own reference to the data until the last stream is gone.
  QVStreamRef in = QVStreamCreateForData(data);
  ASSERT_EQ(QVStreamOpen(in), 0);
  Image back;
  ASSERT_EQ(QVImageCreateFromStream(in, nullptr, back.out()), 0);
  QVStreamRelease(in);
  EXPECT_EQ(QVImageGetDataSourceType(back), 0);  // what a paged image read from a stream carries
  // As the kind reads 0 here and not 2, tile backing is the question to ask when code needs to
  // know whether an image is paged.
  EXPECT_TRUE(QVImageIsTileBacked(back));
  EXPECT_EQ(ReadAll<uint16_t>(back), samples);
  Image memory = MakeImage({0, 0, 2, 2}, 8, 1, 1);
  QVStreamRef other = QVStreamCreateForData(data);
  ASSERT_EQ(QVStreamOpen(other), 0);
  EXPECT_EQ(QVImageSaveToStream(memory, other), 1025);
  // A null image is answered with 0, not an error, so a caller cannot tell from the result that
  // something was saved.
  EXPECT_EQ(QVImageSaveToStream(nullptr, other), 0);
  QVStreamRelease(other);
  CFRelease(data);
}

TEST(ImageConversion, HalfFloatsThroughTheHandleAndClampedFloatBuffers) {
  for (QVImageDataSourceType kind : {1, 2}) {
    Image image = ImageWith<uint8_t>({0, 0, 2, 1}, 3, {255, 0, 51, 255, 255, 255}, kind);
    // Describes 16-bit float samples, 4 to a pixel: a row is 2 pixels x 4 samples x 2 bytes = 16
    // bytes, a pixel 4 x 2 = 8. The buffer of 8 halves holds exactly that one row.
    const _QVImageConvertDesc desc = {16, kQVImageSampleKindFloat, 4, 2 * 4 * 2, 0, 4 * 2};
    uint16_t halves[8] = {};
    ASSERT_EQ(QVImageReadWithConversion(image, {0, 0, 2, 1}, &desc, halves), 0);
    EXPECT_EQ(halves[0], 0x3C00);  // 255 is 1.0, and three channels gain an opaque fourth
    EXPECT_EQ(halves[1], 0);
    EXPECT_EQ(halves[3], 0x3C00);
    // Four channels go back into an image of three, so the added fourth is dropped.
    ASSERT_EQ(QVImageWriteWithConversion(image, {0, 0, 2, 1}, &desc, halves), 0);
    // The way back truncates: 51 / 255 as a half is 0.19995, which gives 50.
    EXPECT_EQ(ReadAll<uint8_t>(image), std::vector<uint8_t>({255, 0, 50, 255, 255, 255}));
    // Three packed 8-bit integer channels match the image's own layout, yet this call refuses them
    // with 1025.
    const _QVImageConvertDesc other = {8, 0, 3, 6, 0, 3};
    EXPECT_EQ(QVImageReadWithConversion(image, {0, 0, 2, 1}, &other, halves), 1025);
  }
  // Values are clamped to 0 to 1 and then truncated: 0.999 x 255 = 254.7 gives 254, 1.2 gives 255
  // and -0.1 gives 0.
  const float floats[4] = {0.999f, 1.0f, 1.2f, -0.1f};
  uint8_t bytes[4] = {};
  ASSERT_EQ(QVImageConvertDataFromFloat32(8, floats, 16, 1, bytes, 4, 1, 1, 4), 0);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), std::vector<uint8_t>({254, 255, 255, 0}));
}

TEST(ImageCopy, CopiesKeepKindAndPixels) {
  for (QVImageDataSourceType kind : {1, 2}) {
    const std::vector<uint8_t> samples = Pattern<uint8_t>(30 * 20 * 4);
    Image image = ImageWith<uint8_t>({3, 4, 30, 20}, 4, samples, kind);
    Image copy;
    ASSERT_EQ(QVImageCreateCopy(image, copy.out()), 0);
    // A different handle shows that this is a real second image and not just another reference to
    // the first.
    EXPECT_NE(copy.get(), image.get());
    EXPECT_EQ(QVImageGetDataSourceType(copy), kind);
    EXPECT_TRUE(QVImageEqual(copy, image));
  }
  EXPECT_EQ(QVImageCreateCopy(nullptr, nullptr), 1005);
}

// A paged image resampled into itself, overlapping source and destination over several tiles,
// comes out as the same blit out of a copy of the image.
TEST(ImageBlit, PagedSelfBlitEqualsTheBlitOutOfACopy) {
  const _QVRect bounds = {0, 0, 600, 420};
  struct Case {
    const char* what;
    _QVRect from, to;
  } cases[] = {
      {"enlarge over itself", {40, 30, 300, 200}, {10, 20, 530, 370}},
      {"reduce over itself", {0, 0, 600, 420}, {100, 50, 350, 260}},
  };
  for (int depth : {8, 16}) {
    for (QVBlitMode mode : {QVBlitMode(1), QVBlitMode(2), QVBlitMode(4)}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", depth " << depth << ", mode " << mode);
        const int planes = depth == 8 ? 4 : 3;
        Image self = MakeImage(bounds, depth, planes, 2, 2);
        Image target = MakeImage(bounds, depth, planes, 2, 2);
        Image copy = MakeImage(bounds, depth, planes, 2, 2);
        const size_t n = size_t(bounds.width) * bounds.height * planes;
        // The target gets the same samples too. The blit covers only part of it and whole images
        // are compared, so the pixels outside the destination rectangle must already agree.
        for (QVImageRef image : {self.get(), target.get(), copy.get()}) {
          if (depth == 8)
            WriteAll(image, Pattern<uint8_t>(n, 21));
          else
            WriteAll(image, Pattern<uint16_t>(n, 21));
        }
        // Source and destination overlap, so pixels still to be read can be overwritten by earlier
        // output. The result must be as if the whole source had been read first, which the next
        // call achieves with a separate image.
        ASSERT_EQ(QVImageBlit(self, c.from, self, c.to, mode), 0);
        ASSERT_EQ(QVImageBlit(copy, c.from, target, c.to, mode), 0);
        if (depth == 8)
          EXPECT_EQ(ReadAll<uint8_t>(self), ReadAll<uint8_t>(target));
        else
          EXPECT_EQ(ReadAll<uint16_t>(self), ReadAll<uint16_t>(target));
      }
    }
  }
}

// A same-size blit between two memory images copies rows buffer to buffer; it gives what the
// same blit out of a paged image gives, whatever the images' origins, depth and channels, and
// leaves the destination's pixels outside the rectangle alone.
TEST(ImageBlit, SameSizeCopyBetweenMemoryImagesEqualsTheCopyOutOfAPagedImage) {
  // In each case from and to have the same size, which the direct row copy depends on. In the
  // middle case from ends at y 57 + 533 = 590 while the source ends at -20 + 600 = 580, so both
  // routes must also agree on a rectangle that overruns the source.
  struct Case {
    const char* what;
    _QVRect source, from, destination, to;
  } cases[] = {
      {"a corner into an image of its size", {0, 0, 300, 200}, {0, 0, 120, 80}, {0, 0, 120, 80}, {0, 0, 120, 80}},
      {"the middle into the middle, origins apart",
       {10, -20, 700, 600},
       {123, 57, 401, 533},
       {-5, 7, 450, 560},
       {20, 9, 401, 533}},
      {"one row", {0, 0, 64, 64}, {3, 40, 61, 1}, {0, 0, 64, 4}, {0, 2, 61, 1}},
  };
  for (int depth : {8, 16}) {
    for (int planes : {1, 3, 4}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", depth " << depth << ", " << planes << " channels");
        Image memory = MakeImage(c.source, depth, planes, 1);
        Image paged = MakeImage(c.source, depth, planes, 2);
        // Receives the copy out of the memory image; strip receives the one out of the paged image
        // and serves as the reference.
        Image fast = MakeImage(c.destination, depth, planes, 1);
        Image strip = MakeImage(c.destination, depth, planes, 1);
        const size_t n = size_t(c.source.width) * c.source.height * planes;
        const size_t m = size_t(c.destination.width) * c.destination.height * planes;
        for (QVImageRef image : {memory.get(), paged.get()}) {
          if (depth == 8)
            WriteAll(image, Pattern<uint8_t>(n, 5));
          else
            WriteAll(image, Pattern<uint16_t>(n, 5));
        }
        // Both destinations start out equal but filled differently from the sources, so a row that
        // is missed, or a write outside the rectangle, shows up as a difference.
        for (QVImageRef image : {fast.get(), strip.get()}) {
          if (depth == 8)
            WriteAll(image, Pattern<uint8_t>(m, 77));
          else
            WriteAll(image, Pattern<uint16_t>(m, 77));
        }
        ASSERT_EQ(QVImageBlit(memory, c.from, fast, c.to, QVBlitMode(0)), 0);
        ASSERT_EQ(QVImageBlit(paged, c.from, strip, c.to, QVBlitMode(0)), 0);
        if (depth == 8)
          EXPECT_EQ(ReadAll<uint8_t>(fast), ReadAll<uint8_t>(strip));
        else
          EXPECT_EQ(ReadAll<uint16_t>(fast), ReadAll<uint16_t>(strip));
      }
    }
  }
}

TEST(ImageBlit, AffineModeResamplesFloatImagesThroughTheWarp) {
  // Float samples have no blitter: mode 3 is the record's affine resample, opaque borders kept.
  std::vector<float> samples(4 * 4 * 4);
  // Every pixel is the same, so interpolation between neighbours changes nothing, while blending
  // with transparent surroundings would lower the values along the edges. The 8 x 8 result must
  // therefore hold the same two values throughout.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 4 == 3) ? 1.0f : 0.25f;
  Image source = ImageWith<float>({0, 0, 4, 4}, 4, samples, 1, 1);
  Image destination = MakeImage({0, 0, 8, 8}, 32, 4, 1, 2, 1);
  ASSERT_EQ(QVImageBlit(source, {0, 0, 4, 4}, destination, {0, 0, 8, 8}, kQVBlitModeAffine), 0);
  for (size_t i = 0; const float v : ReadAll<float>(destination)) EXPECT_FLOAT_EQ(v, (i++ % 4 == 3) ? 1.0f : 0.25f);
}

}  // namespace
