// Binding libjpeg at run time: a folder without the library makes every JPEG open fail with -1
// for the life of the process, even once the folder is gone (each case runs in a new process).
#include "FreshProcess.h"
#include "JpegTestSupport.h"

using namespace jpegtest;

namespace {

TEST(JpegBinding, AMissingLibraryFailsEveryOpenForTheProcess) {
  DOC_EXPECT_IN_NEW_PROCESS([](doctest::Scenario& s) {
    TempDir empty;
    setenv("QVDOC_CODEC_DIR", empty.path().c_str(), 1);
    QVRef<CImageFormatJPEG> first(new CImageFormatJPEG());
    QVStreamRef stream = QVStreamCreateForData(nullptr);
    s.Eq(first->Open(stream), -1, "open without the library");
    unsetenv("QVDOC_CODEC_DIR");
    QVRef<CImageFormatJPEG> second(new CImageFormatJPEG());
    s.Eq(second->Open(stream), -1, "a later open, the library now findable");
    QVStreamRelease(stream);
  });
}

// Options name the orientation to apply: the decoded image is turned upright.
TEST(JpegBinding, OrientationFromTheOptionsTurnsTheImage) {
  TempDir dir;
  WritePpm(dir / "p.ppm", 64, 32, MakePicture(64, 32));
  ASSERT_EQ(Shell("cjpeg -quality 90 -outfile '" + dir / "p.jpg" + "' '" + dir / "p.ppm" + "'"), 0);
  struct Case {
    int32_t orientation;
    int32_t width, height;
  } cases[] = {{1, 64, 32}, {3, 64, 32}, {6, 32, 64}, {8, 32, 64}};
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fOrientation = c.orientation;
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(dir / "p.jpg", &raw, options.get()), 0);
    QVRef<CImageDoc> doc(raw);
    _QVRect bounds = QVImageGetBounds(doc->GetLayerAtIndex(0)->GetImage());
    EXPECT_EQ(bounds.width, c.width) << c.orientation;
    EXPECT_EQ(bounds.height, c.height) << c.orientation;
  }
}

}  // namespace
