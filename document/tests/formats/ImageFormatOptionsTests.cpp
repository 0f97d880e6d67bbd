// Read and write options: the defaults, every option kept as set, retained values held
// once, missing handles, lens records and the lens-data override.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QVImageFormatOptions.h"

namespace {

// Ties the handle to a scope, so it is released even when an ASSERT leaves the test early, and so
// a test can check what the release gives back.
struct Options {
  Options() : ref(QVImageFormatOptionsCreate()) {}
  ~Options() { QVImageFormatOptionsRelease(ref); }
  QVImageFormatOptionsRef ref;
};

// One integer-valued option: its getter, setter, default and a value of its own to set.
struct IntOption {
  const char* name;
  // Values pass through int64_t so that flags, counts and four-byte codes fit one table.
  std::function<int64_t(QVImageFormatOptionsRef)> get;
  std::function<void(QVImageFormatOptionsRef, int64_t)> set;
  int64_t initial;
  // Must differ from the initial value, or the test could not tell a working setter from one that
  // does nothing.
  int64_t value;
};

// Pastes the option's name into its getter and setter and turns it into the text for failure
// messages. The setter's value is cast to whatever type the getter returns; decltype only inspects
// that call and does not run it.
#define INT_OPTION(Name, initial, value)                                                                   \
  IntOption {                                                                                              \
#Name, [](QVImageFormatOptionsRef o) { return static_cast<int64_t>(QVImageFormatOptionsGet##Name(o)); }, \
        [](QVImageFormatOptionsRef o, int64_t v) {                                                 \
          QVImageFormatOptionsSet##Name(o, static_cast<decltype(QVImageFormatOptionsGet##Name(o))>(v)); \
        },                                                                                         \
        initial, value \
  }

// The list is built on the first call and then shared by the tests that loop over it. An option
// added here is covered for its default, its setter and a missing handle at once.
const std::vector<IntOption>& IntOptions() {
  static const std::vector<IntOption> options = {
      INT_OPTION(JpegQuality, 100, 80),
      INT_OPTION(CompositeOnly, 0, 1),
      INT_OPTION(Load15Bit, 0, 1),
      INT_OPTION(AddTransparency, 0, 1),
      INT_OPTION(NormalizePSDLayerMasks, 0, 1),
      INT_OPTION(MetaDataOnly, 0, 1),
      INT_OPTION(NoMetaData, 0, 1),
      INT_OPTION(Load16Bit, 0, 1),
      INT_OPTION(PreviewTypes, 0, 0x242),
      INT_OPTION(AlwaysLoadComposite, 0, 1),
      INT_OPTION(SkipThumbnail, 0, 1),
      INT_OPTION(Orientation, 0, 6),
      INT_OPTION(CameraOrientation, 0, 8),
      INT_OPTION(ThreadCount, 1, 4),
      INT_OPTION(Implementation, 0, 3),
      INT_OPTION(ConvertProxyToFullSize, 1, 0),
      INT_OPTION(LoadGPUData, 0, 1),
      INT_OPTION(DataSourceType, 0, 1),
      INT_OPTION(ColorProfile, 0x73726762, 0x70703232),
      INT_OPTION(CompressType, 0, 205),
      INT_OPTION(LoadCompleteSmartPhoto, 0, 1),
      INT_OPTION(ComputeLensMatch, 0, 1),
      INT_OPTION(ComputeMatchRef, 0, 1),
  };
  return options;
}

TEST(ImageFormatOptions, DefaultsAndEveryOptionKeptAsSet) {
  Options options;
  for (const IntOption& o : IntOptions()) EXPECT_EQ(o.get(options.ref), o.initial) << o.name;
  _QVSize size = QVImageFormatOptionsGetRequestedPreviewSize(options.ref);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  EXPECT_EQ(QVImageFormatOptionsGetRawParams(options.ref), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetRefImage(options.ref), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetCameraMake(options.ref), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetCameraModel(options.ref), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetLensCorrectionData(options.ref), nullptr);
  uint8_t calibration[kQVCalibrationInfoSize];
  // The buffer is filled with a nonzero byte first, so the zeros below must have been written by
  // the getter.
  std::memset(calibration, 0xAB, sizeof calibration);
  QVImageFormatOptionsGetCalibrationInfo(options.ref, calibration);
  for (uint8_t byte : calibration) EXPECT_EQ(byte, 0);

  // Every option keeps a value of its own, independent of the others.
  for (const IntOption& o : IntOptions()) o.set(options.ref, o.value);
  // Reading starts only after every option has been set. Checking each one right after its setter
  // would miss a later setter that overwrites it.
  for (const IntOption& o : IntOptions()) EXPECT_EQ(o.get(options.ref), o.value) << o.name;
  QVImageFormatOptionsSetRequestedPreviewSize(options.ref, _QVSize{512, 384});
  size = QVImageFormatOptionsGetRequestedPreviewSize(options.ref);
  EXPECT_EQ(size.width, 512);
  EXPECT_EQ(size.height, 384);
  // The bytes change with their position, so a copy that is shifted or cut short fails the
  // comparison.
  for (size_t i = 0; i < sizeof calibration; ++i) calibration[i] = static_cast<uint8_t>(i + 1);
  QVImageFormatOptionsSetCalibrationInfo(options.ref, calibration);
  uint8_t back[kQVCalibrationInfoSize] = {};
  QVImageFormatOptionsGetCalibrationInfo(options.ref, back);
  EXPECT_EQ(std::memcmp(back, calibration, sizeof back), 0);
  // The buffer merely lends its address here; the test compares the pointer and never reads
  // through it as parameters.
  auto* params = reinterpret_cast<QVRAWPARAMETERS*>(calibration);
  QVImageFormatOptionsSetRawParams(options.ref, params);
  EXPECT_EQ(QVImageFormatOptionsGetRawParams(options.ref), params) << "borrowed, never copied";
}

TEST(ImageFormatOptions, RetainedValuesAreHeldOnce) {
  // The strings are created at run time because CFSTR constants are not counted like ordinary
  // objects, and the checks below depend on exact retain counts.
  CFStringRef make = CFStringCreateWithCString(nullptr, "Nikon", kCFStringEncodingUTF8);
  CFStringRef model = CFStringCreateWithCString(nullptr, "D70", kCFStringEncodingUTF8);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 4, 4}, 8, 3, 2, 0, 1, &image), 0);
  {
    // The inner scope makes the options go away before the last count is checked.
    Options options;
    QVImageFormatOptionsSetCameraMake(options.ref, make);
    QVImageFormatOptionsSetCameraMake(options.ref, make);
    QVImageFormatOptionsSetCameraModel(options.ref, model);
    QVImageFormatOptionsSetRefImage(options.ref, image);
    // One reference is the test's own and one belongs to the options. A setter that retained on
    // each call without releasing the old value would give 3.
    EXPECT_EQ(CFGetRetainCount(make), 2) << "the same make set twice is held once";
    EXPECT_EQ(QVImageFormatOptionsGetCameraMake(options.ref), make);
    EXPECT_EQ(QVImageFormatOptionsGetRefImage(options.ref), image);
    QVImageFormatOptionsSetCameraModel(options.ref, nullptr);
    EXPECT_EQ(CFGetRetainCount(model), 1) << "replacing releases the old value";
  }
  EXPECT_EQ(CFGetRetainCount(make), 1) << "the options give their values back";
  CFRelease(make);
  CFRelease(model);
  QVImageRelease(image);
}

TEST(ImageFormatOptions, MissingHandles) {
  // A missing handle answers 0 and not the option's default: JpegQuality gives 0 here, although a
  // fresh set of options gives 100.
  for (const IntOption& o : IntOptions()) {
    EXPECT_EQ(o.get(nullptr), 0) << o.name;
    o.set(nullptr, 5);  // nothing happens
  }
  EXPECT_EQ(QVImageFormatOptionsGetRefImage(nullptr), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetCameraMake(nullptr), nullptr);
  EXPECT_EQ(QVImageFormatOptionsGetLensCorrectionData(nullptr), nullptr);
  EXPECT_EQ(QVImageFormatOptionsSetLensCorrectionData(nullptr, nullptr), 1005);
}

TEST(ImageFormatOptions, LensRecords) {
  CFStringRef lensMake = CFSTR("Nikon"), lensModel = CFSTR("AF-S 24-70mm f/2.8G");
  // A pointer that is neither null nor valid, so the null check after the failing call proves that
  // the output was cleared. It is never dereferenced.
  QVImageFormatLensDataRef data = reinterpret_cast<QVImageFormatLensDataRef>(1);
  EXPECT_EQ(QVImageFormatCreateLensCorrectionData(lensMake, lensModel, &data, 2.8f, 50.0f, 0.0f), 1005);
  EXPECT_EQ(data, nullptr) << "no record for a zero parameter";
  // With three usable parameters, the missing output alone is enough for a refusal.
  EXPECT_EQ(QVImageFormatCreateLensCorrectionData(lensMake, lensModel, nullptr, 2.8f, 50.0f, 75.0f), 1005);
  ASSERT_EQ(QVImageFormatCreateLensCorrectionData2(CFSTR("Nikon"), CFSTR("D850"), lensMake, lensModel, &data, 2.8f,
                                                   50.0f, 75.0f),
            0);
  CFStringRef cameraModel = nullptr, make = nullptr, model = nullptr;
  float p1 = 0, p2 = 0, p3 = 0;
  // Any output the caller does not want may be null, as the camera make is here. The strings
  // received are not released, as they belong to the record.
  EXPECT_EQ(QVImageFormatGetLensCorrectionData2(data, nullptr, &cameraModel, &make, &model, &p1, &p2, &p3), 0);
  EXPECT_TRUE(CFEqual(cameraModel, CFSTR("D850")));
  EXPECT_TRUE(CFEqual(make, lensMake));
  EXPECT_TRUE(CFEqual(model, lensModel));
  EXPECT_FLOAT_EQ(p1, 2.8f);
  EXPECT_FLOAT_EQ(p2, 50.0f);
  EXPECT_FLOAT_EQ(p3, 75.0f);
  // A missing record is an error, in contrast to missing outputs, which the later call with three
  // nulls shows to be accepted.
  EXPECT_EQ(QVImageFormatGetLensCorrectionData(nullptr, &make, &model, &p1, &p2, &p3), 1005);

  Options options;
  EXPECT_EQ(QVImageFormatOptionsSetLensCorrectionData(options.ref, data), 0);
  // The options took their own reference in the setter, so the record outlives this release and
  // the getter still returns the same handle.
  QVImageFormatReleaseLensCorrectionData(data);  // the options hold the last reference
  EXPECT_EQ(QVImageFormatOptionsGetLensCorrectionData(options.ref), data);
  EXPECT_EQ(QVImageFormatGetLensCorrectionData(QVImageFormatOptionsGetLensCorrectionData(options.ref), nullptr, nullptr,
                                               &p1, nullptr, nullptr),
            0);
  EXPECT_FLOAT_EQ(p1, 2.8f);
  // There is nothing to compare: the two calls pass by returning at all.
  QVImageFormatRetainLensCorrectionData(nullptr);
  QVImageFormatReleaseLensCorrectionData(nullptr);
}

// The callback decides by lens model alone and leaves the outputs untouched when it declines. The
// strings it hands out are new copies that the receiver must release.
bool Override(CFStringRef, CFStringRef lensModel, CFStringRef* outMake, CFStringRef* outModel, float values[6]) {
  if (!CFEqual(lensModel, CFSTR("old lens"))) return false;
  *outMake = CFStringCreateCopy(nullptr, CFSTR("Maker"));
  *outModel = CFStringCreateCopy(nullptr, CFSTR("new lens"));
  // The values run from 1 to 6, so a 6 in the last slot shows that the whole array reached the
  // caller.
  for (int i = 0; i < 6; ++i) values[i] = static_cast<float>(i + 1);
  return true;
}

TEST(ImageFormatOptions, LensDataOverride) {
  CFStringRef make = nullptr, model = nullptr;
  // Starting from nines shows that a call which finds no override still clears the values.
  float values[6] = {9, 9, 9, 9, 9, 9};
  QVImageFormatSetLensDataOverrideCB(nullptr);
  EXPECT_FALSE(QVImageFormatGetLensDataOverrideCopy(CFSTR("Maker"), CFSTR("old lens"), &make, &model, values));
  EXPECT_EQ(values[0], 0) << "outputs cleared";
  QVImageFormatSetLensDataOverrideCB(Override);
  // The callback would accept this lens whatever the make, so the refusal comes from the function
  // itself, which wants a make before it asks.
  EXPECT_FALSE(QVImageFormatGetLensDataOverrideCopy(nullptr, CFSTR("old lens"), &make, &model, values));
  EXPECT_FALSE(QVImageFormatGetLensDataOverrideCopy(CFSTR("Maker"), CFSTR("other"), &make, &model, values));
  ASSERT_TRUE(QVImageFormatGetLensDataOverrideCopy(CFSTR("Maker"), CFSTR("old lens"), &make, &model, values));
  EXPECT_TRUE(CFEqual(model, CFSTR("new lens")));
  EXPECT_EQ(values[5], 6);
  CFRelease(make);
  CFRelease(model);
  // The callback is set without a handle and applies to the whole process, so it is removed again
  // for the tests that follow.
  QVImageFormatSetLensDataOverrideCB(nullptr);
}

}  // namespace
