// The time-lapse encoder against ffprobe and ffmpeg: each kind, size and rate as asked, every
// frame sent in the file, the x264 settings, colours that come back, frames converted on many
// threads, a full disk reported, and the frame measurements' flicker factors and shake marks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>
#include <vector>

#include "QVVideoTimeLapseBuilder.h"
#include "QVVideoTimeLapseEval.h"

namespace {

// Searches the PATH without starting the tool; findExecutable gives an empty string for a name it
// cannot find.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// A skip reason when this machine cannot make or read the kind, else empty.
QString MissingForKind(int32_t kind) {
  // Both tools are asked for whatever the kind, so a test that runs just one of them, or neither,
  // still needs both. Callers assert that the answer is empty, which makes a missing tool a failed
  // test with this text as its message.
  if (!HaveTool("ffprobe") || !HaveTool("ffmpeg")) return QStringLiteral("ffprobe and ffmpeg are not installed");
  if (!QVVideoTimeLapseBuilder::hasEncoder(kind))
    return kind == QVVideoTimeLapseBuilder::kKindH264 ? QStringLiteral("this FFmpeg has no x264 encoder")
                                                      : QStringLiteral("this FFmpeg has no ProRes encoder");
  return QString();
}

// Neither the exit code nor the error output is looked at. A tool that cannot start gives an empty
// array, so callers notice the failure by checking the size or the content of what comes back.
QByteArray RunTool(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(120000);
  return process.readAllStandardOutput();
}

// ffprobe's stream entries of the first video stream, frames counted by decoding.
QMap<QString, QString> Probe(const QString& path) {
  // With nw=1 ffprobe leaves out the section wrappers and prints plain key=value lines, so stream
  // and format entries land in one flat map. -count_frames is what fills nb_read_frames; it
  // decodes the stream instead of trusting the header.
  const QByteArray out =
      RunTool(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                          "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt,profile,"
                                          "color_primaries,color_space:format=format_name,duration",
                                          "-of", "default=nw=1", path});
  QMap<QString, QString> values;
  for (const QByteArray& line : out.split('\n')) {
    const int eq = line.indexOf('=');
    // Splits at the first '=', so a value may hold further ones. The empty piece after the last
    // newline has no '=' (indexOf gives -1) and is passed over.
    if (eq > 0) values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)).trimmed());
  }
  return values;
}

// A frame of the given size: a grey gradient with a white bar at x = bar.
std::vector<uint8_t> BarFrame(int width, int height, int bar) {
  // Rows are packed tightly, three bytes a pixel with no padding. The cast comes first so that the
  // product is worked out in size_t and not in int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      // At width 320 the grey runs from 40 at the left to 159 at the right, and the bar is 20
      // pixels wide. Blue is half the grey outside the bar, so the channels differ and a mix-up
      // among them changes the picture. A bar that starts near the right edge is cut off by the
      // loop's own bound.
      const uint8_t grey = static_cast<uint8_t>(40 + (x * 120) / width);
      const bool inBar = x >= bar && x < bar + width / 16;
      p[0] = inBar ? 250 : grey;
      p[1] = inBar ? 250 : grey;
      p[2] = inBar ? 250 : static_cast<uint8_t>(grey / 2);
    }
  return pixels;
}

// Encodes `frames` frames of width x height (a moving bar) with the settings: 0, or the first failure.
int EncodeBars(const QString& path, const QVVideoTimeLapseSettings& settings, int frames, int width, int height,
               QVVideoTimeLapseBuilder* encoder) {
  // -1 stands for a refused setup. Later failures come back with the builder's own code, and the
  // caller keeps the encoder, so it can still read lastError.
  if (!encoder->setup(path, settings)) return -1;
  for (int k = 0; k < frames; ++k) {
    // Dividing by frames + 1 keeps the bar's start inside the picture: 4 frames at width 320 put
    // it at 0, 64, 128 and 192. No two frames are then alike.
    std::vector<uint8_t> pixels = BarFrame(width, height, (k * width) / (frames + 1));
    QVSaveFrame frame{pixels.data(), 1.0f, width, height, 0};
    // The first failing frame ends the run without finish, so the file is complete only when this
    // function returns 0.
    if (const int rc = encoder->saveImageProc(frame)) return rc;
  }
  return encoder->finish();
}

// One row of the table below. The settings are filled by position: kind, frame rate index, size
// index, quality index. The remaining fields are what ffprobe should print for that choice, as
// text where ffprobe prints text.
struct KindCase {
  QVVideoTimeLapseSettings settings;
  int frames;
  const char* file;
  const char* codec;
  int width;
  int height;
  const char* rate;
  const char* pixelFormat;
  const char* container;  // the start of ffprobe's format name
};

class TimeLapseEncoderKinds : public ::testing::TestWithParam<KindCase> {};

// EncodeBars has called finish before ffprobe opens the file, which matters because an MP4 or MOV
// cannot be read until its index is written. The frame count is checked twice, by the builder's
// own counter and by decoding, so a frame counted but lost on the way to the file is noticed.
TEST_P(TimeLapseEncoderKinds, FileHasTheAskedCodecSizeRateAndEveryFrame) {
  const KindCase& c = GetParam();
  const QString missing = MissingForKind(c.settings.kind);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  // Declared before the encoder and so destroyed after it: the directory is deleted once the
  // encoder is gone.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QString::fromLatin1(c.file));
  QVVideoTimeLapseBuilder encoder;
  // Frames of another size than the movie's are resampled into it.
  ASSERT_EQ(EncodeBars(path, c.settings, c.frames, 320, 180, &encoder), 0) << encoder.lastError().toStdString();
  EXPECT_EQ(encoder.framesEncoded(), c.frames);
  const QMap<QString, QString> probe = Probe(path);
  EXPECT_EQ(probe.value("codec_name"), QString::fromLatin1(c.codec));
  EXPECT_EQ(probe.value("width").toInt(), c.width);
  EXPECT_EQ(probe.value("height").toInt(), c.height);
  EXPECT_EQ(probe.value("r_frame_rate"), QString::fromLatin1(c.rate));
  EXPECT_EQ(probe.value("nb_read_frames").toInt(), c.frames);
  EXPECT_EQ(probe.value("pix_fmt"), QString::fromLatin1(c.pixelFormat));
  // ProRes carries its colours in the container's colour atom, which ffprobe's stream entries
  // do not show; H.264 carries them in the stream.
  if (c.settings.kind == QVVideoTimeLapseBuilder::kKindH264) {
    EXPECT_EQ(probe.value("color_primaries"), QStringLiteral("bt709"));
    EXPECT_EQ(probe.value("color_space"), QStringLiteral("bt709"));
  }
  // ffprobe prints the whole alias list of its QuickTime reader, the same for .mp4 and .mov, so
  // only the start is compared. This check cannot tell the two containers apart.
  EXPECT_TRUE(probe.value("format_name").startsWith(QString::fromLatin1(c.container)))
      << probe.value("format_name").toStdString();
  if (c.settings.kind == QVVideoTimeLapseBuilder::kKindProRes) EXPECT_EQ(probe.value("profile"), QStringLiteral("HQ"));
}

// Rate indexes 0, 1 and 2 stand for 30, 25 and 24 frames a second; size indexes 0, 1 and 3 for
// 1280x720, 1920x1080 and 4096x2304. The ProRes rows have different quality indexes, 0 and 1, yet
// both must give the HQ profile: quality matters to H.264 alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TimeLapseEncoderKinds,
    ::testing::Values(KindCase{{0, 0, 0, 0}, 4, "a.mp4", "h264", 1280, 720, "30/1", "yuv420p", "mov,mp4"},
                      KindCase{{0, 1, 1, 2}, 3, "b.mp4", "h264", 1920, 1080, "25/1", "yuv420p", "mov,mp4"},
                      KindCase{{2, 2, 0, 0}, 3, "c.mov", "prores", 1280, 720, "24/1", "yuv422p10le", "mov,mp4"},
                      KindCase{{2, 2, 3, 1}, 2, "d.mov", "prores", 4096, 2304, "24/1", "yuv422p10le", "mov,mp4"}));

// Each step of the quality index adds 5 to the rate factor, from 22 to 32, and a higher factor
// means a smaller, coarser movie. The group length, the B-frame count and the tuning must stay the
// same for all three.
TEST(TimeLapseEncoder, H264CarriesTheQualityPresetGroupAndBFrames) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  struct {
    int32_t quality;
    const char* crf;
  } cases[] = {{0, "crf=22.0"}, {1, "crf=27.0"}, {2, "crf=32.0"}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath("q.mp4");
    QVVideoTimeLapseBuilder encoder;
    ASSERT_EQ(EncodeBars(path, {0, 0, 0, c.quality}, 3, 1280, 720, &encoder), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // x264 writes its options into the stream.
    const QByteArray bytes = file.readAll();
    // The options are plain text inside the stream and MP4 stores the stream unchanged, so a byte
    // search finds them without a parser.
    EXPECT_TRUE(bytes.contains(c.crf)) << c.crf;
    // The space at the end closes the number: without it, bframes=16 would match too. The keyint
    // check below does the same against 150.
    EXPECT_TRUE(bytes.contains("bframes=1 ")) << c.crf;
    EXPECT_TRUE(bytes.contains("keyint=15 ")) << c.crf;
    EXPECT_TRUE(bytes.contains("psy_rd=1.00:0.15")) << "tune film";  // film's psycho-visual strength
  }
}

// Counting frames does not show uneven spacing, so the time stamps are read as well. Frame 0 must
// sit at 0 and frame 29 at 0.9667 s.
TEST(TimeLapseEncoder, ThirtyFramesMakeOneSecondInEvenSteps) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  QTemporaryDir dir;
  const QString path = dir.filePath("second.mp4");
  QVVideoTimeLapseBuilder encoder;
  ASSERT_EQ(EncodeBars(path, {0, 0, 0, 0}, 30, 1280, 720, &encoder), 0);
  EXPECT_EQ(Probe(path).value("nb_read_frames").toInt(), 30);
  // ffprobe lists decoded frames in display order, so the B-frame, stored out of order, does not
  // disturb the sequence. csv=p=0 drops the section name and leaves the bare time on the line.
  const QByteArray out = RunTool(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                             "frame=pts_time", "-of", "csv=p=0", path});
  std::vector<double> times;
  for (const QByteArray& line : out.split('\n'))
    if (!line.trimmed().isEmpty()) times.push_back(line.trimmed().toDouble());
  ASSERT_EQ(times.size(), 30u);
  for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], k / 30.0, 1e-3) << k;
}

// Three different channel values show both a swapped channel and a wrong matrix. Encoded with the
// BT.601 weights and read back as BT.709, 200, 100, 50 would return as about 209, 107, 47: red and
// green miss the tolerance of 5, which is there for rounding and lossy coding.
TEST(TimeLapseEncoder, ColoursComeBackThroughTheVideoMatrix) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  QTemporaryDir dir;
  const QString path = dir.filePath("colour.mp4");
  QVVideoTimeLapseBuilder encoder;
  ASSERT_TRUE(encoder.setup(path, {0, 0, 0, 0}));
  std::vector<uint8_t> pixels(1280 * 720 * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = 200;
    pixels[i + 1] = 100;
    pixels[i + 2] = 50;
  }
  for (int k = 0; k < 2; ++k) {
    // Each frame gets a copy of its own, so both start from the same bytes whatever the call does
    // with its buffer.
    std::vector<uint8_t> copy = pixels;
    QVSaveFrame frame{copy.data(), 1.0f, 1280, 720, 0};
    ASSERT_EQ(encoder.saveImageProc(frame), 0);
  }
  ASSERT_EQ(encoder.finish(), 0);
  // The scale filter is told the matrix and the range, so the way back does not hang on what
  // ffmpeg would assume by itself. The first frame arrives on standard output as bare RGB bytes.
  const QByteArray rgb = RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-frames:v", "1", "-vf",
                                                            "scale=in_color_matrix=bt709:in_range=tv", "-f", "rawvideo",
                                                            "-pix_fmt", "rgb24", "-"});
  // Must stay an ASSERT: if ffmpeg fails the array is empty, and the indexing below would read
  // past its end.
  ASSERT_EQ(rgb.size(), 1280 * 720 * 3);
  const size_t middle = (360 * 1280 + 640) * 3;
  // QByteArray holds char, which is signed on many platforms. Without the cast, 200 would read as
  // -56.
  EXPECT_NEAR(static_cast<uint8_t>(rgb[middle]), 200, 5);
  EXPECT_NEAR(static_cast<uint8_t>(rgb[middle + 1]), 100, 5);
  EXPECT_NEAR(static_cast<uint8_t>(rgb[middle + 2]), 50, 5);
}

// Each decoded frame's checksum, in order (ffmpeg's frame checksums without their header).
QByteArray DecodedChecksums(const QString& path) {
  // A framemd5 line also holds the frame's time stamps, duration and size, so equal text means
  // equal timing as well as equal pixels.
  QByteArray lines;
  for (const QByteArray& line :
       RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "framemd5", "-"}).split('\n'))
    if (!line.isEmpty() && !line.startsWith('#')) lines += line + '\n';
  return lines;
}

// The same twelve frames go through saveImageProc one by one, then through convert on four threads
// followed by saveConverted. Both movies must decode to identical frames, so the split path has to
// give exactly what the single call does.
TEST(TimeLapseEncoder, FramesConvertedOnManyThreadsMakeTheSameMovie) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr int kFrames = 12, kWidth = 1280, kHeight = 720;
  // A gain on every other frame: the conversion applies it as the one-call path does.
  const auto gainOf = [](int k) { return k % 2 ? 1.25f : 1.0f; };
  const QString direct = dir.filePath("direct.mp4");
  {
    QVVideoTimeLapseBuilder encoder;
    ASSERT_TRUE(encoder.setup(direct, {0, 0, 0, 0}));
    for (int k = 0; k < kFrames; ++k) {
      std::vector<uint8_t> pixels = BarFrame(kWidth, kHeight, k * 90);
      QVSaveFrame frame{pixels.data(), gainOf(k), kWidth, kHeight, 0};
      ASSERT_EQ(encoder.saveImageProc(frame), 0);
    }
    ASSERT_EQ(encoder.finish(), 0);
  }
  const QString threaded = dir.filePath("threaded.mp4");
  QVVideoTimeLapseBuilder encoder;
  // Setup has to come before target(): convert refuses the target of a builder that was not set
  // up.
  ASSERT_TRUE(encoder.setup(threaded, {0, 0, 0, 0}));
  // Four threads at once, each converting frames of its own.
  std::vector<QVVideoTimeLapseBuilder::Converted> converted(kFrames);
  // Starting at -1 makes a frame that no thread converted fail the check below. Both vectors have
  // their full length before the threads start and each thread writes to its own elements, so no
  // lock is needed and nothing is reallocated under a running thread.
  std::vector<int> results(kFrames, -1);
  // A copy taken before the threads start. They call only the static convert with it and leave the
  // encoder alone.
  const QVVideoTimeLapseBuilder::Target target = encoder.target();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes every fourth frame from t on: thread 1 converts 1, 5 and 9. The four
      // together cover 0 to 11 with no frame taken twice.
      for (int k = t; k < kFrames; k += 4) {
        std::vector<uint8_t> pixels = BarFrame(kWidth, kHeight, k * 90);
        QVSaveFrame frame{pixels.data(), gainOf(k), kWidth, kHeight, 0};
        // The pixels die at the end of this pass, long before saveConverted runs, so the converted
        // frame must not point into them.
        results[k] = QVVideoTimeLapseBuilder::convert(frame, target, converted[k]);
      }
    });
  // Joining first makes the results visible to this thread and ends the writes to converted before
  // the loop below reads it.
  for (std::thread& thread : threads) thread.join();
  // Conversion may end in any order, but frames are handed to the encoder by index and from one
  // thread, because the order of saving is the order in the movie.
  for (int k = 0; k < kFrames; ++k) {
    ASSERT_EQ(results[k], 0) << k;
    ASSERT_EQ(encoder.saveConverted(converted[k]), 0) << k;
  }
  ASSERT_EQ(encoder.finish(), 0);
  const QByteArray expected = DecodedChecksums(direct);
  // Guards the comparison that follows: if ffmpeg failed for both files, two empty texts would be
  // equal.
  EXPECT_EQ(expected.count('\n'), kFrames);
  EXPECT_EQ(DecodedChecksums(threaded), expected);
}

// convert knows only the target it is given, so it succeeds for a target that is not this
// encoder's. The mismatch has to be caught by saveConverted, which answers 1005.
TEST(TimeLapseEncoder, AConvertedFrameMustFitTheEncoder) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  QTemporaryDir dir;
  QVVideoTimeLapseBuilder encoder;
  ASSERT_TRUE(encoder.setup(dir.filePath("fit.mp4"), {0, 0, 0, 0}));
  std::vector<uint8_t> pixels(64 * 36 * 3, 128);
  // Each row departs from the encoder's own target in one respect, first the size and then the
  // pixel format, so neither check can hide behind the other.
  struct {
    QVVideoTimeLapseBuilder::Target target;
    const char* why;
  } cases[] = {{{640, 360, encoder.target().pixelFormat}, "another size"},
               {{1280, 720, encoder.target().pixelFormat + 1}, "another pixel format"}};
  for (const auto& c : cases) {
    QVSaveFrame frame{pixels.data(), 1.0f, 64, 36, 0};
    QVVideoTimeLapseBuilder::Converted converted;
    ASSERT_EQ(QVVideoTimeLapseBuilder::convert(frame, c.target, converted), 0) << c.why;
    EXPECT_EQ(encoder.saveConverted(converted), 1005) << c.why;
  }
  EXPECT_EQ(encoder.saveConverted(nullptr), 1005) << "no frame";
  // Nothing to convert into before the encoder is set up, and no pixels: refused before any work.
  QVSaveFrame none{nullptr, 1.0f, 64, 36, 0};
  QVVideoTimeLapseBuilder::Converted converted;
  EXPECT_EQ(QVVideoTimeLapseBuilder::convert(none, encoder.target(), converted), 1005);
  QVSaveFrame frame{pixels.data(), 1.0f, 64, 36, 0};
  EXPECT_EQ(QVVideoTimeLapseBuilder::convert(frame, QVVideoTimeLapseBuilder().target(), converted), 1005);
  // A refused convert leaves its output empty, and none of the refused frames may have moved the
  // encoder's counter.
  EXPECT_FALSE(converted);
  EXPECT_EQ(encoder.framesEncoded(), 0);
  encoder.close();
}

// Kind 1 lies between the accepted kinds 0 and 2, so a plain range check on kind would not do. The
// quality index is 0 in all rows and is not tested here.
TEST(TimeLapseEncoder, SettingsOutsideTheTablesAreRefused) {
  struct {
    QVVideoTimeLapseSettings settings;
    const char* why;
  } cases[] = {{{1, 0, 1, 0}, "kind 1"}, {{3, 0, 1, 0}, "kind 3"},   {{0, 0, 4, 0}, "size 4"},
               {{0, 3, 1, 0}, "rate 3"}, {{0, -1, 1, 0}, "rate -1"}, {{2, 0, -1, 0}, "size -1"}};
  QTemporaryDir dir;
  for (const auto& c : cases) {
    const QString path = dir.filePath(QStringLiteral("refused.mp4"));
    QVVideoTimeLapseBuilder encoder;
    EXPECT_FALSE(encoder.setup(path, c.settings)) << c.why;
    encoder.close();
    // The rows share one path, and a refused setup must leave no file there. The frame sent
    // afterwards must come back with an error code, though it need not be a particular one.
    EXPECT_FALSE(QFile::exists(path)) << c.why;
    std::vector<uint8_t> pixels(16 * 16 * 3);
    QVSaveFrame frame{pixels.data(), 1.0f, 16, 16, 0};
    EXPECT_NE(encoder.saveImageProc(frame), 0) << c.why;
  }
}

// /dev/full is a Linux device that opens normally and fails writes with ENOSPC. Buffering decides
// when that surfaces, so the failure may come from setup, from a frame or from finish; rc carries
// the first one through.
TEST(TimeLapseEncoder, AFullDiskEndsWithItsReason) {
  const QString missing = MissingForKind(QVVideoTimeLapseBuilder::kKindH264);
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString() << " (scripts/install-packages.sh installs them)";
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "this machine has no /dev/full";
  QVVideoTimeLapseBuilder encoder;
  // 1001 serves only as a non-zero value here: it skips the frames and finish, and the error code
  // checked at the end tells the cause.
  int rc = encoder.setup(QStringLiteral("/dev/full"), {0, 0, 0, 0}) ? 0 : 1001;
  // Noise makes large packets, so the buffered writes reach the device soon.
  uint32_t seed = 1;
  for (int k = 0; rc == 0 && k < 8; ++k) {
    std::vector<uint8_t> pixels(1280 * 720 * 3);
    // A fixed seed gives the same noise on each run, and the seed carries on from frame to frame,
    // so no frame repeats the last. The top byte is taken because the low bits of such a generator
    // repeat quickly. The first byte is 65.
    for (uint8_t& b : pixels) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    QVSaveFrame frame{pixels.data(), 1.0f, 1280, 720, 0};
    rc = encoder.saveImageProc(frame);
  }
  if (rc == 0) rc = encoder.finish();
  EXPECT_NE(rc, 0);
  // FFmpeg reports system errors as negative errno values, hence the minus sign.
  EXPECT_EQ(encoder.lastErrorCode(), -ENOSPC) << encoder.lastError().toStdString();
  encoder.close();
}

// A gain of 1.005 would turn 250 into 251, so the unchanged 250 shows that it is not applied,
// while 0.98 is. Results are rounded and held at 255: 0.5 x 255 = 127.5 gives 128, and 1.2 x 250 =
// 300 gives 255.
TEST(TimeLapseEncoder, GainChangesBytesOnlyPastOnePercent) {
  struct {
    float gain;
    uint8_t in;
    uint8_t out;
  } cases[] = {{1.005f, 100, 100}, {1.005f, 250, 250}, {1.2f, 100, 120}, {1.2f, 250, 255},
               {0.5f, 1, 1},       {0.5f, 0, 0},       {0.5f, 255, 128}, {0.98f, 100, 98}};
  for (const auto& c : cases) {
    uint8_t bytes[3] = {c.in, c.in, c.in};
    QVVideoTimeLapseBuilder::applyGain(bytes, 3, c.gain);
    EXPECT_EQ(bytes[0], c.out) << c.gain << " " << int(c.in);
    EXPECT_EQ(bytes[2], c.out) << c.gain << " " << int(c.in);
  }
}

// --- measurements ---

std::vector<uint8_t> Flat(int width, int height, uint8_t value) {
  // With three equal channels the weighted luma is the value itself, so a test can name the level
  // it expects.
  return std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, value);
}

// Stands in for a measured frame, so analyse can be tested on chosen numbers without any pixels.
// The flicker factor and the skip mark keep their defaults.
QVFrameMeasure Measured(int32_t index, int32_t level, float discrepancy) {
  QVFrameMeasure measured;
  measured.index = index;
  measured.level = level;
  measured.discrepancy = discrepancy;
  return measured;
}

// Each frame is compared with the one passed before it, so the order of the calls matters and the
// first has a discrepancy of 0. For the second the difference is 51, a fifth of 255: 200 x 0.04 =
// 8, over 152, is about 0.053.
TEST(TimeLapseEval, LevelAndDiscrepancyOfGeneratedFrames) {
  QVVideoTimeLapseEval eval;
  std::vector<uint8_t> first = Flat(20, 10, 100);
  std::vector<uint8_t> second = Flat(20, 10, 151);
  // 80 percent of the pixels at 60, the rest at 200: the level is 60.
  std::vector<uint8_t> mixed = Flat(20, 10, 60);
  // The first 40 of 200 pixels become 200. The mean would be 88, so the expected 60 shows that the
  // level is not an average.
  for (size_t i = 0; i < 40; ++i) mixed[i * 3] = mixed[i * 3 + 1] = mixed[i * 3 + 2] = 200;
  eval.estimateFrameDiscrepency(0, first.data(), 20, 10);
  eval.estimateFrameDiscrepency(1, second.data(), 20, 10);
  eval.estimateFrameDiscrepency(2, mixed.data(), 20, 10);
  ASSERT_EQ(eval.specs().size(), 3u);
  EXPECT_EQ(eval.specs()[0].level, 100);
  EXPECT_FLOAT_EQ(eval.specs()[0].discrepancy, 0.0f);
  EXPECT_EQ(eval.specs()[1].level, 151);
  // 200 pixels, each (51 / 255)^2, over level + 1.
  EXPECT_NEAR(eval.specs()[1].discrepancy, 200 * 0.04f / 152.0f, 1e-5);
  EXPECT_EQ(eval.specs()[2].level, 60);
  // The luma weighs green twice: (R + 2G + B) / 4.
  QVVideoTimeLapseEval green;
  std::vector<uint8_t> pixels;
  // (0 + 2 x 200 + 0) / 4 = 100, where a plain mean of the channels would give 66.
  for (int i = 0; i < 10; ++i) pixels.insert(pixels.end(), {0, 200, 0});
  green.estimateFrameDiscrepency(0, pixels.data(), 5, 2);
  EXPECT_EQ(green.specs()[0].level, 100);
}

// 16 pixels cannot be compared with 3072, so a change of size gives 0, as for a first frame. The
// third frame's 0 shows that the large frame has become the new reference.
TEST(TimeLapseEval, AFrameOfAnotherSizeStartsAfresh) {
  QVVideoTimeLapseEval eval;
  std::vector<uint8_t> small = Flat(4, 4, 10);
  std::vector<uint8_t> large = Flat(64, 48, 200);
  eval.estimateFrameDiscrepency(0, small.data(), 4, 4);
  eval.estimateFrameDiscrepency(1, large.data(), 64, 48);
  eval.estimateFrameDiscrepency(2, large.data(), 64, 48);
  ASSERT_EQ(eval.specs().size(), 3u);
  EXPECT_FLOAT_EQ(eval.specs()[1].discrepancy, 0.0f);
  EXPECT_FLOAT_EQ(eval.specs()[2].discrepancy, 0.0f);
  EXPECT_EQ(eval.specs()[1].level, 200);
}

// A frame within 2.5 percent of the last steady level keeps factor 1 and becomes the new steady
// level; a frame outside it is scaled to that level. In the first row 120 is set against 101, and
// 102 is then judged against 101 as well, not against 120. In the drift row 108 is 8 percent above
// the start and still passes.
TEST(TimeLapseEval, FlickerFactorsFollowTheSteadyLevel) {
  struct {
    std::vector<int32_t> levels;
    std::vector<float> factors;
  } cases[] = {
      {{100, 101, 120, 102}, {1.0f, 1.0f, 101.0f / 120.0f, 1.0f}},
      // A slow drift is followed: each step stays within 2.5 percent.
      {{100, 102, 104, 106, 108}, {1, 1, 1, 1, 1}},
      // A dark jump is pulled up to the last steady level.
      {{200, 200, 150, 199}, {1.0f, 1.0f, 200.0f / 150.0f, 1.0f}},
      // A black frame has no ratio.
      {{100, 0, 100}, {1.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    QVVideoTimeLapseEval eval;
    for (size_t i = 0; i < c.levels.size(); ++i) eval.appendForTesting(Measured(int32_t(i), c.levels[i], 0.0f));
    eval.analyse(QVVideoTimeLapseEval::kKeepFlicker | QVVideoTimeLapseEval::kMarkShake);
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_FLOAT_EQ(eval.specs()[i].flicker, c.factors[i]) << i;
  }
  // Movement only: every factor is 1.
  QVVideoTimeLapseEval eval;
  for (int32_t level : {100, 101, 120, 102}) eval.appendForTesting(Measured(0, level, 0.0f));
  // These are the levels of the first row above, where frame 2 got 101/120. The factors are worked
  // out only when kKeepFlicker is given.
  eval.analyse(QVVideoTimeLapseEval::kMarkShake);
  for (const QVFrameMeasure& m : eval.specs()) EXPECT_FLOAT_EQ(m.flicker, 1.0f);
}

// The level is 100 throughout, so only the discrepancies decide. In the first row the 10 at frame
// 3 is marked. In the third, frames 3 and 4 both hold 9 and just frame 3 is marked, so that
// removal never takes two frames in a row.
TEST(TimeLapseEval, ShakenFramesAreMarkedButNeverTwoNeighbours) {
  struct {
    std::vector<float> discrepancies;
    std::vector<bool> skipped;
  } cases[] = {
      {{0, 5, 1, 10}, {false, false, false, true}},
      // Frames 0 and 1 are never marked.
      {{0, 50, 1, 1, 1}, {false, false, false, false, false}},
      // Two shaken neighbours: the first is marked, the next stepped over.
      {{0, 1, 1, 9, 9, 1, 1}, {false, false, false, true, false, false, false}},
      {{0, 1, 1, 1}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    QVVideoTimeLapseEval eval;
    for (size_t i = 0; i < c.discrepancies.size(); ++i)
      eval.appendForTesting(Measured(int32_t(i), 100, c.discrepancies[i]));
    eval.analyse(QVVideoTimeLapseEval::kMarkShake);
    for (size_t i = 0; i < c.skipped.size(); ++i) EXPECT_EQ(eval.specs()[i].skipped, c.skipped[i]) << i;
    const size_t marked = std::count(c.skipped.begin(), c.skipped.end(), true);
    // analyse only marks; the list keeps its length until this call, which must drop exactly the
    // marked entries. The first row goes from 4 to 3.
    eval.removeSkipped();
    EXPECT_EQ(eval.specs().size(), c.skipped.size() - marked);
  }
  // Without the movement flag nothing is marked.
  QVVideoTimeLapseEval eval;
  // The discrepancies of the first row, which did mark frame 3 when the movement flag was set.
  for (float d : {0.0f, 5.0f, 1.0f, 10.0f}) eval.appendForTesting(Measured(0, 100, d));
  eval.analyse(QVVideoTimeLapseEval::kKeepFlicker);
  for (const QVFrameMeasure& m : eval.specs()) EXPECT_FALSE(m.skipped);
}

}  // namespace
