// What one job renders: the states each file kind and mode goes through, pictures upright
// exactly once, and the errors bad files get (state 4, the entry keeping the error).
#include <sys/stat.h>

#include <QImage>

#include <cstdlib>
#include <atomic>
#include <thread>

#include "PreviewServiceTestSupport.h"
#include "QVPreviewRender.h"

using previewtest::Recorder;
using previewtest::RunProgram;
using previewtest::ServiceTest;

namespace {

class PreviewRenderTest : public ServiceTest {};

TEST_F(PreviewRenderTest, StatesPerFileKindAndMode) {
  const QString raws = rawFixtures();
  const QString jpeg = makeJpeg("plain.jpg", 300, 200);
  struct Case {
    QString file;
    QString mode;
    int states;
    QSize last;
  };
  const std::vector<Case> cases = {
      {jpeg, "fast", 1, QSize(300, 200)},
      {raws + "/canon.cr2", "accurate", 1, QSize(640, 427)},  // its embedded preview reaches the request
      {raws + "/cfa.dng", "accurate", 2, QSize(48, 64)},      // 32 x 24 preview, then the raw decode, upright
      {raws + "/cfa.dng", "fast", 1, QSize(24, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.file + " " + c.mode).toStdString());
    fService->emptyMemoryCache({});
    Recorder recorder;
    auto params = request(c.file, QSize(640, 640), recorder, 10, 1, c.mode);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(size_t(c.states)));
    waitIdle({params->fKey});
    const auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), size_t(c.states));
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].result, 0);
      EXPECT_EQ(calls[i].state, 3);
      EXPECT_EQ(calls[i].fsmState, int(i + 1));
      if (i > 0) {
        EXPECT_GT(calls[i].serial, calls[i - 1].serial);
      }
    }
    EXPECT_EQ(calls.back().size, c.last);
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state(), 3);
    EXPECT_EQ(entry->serial(), calls.back().serial);
  }
}

// Where the red corner stored top-left shows once turned, and the shape.
TEST_F(PreviewRenderTest, PicturesAreUprightTurnedOnce) {
  struct Case {
    int orientation;
    QSize size;
    QPoint red;  // a pixel inside the red corner
  };
  const std::vector<Case> cases = {
      {1, QSize(120, 80), QPoint(5, 5)},
      {3, QSize(120, 80), QPoint(114, 74)},
      {6, QSize(80, 120), QPoint(74, 5)},
      {8, QSize(80, 120), QPoint(5, 114)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const QString file = makeJpeg(QStringLiteral("o%1.jpg").arg(c.orientation), 120, 80, c.orientation);
    Recorder recorder;
    auto params = request(file, QSize(640, 640), recorder);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const QImage picture = recorder.calls()[0].picture;
    ASSERT_EQ(picture.size(), c.size);
    EXPECT_GT(qRed(picture.pixel(c.red)), 200);
    EXPECT_LT(qGreen(picture.pixel(c.red)), 80);
    // The opposite corner stays white.
    const QPoint far(c.size.width() - 1 - c.red.x(), c.size.height() - 1 - c.red.y());
    EXPECT_GT(qGreen(picture.pixel(far)), 200);
  }
  // The turned DNG: its previews come upright from the preview read, and are not turned again.
  Recorder recorder;
  auto turned = request(rawFixtures() + "/turned.dng", QSize(640, 640), recorder);
  ASSERT_EQ(fService->queueJob(turned.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(recorder.calls()[0].size, QSize(427, 640));
}

TEST_F(PreviewRenderTest, BadFilesEndInStateFourWithTheirCodes) {
  const QString good = makeJpeg("good.jpg", 400, 300);
  QFile whole(good);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  QFile cut(path("cut.jpg"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(bytes.left(bytes.size() / 3));
  cut.close();
  QFile zero(path("zero.jpg"));
  ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
  zero.close();
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.jpg")).constData(), 0600), 0);
  const QString excluded = makeJpeg("excluded.jpg", 40, 30);
  fService->setExclusionList({QVQtPath(excluded)});
  struct Case {
    QString file;
    int code;  // 0: any error
  };
  const std::vector<Case> cases = {
      {path("cut.jpg"), 0}, {path("zero.jpg"), 0}, {path("fifo.jpg"), 1003}, {excluded, 1003}, {path("gone.jpg"), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    Recorder recorder;
    auto params = request(c.file, QSize(320, 320), recorder);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const auto call = recorder.calls()[0];
    EXPECT_NE(call.result, 0);
    if (c.code) {
      EXPECT_EQ(call.result, c.code);
    }
    EXPECT_EQ(call.state, 4);
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state(), 4);
    EXPECT_EQ(entry->error(), call.result);
    // Kept until invalidated.
    fService->invalidatePreview(params->fKey);
    EXPECT_EQ(entry->state(), 0);
  }
  EXPECT_EQ(fService->invalidatedKeys().size(), int(cases.size()));
  // The worker went on: a good file still renders.
  Recorder recorder;
  auto params = request(good, QSize(320, 320), recorder);
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(recorder.calls()[0].result, 0);
  EXPECT_EQ(recorder.calls()[0].size, QSize(320, 240));
}

TEST_F(PreviewRenderTest, TheDisplayTransformFollowsTheRequestsProfile) {
  const QString file = makeJpeg("display.jpg", 120, 80);
  struct Case {
    QString profile;
    int result;
    int minRed, maxRed;  // of the red corner
  };
  // sRGB's full red lies inside Adobe RGB (1998): it comes out less than full there.
  // A display in sRGB gets the decoded picture itself, as a request without a profile does.
  const std::vector<Case> cases = {{"", 0, 245, 255},
                                   {"sRGB IEC61966-2.1", 0, 245, 255},
                                   {"sRGB Profile.icc", 0, 245, 255},
                                   {"AdobeRGB1998.icc", 0, 190, 235},
                                   {"No Such Display", 1016, 0, 255}};
  QImage plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.toStdString());
    fService->emptyMemoryCache({});
    Recorder recorder;
    auto params = request(file, QSize(120, 80), recorder);
    params->fDisplayProfile = c.profile;
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const auto call = recorder.calls()[0];
    EXPECT_EQ(call.result, c.result);
    if (c.result == 0) {
      const int red = qRed(call.picture.pixel(5, 5));
      EXPECT_GE(red, c.minRed);
      EXPECT_LE(red, c.maxRed);
      QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->displayProfile(), c.profile);
      if (c.profile.isEmpty()) plain = call.picture;
      if (c.profile.startsWith(QLatin1String("sRGB"))) EXPECT_EQ(call.picture, plain);
    }
  }
}

TEST_F(PreviewRenderTest, ARequestThatKeepsNothingGetsItsPictureAndLeavesTheEntryAsItWas) {
  const auto ask = [this](const QString& file, QSize size, bool keep) {
    Recorder recorder;
    auto params = request(file, size, recorder);
    if (!keep) params->fFlags |= QVPreviewSvcParams::kFlagNotKept;
    EXPECT_EQ(fService->queueJob(params.get()), 0);
    EXPECT_TRUE(recorder.waitFor(1));
    const auto calls = recorder.calls();
    return std::make_pair(calls.empty() ? -1 : calls[0].result, calls.empty() ? QImage() : calls[0].picture);
  };
  const auto kept = [this](const QString& file) {
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(keyOf(file)));
    return entry ? std::make_pair(entry->state(), entry->previewCopy()) : std::make_pair(-1, QImage());
  };
  // A photo the grid shows: its picture stays the grid's.
  const QString shown = makeJpeg("shown.jpg", 400, 300);
  ASSERT_EQ(ask(shown, QSize(160, 160), true).second.size(), QSize(160, 120));
  const auto [result, picture] = ask(shown, QSize(320, 320), false);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(picture.size(), QSize(320, 240));
  EXPECT_EQ(kept(shown).first, QVPreviewSvcEntry::kStateDone);
  EXPECT_EQ(kept(shown).second.size(), QSize(160, 120));
  // A photo no view shows: answered, and nothing kept, so a view's later request renders its own.
  const QString once = makeJpeg("once.jpg", 400, 300);
  EXPECT_EQ(ask(once, QSize(320, 320), false).second.size(), QSize(320, 240));
  EXPECT_EQ(kept(once).first, QVPreviewSvcEntry::kStateNone);
  EXPECT_TRUE(kept(once).second.isNull());
  EXPECT_EQ(ask(once, QSize(320, 320), true).second.size(), QSize(320, 240));
  EXPECT_EQ(kept(once).second.size(), QSize(320, 240));
}

TEST_F(PreviewRenderTest, GetPreviewCopyRendersOnAWorkerAndWaits) {
  const QString file = makeJpeg("sync.jpg", 200, 100);
  std::atomic<bool> onCaller{false};
  const std::thread::id caller = std::this_thread::get_id();
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    if (std::this_thread::get_id() == caller) onCaller = true;
    return 0;
  });
  Recorder recorder;
  auto params = request(file, QSize(50, 50), recorder);
  QVRef<QVPreviewSvcEntry> entry(fService->getPreviewCopy(params.get()));
  ASSERT_TRUE(entry);
  EXPECT_FALSE(onCaller.load());
  entry->lock();
  EXPECT_FALSE(entry->empty());
  EXPECT_EQ(entry->previewCopy().size(), QSize(50, 25));
  EXPECT_EQ(entry->memoryUse(), int64_t(entry->previewCopy().sizeInBytes()));
  entry->unlock();
  // The memory cache answers the same request again.
  QVRef<QVPreviewSvcEntry> again(fService->getPreviewCopy(params.get()));
  EXPECT_EQ(again.get(), entry.get());
}

}  // namespace

namespace {

// The mean difference per channel of two pictures of one size (255 when the sizes differ).
double KindsMeanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 3; ++i) sum += std::abs(int(p[i]) - int(q[i]));
  }
  return sum / (double(x.width()) * x.height() * 3);
}

TEST_F(PreviewRenderTest, EveryFurtherKindGivesItsPicture) {
  struct Case {
    QString name;
    QSize size;
    bool redCorner;  // else: compared with ImageMagick's reading of the stored composite
  };
  const std::vector<Case> cases = {
      {"corner.png", {120, 80}, true},
      {"corner16.tif", {120, 80}, true},
      {"corner.heic", {120, 80}, true},
      {"corner.mp4", {120, 80}, true},   // the first frame
      {"layers.psd", {101, 55}, false},  // the stored composite, never the layers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QString file = path(c.name);
    ASSERT_TRUE(QFile::copy(kindFixture(c.name), file));
    Recorder recorder;
    auto params = request(file, QSize(640, 640), recorder);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const auto call = recorder.calls()[0];
    ASSERT_EQ(call.result, 0);
    EXPECT_EQ(call.state, 3);
    EXPECT_EQ(call.picture.size(), c.size);  // never enlarged
    if (c.redCorner) {
      const QColor corner = call.picture.pixelColor(5, 5), inside = call.picture.pixelColor(90, 60);
      EXPECT_GT(corner.red(), 200);
      EXPECT_LT(corner.green(), 70);
      EXPECT_GT(inside.green(), 200);  // white
    } else {
      const QImage composite(kindFixture("layers-composite.png"));
      EXPECT_LT(KindsMeanDifference(call.picture, composite), 3.0);
    }
  }
}

// A JPEG's picture for a cell comes from the smallest DCT scale of the decode that still covers
// the cell: 2048 x 1365 fitted into 160 x 120 is 160 x 107, which an eighth (256 x 171) covers; into
// 640 x 640 it is 640 x 427, which a quarter (512 x 342) would not, so the decode is at a half. The
// picture always fills the fitted box, never enlarged from a decode smaller than it.
TEST_F(PreviewRenderTest, AJpegDecodesAtTheSmallestScaleThatCoversTheCell) {
  const QString jpeg = path(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(RunProgram("/usr/bin/convert", {"-seed", "3", "-size", "2048x1365", "plasma:fractal", "-quality", "90",
                                              jpeg}));
  struct Case {
    QSize box, picture, decoded;
  } cases[] = {{{160, 120}, {160, 107}, {256, 171}},   {{256, 256}, {256, 171}, {256, 171}},
               {{640, 640}, {640, 427}, {1024, 683}},  {{1024, 1024}, {1024, 683}, {1024, 683}},
               {{1025, 1025}, {1025, 683}, {2048, 1365}}, {{120, 160}, {120, 80}, {256, 171}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.box.width()).arg(c.box.height()).toStdString());
    const QVPreviewRenderResult result = QVPreviewRender::render(jpeg, c.box, nullptr);
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.road, QStringLiteral("reduced-decode"));
    EXPECT_EQ(result.picture.size(), c.picture);
    EXPECT_EQ(result.decodedSize, c.decoded);
    // The working memory holds at most the decode at that scale (its rows, where they stream to
    // the fit) and the picture: never a larger scale's image. A decode that needs no fitting is
    // the picture itself, held once.
    const int64_t decodedPixels = int64_t(c.decoded.width()) * c.decoded.height();
    if (c.decoded == c.picture)
      EXPECT_EQ(result.workingBytes, result.picture.sizeInBytes());
    else
      EXPECT_GT(result.workingBytes, result.picture.sizeInBytes());
    EXPECT_LE(result.workingBytes - result.picture.sizeInBytes(), decodedPixels * 8);
  }
}

}  // namespace
