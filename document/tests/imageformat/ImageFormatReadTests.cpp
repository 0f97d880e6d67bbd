// Reading through the image-format C interface: the reader by file, what it is handed and
// what the caller gets back; the preview read's rules; thumbnails; the JPEG content test.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "DocTestLog.h"
#include "ImageFormatTestSupport.h"
#include "QVDoc.h"
#include "QVImageFormat.h"

using namespace imageformattest;

namespace {

// Calls the image-format read functions with scripted readers in place of real decoders, then
// checks the result code, the document handed back, the log and the options the reader saw. A
// script is given its result before the call and holds what the reader was asked for afterwards,
// so most files named here need not exist. Scripts and recorders are shared state, reset or made
// anew where a test counts on them. The thumbnail tests instead build real images and compare the
// output with values worked out here, and the content test reads small files it writes itself.
struct Commands {
  static inline std::vector<int> seen;
  static int Record(QVProgressRef, QVProgressCmdType command) {
    seen.push_back(command);
    return 0;
  }
};

// The PNG file is never written: the scripted reader answers for it, and the URL supplies only the
// extension and the path the document must carry.
TEST(ImageFormatRead, FileReadHandsOutTheDocumentWithItsPath) {
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::PNG> png;
  CFURLRef url = Url(folder.Path("a.png"));
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, &Commands::Record, nullptr);
  // The list is static, so commands from an earlier read in the same process would break the exact
  // comparison below.
  Commands::seen.clear();
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url, progress, nullptr, &doc), 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(CFEqual(QVDocGetPath(doc), url));
  // The call was given null options, so the ones the reader saw were made inside it.
  EXPECT_TRUE(gScript.hadOptions) << "a reader always has options";
  EXPECT_EQ(Commands::seen, (std::vector<int>{kQVProgressBegin, kQVProgressEnd}));
  QVDocRelease(doc);
  QVProgressRelease(progress);
  CFRelease(url);
}

// The first two cases have a script that would succeed, so their 1026 comes from finding no
// reader. In the third the reader returns 0 but makes no document, and the call turns that into
// 1026: a result of 0 from this call comes with a document.
TEST(ImageFormatRead, FileReadFailures) {
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::PNG> png;
  struct Case {
    const char* what;
    const char* name;
    int createResult;
    bool makeDoc;
    int result;
  } cases[] = {
      {"no extension", "png", 0, true, 1026},
      {"no reader for the type", "a.jls", 0, true, 1026},
      {"reader succeeds without a document", "a.png", 0, false, 1026},
      {"reader fails", "a.png", 1003, false, 1003},
      {"cancelled", "a.png", 1007, false, 1007},
  };
  for (const Case& c : cases) {
    gScript.createResult = c.createResult;
    gScript.makeDoc = c.makeDoc;
    CFURLRef url = Url(folder.Path(c.name));
    // A non-null value that is never dereferenced; if the call left the out pointer untouched, the
    // null check would fail.
    QVDocRef doc = reinterpret_cast<QVDocRef>(&folder);  // must be cleared
    // One capture for each case, since three cases expect exactly one 1026 event of their own.
    DocLogCapture log;
    EXPECT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc), c.result) << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_EQ(log.Events(1007), 0) << c.what << ": a cancel is never logged";
    if (c.result != 1007) {
      EXPECT_EQ(log.Events(c.result), 1) << c.what;
    }
    CFRelease(url);
  }
}

// 0x108 joins 0x100, the metadata-only bit of the next test, with 0x8. The call still returns 0
// and a document, so the logged 1005 is the only sign of the contradiction.
TEST(ImageFormatPreviews, ContradictoryTypesAreLoggedAndTheReadGoesOn) {
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::PNG> png;
  CFURLRef url = Url(folder.Path("a.png"));
  DocLogCapture log;
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVImageFormatGetPreviews(url, 0x108, nullptr, nullptr, &doc), 0);
  EXPECT_NE(doc, nullptr);
  EXPECT_EQ(log.Events(1005), 1);
  EXPECT_EQ(gScript.metaDataOnly, 1) << "a thumbnail-less metadata read";
  EXPECT_EQ(gScript.compositeOnly, 1);
  EXPECT_EQ(gScript.skipThumbnail, 1);
  QVDocRelease(doc);
  CFRelease(url);
}

// A result of 0 does not promise a document here: the .iiq case returns 0 and leaves it null, so a
// caller must test both.
TEST(ImageFormatPreviews, ArgumentsAndFilesWithoutDocument) {
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::PNG> png;
  struct Case {
    const char* what;
    const char* name;  // null: no URL
    int32_t types;
    int result;
  } cases[] = {
      {"no URL", nullptr, 0, 1},
      {".iiq", "a.IIQ", 0, 0},
      // The embedded-preview extraction handles these extensions: a missing file is its open error.
      {"metadata only of a missing raw file", "a.nef", 0x100, ENOENT},
      {"missing dng", "a.dng", 0, ENOENT},
      {"missing gpr", "a.gpr", 0, ENOENT},
  };
  for (const Case& c : cases) {
    // The cases share one script, so the count is cleared to cover this case alone.
    gScript.opened = 0;
    CFURLRef url = c.name ? Url(folder.Path(c.name)) : nullptr;
    QVDocRef doc = nullptr;
    DocLogCapture log;
    EXPECT_EQ(QVImageFormatGetPreviews(url, c.types, nullptr, nullptr, &doc), c.result) << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_EQ(gScript.opened, 0) << c.what << ": no reader opened the file";
    if (url) CFRelease(url);
  }
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  CFURLRef url = Url(folder.Path("a.png"));
  QVDocRef doc = nullptr;
  // This form needs both the options and a place for the document; leaving out either gives 1, the
  // same result as a missing URL.
  EXPECT_EQ(QVImageFormatGetPreviews2(url, options, nullptr, nullptr), 1);
  EXPECT_EQ(QVImageFormatGetPreviews2(url, nullptr, nullptr, &doc), 1);
  CFRelease(url);
  QVImageFormatOptionsRelease(options);
}

// The tighter side of the box sets the scale and the other side drops its fraction, but not below
// 1. For 6000 x 10 in 160 x 120 the width decides: 10 * 160 / 6000 is 0.27, raised to 1. For 300 x
// 200 the height is 200 * 160 / 300 = 106.67, giving 106.
TEST(ImageFormatThumbnail, FitsProportionallyWithAtLeastOnePixel) {
  struct Case {
    int32_t w, h, boxW, boxH, planes, transparency;
    int32_t outW, outH, outPlanes;
  } cases[] = {
      {6000, 10, 160, 120, 3, 0, 160, 1, 3},
      {4000, 3000, 160, 120, 3, 0, 160, 120, 3},
      {10, 6000, 160, 120, 3, 0, 1, 120, 3},
      {300, 200, 160, 120, 3, 1, 160, 106, 4},  // RGB marked transparent gains its alpha plane
  };
  for (const Case& c : cases) {
    QVImageRef image = nullptr;
    // No pixels are written, since only the size and the plane count are compared.
    ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, c.w, c.h}, 8, c.planes, kQVColorSpaceRGB, c.transparency,
                                       kQVImageDataSourceMemory, &image),
              0);
    QVImageRef thumb = nullptr;
    ASSERT_EQ(QVImageFormatCreateThumbnailFromImage(image, c.boxW, c.boxH, &thumb), 0) << c.w << "x" << c.h;
    const _QVRect b = QVImageGetBounds(thumb);
    EXPECT_EQ(b.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(b.height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(QVImageGetNumPlanes(thumb), c.outPlanes);
    QVImageRelease(thumb);
    QVImageRelease(image);
  }
  DocLogCapture log;
  QVImageRef thumb = nullptr;
  EXPECT_EQ(QVImageFormatCreateThumbnailFromImage(nullptr, 160, 120, &thumb), 1026);
  EXPECT_EQ(log.Events(1026), 1);
}

// A thumbnail many times smaller than its image: each pixel is the mean of the block it covers,
// so a pattern finer than the thumbnail's pixels becomes its mean instead of an alias of it; a
// large image (summed on several threads) and a paged one (read a band at a time) alike.
TEST(ImageFormatThumbnail, AMuchSmallerThumbnailIsTheMeanOfEachBlock) {
  // No side is a multiple of the thumbnail's, which makes the blocks uneven. The last two entries
  // differ only in kind, so the same pixels go through the memory and the paged path.
  const struct {
    int32_t width, height;
    QVImageDataSourceType kind;
  } images[] = {{1601, 1203, kQVImageDataSourceMemory}, {2803, 2001, kQVImageDataSourceMemory}, {2803, 2001, 0}};
  for (const auto& made : images)
    for (const int32_t depth : {8, 16}) {
      SCOPED_TRACE(::testing::Message() << depth << " bits, " << made.width << " x " << made.height << ", kind "
                                        << made.kind);
      const int32_t width = made.width, height = made.height, top = depth == 8 ? 255 : 65535;
      QVImageRef image = nullptr;
      ASSERT_EQ(
          QVImageCreateWithParams2(_QVRect{0, 0, width, height}, depth, 3, kQVColorSpaceRGB, 0, made.kind, &image), 0);
      // A one-pixel checkerboard, a ramp across and a ramp down.
      const auto sample = [&](int32_t x, int32_t y, int c) -> uint32_t {
        // Neighbours across and down always differ, so a thumbnail that picked single samples
        // would show 0 or the top value instead of a grey. The two ramps change slowly and reveal
        // a block taken from the wrong place.
        if (c == 0) return (x + y) % 2 ? uint32_t(top) : 0u;
        return c == 1 ? uint32_t(int64_t(top) * x / (width - 1)) : uint32_t(int64_t(top) * y / (height - 1));
      };
      std::vector<uint16_t> wide(size_t(width) * 3);
      std::vector<uint8_t> narrow(size_t(width) * 3);
      for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
          for (int c = 0; c < 3; ++c) {
            wide[size_t(x) * 3 + size_t(c)] = uint16_t(sample(x, y, c));
            // At 16 bits this cast loses the high byte, which does not matter because only the
            // wide row is written then.
            narrow[size_t(x) * 3 + size_t(c)] = uint8_t(sample(x, y, c));
          }
        // A row takes width * 3 bytes at 8 bits and width * 6 at 16, where each sample is two
        // bytes. Writing row by row keeps the test's buffers at one row, whatever the image size.
        ASSERT_EQ(depth == 8 ? QVImageWrite(image, _QVRect{0, y, width, 1}, 0, 2, narrow.data(), width * 3)
                             : QVImageWrite(image, _QVRect{0, y, width, 1}, 0, 2, wide.data(), width * 6),
                  0);
      }
      QVImageRef thumb = nullptr;
      ASSERT_EQ(QVImageFormatCreateThumbnailFromImage(image, 160, 120, &thumb), 0);
      const _QVRect b = QVImageGetBounds(thumb);
      // Blocks of about ten by ten pixels, of uneven sizes.
      ASSERT_GE(b.width, 150);
      // 1601 x 1203 is limited by height and comes to 159.7 x 120; 2803 x 2001 is limited by width
      // and comes to 160 x 114.2. Both limits leave room for either way of rounding.
      ASSERT_GE(b.height, 110);
      std::vector<uint16_t> got(size_t(b.width) * 3);
      std::vector<uint8_t> got8(size_t(b.width) * 3);
      // Every 17th row and 13th column are enough, as each expected value is summed pixel by pixel
      // from its block.
      for (int32_t y = 0; y < b.height; y += 17) {
        ASSERT_EQ(depth == 8 ? QVImageRead(thumb, _QVRect{0, y, b.width, 1}, 0, 2, got8.data(), b.width * 3)
                             : QVImageRead(thumb, _QVRect{0, y, b.width, 1}, 0, 2, got.data(), b.width * 6),
                  0);
        // Each block ends where the next begins, so the blocks cover the image without gap or
        // overlap. With 1203 rows over 120, row 17 covers 170 to 179, ten rows, while row 39
        // covers 390 to 400, eleven.
        const int32_t y0 = int32_t(int64_t(height) * y / b.height), y1 = int32_t(int64_t(height) * (y + 1) / b.height);
        for (int32_t x = 0; x < b.width; x += 13) {
          const int32_t x0 = int32_t(int64_t(width) * x / b.width), x1 = int32_t(int64_t(width) * (x + 1) / b.width);
          for (int c = 0; c < 3; ++c) {
            double mean = 0;
            for (int32_t v = y0; v < y1; ++v)
              for (int32_t u = x0; u < x1; ++u) mean += sample(u, v, c);
            mean /= double(x1 - x0) * double(y1 - y0);
            const double value = depth == 8 ? got8[size_t(x) * 3 + size_t(c)] : got[size_t(x) * 3 + size_t(c)];
            // A stored sample is a whole number, so a correctly rounded mean is off by at most
            // 0.5; the 1e-9 absorbs the error of the double arithmetic. A mean that was merely cut
            // down would fail.
            EXPECT_NEAR(value, mean, 0.5 + 1e-9) << x << "," << y << " channel " << c;
          }
          // The checkerboard is its middle grey, not one of its two colours.
          const double board = depth == 8 ? got8[size_t(x) * 3] : got[size_t(x) * 3];
          // The margin is needed because a block with two odd sides holds one more pixel of one
          // colour: 11 x 11 has 61 of 121, or 128.6 at 8 bits against a middle of 127.5.
          EXPECT_NEAR(board, top / 2.0, top * 0.01) << x << "," << y;
        }
      }
      QVImageRelease(thumb);
      QVImageRelease(image);
    }
}

// The extension alone can settle the answer, otherwise the first bytes do. A file too short for
// the marker is simply no JPEG, with result 0; only one that cannot be opened gives an error.
TEST(ImageFormatContent, IsJpeg) {
  ScratchFolder folder;
  WriteFile(folder.Path("photo.dat"), "\xff\xd8\xff\xe0");
  WriteFile(folder.Path("short.dat"), "\xff");
  WriteFile(folder.Path("text.dat"), "hello");
  struct Case {
    const char* name;
    int result;
    bool jpeg;
  } cases[] = {
      {"photo.dat", 0, true},       {"short.dat", 0, false},
      {"text.dat", 0, false},       {"missing.jpg", 0, true},  // by name, without opening
      {"missing.dat", 1059, false},
  };
  for (const Case& c : cases) {
    CFURLRef url = Url(folder.Path(c.name));
    // Starts as the opposite of the expected answer, so a call that never sets it fails, in the
    // 1059 case too.
    bool jpeg = !c.jpeg;
    EXPECT_EQ(QVImageFormatIsJpeg(url, &jpeg), c.result) << c.name;
    EXPECT_EQ(jpeg, c.jpeg) << c.name;
    CFRelease(url);
  }
}

}  // namespace

namespace {

TEST(ImageFormatDebug, DumpWithoutImage) {
  DocLogCapture log;
  EXPECT_EQ(QVImageFormatDumpImage(nullptr, CFSTR("x"), nullptr), 1026);
  EXPECT_EQ(log.Events(1026), 1);
}

}  // namespace

namespace {

// The raw engine takes every camera here, so a raw file goes to its reader first.
const ImageFormatProbes kEngineTakesAll{[](CFURLRef, bool* raw) {
                                          *raw = true;
                                          return 0;
                                        },
                                        [](CFURLRef) { return true; },
                                        [](CFURLRef, bool* supported) {
                                          *supported = true;
                                          return 0;
                                        },
                                        [](CFStringRef, CFStringRef, bool* supported) {
                                          *supported = true;
                                          return 0;
                                        }};

// When the raw engine's reader declines a file (1068), a .dng is read again by the DNG
// library reader and any other raw file by LibRaw; the second reader's result is the result.
TEST(ImageFormatRead, RawEngineDeclineFailsOver) {
  ScratchFolder folder;
  // The replaced probes stay in force until they are put back at the end. The checks between are
  // EXPECT, which do not return early, so the restore is reached even when one fails.
  const ImageFormatProbes* old = SetImageFormatProbes(&kEngineTakesAll);
  struct Case {
    const char* name;
    int secondResult;
    int result;
    QVImageFormatImplementation implementation;
  } cases[] = {
      {"a.nef", 0, 0, kQVImageFormatImplementationLibRaw},
      {"a.dng", 0, 0, kQVImageFormatImplementationDNG},
      {"a.nef", 1003, 1003, kQVImageFormatImplementationLibRaw},
  };
  for (const Case& c : cases) {
    // Made inside the loop so that each case starts with fresh scripts; the opened counts below
    // must be exactly 1.
    ScriptedKind<ImageFormatKind::RawEngine> engine;
    ScriptedKind<ImageFormatKind::LibRaw> libraw;
    ScriptedKind<ImageFormatKind::DNG> dng;
    engine.script().createResult = 1068;
    engine.script().makeDoc = false;
    // A reference, so the settings below reach the script of the reader expected to take over.
    Script& second = std::string(c.name) == "a.dng" ? dng.script() : libraw.script();
    second.createResult = c.secondResult;
    second.makeDoc = c.secondResult == 0;
    CFURLRef url = Url(folder.Path(c.name));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef doc = nullptr;
    DocLogCapture log;
    EXPECT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, options, &doc), c.result) << c.name;
    EXPECT_EQ(engine.script().opened, 1) << c.name;
    EXPECT_EQ(second.opened, 1) << c.name << ": the second reader reads the file";
    EXPECT_EQ(doc != nullptr, c.result == 0) << c.name;
    // The options name the reader that delivered the document, so the 1003 case, which has none,
    // is left out.
    if (!c.result) {
      EXPECT_EQ(QVImageFormatOptionsGetImplementation(options), c.implementation) << c.name;
    }
    EXPECT_EQ(log.Events(1068), 0) << "a decline is no failure";
    QVDocRelease(doc);
    QVImageFormatOptionsRelease(options);
    CFRelease(url);
  }
  SetImageFormatProbes(old);
}

}  // namespace

namespace {

// A raw proxy asked for at a size: the raw engine declines (no proxy build here), and the
// file is read by LibRaw with pixels, not metadata only.
TEST(ImageFormatPreviews, RawProxyDeclineReadsWithLibRaw) {
  // Neither the probes nor the engine's reader are replaced here, unlike in the failover test, so
  // only LibRaw is scripted.
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::LibRaw> libraw;
  CFURLRef url = Url(folder.Path("a.nef"));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRawProxy | kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{640, 480});
  QVDocRef doc = nullptr;
  DocLogCapture log;
  EXPECT_EQ(QVImageFormatGetPreviews2(url, options, nullptr, &doc), 0);
  EXPECT_NE(doc, nullptr);
  EXPECT_EQ(libraw.script().opened, 1);
  // 0 means the reader ran and was asked for pixels; a script whose reader has not run holds -1,
  // as the smart resource test shows.
  EXPECT_EQ(libraw.script().metaDataOnly, 0);
  EXPECT_EQ(QVImageFormatOptionsGetImplementation(options), kQVImageFormatImplementationLibRaw);
  EXPECT_EQ(log.Events(1068), 0);
  QVDocRelease(doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
}

}  // namespace

namespace {

// Every call returns null, so the opened count is what tells the cases apart. The folder carries
// the right extension but is no file, and must not reach the reader.
TEST(ImageFormatRead, SmartResourceOnlyFromPhotoshopFiles) {
  ScratchFolder folder;
  ScriptedKind<ImageFormatKind::Photoshop> psd;
  ScriptedKind<ImageFormatKind::JPEG> jpeg;
  WriteFile(folder.Path("a.psd"), "8BPS");
  WriteFile(folder.Path("a.jpg"), "\xff\xd8");
  mkdir(folder.Path("folder.psd").c_str(), 0700);
  struct Case {
    const char* name;
    int opened;
  } cases[] = {{"a.jpg", 0}, {"folder.psd", 0}, {"a.psd", 1}};
  for (const Case& c : cases) {
    // Only the opened count is reset. The metadata flag keeps its value once a reader has run, so
    // the one case that opens the file must stay last.
    psd.script().opened = 0;
    CFURLRef url = Url(folder.Path(c.name));
    // The scripted reader's document has no metadata, so there is no resource either way.
    EXPECT_EQ(QVImageFormatGetSmartRSRCCopy(url), nullptr) << c.name;
    EXPECT_EQ(psd.script().opened, c.opened) << c.name << ": read only when it is a Photoshop file";
    EXPECT_EQ(psd.script().metaDataOnly, c.opened ? 1 : -1) << c.name;
    CFRelease(url);
  }
  EXPECT_EQ(QVImageFormatGetSmartRSRCCopy(nullptr), nullptr);
}

}  // namespace

namespace {

// A file is listed as being read by this thread while its reader runs, and only then.
struct InProgressSeen {
  // -1 tells a reader that never ran from one that ran and found the list empty.
  static inline int32_t count = -1;
  static inline std::string path;
};

// A reader that looks at the in-progress list from inside CreateDoc, while its own read is under
// way, and leaves what it saw in the statics for the test to check afterwards.
class ListingFormat : public CImageFormat {
 public:
  int Open(CFURLRef, CFStringRef) override { return 0; }
  int Close() override { return 0; }
  int CreateDoc(CImageDoc** outDoc) override {
    InProgressSeen::count = QVDocGetInProgressCount();
    CFStringRef path = nullptr;
    uint64_t thread = 0;
    if (QVDocGetInProgress(0, &path, &thread) && path) {
      char text[4096] = {};
      CFStringGetCString(path, text, sizeof text, kCFStringEncodingUTF8);
      InProgressSeen::path = text;
      // The path handed out by the list belongs to the caller, so it is copied to a string and
      // released.
      CFRelease(path);
    }
    *outDoc = new CImageDoc;
    return 0;
  }
  int SaveDoc(CImageDoc*) override { return kQVResultInvalidRequest; }
};

TEST(ImageFormatRead, FileIsListedAsBeingReadWhileItIsRead) {
  ScratchFolder folder;
  // Register returns the maker it replaces, which is registered again at the end so that later
  // tests get the usual PNG reader.
  ImageFormatMaker old =
      ImageFormatFactory::Register(ImageFormatKind::PNG, []() -> CImageFormat* { return new ListingFormat; });
  const std::string path = folder.Path("listed.png");
  CFURLRef url = Url(path);
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc), 0);
  EXPECT_EQ(InProgressSeen::count, 1);
  EXPECT_EQ(InProgressSeen::path, path);
  // The count seen inside the reader was 1, so 0 here shows that the entry was there and went
  // away, not that it was never added.
  EXPECT_EQ(QVDocGetInProgressCount(), 0) << "removed once the read is over";
  QVDocRelease(doc);
  CFRelease(url);
  ImageFormatFactory::Register(ImageFormatKind::PNG, old);
}

}  // namespace
