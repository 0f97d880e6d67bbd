// Resize documents and their builder: the working pixels and their conversion in bands, the output
// size of the scale times the crop, refusals (two layers, not RGB, a bad archive) that hand out no
// document, the pixel budget's cut, a cancel, merges and syncs, and the stack registry of the
// start-up.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "GDModel.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackSettings.h"
#include "QVCoreFilterMgr.h"
#include "QVLayer.h"
#include "QVUtilsDictionary.h"

namespace {

// Makes an 8-bit image in memory that the caller must release. The samples run through i * 37 %
// 251, so sample 7 is 259 % 251 = 8, and a shifted or swapped read shows up as wrong values. The
// checks are EXPECT because gtest's ASSERT macros only work in functions that return void.
QVImageRef Image(int w, int h, int channels = 3, QVColorSpaceType space = kQVColorSpaceRGB) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, channels, space, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> p(size_t(w) * h * channels);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * 37) % 251);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, p.data(), int64_t(w) * channels), 0);
  return image;
}

// A layer archive of the document-size keys.
CFDataRef Archive(GDResizeType type, double v1, double v2, int units = 0, _QVRectF crop = GDFilterCrop::kInfinite) {
  // The 64 is widened before the shift because 64 << 30 does not fit in a 32-bit int.
  GDBundleDocumentSize b(int64_t(64) << 30);
  b.setResizeData({type, DimUnits(units), v1, v2});
  b.setCropRect(crop);
  // The crop is on even for the default infinite rectangle, so those archives also prove that an
  // unbounded crop leaves the whole picture: 60 x 40 at 200 % still gives 120 x 80.
  b.setCropEnabled(true);
  return GDStackSettings::createArchive(b);
}

// An archive whose keys are written as given.
CFDataRef RawArchive(double width, double height, int type) {
  // Writes the keys directly instead of going through the size bundle, so that values such as NaN
  // or a negative width reach the reader exactly as given.
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueDouble(d, CFSTR("WidthPref"), width);
  QVUtilsCFDictionarySetValueDouble(d, CFSTR("HeightPref"), height);
  QVUtilsCFDictionarySetValueInt(d, CFSTR("ResizeTypePref"), type);
  // The data is a new object that the caller releases; the dictionary is no longer needed once it
  // has been serialised.
  CFDataRef data = CFPropertyListCreateData(nullptr, d, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  CFRelease(d);
  return data;
}

// Builds one document per archive from the same 8-bit pixels and compares the rendered size with a
// table. The document must hold 16-bit ProPhoto pixels whatever the source depth, and a null
// archive must give the photo's own size.
TEST(ResizeDoc, BuiltFromPixelsRendersTheScaleTimesTheCrop) {
  QVImageRef pixels = Image(60, 40);
  const struct {
    const char* what;
    CFDataRef archive;
    // Sizes worked out by hand. Long Edge 90 scales the 60 side by 1.5, so the 40 side becomes 60;
    // the 30 x 20 crop at 200 % gives 60 x 40.
    int width, height;
  } cases[] = {
      {"none", nullptr, 60, 40},
      {"Percentage 200", Archive(kGDResizePercentage, 200, 200, 4), 120, 80},
      {"Percentage 250", Archive(kGDResizePercentage, 250, 250, 4), 150, 100},
      {"Long Edge 90", Archive(kGDResizeLongEdge, 90, 90), 90, 60},
      {"half", Archive(kGDResizePercentage, 50, 50, 4), 30, 20},
      {"crop at 200 %", Archive(kGDResizePercentage, 200, 200, 4, {10, 10, 30, 20}), 60, 40},
  };
  for (const auto& c : cases) {
    GDStackDocCtrlr* doc = nullptr;
    // ASSERT, since the lines below use the document at once and a failed build hands out none.
    ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, c.archive, &doc), 0) << c.what;
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->numLayers(), 1);
    EXPECT_EQ(QVImageGetDepth(doc->baseImage()), 16) << c.what;
    EXPECT_EQ(QVColorProfileGetStandard(doc->colorProfile()), kQVColorProfileStandardProPhoto22);
    QVImageRef out = nullptr;
    ASSERT_EQ(doc->createImage(&out, nullptr), 0) << c.what;
    EXPECT_EQ(QVImageGetWidth(out), c.width) << c.what;
    EXPECT_EQ(QVImageGetHeight(out), c.height) << c.what;
    QVImageRelease(out);
    doc->Release();
    // CFRelease crashes on null, and the "none" case has no archive.
    if (c.archive) CFRelease(c.archive);
  }
  QVImageRelease(pixels);
}

// A crop is scaled where it lies in the working pixels: the output of each engine is the one of a
// document whose working pixels are only the crop (the crop's edges read mirrored, as a photo's).
TEST(ResizeDoc, ACropIsEnlargedAsADocumentOfOnlyTheCrop) {
  QVImageRef pixels = Image(90, 70);
  // The crop spans 17 to 67 across and 11 to 51 down in a 90 x 70 photo, so there are real
  // neighbours on all four sides. An engine that read them instead of mirroring the crop's edge
  // would give different border pixels.
  const _QVRect crop{17, 11, 50, 40};
  const struct {
    const char* what;
    ResizeAlgorithm algorithm;
    double percent;
  } cases[] = {{"enlarger", kGDAlgorithmFractal, 300},
               {"bicubic", kGDAlgorithmBicubic, 150},
               {"reduced", kGDAlgorithmBicubic, 50},
               {"AI", ResizeAlgorithm(kGDAlgorithmAIFirst + 1), 250}};
  for (const auto& c : cases) {
    // Both documents get their settings from this one lambda, so the crop rectangle is the only
    // thing in which the two archives differ.
    auto archive = [&](_QVRectF rect) {
      GDBundleDocumentSize b(int64_t(64) << 30);
      b.setResizeData({kGDResizePercentage, kDimPercent, c.percent, c.percent});
      b.setAlgorithm(c.algorithm);
      b.setCropRect(rect);
      b.setCropEnabled(true);
      return GDStackSettings::createArchive(b);
    };
    CFDataRef cropped = archive({float(crop.x), float(crop.y), float(crop.width), float(crop.height)});
    CFDataRef whole = archive(GDFilterCrop::kInfinite);
    GDStackDocCtrlr* a = nullptr;
    ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, cropped, &a), 0) << c.what;
    // The same working pixels, only the crop of them.
    QVImageRef only = nullptr;
    // Taking the parameters of the base image keeps the depth, channels and colour space of the
    // second document the same as the first's; only the bounds and the data source are replaced.
    _QVImageCreateParams params{};
    ASSERT_EQ(QVImageGetCreateParams(a->baseImage(), &params), 0);
    params.bounds = {0, 0, crop.width, crop.height};
    params.dataSourceType = kQVImageDataSourceMemory;
    ASSERT_EQ(QVImageCreateWithParams3(&params, &only), 0);
    std::vector<uint16_t> samples(size_t(crop.width) * crop.height * 3);
    // A row is crop.width * 6 bytes, three channels of two bytes each: 300 bytes here. The samples
    // come from the already converted base image, so no second colour conversion can add a
    // difference of its own.
    ASSERT_EQ(QVImageRead(a->baseImage(), crop, 0, 2, samples.data(), int64_t(crop.width) * 6), 0);
    ASSERT_EQ(QVImageWrite(only, params.bounds, 0, 2, samples.data(), int64_t(crop.width) * 6), 0);
    QVRef<GDStackDocCtrlr> b(new GDStackDocCtrlr(only, int64_t(64) << 30));
    // The local reference can go here although the document goes on to render from these pixels; b
    // itself is released by its QVRef, unlike a, which needs an explicit Release.
    QVImageRelease(only);
    ASSERT_EQ(b->loadArchive(whole), 0) << c.what;
    QVImageRef fromCrop = nullptr, fromOnly = nullptr;
    ASSERT_EQ(a->createImage(&fromCrop, nullptr), 0) << c.what;
    ASSERT_EQ(b->createImage(&fromOnly, nullptr), 0) << c.what;
    // The sizes have to match before the pixels are read, because the bounds of the first render
    // are used for reading both.
    ASSERT_EQ(QVImageGetWidth(fromCrop), QVImageGetWidth(fromOnly)) << c.what;
    ASSERT_EQ(QVImageGetHeight(fromCrop), QVImageGetHeight(fromOnly)) << c.what;
    const _QVRect r = QVImageGetBounds(fromCrop);
    std::vector<uint16_t> x(size_t(r.width) * r.height * 3), y(x.size());
    ASSERT_EQ(QVImageRead(fromCrop, r, 0, 2, x.data(), int64_t(r.width) * 6), 0);
    ASSERT_EQ(QVImageRead(fromOnly, r, 0, 2, y.data(), int64_t(r.width) * 6), 0);
    // Counting the differing samples gives a short message with the extent of the damage, where
    // comparing the vectors would print their contents. At 300 % the render is 150 x 120, so
    // 54,000 samples are compared.
    int differ = 0;
    for (size_t i = 0; i < x.size(); ++i) differ += x[i] != y[i];
    EXPECT_EQ(differ, 0) << c.what << " of " << x.size();
    QVImageRelease(fromCrop);
    QVImageRelease(fromOnly);
    a->Release();
    CFRelease(cropped);
    CFRelease(whole);
  }
  QVImageRelease(pixels);
}

// The conversion in bands on several threads gives the bytes of the core's one conversion, into
// another image and in place; rows are split unevenly (1100 over 4 bands).
TEST(ResizeDoc, ConversionInBandsIsTheWholeConversion) {
  // Tall and narrow, so that there are plenty of rows to share out between the bands while the
  // image stays small.
  const int w = 70, h = 1100;
  QVImageRef pixels = Image(w, h);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef pro = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVImageRef whole = nullptr, banded = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &whole), 0);
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &banded), 0);
  ASSERT_EQ(
      QVColorProfileConvertProfile2(srgb, pro, pixels, whole, {0, 0, w, h}, 1, kQVColorProfileRenderIntentRelative), 0);
  ASSERT_EQ(GDStackDocBuilder::convertProfile(srgb, pro, pixels, banded, 4), 0);
  // Reads a whole 16-bit image into a vector, so that two images can be compared sample for sample
  // with a single EXPECT_EQ.
  auto samples = [&](QVImageRef image) {
    std::vector<uint16_t> v(size_t(w) * h * 3);
    EXPECT_EQ(QVImageRead(image, {0, 0, w, h}, 0, 2, v.data(), int64_t(w) * 6), 0);
    return v;
  };
  // Read now because the in-place conversion below overwrites whole. Both images must hold the
  // same samples at this point, or the comparison after the way back would start from different
  // input.
  const std::vector<uint16_t> expected = samples(whole);
  EXPECT_EQ(samples(banded), expected);
  // Back into sRGB in place, against the core's own in-place conversion.
  ASSERT_EQ(
      QVColorProfileConvertProfile2(pro, srgb, whole, whole, {0, 0, w, h}, 1, kQVColorProfileRenderIntentRelative), 0);
  // Source and target are the same image, so a band must not read rows that another band has
  // already converted. 1100 rows do not divide by 3 (3 x 366 leaves 2), so the bands cannot all be
  // equally tall.
  ASSERT_EQ(GDStackDocBuilder::convertProfile(pro, srgb, banded, banded, 3), 0);
  EXPECT_EQ(samples(banded), samples(whole));
  // A null source is answered with an error code. This comes last, when the contents of banded no
  // longer matter.
  EXPECT_EQ(GDStackDocBuilder::convertProfile(srgb, pro, nullptr, banded, 4), 1005);
  QVImageRelease(banded);
  QVImageRelease(whole);
  QVColorProfileRelease(pro);
  QVColorProfileRelease(srgb);
  QVImageRelease(pixels);
}

// Pixels already in the working space are copied, not converted: 8-bit ones widened, and the colour
// channels of pixels with transparency (a layered photo's composite) taken without it.
TEST(ResizeDoc, WorkingSpacePixelsAreCopiedAtSixteenBitsWithoutTransparency) {
  const int w = 50, h = 300;  // more rows than one band of the copy
  QVColorProfileRef pro = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  // Covers both depths with and without a fourth channel, so widening and dropping the
  // transparency are tested separately and together.
  const struct { int depth, channels; } cases[] = {{8, 3}, {16, 4}, {8, 4}, {16, 3}};
  for (const auto& c : cases) {
    QVImageRef pixels = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, w, h}, c.depth, c.channels, kQVColorSpaceRGB, c.channels == 4 ? 1 : 0,
                                       kQVImageDataSourceMemory, &pixels),
              0);
    const size_t n = size_t(w) * h * c.channels;
    std::vector<uint16_t> wide(n);
    std::vector<uint8_t> narrow(n);
    // Both buffers are filled in every case, though only the one matching the depth is written to
    // the image. The wide pattern runs up to 65520, so a copy that lost the low or high byte would
    // be noticed.
    for (size_t i = 0; i < n; ++i) narrow[i] = uint8_t((i * 37) % 251), wide[i] = uint16_t(i * 997 % 65521);
    // The cast gives both branches of the conditional a common type; without it uint8_t* and
    // uint16_t* would not compile together.
    const void* samples = c.depth == 8 ? static_cast<const void*>(narrow.data()) : wide.data();
    // The row length is in bytes: 50 pixels of 4 channels at 16 bits make 50 * 4 * 16 / 8 = 400.
    // The fourth channel is written with pattern values too, so any blending with it would change
    // the colours.
    ASSERT_EQ(QVImageWrite(pixels, {0, 0, w, h}, 0, c.channels - 1, samples, int64_t(w) * c.channels * c.depth / 8), 0);
    QVImageRef working = nullptr;
    ASSERT_EQ(GDStackDocBuilder::createWorkingImage(pixels, pro, &working), 0) << c.depth << " " << c.channels;
    EXPECT_EQ(QVImageGetDepth(working), 16);
    // Must hold before the read below, which asks for planes 0 to 2 and a layout of three samples
    // per pixel.
    ASSERT_EQ(QVImageGetNumPlanes(working), 3);
    std::vector<uint16_t> out(size_t(w) * h * 3);
    ASSERT_EQ(QVImageRead(working, {0, 0, w, h}, 0, 2, out.data(), int64_t(w) * 6), 0);
    int wrong = 0;
    for (size_t p = 0; p < size_t(w) * h; ++p)
      for (int k = 0; k < 3; ++k) {
        // The source steps by its own channel count and the result by 3. Pixel 2 of a four-channel
        // source starts at sample 8 but at sample 6 in the result, which is how the transparency
        // is skipped.
        const size_t i = p * c.channels + k;
        // Multiplying by 257 maps the 8-bit range onto the full 16-bit range: 255 * 257 = 65535.
        const int expected = c.depth == 8 ? narrow[i] * 257 : wide[i];
        // A widened sample may be off by up to one 8-bit step, 257, to leave room for another way
        // of scaling. A 16-bit sample has to be exact.
        wrong += std::abs(int(out[p * 3 + k]) - expected) > (c.depth == 8 ? 257 : 0);
      }
    EXPECT_EQ(wrong, 0) << c.depth << " " << c.channels;
    QVImageRelease(working);
    QVImageRelease(pixels);
  }
  QVColorProfileRelease(pro);
}

// Each kind of refusal has its own code: 1029 for impossible sizes, 1005 for an archive that
// cannot be used, 1052 for pixels that are not RGB and 1003 for a second layer. In every case the
// out pointer must end up null.
TEST(ResizeDoc, RefusalsHandOutNoDocument) {
  QVImageRef pixels = Image(20, 10);
  QVImageRef grey = Image(20, 10, 1, kQVColorSpaceGray);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One byte above the limit, the smallest archive that must be refused for its size.
  const std::vector<char> huge(size_t(GDStackSettings::kMaxArchiveBytes) + 1, ' ');
  CFDataRef big = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(huge.data()), CFIndex(huge.size()));
  // 15 is the length of the text without its terminating zero.
  CFDataRef junk = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("<plist><array/>"), 15);
  const struct {
    const char* what;
    QVImageRef image;
    CFDataRef archive;
    int expected;
  } cases[] = {
      {"NaN width", pixels, RawArchive(nan, 10, 3), 1029},
      {"negative", pixels, RawArchive(-5, -5, 6), 1029},
      {"zero dimensions", pixels, RawArchive(100, 0, 0), 1029},
      {"nothing asked", pixels, RawArchive(0, 0, 6), 1029},
      {"over a megabyte", pixels, big, 1005},
      {"not a dictionary", pixels, junk, 1005},
      {"grey pixels", grey, nullptr, 1052},
  };
  for (const auto& c : cases) {
    // A marker that is never dereferenced. Starting from null would hide a builder that returns an
    // error without writing the out pointer.
    GDStackDocCtrlr* doc = reinterpret_cast<GDStackDocCtrlr*>(0x1);
    EXPECT_EQ(GDStackDocBuilder::makeDocCtrlr(c.image, nullptr, c.archive, &doc), c.expected) << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
    // A refused archive still belongs to the caller, who releases it as after a success.
    if (c.archive) CFRelease(c.archive);
  }
  // A document of two layers.
  QVDocRef two = QVDocCreateWithParams({0, 0, 20, 10}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  for (int i = 0; i < 2; ++i) {
    QVLayerRef layer = QVDocAddLayerParams(two, CFSTR("Layer"), {0, 0, 20, 10}, true, 0, 0, -1);
    QVLayerSetImage(layer, pixels);
  }
  GDStackDocCtrlr* doc = nullptr;
  EXPECT_EQ(GDStackDocBuilder::makeDocCtrlr(two, nullptr, &doc), 1003);
  EXPECT_EQ(doc, nullptr);
  QVDocRelease(two);
  // The same kind of document with one layer is accepted, which shows that the refusal above was
  // due to the number of layers. The archive takes effect on this path as well: 20 pixels at 200 %
  // make 40.
  QVDocRef one = QVDocCreateWithParams({0, 0, 20, 10}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  QVLayerSetImage(QVDocAddLayerParams(one, CFSTR("Background"), {0, 0, 20, 10}, true, 0, 0, -1), pixels);
  CFDataRef twice = Archive(kGDResizePercentage, 200, 200, 4);
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(one, twice, &doc), 0);
  EXPECT_EQ(doc->outputBounds().width, 40);
  doc->Release();
  CFRelease(twice);
  QVDocRelease(one);
  QVImageRelease(grey);
  QVImageRelease(pixels);
}

// A size far above the budget is not an error: the builder succeeds, the document reports that its
// scale was cut, and the render has the reduced size that the document states.
TEST(ResizeDoc, ASizeBeyondTheBudgetIsCutNotAllocated) {
  QVImageRef pixels = Image(300, 200);
  CFDataRef archive = Archive(kGDResizePercentage, 100000, 100000, 4);  // 300,000 x 200,000 asked
  GDStackDocCtrlr* doc = nullptr;
  // 24 MB of memory: a budget of a million pixels.
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive, &doc, 24 << 20), 0);
  EXPECT_TRUE(doc->scaleWasClamped());
  const _QVRect out = doc->outputBounds();
  // The budget of 24 << 20 bytes at 24 bytes a pixel is 1 << 20 pixels. The product is taken in 64
  // bits so that an uncut size could not overflow and pass by accident.
  EXPECT_LE(int64_t(out.width) * out.height, 1 << 20);
  // The cut must also use the budget well. Falling back to the photo's own 300 x 200, only 60,000
  // pixels, would fail here; about 1254 x 836 would fill it.
  EXPECT_GT(int64_t(out.width) * out.height, 1 << 19);
  QVImageRef made = nullptr;
  ASSERT_EQ(doc->createImage(&made, nullptr), 0);
  EXPECT_EQ(QVImageGetWidth(made), out.width);
  QVImageRelease(made);
  doc->Release();
  CFRelease(archive);
  QVImageRelease(pixels);
}

// A cancelled render returns 1007 and hands out no image.
TEST(ResizeDoc, CancelDuringAnEnlargement) {
  QVImageRef pixels = Image(400, 300);
  CFDataRef archive = Archive(kGDResizePercentage, 400, 400, 4);
  GDStackDocCtrlr* doc = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive, &doc), 0);
  doc->documentSize().setAlgorithm(kGDAlgorithmFractal);
  QVProgressRef progress = QVProgressCreate();
  // The cancel is set before the render starts, so the result does not depend on how fast the
  // machine is.
  QVProgressSetCancel(progress, true);
  // Again a marker that is never dereferenced, so the check below proves that createImage writes
  // null itself.
  QVImageRef made = reinterpret_cast<QVImageRef>(0x1);
  EXPECT_EQ(doc->createImage(&made, progress), 1007);
  EXPECT_EQ(made, nullptr);
  QVProgressRelease(progress);
  doc->Release();
  CFRelease(archive);
  QVImageRelease(pixels);
}

// Follows one document through a snapshot and its restoring, a merge of a partial preset, and the
// dictionary made for the host. Each step relies on the settings left by the one before it.
TEST(ResizeDoc, SnapshotsMergesAndTheHostsInformation) {
  QVImageRef pixels = Image(60, 40);
  CFDataRef archive = Archive(kGDResizeDimensions, 20, 10, 2);  // 20 x 10 cm
  GDStackDocCtrlr* doc = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive, &doc), 0);
  CFDataRef before = nullptr;
  ASSERT_EQ(doc->createSnapShot(before), 0);
  // Changes both the size and the algorithm, so that the snapshot has something to undo in each.
  doc->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 300, 300});
  doc->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  ASSERT_EQ(doc->applySnapShot(before), 0);
  CFDataRef again = nullptr;
  ASSERT_EQ(doc->createPresetArchive(again), 0);
  // The comparison is byte for byte, so it also requires that equal settings are written out as
  // equal archives.
  EXPECT_TRUE(CFEqual(before, again));
  // A preset of the algorithm alone merged into the layer: the size stays.
  CFMutableDictionaryRef algorithm =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueInt(algorithm, CFSTR("Algorithm"), 0);
  QVUtilsCFDictionarySetValueInt(algorithm, CFSTR("BiasYPref"), 5);
  CFDataRef preset = CFPropertyListCreateData(nullptr, algorithm, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  ASSERT_EQ(doc->mergeArchive(preset), 0);
  EXPECT_EQ(doc->documentSize().algorithm(), kGDAlgorithmFractal);
  // The bias was not set before the merge, so this value shows that the preset was really read,
  // while the width and units below show that keys it lacks were left alone.
  EXPECT_EQ(doc->documentSize().biasY(), 5);
  EXPECT_EQ(doc->documentSize().resizeData().width, 20);
  EXPECT_EQ(doc->documentSize().units(), kDimCentimetres);
  // The host's information: the output in pixels and the scale.
  CFMutableDictionaryRef host = nullptr;
  ASSERT_EQ(doc->createPhotoshopInfo(host), 0);
  const double scale = doc->documentSize().imageScaleFactor();
  EXPECT_DOUBLE_EQ(QVUtilsCFDictionaryGetValueDouble(host, CFSTR("WidthMagPref")), scale);
  // 20 cm / 2.54 * 300 ppi is about 2362.2 pixels. The tolerance of 1e-6 means that the host gets
  // the unrounded value.
  EXPECT_NEAR(QVUtilsCFDictionaryGetValueDouble(host, CFSTR("WidthPref")), 20 / 2.54 * 300, 1e-6);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("DocResUnitsPref")), 0);
  EXPECT_TRUE(QVUtilsCFDictionaryGetValueBool(host, CFSTR("ConstrainPref")));
  // The unscaled width is that of the photo, before any resizing.
  EXPECT_EQ(QVUtilsCFDictionaryGetValueDouble(host, CFSTR("WidthUnscaledPref")), 60);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("BiasYPref")), 5);
  // The gallery wrap's: off here, its thickness in pixels (2 in at 300 ppi held to the picture).
  EXPECT_FALSE(QVUtilsCFDictionaryGetValueBool(host, CFSTR("GalleryWrapEnabled")));
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(host, CFSTR("GalleryWrapUnits")), 0);
  EXPECT_GE(QVUtilsCFDictionaryGetValueDouble(host, CFSTR("GalleryWrapThickness")), 64.0);
  CFRelease(host);
  CFRelease(preset);
  CFRelease(algorithm);
  CFRelease(again);
  CFRelease(before);
  doc->Release();
  CFRelease(archive);
  QVImageRelease(pixels);
}

// A filtered merge keeps what the archive lacks; a sync gives the layer a whole group, the
// defaults for what the archive lacks; an archive of no resize group changes nothing.
TEST(ResizeDoc, FilteredMergesAndSyncs) {
  const struct {
    int mask;
    bool size, crop, sharpening, grain, tiling, wrap;
  } flags[] = {
      {0x01, true, false, false, false, false, false},
      {0x02, false, false, false, false, false, false},
      {0x04, false, true, false, false, false, false},
      {0x78, false, false, true, true, true, true},
  };
  for (const auto& f : flags) {
    // A fresh object for each mask, so no flag can carry over from the previous row.
    GDStackSettings s;
    // Bit 0x01 stands for the size and 0x04 for the crop, and 0x78 sets the remaining four groups
    // together. 0x02 turns on none of the six, which is why it alone still counts as the default
    // settings.
    s.setSettingsFlags(f.mask);
    EXPECT_EQ(s.documentSize(), f.size) << f.mask;
    EXPECT_EQ(s.crop(), f.crop) << f.mask;
    EXPECT_EQ(s.sharpening(), f.sharpening) << f.mask;
    EXPECT_EQ(s.filmGrain(), f.grain) << f.mask;
    EXPECT_EQ(s.tiling(), f.tiling) << f.mask;
    EXPECT_EQ(s.galleryWrap(), f.wrap) << f.mask;
    EXPECT_EQ(s.hasDefaultSettings(), f.mask == 0x02) << f.mask;
  }
  GDStackSettings all;
  EXPECT_TRUE(all.hasDefaultSettings());
  all.setAll();
  EXPECT_TRUE(all.documentSize() && all.crop() && all.sharpening() && all.filmGrain() && all.tiling() &&
              all.galleryWrap());

  QVImageRef pixels = Image(60, 40);
  CFDataRef archive = Archive(kGDResizeDimensions, 20, 10, 2);  // 20 x 10 cm
  CFMutableDictionaryRef algorithm =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueInt(algorithm, CFSTR("Algorithm"), 1);
  CFDataRef bicubic = CFPropertyListCreateData(nullptr, algorithm, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  CFMutableDictionaryRef other =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // A valid dictionary whose one key belongs to no resize group, to tell "nothing to apply" (1016)
  // apart from an unusable archive (1005).
  QVUtilsCFDictionarySetValueInt(other, CFSTR("Exposure"), 1);
  CFDataRef none = CFPropertyListCreateData(nullptr, other, kCFPropertyListXMLFormat_v1_0, 0, nullptr);

  GDStackDocCtrlr* doc = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive, &doc), 0);
  CFDataRef before = nullptr;
  // This archive serves twice: as the reference for the unchanged check and, further down, as the
  // snapshot that brings the settings back before the sync.
  ASSERT_EQ(doc->createPresetArchive(before), 0);
  EXPECT_EQ(doc->mergeArchiveFiltered(0x01, none), 1016);
  EXPECT_EQ(doc->syncArchive(none), 1016);
  CFDataRef after = nullptr;
  ASSERT_EQ(doc->createPresetArchive(after), 0);
  // Neither of the two refused calls may have altered any setting on its way to the error.
  EXPECT_TRUE(CFEqual(before, after));
  CFRelease(after);
  ASSERT_EQ(doc->mergeArchiveFiltered(0x01, bicubic), 0);
  EXPECT_EQ(doc->documentSize().algorithm(), kGDAlgorithmBicubic);
  // The filter lets the size group through, but the archive only carries the algorithm, so the 20
  // cm stay.
  EXPECT_EQ(doc->documentSize().resizeData().width, 20);
  EXPECT_EQ(doc->documentSize().units(), kDimCentimetres);
  // The sync: the algorithm taken, the size back at the defaults (the photo's own size).
  ASSERT_EQ(doc->applySnapShot(before), 0);
  ASSERT_EQ(doc->syncArchive(bicubic), 0);
  EXPECT_EQ(doc->documentSize().algorithm(), kGDAlgorithmBicubic);
  // The same archive that kept the width in the merge resets it here. A width of 0 asks for no
  // resizing, so the output falls back to the photo's 60 pixels.
  EXPECT_EQ(doc->documentSize().resizeData().width, 0);
  EXPECT_EQ(doc->outputBounds().width, 60);
  EXPECT_EQ(doc->mergeArchiveFiltered(0x01, nullptr), 1005);
  doc->Release();
  CFRelease(before);
  CFRelease(none);
  CFRelease(other);
  CFRelease(bicubic);
  CFRelease(algorithm);
  CFRelease(archive);
  QVImageRelease(pixels);
}

// Registration works on process-wide state, so it has to tolerate being called again, by this test
// or by others in the same run.
TEST(ResizeDoc, RegistryOfTheStartUp) {
  ASSERT_EQ(GDStackCtrlr::registerModel(nullptr), 0);
  ASSERT_EQ(GDStackCtrlr::registerModel(nullptr), 0);  // again: fine
  // The comparison covers order and count as well as names, so an entry added twice by the second
  // call would fail it.
  const QStringList expected = {"bundle_document_size_resize",
                                "bundle_algorithm_resize",
                                "bundle_sharpening_resize",
                                "bundle_film_grain_resize",
                                "bundle_tiling_resize",
                                "bundle_gallery_wrap_resize",
                                "GDFilterCrop"};
  EXPECT_EQ(GDModel::registered(), expected);
  // The crop filter must be known to the shared filter manager too, not just listed among the
  // models.
  EXPECT_NE(QVCoreFilterMgr::sharedInstance()->filterDesc(QStringLiteral("GDFilterCrop")), nullptr);
}

}  // namespace
