// The TIFF reader and writer: load options, CMYK samples, transparency, layouts read from
// streams, the directory thumbnail, metadata written through libtiff, the in-place update and a row source.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "CImageFormatTiff.h"
#include "CodecTestSupport.h"
#include "FreshProcess.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVMetaData.h"

using codectest::Bytes;
using codectest::LayerSamples;
using codectest::Shell;

namespace {

// GoogleTest builds a new fixture for each test, so each one works in its own folder and fixed
// names such as out.tif do not clash. Expected samples come mostly from ImageMagick, which checks
// the codec against a separate reader instead of against itself.
class TiffCodec : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder.path + "/" + name; }
  // ImageMagick's samples of a file: the stream format (rgb, rgba, gray, cmyk) at a depth.
  Bytes Magick(const std::string& file, const char* format, int depth) const {
    // The [0] takes the first directory alone, so later pages do not add samples. LSB order puts
    // the low byte of a 16-bit sample first, which the uint16_t casts in the depth test rely on.
    return Output("convert '" + file + "[0]' -endian LSB -depth " + std::to_string(depth) + " " + format + ":-");
  }
  static Bytes Output(const std::string& command) {
    std::string text = DocShellOutput(command);
    return Bytes(text.begin(), text.end());
  }
  // The size is odd in both directions, so strips of 4 rows end in a strip of 1 row and 16 x 16
  // tiles are cut off at the right and bottom. The tests compare with the file itself, so the
  // pattern's exact values do not matter.
  std::string MakeBase() const {
    const std::string base = Path("base.tif");
    Shell("convert -size 23x17 plasma:fractal -seed 3 -depth 8 '" + base + "'");
    return base;
  }
  DocTempFolder folder;
};

TEST_F(TiffCodec, LoadOptionsWidenAndNarrowSamplesAndWritersGiveTheFileDepthBack) {
  const std::string base = MakeBase();
  const std::string deep = Path("deep.tif");
  Shell("convert '" + base + "' -depth 16 '" + deep + "'");
  // docDepth is the depth held in memory and fileDepth the one in the source file, which the
  // written file must have again. They differ in the first case: 8 bits widen to 16 on load and go
  // back to 8 on save.
  struct Case {
    const char* what;
    std::string file;
    bool load15, load16;
    int32_t docOptions, docDepth, fileDepth;
  } cases[] = {
      {"8-bit as 16", base, false, true, 2, 16, 8},
      {"16-bit as 15", deep, true, false, 1, 16, 16},
      {"16-bit as is", deep, false, false, 0, 16, 16},
  };
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fLoad15Bit = c.load15;
    options->fLoad16Bit = c.load16;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(c.file, &doc, options.get()), 0) << c.what;
    EXPECT_EQ(doc->GetOptions(), c.docOptions) << c.what;
    EXPECT_EQ(doc->GetDepth(), c.docDepth) << c.what;
    const Bytes samples = LayerSamples(doc.get());
    const Bytes file = Magick(c.file, "rgb", c.fileDepth);
    // Sizes are in bytes. The 8-bit file has 23 x 17 x 3 = 1173, and widened to 16 bits the layer
    // holds 2346. The 16-bit file already has two bytes a sample, so the factor is 1.
    ASSERT_EQ(samples.size(), file.size() * (c.fileDepth == 8 ? 2 : 1)) << c.what;
    const std::string out = Path("out.tif");
    ASSERT_EQ(codectest::WriteFile<CImageFormatTiff>(doc.get(), out), 0) << c.what;
    EXPECT_NE(DocShellOutput("tiffinfo '" + out + "'").find("Bits/Sample: " + std::to_string(c.fileDepth)),
              std::string::npos)
        << c.what;
    const Bytes written = Magick(out, "rgb", c.fileDepth);
    ASSERT_EQ(written.size(), file.size()) << c.what;
    if (c.load16) {
      // Samples times 257: both bytes equal the file's byte.
      for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(samples[2 * i], file[i]) << c.what;
    } else if (c.load15) {
      // Held in the 15-bit range, written back in the full range within one 15-bit step.
      const auto* held = reinterpret_cast<const uint16_t*>(samples.data());
      const auto* before = reinterpret_cast<const uint16_t*>(file.data());
      const auto* after = reinterpret_cast<const uint16_t*>(written.data());
      // The held range ends at 0x8000, so one held step covers about 65535 / 32768 = 2 of the
      // file's values. That is the tolerance below.
      for (size_t i = 0; i < file.size() / 2; ++i) {
        ASSERT_LE(held[i], 0x8000) << c.what;
        ASSERT_LE(std::abs(int(after[i]) - int(before[i])), 2) << c.what << " sample " << i;
      }
      // Narrowing drops the lowest bit, so the exact comparison after this block cannot hold for
      // the 15-bit case.
      continue;
    }
    EXPECT_EQ(written, file) << c.what;
  }
}

TEST_F(TiffCodec, CmykSamplesAreHeldAsInksAndWrittenBackUnchangedByStripsRowsAndTiles) {
  const std::string base = MakeBase();
  const std::string cmyk = Path("cmyk.tif");
  Shell("convert '" + base + "' -colorspace cmyk -depth 8 '" + cmyk + "'");
  const Bytes file = Magick(cmyk, "cmyk", 8);
  ASSERT_EQ(file.size(), 23u * 17u * 4u);
  // Strips of several rows, strips of one row, tiles, and one plane a colour: the samples held
  // must not depend on how the file arranges them.
  for (const char* layout : {"-r 4", "-r 1", "-t -w 16 -l 16", "-p separate"}) {
    const std::string variant = Path("variant.tif");
    ASSERT_EQ(Shell(std::string("tiffcp ") + layout + " '" + cmyk + "' '" + variant + "'"), 0);
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(variant, &doc), 0) << layout;
    EXPECT_EQ(doc->GetColorSpaceType(), 3) << layout;
    const Bytes held = LayerSamples(doc.get());
    ASSERT_EQ(held.size(), file.size()) << layout;
    // The layer holds the complement of the file's ink, so no ink (0) is held as 255. The cast is
    // needed because ~ works on int: ~0 is -1, and becomes 255 as a byte.
    for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(held[i], uint8_t(~file[i])) << layout << " sample " << i;
    const std::string out = Path("out.tif");
    ASSERT_EQ(codectest::WriteFile<CImageFormatTiff>(doc.get(), out), 0) << layout;
    // Equal to the source again, so the writer has to undo the inversion made on reading.
    EXPECT_EQ(Magick(out, "cmyk", 8), file) << layout;
  }
}

// A strip may hold the whole picture (one strip of 4200 rows, 53 MB of samples, or one a plane):
// it is read a row at a time in bands, and every layout gives the same samples as the file holds.
TEST_F(TiffCodec, StripsTooLargeToHoldWholeReadAsTheSamplesOfEveryOtherLayout) {
  const std::string base = Path("large.tif");
  Shell("convert -size 4200x4200 radial-gradient:red-blue -depth 8 '" + base + "'");
  const Bytes file = Magick(base, "rgb", 8);
  ASSERT_EQ(file.size(), 4200u * 4200u * 3u);
  // The first three put all 4200 rows in one strip: interleaved and compressed, one strip for each
  // plane, and uncompressed. The last has strips of 64 rows, with 40 rows left for the final one.
  for (const char* layout : {"-r 4200 -c zip", "-r 4200 -c zip -p separate", "-r 4200 -c none", "-r 64 -c zip"}) {
    const std::string variant = Path("variant.tif");
    ASSERT_EQ(Shell(std::string("tiffcp ") + layout + " '" + base + "' '" + variant + "'"), 0);
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(variant, &doc), 0) << layout;
    const Bytes held = LayerSamples(doc.get());
    ASSERT_EQ(held.size(), file.size()) << layout;
    // Compared inside EXPECT_TRUE, so a mismatch reports the layout and prints no samples.
    EXPECT_TRUE(held == file) << layout;
  }
}

TEST_F(TiffCodec, TransparencyComesFromTheExtraSampleOrTheOptionAndMetaDataOnlyHasNoLayer) {
  const std::string base = MakeBase();
  const std::string rgba = Path("rgba.tif");
  // Half-transparent alpha differs from the opaque 255, so a reader that ignored the fourth sample
  // and filled the plane in would fail the comparison.
  Shell("convert '" + base + "' -alpha set -channel A -evaluate set 50% +channel '" + rgba + "'");
  struct Case {
    const char* what;
    std::string file;
    bool addAlpha, metaDataOnly;
    int32_t planes;
  } cases[] = {
      {"three samples", base, false, false, 3},
      {"four samples", rgba, false, false, 4},
      {"three samples with the option", base, true, false, 4},
      {"metadata only", base, false, true, 0},
  };
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fAddTransparency = c.addAlpha;
    options->fMetaDataOnly = c.metaDataOnly;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(c.file, &doc, options.get()), 0) << c.what;
    EXPECT_EQ(doc->GetWidth(), 23) << c.what;
    EXPECT_EQ(doc->GetHeight(), 17) << c.what;
    CImageLayer* layer = doc->GetLayerAtIndex(0);
    // Zero planes stands for no layer at all. The size and the colour profile must still be there,
    // and the continue keeps the null layer from being used below.
    if (c.planes == 0) {
      EXPECT_EQ(layer, nullptr) << c.what;
      EXPECT_NE(doc->GetColorProfile(), nullptr) << c.what;
      continue;
    }
    ASSERT_NE(layer, nullptr) << c.what;
    EXPECT_EQ(QVImageGetNumPlanes(layer->GetImage()), c.planes) << c.what;
    const Bytes samples = LayerSamples(doc.get());
    if (c.addAlpha) {
      // Samples are interleaved, so alpha is at 3, 7, 11 and so on. An added plane starts fully
      // opaque.
      for (size_t i = 3; i < samples.size(); i += 4) ASSERT_EQ(samples[i], 255) << c.what;
    } else {
      EXPECT_EQ(samples, Magick(c.file, c.planes == 4 ? "rgba" : "rgb", 8)) << c.what;
    }
  }
}

TEST_F(TiffCodec, AStreamReadsAsTheFileDoesAndDamagedOrCutFilesFailWithoutCrashing) {
  const std::string base = MakeBase();
  const std::string lzw = Path("lzw.tif");
  ASSERT_EQ(Shell("tiffcp -c lzw '" + base + "' '" + lzw + "'"), 0);
  const Bytes bytes = DocFileBytes(lzw);
  QVRef<CImageDoc> doc;
  // LZW loses nothing, so the samples of the uncompressed base are the expected ones here.
  ASSERT_EQ(codectest::ReadMemory<CImageFormatTiff>(bytes, &doc), 0);
  EXPECT_EQ(LayerSamples(doc.get()), Magick(base, "rgb", 8));
  EXPECT_TRUE(CFEqual(doc->GetLayerAtIndex(0)->GetName(), CFSTR("untitled")));

  // Cut in the header, in the directory at the end, and (directory first) in the pixels.
  const std::string leading = Path("leading.tif");
  ASSERT_EQ(Shell("/usr/bin/python3 -c \"import numpy, tifffile; tifffile.imwrite('" + leading +
                  "', numpy.full((40, 30, 3), 7, numpy.uint8), rowsperstrip=4)\""),
            0);
  const Bytes first = DocFileBytes(leading);
  QVRef<CImageDoc> whole;
  // The uncut file must read first. Otherwise the failure of its cut copy could come from the
  // layout and not from the missing bytes.
  ASSERT_EQ(codectest::ReadMemory<CImageFormatTiff>(first, &whole), 0);
  struct Cut {
    const Bytes* bytes;
    // Keeping 8 bytes leaves just the classic TIFF header, whose directory offset then points past
    // the end. The last file has 40 rows of 90 bytes in ten strips of 360, so three fifths of it
    // keeps the first strips and loses the later ones.
    size_t keep;
  } cuts[] = {{&bytes, 8}, {&bytes, bytes.size() / 2}, {&first, first.size() * 3 / 5}};
  for (const Cut& cut : cuts) {
    Bytes shorter(cut.bytes->begin(), cut.bytes->begin() + std::ptrdiff_t(cut.keep));
    QVRef<CImageDoc> partial;
    EXPECT_NE(codectest::ReadMemory<CImageFormatTiff>(shorter, &partial), 0) << cut.keep;
  }
}

TEST_F(TiffCodec, TheSecondOfExactlyTwoDirectoriesIsTheThumbnailWhenTheFirstNamesExifData) {
  const std::string base = MakeBase();
  const std::string small = Path("small.tif");
  Shell("convert '" + base + "' -resize 8x6! '" + small + "'");
  struct Case {
    const char* what;
    int directories;
    bool exif;
    bool thumbnail;
  } cases[] = {
      {"two with EXIF", 2, true, true},
      {"two without EXIF", 2, false, false},
      {"three with EXIF", 3, true, false},
  };
  for (const Case& c : cases) {
    const std::string file = Path("pages.tif");
    // tiffcp writes its sources in this order, so the base picture is the first directory and the
    // small one follows. The width of 8 checked below tells that the thumbnail is the second.
    std::string sources = "'" + base + "' '" + small + "'";
    if (c.directories == 3) sources += " '" + small + "'";
    ASSERT_EQ(Shell("tiffcp " + sources + " '" + file + "'"), 0) << c.what;
    if (c.exif) {
      ASSERT_EQ(Shell("exiftool -q -overwrite_original -ExifIFD:ExposureTime=1/125 '" + file + "'"), 0) << c.what;
    }
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(file, &doc), 0) << c.what;
    QVImageRef thumbnail = doc->GetThumbnail();
    EXPECT_EQ(thumbnail != nullptr, c.thumbnail) << c.what;
    if (thumbnail) {
      EXPECT_EQ(QVImageGetWidth(thumbnail), 8) << c.what;
    }
    // The first directory stays the document's picture in all three cases, whether or not the
    // second became a thumbnail.
    EXPECT_EQ(doc->GetWidth(), 23) << c.what;
  }
}

TEST_F(TiffCodec, ADocumentWithoutLayersIsRefusedAndNothingIsWritten) {
  QVRef<CImageDoc> doc(new CImageDoc());
  // Bounds and mode are set, so the missing layer is what the writer is left to refuse.
  doc->SetImageBounds({0, 0, 4, 4});
  doc->SetImageMode(2, 8);
  EXPECT_EQ(codectest::WriteFile<CImageFormatTiff>(doc.get(), Path("none.tif")), 1016);
}

// A save whose in-place metadata update cannot write (the file size limit stops it after the
// image is written) fails, and the file it was to replace keeps its old bytes.
TEST_F(TiffCodec, AFailingInPlaceUpdateFailsTheSaveAndLeavesTheOldFileIntact) {
  const std::string base = MakeBase();
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatTiff>(base, &doc), 0);
  MetaData* metaData = doc->GetMetaData();
  ASSERT_NE(metaData, nullptr);
  QVMetaDataRef handle = reinterpret_cast<QVMetaDataRef>(metaData);
  // This value is what the save has to add to the metadata. The probe below shows that it reaches
  // the file.
  metaData->GetModel()->SetValueString(kQVMetaDataNameSpaceEXIF, CFSTR("LensModel"), CFSTR("A lens with a long name"));
  const std::string target = Path("photo.tif");
  const std::string probe = Path("probe.tif");
  DocFileURL targetURL(target), probeURL(probe);
  QVDocRef docRef = reinterpret_cast<QVDocRef>(doc.get());
  // The probe is the same save without a limit. It proves that the save works and gives the size
  // of a complete file, from which the limit is worked out.
  ASSERT_EQ(QVImageFormatSaveDoc(probeURL.ref, kQVImageFormatTIFF, nullptr, docRef, nullptr), 0);
  ASSERT_NE(DocShellOutput("exiftool -s -LensModel '" + probe + "'").find("A lens with a long name"),
            std::string::npos);
  const uintmax_t complete = std::filesystem::file_size(probe);
  const Bytes old = {'o', 'l', 'd'};
  // Written after the probe so that the target already exists with known bytes, which tells a kept
  // file from a replaced one.
  folder.Write("photo.tif", old);
  (void)handle;

  // The size limit and the ignored signal apply to a whole process, and a lowered hard limit
  // cannot be raised again without privilege. Set in the test runner itself, they would reach the
  // tests that follow.
  DOC_EXPECT_IN_NEW_PROCESS([&](doctest::Scenario& s) {
    // By default SIGXFSZ ends the process. Ignored, the write past the limit fails with an error
    // instead, and the save can report it.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      // One byte less than the complete file, as both soft and hard limit, so the save gets as far
      // as possible before it fails.
      static_cast<rlim_t>(complete - 1), static_cast<rlim_t>(complete - 1)
    };
    s.True(setrlimit(RLIMIT_FSIZE, &limit) == 0, "file size limit set");
    const int result = QVImageFormatSaveDoc(targetURL.ref, kQVImageFormatTIFF, nullptr, docRef, nullptr);
    s.True(result != 0, "the save fails");
    s.True(DocFileBytes(target) == old, "the old file keeps its bytes");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) files += entry.is_regular_file();
    s.Eq(files, size_t(3), "no temporary file is left (base, probe and the old file)");
  });
}

}  // namespace

namespace {

// A document of float pixels (scene-linear, as the develop renderer writes them) is written
// whole, without the image resources' JPEG thumbnail (float pixels make none), and reads back.
TEST_F(TiffCodec, FloatPixelsAreWrittenWithoutAThumbnailAndReadBack) {
  const _QVRect bounds{0, 0, 6, 4};
  std::vector<float> pixels(6 * 4 * 3);
  // The 72 values run from 0 to 71 / 40 = 1.775, and those after index 40 pass 1, so clamping to
  // the usual range would show.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = float(i) / 40.0f;  // above 1 too
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(bounds, 32, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  ASSERT_EQ(QVImageWrite2(image, bounds, 0, -1, pixels.data(), 0, 0), 0);
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 32, 3, 1, 72.0, 72.0);
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1);
  ASSERT_NE(layer, nullptr);
  QVLayerSetImage(layer, image);
  // The test gives up its reference here, and the layer must keep the image alive until the save
  // below.
  QVImageRelease(image);
  const std::string path = Path("float.tif");
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                         CFIndex(path.size()), false);
  EXPECT_EQ(QVImageFormatSaveDoc(url, kQVImageFormatTIFF, nullptr, doc, nullptr), 0);
  QVDocRelease(doc);
  QVDocRef read = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &read), 0);
  CFRelease(url);
  QVImageRef back = QVDocGetCompositeOrFirstLayerImage(read);
  ASSERT_NE(back, nullptr);
  // Checked before the read, because the buffer below is sized for 32-bit samples.
  ASSERT_EQ(QVImageGetDepth(back), 32);
  std::vector<float> again(pixels.size());
  ASSERT_EQ(QVImageRead(back, bounds, 0, 2, again.data(), 0), 0);
  // Exact equality of floats is meant: the values must pass through the file without rounding or
  // conversion.
  EXPECT_EQ(again, pixels);
  QVDocRelease(read);
}

}  // namespace

namespace {

// What a save asked of its row source, and the call that answers a failure (-1: none).
struct RowSourceCalls {
  std::vector<std::pair<int32_t, int32_t>> calls;
  // Counted from 0, so 1 fails the second call. No call has index -1, so the default lets them all
  // succeed.
  int failAt = -1;
};

// It makes no rows, since the document's image is already finished; it just records the request.
// The call is stored first, so size minus one is its own index, and a failing call is in the list
// too.
int RecordRowSource(QVImageRef, int32_t first, int32_t count, void* refCon) {
  auto* asked = static_cast<RowSourceCalls*>(refCon);
  asked->calls.emplace_back(first, count);
  return int(asked->calls.size()) - 1 == asked->failAt ? 1007 : 0;
}

// A save of rows made while it runs: each strip's rows asked once, in order, before they are read,
// and the same bytes as a save of the finished image (the image resources' thumbnail, made after the
// last row, in its place); a failing source fails the save with no file; a writer that cannot
// take a source refuses it.
TEST_F(TiffCodec, ARowSourceIsAskedForEachStripInOrderAndTheFileIsTheSame) {
  const std::string source = Path("source.tif");
  Shell("convert -size 600x300 plasma:fractal -seed 5 -depth 8 '" + source + "'");
  auto url = [](const std::string& path) {
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                   CFIndex(path.size()), false);
  };
  CFURLRef in = url(source), plain = url(Path("plain.tif")), streamed = url(Path("streamed.tif"));
  CFURLRef failed = url(Path("failed.tif")), jpeg = url(Path("refused.jpg"));
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(in, nullptr, nullptr, &doc), 0);
  // Saved without options, as the reference for the streamed file.
  EXPECT_EQ(QVImageFormatSaveDoc(plain, kQVImageFormatTIFF, nullptr, doc, nullptr), 0);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  RowSourceCalls asked;
  // The save writes into asked through this pointer, so it has to outlive the call.
  QVImageFormatOptionsSetRowSource(options, &RecordRowSource, &asked);
  EXPECT_EQ(QVImageFormatSaveDoc(streamed, kQVImageFormatTIFF, options, doc, nullptr), 0);
  const auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  // A file that cannot be opened reads as empty here, so two missing files would compare equal
  // without this check.
  EXPECT_FALSE(read(Path("plain.tif")).empty());
  EXPECT_EQ(read(Path("streamed.tif")), read(Path("plain.tif")));
  // 600 RGB pixels of 8 bits a row: 145 rows a strip (256 KB).
  const std::vector<std::pair<int32_t, int32_t>> strips = {{0, 145}, {145, 145}, {290, 10}};
  EXPECT_EQ(asked.calls, strips);
  RowSourceCalls failing;
  // The second strip fails, after the first was already asked for, so the save has to clean up
  // work in progress. The source's own 1007 must come back as the result.
  failing.failAt = 1;
  QVImageFormatOptionsSetRowSource(options, &RecordRowSource, &failing);
  EXPECT_EQ(QVImageFormatSaveDoc(failed, kQVImageFormatTIFF, options, doc, nullptr), 1007);
  EXPECT_FALSE(std::filesystem::exists(Path("failed.tif")));
  // The options still carry the row source, which returns nothing but 0 or 1007, so 1025 is the
  // refusal itself and not an error from the source.
  EXPECT_EQ(QVImageFormatSaveDoc(jpeg, kQVImageFormatJPEG, options, doc, nullptr), 1025);
  EXPECT_FALSE(std::filesystem::exists(Path("refused.jpg")));
  std::error_code ignored;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored)) files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);  // source, plain, streamed: no temporary file left
  QVImageFormatOptionsRelease(options);
  QVDocRelease(doc);
  for (CFURLRef u : {in, plain, streamed, failed, jpeg}) CFRelease(u);
}

}  // namespace
