// The embedded JPEG of a raw file decoded at a reduced scale keeps its quality: the service's
// picture against ImageMagick's resize of the preview that exiftool extracts, at a preview size
// (640 x 640) and at a grid cell's (160 x 120), for a CR2 and a DNG.
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdint>

#include "PreviewServiceTestSupport.h"

using previewtest::Fixtures;
using previewtest::Recorder;
using previewtest::RunProgram;
using previewtest::ServiceTest;

namespace {

// Two raws whose embedded preview is 2048 x 1365, the preview exiftool finds in each, and that
// preview resized by ImageMagick into each box; made before any test starts a thread.
class ScaleFixtures : public ::testing::Environment {
 public:
  static constexpr const char* kRaws[] = {"bench-000.cr2", "bench-001.dng"};
  static constexpr const char* kBoxes[] = {"640x640", "160x120"};
  void SetUp() override {
    folder() = new QTemporaryDir;
    ASSERT_TRUE(folder()->isValid());
    // A photograph's detail (smooth colour under fine noise) as the embedded preview, so that a
    // decode that lost detail shows. The DNG's own uncompressed thumbnail (flat gray, another
    // picture) is kept below the cell size, so that the cell's picture too comes from the JPEG.
    const QString detail = folder()->path() + QStringLiteral("/detail.jpg");
    ASSERT_TRUE(RunProgram("/usr/bin/convert", {"-seed", "1", "-size", "2048x1365", "plasma:fractal", "-attenuate",
                                                "0.3", "+noise", "Gaussian", "-quality", "90", detail}));
    ASSERT_TRUE(QDir().mkpath(raws()));
    ASSERT_TRUE(RunProgram("/usr/bin/python3",
                           {"-c",
                            "import sys; sys.path.insert(0, sys.argv[1]); import rawgen; data = open(sys.argv[2], "
                            "'rb').read(); open(sys.argv[3], 'wb').write(rawgen.cr2(preview=(2048, 1365), "
                            "preview_data=data).build()); open(sys.argv[4], 'wb').write(rawgen.dng(preview=(2048, "
                            "1365), thumb=(128, 85), preview_data=data).build())",
                            ZELK_SOURCE_DIR "/tests/fixtures", detail, raws() + QStringLiteral("/bench-000.cr2"),
                            raws() + QStringLiteral("/bench-001.dng")}));
    for (const char* raw : kRaws) {
      const QString name = QString::fromLatin1(raw);
      ASSERT_TRUE(RunProgram("exiftool", {"-q", "-b", "-PreviewImage", "-w", folder()->path() + "/%f.%e.jpg",
                                          raws() + QLatin1Char('/') + name}));
      for (const char* box : kBoxes) {
        ASSERT_TRUE(RunProgram("/usr/bin/convert", {preview(name), "-resize", QString::fromLatin1(box),
                                                    reference(name, QString::fromLatin1(box))}));
      }
    }
  }
  void TearDown() override {
    delete folder();
    folder() = nullptr;
  }
  static QString raws() { return folder()->path() + QStringLiteral("/raws"); }
  static QString preview(const QString& raw) {
    const int dot = raw.lastIndexOf(QLatin1Char('.'));
    return folder()->path() + QLatin1Char('/') + raw.left(dot) + QLatin1Char('.') + raw.mid(dot + 1) +
           QStringLiteral(".jpg");
  }
  static QString reference(const QString& raw, const QString& box) {
    return folder()->path() + QLatin1Char('/') + raw + QLatin1Char('-') + box + QStringLiteral(".png");
  }

 private:
  static QTemporaryDir*& folder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
  }
};
::testing::Environment* const kScaleFixtures = ::testing::AddGlobalTestEnvironment(new ScaleFixtures);

// Peak signal-to-noise ratio over the RGB samples of two pictures of one size (dB; 99 when equal).
double Psnr(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 3; ++i) {
      const double d = double(p[i]) - double(q[i]);
      sum += d * d;
    }
  }
  const double mse = sum / (double(x.width()) * x.height() * 3);
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class PreviewScaleTest : public ServiceTest {};

TEST_F(PreviewScaleTest, TheReducedDecodeGivesImageMagicksPicture) {
  struct Case {
    QSize box;
    QString boxText;
  };
  const std::vector<Case> cases = {{QSize(640, 640), "640x640"}, {QSize(160, 120), "160x120"}};
  for (const char* raw : ScaleFixtures::kRaws) {
    const QString name = QString::fromLatin1(raw);
    for (const Case& c : cases) {
      SCOPED_TRACE((name + " in " + c.boxText).toStdString());
      const QImage expected(ScaleFixtures::reference(name, c.boxText));
      ASSERT_FALSE(expected.isNull());
      fService->emptyMemoryCache({});
      Recorder recorder;
      auto params = request(ScaleFixtures::raws() + QLatin1Char('/') + name, c.box, recorder);
      ASSERT_EQ(fService->queueJob(params.get()), 0);
      ASSERT_TRUE(recorder.waitFor(1));
      const auto calls = recorder.calls();
      ASSERT_EQ(calls[0].result, 0);
      const QImage picture = calls[0].picture;
      // The same size as ImageMagick's fit (640 x 427, 160 x 107) and the same picture.
      ASSERT_EQ(picture.size(), expected.size());
      EXPECT_GE(Psnr(picture, expected), 35.0);
    }
  }
}

// A raw decode follows in "accurate" only when the embedded preview is smaller than the request:
// a reduced decode of a larger preview that fills one side of a tall box (400 x 1200: the
// 2048 x 1365 preview decoded at half size, long side 1024) is not short, while the 32 x 24
// preview of the small DNG is.
TEST_F(PreviewScaleTest, OnlyASmallerSourceAsksForTheRawDecode) {
  struct Case {
    QString file;
    int states;
    QSize first;
  };
  const std::vector<Case> cases = {{ScaleFixtures::raws() + QStringLiteral("/bench-000.cr2"), 1, QSize(400, 267)},
                                   {rawFixtures() + QStringLiteral("/cfa.dng"), 2, QSize(24, 32)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    fService->emptyMemoryCache({});
    Recorder recorder;
    auto params = request(c.file, QSize(400, 1200), recorder, 10, 1, "accurate");
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(size_t(c.states)));
    waitIdle({params->fKey});
    const auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), size_t(c.states));
    EXPECT_EQ(calls[0].size, c.first);
    EXPECT_EQ(calls.back().fsmState, c.states);
  }
}

}  // namespace
