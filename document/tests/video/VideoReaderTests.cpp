// The video first-frame reader and the video preview extractor on the clips videogen.py writes
// (at build time, checked there with ffprobe): metadata, the first frame against ffmpeg's own
// conversion, turned clips, one-frame and B-frame clips, the pixel limit, and playlists or
// concatenation scripts under movie names refused without opening what they name.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormatOptions.h"
#include "CImagePreviewExtractor.h"
#include "DocTestFiles.h"
#include "FFMpegDoc.h"
#include "MetaData.h"
#include "QVImage.h"
#include "QVImageLimits.h"

namespace {

std::string Clip(const std::string& name) { return std::string(VIDEO_FIXTURE_DIR) + "/" + name; }

// The reader opened on a clip of the fixture folder.
struct OpenedClip {
  // The opening runs in the constructor body, after the default member initialisers have made the
  // reader. A test must look at result before it asks for metadata or frames.
  explicit OpenedClip(const std::string& name) : url(Clip(name)) {
    FFMpegDoc::init();
    result = reader->open(url.ref);
  }
  DocFileURL url;
  QVRef<FFMpegDoc> reader{new FFMpegDoc};
  // A start value that differs from the codes the tests expect (0 and 1003), so it can't pass for
  // an answer of open().
  int result = -99;
};

// The preview extraction of a clip with the wanted kinds.
struct ExtractedClip {
  // Runs the whole extraction on construction. The no-sidecar bit is or'ed into whatever kinds the
  // test asks for. Since out starts as null, doc stays empty when the extractor hands nothing
  // back, and tests must check doc as well as result: a request for thumbnails alone gives 0 and
  // no document.
  ExtractedClip(const std::string& name, int32_t kinds) : url(Clip(name)) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kinds | kQVPreviewNoSidecar;
    CImageDoc* out = nullptr;
    result = extractPreviews(url.ref, options.get(), nullptr, nullptr, &out);
    doc = QVRef<CImageDoc>(out);
  }
  DocFileURL url;
  int result = -99;
  QVRef<CImageDoc> doc;
};

// Reads the image as packed RGB with rows of exactly w * 3 bytes and no padding, so the buffer can
// be compared index by index with ffmpeg's rgb24 output. A 320 x 240 frame gives 230,400 bytes.
std::vector<uint8_t> Pixels(QVImageRef image) {
  const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 3);
  // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and don't
  // compile in a function that returns one.
  EXPECT_EQ(QVImageRead(image, _QVRect{0, 0, w, h}, 0, 2, out.data(), int64_t(w) * 3), 0);
  return out;
}

// ffmpeg's first frame of the clip in RGB24 with the bilinear scaler, turned by the display matrix.
std::string FfmpegFrame(const std::string& name) {
  // The raw video output has no header, so the string holds pixels only. Errors are thrown away
  // with stderr; a failed run shows as an empty string, which the caller has to check. The path
  // stands in single quotes, so a clip name must not contain one.
  return DocShellOutput("ffmpeg -v error -i '" + Clip(name) +
                        "' -frames:v 1 -sws_flags bilinear -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
}

}  // namespace

// Orientation 0 stands for "no turn to apply": a missing tag, an empty one, "0" and an angle that
// is no quarter turn give it alike.
TEST(VideoReaderRules, RotateTagAndDisplayMatrix) {
  struct TagCase {
    const char* tag;
    int32_t orientation;
  } tags[] = {{"90", 6}, {"180", 3}, {"270", 8}, {"45", 0}, {"0", 0}, {"", 0}, {nullptr, 0}};
  // The last row streams a null tag, which gtest's message class prints as (null).
  for (const TagCase& c : tags) EXPECT_EQ(FFMpegDoc::orientationFromRotateTag(c.tag), c.orientation) << c.tag;

  // av_display_rotation_set takes clockwise degrees; the matrix of a clockwise quarter turn reads
  // as -90 (counter-clockwise) and is orientation 6.
  struct MatrixCase {
    double clockwise;
    int32_t orientation;
  } matrices[] = {{0, 0}, {90, 6}, {-90, 8}, {180, 3}, {-180, 3}, {-270, 6}, {270, 8}};
  // Angles a full turn apart build the same matrix, so -270 must read like 90 (orientation 6), 270
  // like -90 (8), and both half turns as 3.
  for (const MatrixCase& c : matrices) {
    int32_t m[9];
    av_display_rotation_set(m, c.clockwise);
    EXPECT_EQ(FFMpegDoc::orientationFromDisplayMatrix(m), c.orientation) << c.clockwise;
  }
  // Mirrored matrices give the mirrored codes, a different one per quarter turn.
  std::vector<int32_t> mirrored;
  // Each matrix is turned first and then flipped horizontally; the last two arguments of the flip
  // are horizontal and vertical.
  for (double degrees : {0.0, 90.0, 180.0, -90.0}) {
    int32_t m[9];
    av_display_rotation_set(m, degrees);
    av_display_matrix_flip(m, 1, 0);
    mirrored.push_back(FFMpegDoc::orientationFromDisplayMatrix(m));
  }
  // Checked before the sort: afterwards the smallest code sits at index 0 whichever angle produced
  // it. The sorted comparison then proves that the four codes are distinct, without fixing which
  // angle gives which of the others.
  EXPECT_EQ(mirrored[0], 2);
  std::sort(mirrored.begin(), mirrored.end());
  EXPECT_EQ(mirrored, (std::vector<int32_t>{2, 4, 5, 7}));
  // A mirroring entry at the type's lowest value (a file's matrix is read as it stands).
  const int32_t extreme[9] = {INT32_MIN, 0, 0, 0, 1 << 16, 0, 0, 0, 1 << 30};
  // INT32_MIN has no positive counterpart in int32_t, so negating it or taking its absolute value
  // would overflow. In 16.16 fixed point it is -32768 beside a vertical scale of 1.0, which is a
  // plain horizontal mirror.
  EXPECT_EQ(FFMpegDoc::orientationFromDisplayMatrix(extreme), 2);
}

TEST(VideoReaderRules, LocationText) {
  FFMpegVideoMetadata m;
  // Decimal degrees become degrees, minutes and seconds: 0.7749 * 60 = 46.494 gives 46 minutes,
  // and 0.494 * 60 = 29.64 seconds. For the longitude 0.4194 * 60 = 25.164 gives 25 minutes and
  // 0.164 * 60 = 9.84 seconds; its minus sign shows only in the West reference.
  FFMpegDoc::convertLocation("+37.7749-122.4194+010.000/", &m);
  ASSERT_TRUE(m.hasLocation);
  EXPECT_EQ(m.latitudeRef, kFFMpegLocationNorth);
  EXPECT_EQ(m.latitude.degrees.numerator, 37);
  EXPECT_EQ(m.latitude.minutes.numerator, 46);
  // The next line divides by this denominator.
  ASSERT_NE(m.latitude.seconds.denominator, 0);
  EXPECT_NEAR(double(m.latitude.seconds.numerator) / m.latitude.seconds.denominator, 29.64, 0.05);
  EXPECT_EQ(m.longitudeRef, kFFMpegLocationWest);
  EXPECT_EQ(m.longitude.degrees.numerator, 122);
  EXPECT_EQ(m.longitude.minutes.numerator, 25);
  EXPECT_NEAR(double(m.longitude.seconds.numerator) / m.longitude.seconds.denominator, 9.84, 0.05);
  EXPECT_FLOAT_EQ(m.altitude, 10.0f);

  struct Case {
    const char* text;
    bool present;
    int32_t latitudeRef, longitudeRef;
  } cases[] = {
      {"+00.0000+000.0000/", true, 0, 0},  // present, no coordinates
      {"-33.8688+151.2093/", true, kFFMpegLocationSouth, kFFMpegLocationEast},
      {"+95.0+10.0/", true, 0, kFFMpegLocationEast},  // no latitude beyond the pole
      {"+inf+nan/", true, 0, 0},
      {"+12.5", false, kFFMpegLocationNorth, 0},
      {"no location", false, 0, 0},
  };
  // Each coordinate is judged on its own: in "+95.0+10.0/" the latitude is dropped and the
  // longitude stays. The flag and the references are independent too. "+12.5" has a northern
  // latitude but is no location, while zero coordinates are a location without references.
  for (const Case& c : cases) {
    FFMpegVideoMetadata r;
    FFMpegDoc::convertLocation(c.text, &r);
    EXPECT_EQ(r.hasLocation, c.present) << c.text;
    EXPECT_EQ(r.latitudeRef, c.latitudeRef) << c.text;
    EXPECT_EQ(r.longitudeRef, c.longitudeRef) << c.text;
  }
}

TEST(VideoReaderRules, CreationTimeAndTexts) {
  QVDateRef date = FFMpegDoc::dateFromCreationTime("2021-06-01T12:30:45.000000Z");
  ASSERT_NE(date, nullptr);
  QVDateComponents c{};
  QVDateGetComponents(date, &c);
  EXPECT_EQ(c.year, 2021);
  EXPECT_EQ(c.month, 6);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour, 12);
  EXPECT_EQ(c.minute, 30);
  EXPECT_EQ(c.second, 45);
  // The caller owns the date that dateFromCreationTime returns and releases it.
  QVDateRelease(date);
  // In turn: a space in place of the T, month and day zero, month 13, a separator with nothing
  // around it, and an empty text. Each gives null and not a partly filled date.
  for (const char* none : {"2021-06-01 12:30:45", "0000-00-00T00:00:00Z", "2021-13-01T12:30:45Z", "T", ""})
    EXPECT_EQ(FFMpegDoc::dateFromCreationTime(none), nullptr) << none;

  char field[256];
  // 300 characters into a field of 256: the copy is cut at 255 so that the terminating zero still
  // fits.
  FFMpegDoc::copyText(field, std::string(300, 'm').c_str());
  EXPECT_EQ(std::string(field), std::string(255, 'm'));
}

TEST(VideoReader, ClipsMetadata) {
  struct Case {
    const char* name;
    int32_t width, height, orientation, duration;
    bool dated, located;
    const char* make;
    const char* model;
  } cases[] = {
      {"clip.mp4", 320, 240, 0, 2, true, true, "", ""},
      {"rot90.mp4", 320, 240, 6, 2, true, true, "", ""},
      {"rot180.mp4", 320, 240, 3, 2, true, true, "", ""},
      {"rot270.mp4", 320, 240, 8, 2, true, true, "", ""},
      {"oneframe.mp4", 320, 240, 0, 0, true, true, "", ""},
      {"clip.avi", 320, 240, 0, 2, false, false, "", ""},
      {"make.mov", 320, 240, 0, 1, false, false, "Zelk", "Model Z"},
      {"zero-location.mp4", 320, 240, 0, 1, false, true, "", ""},
  };
  // Width and height are those of the stream, so a turned clip still reports 320 x 240 and carries
  // its turn in orientation alone. The duration is in whole seconds, 0 for the one-frame clip.
  // Absent make and model are empty strings, not null.
  for (const Case& c : cases) {
    OpenedClip clip(c.name);
    ASSERT_EQ(clip.result, 0) << c.name;
    const FFMpegVideoMetadata& m = clip.reader->metadata();
    EXPECT_EQ(m.width, c.width) << c.name;
    EXPECT_EQ(m.height, c.height) << c.name;
    EXPECT_EQ(m.orientation, c.orientation) << c.name;
    EXPECT_EQ(m.duration, c.duration) << c.name;
    EXPECT_EQ(m.creationDate != nullptr, c.dated) << c.name;
    EXPECT_EQ(m.hasLocation, c.located) << c.name;
    EXPECT_STREQ(m.make, c.make) << c.name;
    EXPECT_STREQ(m.model, c.model) << c.name;
  }
}

TEST(VideoReader, FirstFrameOfEveryClip) {
  for (const char* name : {"clip.mp4", "oneframe.mp4", "bframes.mp4", "audiofirst.mov", "clip.avi", "rot90.mp4"}) {
    OpenedClip clip(name);
    ASSERT_EQ(clip.result, 0) << name;
    QVImageRef frame = nullptr;
    // The return code and the frame are checked separately, because getFrame can answer 0 and
    // still hand out no frame, as the one-frame clip shows below.
    EXPECT_EQ(clip.reader->getFrame(0, &frame), 0) << name;
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(QVImageGetWidth(frame), 320) << name << ": frames are not turned by the reader";
    EXPECT_EQ(QVImageGetHeight(frame), 240) << name;
    QVImageRelease(frame);
  }
  // Frames are counted as the decoder hands them out: the one-frame clip has no second.
  OpenedClip one("oneframe.mp4");
  QVImageRef second = nullptr;
  // Running past the last frame is no error: the call returns 0 and leaves the pointer null.
  EXPECT_EQ(one.reader->getFrame(1, &second), 0);
  EXPECT_EQ(second, nullptr);
  OpenedClip many("bframes.mp4");
  QVImageRef tenth = nullptr;
  // Indexes start at 0, so 9 asks for the tenth frame.
  EXPECT_EQ(many.reader->getFrame(9, &tenth), 0);
  EXPECT_NE(tenth, nullptr);
  if (tenth) QVImageRelease(tenth);
}

TEST(VideoReader, FramesBeyondThePixelLimitAreRefused) {
  const int64_t saved = QVImageGetPixelLimit();
  // One row less than the clip needs: 320 * 239 = 76,480 pixels against 76,800.
  QVImageSetPixelLimit(320 * 239);
  OpenedClip clip("clip.mp4");
  // Opening still succeeds under the low limit; the refusal, 1002, comes from getFrame.
  ASSERT_EQ(clip.result, 0);
  QVImageRef frame = nullptr;
  EXPECT_EQ(clip.reader->getFrame(0, &frame), 1002);
  EXPECT_EQ(frame, nullptr);
  // The limit belongs to no single reader, so it is put back for the tests that follow.
  QVImageSetPixelLimit(saved);
}

TEST(VideoReader, PlaylistsAndScriptsUnderMovieNamesOpenNothing) {
  // Every open of the files they name is seen by a watch on them.
  const int watcher = inotify_init1(IN_NONBLOCK);
  // The watches must be in place before the first clip is opened, or an early open would go
  // unseen.
  ASSERT_GE(watcher, 0);
  for (const char* named : {"named-by-playlist.ts", "named-by-concat.mp4"})
    ASSERT_GE(inotify_add_watch(watcher, Clip(named).c_str(), IN_OPEN | IN_ACCESS), 0) << named;
  for (const char* name : {"playlist.mp4", "concat.mov"}) {
    OpenedClip clip(name);
    EXPECT_EQ(clip.result, 1003) << name;
    ExtractedClip extracted(name, kQVPreviewRequestedSize);
    EXPECT_EQ(extracted.result, 1003) << name;
    EXPECT_FALSE(extracted.doc) << name;
  }
  char events[4096];
  // The descriptor is non-blocking, so with no event queued read returns -1 at once, and a
  // positive count means that a watched file was touched. The buffer has to hold at least one
  // event: a read into one too small fails as well and would look like silence.
  EXPECT_LE(read(watcher, events, sizeof events), 0) << "a named file was opened";
  close(watcher);
}

TEST(VideoExtractor, KindsDecideWhatComesBack) {
  ExtractedClip thumbnail("clip.mp4", kQVPreviewThumbnail);
  EXPECT_EQ(thumbnail.result, 0);
  EXPECT_FALSE(thumbnail.doc) << "no document for thumbnails alone";

  ExtractedClip metadata("clip.mp4", kQVPreviewMetaDataOnly);
  ASSERT_EQ(metadata.result, 0);
  ASSERT_TRUE(metadata.doc);
  EXPECT_EQ(metadata.doc->GetIntermediatePreview(), nullptr);
  int32_t seconds = 0;
  EXPECT_TRUE(metadata.doc->GetMetaData()->GetDuration(&seconds));
  EXPECT_EQ(seconds, 2);
  QVDateRef date = metadata.doc->GetMetaData()->GetDateTimeCopy();
  EXPECT_NE(date, nullptr);
  if (date) QVDateRelease(date);
  _QVGPSCoordinate latitude{};
  EXPECT_TRUE(metadata.doc->GetMetaData()->GetGPSLatitude(&latitude));
  EXPECT_EQ(latitude.degrees.numerator, 37);

  // A clip turned by 90 degrees: a portrait picture, orientation 6, the stream's landscape size.
  ExtractedClip turned("rot90.mp4", kQVPreviewRequestedSize);
  ASSERT_EQ(turned.result, 0);
  ASSERT_TRUE(turned.doc);
  // The frame is borrowed from the document and is not released here. The extractor turns the
  // picture to 240 x 320, while the metadata keeps the orientation and the unturned size.
  QVImageRef frame = turned.doc->GetIntermediatePreview();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(QVImageGetWidth(frame), 240);
  EXPECT_EQ(QVImageGetHeight(frame), 320);
  QVMetaDataOrientation orientation = 0, camera = 0;
  EXPECT_TRUE(turned.doc->GetMetaData()->GetOrientation(&orientation));
  EXPECT_TRUE(turned.doc->GetMetaData()->GetCameraOrientation(&camera));
  EXPECT_EQ(orientation, 6);
  EXPECT_EQ(camera, 6);
  _QVSize size{0, 0};
  EXPECT_TRUE(turned.doc->GetMetaData()->GetDimensions(&size));
  EXPECT_EQ(size.width, 320);
  EXPECT_EQ(size.height, 240);
}

// One clip per test: each runs ffmpeg once.
class VideoFirstFrame : public testing::TestWithParam<const char*> {};

TEST_P(VideoFirstFrame, EqualsFfmpegs) {
  const char* name = GetParam();
  const std::string theirs = FfmpegFrame(name);
  ASSERT_FALSE(theirs.empty()) << name << ": ffmpeg gave no frame";
  ExtractedClip ours(name, kQVPreviewRequestedSize);
  ASSERT_EQ(ours.result, 0);
  ASSERT_TRUE(ours.doc && ours.doc->GetIntermediatePreview());
  const std::vector<uint8_t> pixels = Pixels(ours.doc->GetIntermediatePreview());
  // Guards the indexing below. It can't tell a turned frame from an unturned one, as 240 x 320 and
  // 320 x 240 have the same byte count; the pixel comparison does that.
  ASSERT_EQ(pixels.size(), theirs.size());
  int worst = 0;
  // The bytes of a std::string may be signed, so they go through uint8_t first; otherwise 200
  // would count as -56.
  for (size_t i = 0; i < pixels.size(); ++i)
    worst = std::max(worst, std::abs(int(pixels[i]) - int(uint8_t(theirs[i]))));
  // The largest difference of any channel of any pixel, so a single byte off by 3 fails the test.
  EXPECT_LE(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoFirstFrame,
                         testing::Values("clip.mp4", "rot90.mp4", "rot180.mp4", "rot270.mp4", "bframes.mp4", "clip.avi",
                                         "audiofirst.mov"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // gtest wants test names of letters, digits and underscores, so
                           // "clip.mp4" runs as "clip_mp4". Names must stay distinct after this.
                           // The cast is needed because isalnum is undefined for negative values.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });
