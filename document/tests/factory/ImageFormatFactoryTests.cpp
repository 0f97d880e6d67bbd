// The factory's routing of types, files and raw implementations to readers, the table of
// registered makers, and the base's sample conversions and pixel-count bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImageFormat.h"
#include "CImageFormatOptions.h"
#include "DocTestLog.h"
#include "ImageFormatFactory.h"
#include "QVImageLimits.h"

namespace {

// What the fake probes answer and how often they were asked.
struct ProbeState {
  // A nonzero code is returned by the DNG probe as its failure and leaves the caller's flag
  // unwritten, so dngRaw counts only while this is 0.
  int dngCode = 0;
  bool dngRaw = false;
  bool tiffRaw = false;
  int engineCode = 0;
  // Both engine probes write this flag even when they return an error. The case "raw, engine
  // fails" relies on that: support is reported as true, code 1003 is returned, and the code must
  // win.
  bool engineSupports = false;
  int dngAsked = 0, tiffAsked = 0, byFile = 0, byName = 0;
};
// The probes below capture nothing and take their answers from this one global. A test has to
// overwrite it before each ChooseReader call, or the answers and counters of the previous case
// carry over.
ProbeState gProbe;

// The members are filled by position: DNG content, TIFF content, engine asked by file, engine
// asked by camera name. The last two share their answers and differ only in the counter they
// raise, which is how a test tells the routes apart.
const ImageFormatProbes kFakeProbes{[](CFURLRef, bool* raw) {
                                      ++gProbe.dngAsked;
                                      // On failure the flag keeps whatever ChooseReader put in it.
                                      // The case with code 1029 sets dngRaw to true and still
                                      // expects the DNG reader, so the true value must not leak
                                      // through.
                                      if (!gProbe.dngCode) *raw = gProbe.dngRaw;
                                      return gProbe.dngCode;
                                    },
                                    [](CFURLRef) {
                                      ++gProbe.tiffAsked;
                                      return gProbe.tiffRaw;
                                    },
                                    [](CFURLRef, bool* supported) {
                                      ++gProbe.byFile;
                                      *supported = gProbe.engineSupports;
                                      return gProbe.engineCode;
                                    },
                                    [](CFStringRef, CFStringRef, bool* supported) {
                                      ++gProbe.byName;
                                      *supported = gProbe.engineSupports;
                                      return gProbe.engineCode;
                                    }};

// The caller owns the returned URL and must release it. The last argument marks the path as a file
// and not as a directory.
CFURLRef Url(const char* path) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path),
                                                 static_cast<CFIndex>(strlen(path)), false);
}

TEST(ImageFormatRouting, TypesAndFiles) {
  using K = ImageFormatKind;
  struct Case {
    const char* what;
    QVImageFormatType type;
    const char* path;  // null: no URL and no extension
    const char* ext;
    // The implementation asked for; 0 leaves the choice to the factory. implOut is the one that
    // was settled on, which can differ: 3 asked for with an engine that cannot decode gives 1.
    int impl;
    ProbeState probe;
    K kind;
    int implOut;
    // Set only where one reader serves two types: Photoshop handles 4 and 7, and 7 is passed on so
    // that the object knows which one it is. The other rows expect 0.
    QVImageFormatType objectType;
  } cases[] = {
      {"jpeg", 2, nullptr, nullptr, 0, {}, K::JPEG, 0, 0},
      {"tiff without a file", 3, nullptr, nullptr, 0, {}, K::TIFF, 0, 0},
      {"psd", 4, nullptr, nullptr, 0, {}, K::Photoshop, 0, 0},
      {"psb is Photoshop typed 7", 7, nullptr, nullptr, 0, {}, K::Photoshop, 0, 7},
      {"jpeg 2000", 6, nullptr, nullptr, 0, {}, K::JPEG2000, 0, 0},
      {"png", 8, nullptr, nullptr, 0, {}, K::PNG, 0, 0},
      {"dng by type", 9, nullptr, nullptr, 0, {}, K::DNG, 0, 0},
      {"layered photo", 10, nullptr, nullptr, 0, {}, K::QVPhoto, 0, 0},
      {"heic", 11, nullptr, nullptr, 0, {}, K::HEIC, 0, 0},
      {"unknown", 0, nullptr, nullptr, 0, {}, K::None, 0, 0},
      {"unused type 1", 1, nullptr, nullptr, 0, {}, K::None, 0, 0},
      {"descriptor without codec", 12, nullptr, nullptr, 0, {}, K::None, 0, 0},
      // DNG files: decided by the content, whatever the type.
      {"linear raw dng", 9, "/x/a.dng", "dng", 0, {.dngRaw = true}, K::RawEngine, 3, 0},
      {"rendered dng", 9, "/x/a.dng", "dng", 1, {.dngRaw = false}, K::DNG, 4, 0},
      {"DNG upper case, type ignored", 2, "/x/a.DNG", "DNG", 0, {.dngRaw = true}, K::RawEngine, 3, 0},
      {"dng that does not parse", 9, "/x/a.dng", "dng", 0, {.dngCode = 1029, .dngRaw = true}, K::DNG, 4, 0},
      // TIFF files: the raw-writing cameras go to the raw branch.
      {"plain tif", 3, "/x/a.tif", "tif", 0, {.tiffRaw = false}, K::TIFF, 0, 0},
      {"raw tif, engine decodes",
       3,
       "/x/a.tif",
       "tif",
       0,
       {.tiffRaw = true, .engineSupports = true},
       K::RawEngine,
       3,
       0},
      {"raw tif, engine does not", 3, "/x/a.tif", "tif", 0, {.tiffRaw = true}, K::LibRaw, 1, 0},
      // The raw branch by the implementation wanted.
      {"raw, LibRaw wanted", 5, "/x/a.nef", "nef", 1, {.engineSupports = true}, K::LibRaw, 1, 0},
      {"raw, system wanted", 5, "/x/a.nef", "nef", 2, {.engineSupports = true}, K::SystemDecoder, 2, 0},
      {"raw, DNG reader wanted", 5, "/x/a.nef", "nef", 4, {.engineSupports = true}, K::None, 4, 0},
      {"raw, previews wanted", 5, "/x/a.nef", "nef", 5, {.engineSupports = true}, K::None, 5, 0},
      {"raw, engine decodes", 5, "/x/a.nef", "nef", 0, {.engineSupports = true}, K::RawEngine, 3, 0},
      {"raw, engine wanted but cannot", 5, "/x/a.nef", "nef", 3, {}, K::LibRaw, 1, 0},
      {"raw, engine fails", 5, "/x/a.nef", "nef", 0, {.engineCode = 1003, .engineSupports = true}, K::LibRaw, 1, 0},
      {"raw stream, engine cannot", 5, nullptr, nullptr, 0, {}, K::LibRaw, 1, 0},
  };
  for (const Case& c : cases) {
    // The rows leave the counters at 0, so this copy installs the answers and resets the counts in
    // one step.
    gProbe = c.probe;
    CFURLRef url = c.path ? Url(c.path) : nullptr;
    CFStringRef ext = c.ext ? CFStringCreateWithCString(nullptr, c.ext, kCFStringEncodingUTF8) : nullptr;
    DocLogCapture log;
    ImageFormatChoice choice = ChooseReader(c.type, url, ext, c.impl, nullptr, kFakeProbes);
    EXPECT_EQ(choice.kind, c.kind) << c.what;
    EXPECT_EQ(choice.implementation, c.implOut) << c.what;
    EXPECT_EQ(choice.objectType, c.objectType) << c.what;
    // A miss of the raw engine on a file is logged once, with the file's URL.
    const bool failOver = c.kind == K::LibRaw && c.impl != 1 && url;
    // Asking for LibRaw outright is no miss, and a stream has no URL to log, so both expect no
    // line. The prefix stops before the extension so that it fits the .tif and the .nef rows
    // alike.
    EXPECT_EQ(log.Lines("Failing over to LibRaw for file:///x/a."), failOver ? 1 : 0) << c.what;
    // A probe's error does not stop the routing: a reader is still chosen, and the code shows up
    // as one logged event.
    if (c.probe.dngCode) {
      EXPECT_EQ(log.Events(c.probe.dngCode), 1) << c.what;
    }
    if (c.probe.engineCode) {
      EXPECT_EQ(log.Events(c.probe.engineCode), 1) << c.what;
    }
    // Implementations 1 and 2 are settled without the engine. This also covers the rendered DNG
    // row, which asks for 1 and gets 4 from the file's content.
    if (c.impl == 1 || c.impl == 2) {
      EXPECT_EQ(gProbe.byFile + gProbe.byName, 0) << c.what << ": the engine is not asked";
    }
    // CFRelease must not be given null, and the rows without a path or extension have nothing to
    // release.
    if (url) CFRelease(url);
    if (ext) CFRelease(ext);
  }
}

// With a camera make and model in the options the engine is asked by name; with either
// missing or empty, by the file.
TEST(ImageFormatRouting, EngineAskedByCameraNameWhenBothAreGiven) {
  struct Case {
    const char* make;
    const char* model;
    bool byName;
  } cases[] = {{"Nikon", "D850", true}, {"Nikon", "", false}, {nullptr, "D850", false}, {nullptr, nullptr, false}};
  CFURLRef url = Url("/x/a.nef");
  for (const Case& c : cases) {
    gProbe = {};
    // Support is granted in every row, so the choice is RawEngine each time and only the counters
    // show which question was asked.
    gProbe.engineSupports = true;
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    // A null text leaves the option unset, while "" sets an empty string, so the table covers both
    // missing and empty. The string is released straight after the setter, so the options need a
    // reference of their own until ChooseReader reads them.
    auto set = [](const char* text, auto setter) {
      if (!text) return;
      CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
      setter(s);
      CFRelease(s);
    };
    set(c.make, [&](CFStringRef s) { options->SetCameraMake(s); });
    set(c.model, [&](CFStringRef s) { options->SetCameraModel(s); });
    ImageFormatChoice choice = ChooseReader(5, url, CFSTR("nef"), 0, options.get(), kFakeProbes);
    EXPECT_EQ(choice.kind, ImageFormatKind::RawEngine);
    EXPECT_EQ(gProbe.byName, c.byName ? 1 : 0) << (c.make ? c.make : "-") << "/" << (c.model ? c.model : "-");
    // Together the two counters show that the engine was asked exactly once, by one route and not
    // by both.
    EXPECT_EQ(gProbe.byFile, c.byName ? 0 : 1);
  }
  CFRelease(url);
}

// A format object that reads and writes nothing, to see what the factory makes.
class NullFormat : public CImageFormat {
 public:
  int Open(CFURLRef, CFStringRef) override { return 0; }
  int Close() override { return 0; }
  // Creating and saving refuse instead of returning 0, since a success here would promise a
  // document that was never made.
  int CreateDoc(CImageDoc**) override { return kQVResultInvalidRequest; }
  int SaveDoc(CImageDoc*) override { return kQVResultInvalidRequest; }
};

TEST(ImageFormatFactory, MakesOnlyRegisteredKinds) {
  // Register hands back the maker it replaces, and a null maker takes the kind out of the table.
  // The old maker is kept because the table outlives this test and is put back at the end.
  ImageFormatMaker old = ImageFormatFactory::Register(ImageFormatKind::Photoshop, nullptr);
  QVImageFormatImplementation impl = 0;
  EXPECT_EQ(CImageFormat::CreateFromType(kQVImageFormatPSD, &impl, nullptr), nullptr) << "not registered";

  ImageFormatFactory::Register(ImageFormatKind::Photoshop, []() -> CImageFormat* { return new NullFormat; });
  QVRef<CImageFormat> psd(CImageFormat::CreateFromType(kQVImageFormatPSD, &impl, nullptr));
  QVRef<CImageFormat> psb(CImageFormat::CreateFromType(kQVImageFormatPSB, &impl, nullptr));
  ASSERT_TRUE(psd && psb);
  // One maker serves both types, so the difference comes from the factory: only PSB gets its type
  // set on the object, as the objectType column of the routing table expects.
  EXPECT_EQ(psd->GetType(), 0);
  EXPECT_EQ(psb->GetType(), kQVImageFormatPSB);
  // QVRef takes over the reference that creation returned without adding one, so a fresh object
  // counts 1.
  EXPECT_EQ(psd->RefCount(), 1);
  EXPECT_NE(psd->GetOptions(), nullptr) << "a format starts with default options";

  // By file: the URL becomes the file path; a name without extension gets nothing.
  CFURLRef file = Url("/x/holiday.final.psd");
  // Only the part after the last dot selects the reader, so ".final" is no obstacle. The second
  // path is named "psd" but has no dot, so it has no extension to go by.
  QVRef<CImageFormat> byFile(CImageFormat::CreateFromFile(file, &impl, nullptr));
  ASSERT_TRUE(byFile);
  EXPECT_TRUE(CFEqual(byFile->GetFilePath(), file));
  CFURLRef bare = Url("/x/psd");
  EXPECT_EQ(CImageFormat::CreateFromFile(bare, &impl, nullptr), nullptr);
  CFRelease(bare);
  CFRelease(file);
  ImageFormatFactory::Register(ImageFormatKind::Photoshop, old);
}

TEST(ImageFormatSamples, FifteenBitConversions) {
  struct Case {
    uint16_t full, fifteen;
  } cases[] = {{0, 0}, {65535, 32768}, {1, 1}, {2, 1}, {32768, 16384}, {65534, 32767}};
  for (const Case& c : cases) {
    // Full scale is 32768 here, not 32767. The expected values agree with (v + 1) / 2 rounded
    // down: 1 gives 1, 2 gives 1, 65534 gives 32767 and 65535 gives 32768. The size argument
    // counts bytes, not samples.
    uint16_t v = c.full;
    CImageFormat::ConvertFFFFto8000(&v, sizeof v);
    EXPECT_EQ(v, c.fifteen) << c.full;
  }
  // The expected values agree with v * 65535 / 32768 rounded down: 16384 gives 32767.5 and so
  // 32767, and 32767 gives just over 65533. The round trip is therefore not exact: 65534 goes to
  // 32767 and comes back as 65533.
  uint16_t back[] = {0, 32768, 16384, 32767};
  CImageFormat::Convert8000toFFFF(back, sizeof back);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 65535);
  EXPECT_EQ(back[2], 32767);
  EXPECT_EQ(back[3], 65533);
  // Values above the 15-bit range are clamped, not wrapped.
  uint16_t over = 40000;
  // 40000 would scale to 79998, which does not fit 16 bits and would wrap to 14462, turning a
  // bright sample dark.
  CImageFormat::Convert8000toFFFF(&over, sizeof over);
  EXPECT_EQ(over, 65535);
  // An odd byte count leaves the last byte alone.
  uint8_t odd[3] = {0xFF, 0xFF, 0x7F};
  CImageFormat::ConvertFFFFto8000(odd, sizeof odd);
  EXPECT_EQ(odd[2], 0x7F);
}

TEST(ImageFormatSamples, InvertBySampleSize) {
  // Each sample is subtracted from its full scale: 0xFFFF - 0x1234 = 0xEDCB. The last argument is
  // again a size in bytes.
  uint16_t words[] = {0x0000, 0x1234};
  CImageFormat::Invert(words, 16, sizeof words);
  EXPECT_EQ(words[0], 0xFFFF);
  EXPECT_EQ(words[1], 0xEDCB);
  uint8_t bytes[] = {0x00, 0x0F};
  CImageFormat::Invert(bytes, 8, sizeof bytes);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xF0);
}

TEST(ImageFormatLimits, PixelCountFromHeaders) {
  // The limit is shared by the process, so the old value is restored at the end and later tests do
  // not run with 1000 pixels.
  const int64_t saved = QVImageGetPixelLimit();
  ASSERT_EQ(QVImageSetPixelLimit(1000), 0);
  DocLogCapture log;
  // The limit itself is allowed: 100 x 10 is exactly 1000. One pixel more is refused, as is 40 x
  // 26 = 1040, where neither side is large by itself.
  EXPECT_EQ(CImageFormat::CheckPixelCount(100, 10), 0);
  EXPECT_EQ(CImageFormat::CheckPixelCount(1001, 1), 1002);
  EXPECT_EQ(CImageFormat::CheckPixelCount(40, 26), 1002);
  // The product is 2 to the power of 80, whose low 64 bits are all zero. A plain 64-bit
  // multiplication would see 0 pixels and let the image pass.
  EXPECT_EQ(CImageFormat::CheckPixelCount(INT64_C(1) << 40, INT64_C(1) << 40), 1002) << "no overflow";
  // An empty side is a bad argument with its own code, not an oversized image, so the count below
  // stays at the three oversized calls.
  EXPECT_EQ(CImageFormat::CheckPixelCount(0, 10), 1005);
  EXPECT_EQ(log.Events(1002), 3);
  QVImageSetPixelLimit(saved);
}

}  // namespace
