// The time-lapse build over a real catalogue and preview service: the movie beside the first
// photo with one frame per photo in order (the bar where the photo has it), thinning and
// cross-fades by speed, the next free name, shaken and undecodable photos left out, cancel, a
// folder that cannot be written, a refused speed, the frames held bounded, and both run modes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <random>

#include "HMTimelapse.h"
#include "HMTimelapseBackgroundJob.h"
#include "HMTimelapseParams.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVVideoTimeLapseBuilder.h"
#include "TimelapseSupport.h"
#include "UnprivilegedSupport.h"
#include "ZelkTestSupport.h"

namespace {

using timelapsetest::BarCentre;
using timelapsetest::FrameRows;
using timelapsetest::Probe;

class TimelapseBuilder : public timelapsetest::TimelapseServices {
 protected:
  void SetUp() override {
    TimelapseServices::SetUp();
    ASSERT_TRUE(timelapsetest::HaveTool("ffprobe") && timelapsetest::HaveTool("ffmpeg"))
        << "ffprobe and ffmpeg are not installed (scripts/install-packages.sh)";
    ASSERT_TRUE(QVVideoTimeLapseBuilder::hasEncoder(QVVideoTimeLapseBuilder::kKindH264))
        << "this FFmpeg has no x264 encoder (scripts/install-packages.sh)";
  }
  // A record for 1280 x 720 H.264 at 30 fps without measuring, its movie beside `first`.
  QVRef<HMTimelapseParams> Params(const QVExploreKey& first, double speed = 1.0, int codec = 1) {
    QVRef<HMTimelapseParams> params(new HMTimelapseParams);
    params->resolution = 1;
    params->codec = codec;
    params->timeDilation = speed;
    params->detectCameraMovement = false;
    QVQtPath source;
    EXPECT_EQ(QVExploreService::sharedInstance()->pathFromKey(first, &source), 0);
    params->outputFile = HMTimelapse::createOutputPath(source, *params.get());
    return params;
  }
  // The bar's centre in the movie's frame for photo k (photos 640 wide, frames 1280).
  static int ExpectedCentre(int k) { return 2 * (BarLeft(k, 640) + 10); }
  int Build(const QList<QVExploreKey>& keys, HMTimelapseParams* params, QVProgressRef progress = nullptr,
            HMTimelapse* builder = nullptr) {
    HMTimelapse own;
    HMTimelapse& b = builder ? *builder : own;
    return b.build(keys.first(), keys, QThread::idealThreadCount(), params, progress);
  }
};

TEST_F(TimelapseBuilder, OneFramePerPhotoInOrderBesideTheFirst) {
  ZELK_SKIP_WITHOUT_CHILDREN();
  const QList<QVExploreKey> keys = Sequence(6);
  QVRef<HMTimelapseParams> params = Params(keys.first());
  ASSERT_EQ(Build(keys, params.get()), 0);
  EXPECT_EQ(params->outputFile.path(), photos + "/IMG_0001.mp4");
  const auto probe = Probe(params->outputFile.path());
  EXPECT_EQ(probe.value("codec_name"), QStringLiteral("h264"));
  EXPECT_EQ(probe.value("width").toInt(), 1280);
  EXPECT_EQ(probe.value("height").toInt(), 720);
  EXPECT_EQ(probe.value("r_frame_rate"), QStringLiteral("30/1"));
  EXPECT_EQ(probe.value("nb_read_frames").toInt(), 6);
  const auto rows = FrameRows(params->outputFile.path(), 1280, 720, 360);
  ASSERT_EQ(rows.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(BarCentre(rows[size_t(k)]), ExpectedCentre(k), 4) << k;
  // No hidden file is left beside it.
  EXPECT_EQ(QDir(photos).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".mp4")).size(), 1);
  // ProRes at speed 2: a QuickTime movie of twice the frames; the first movie untouched.
  const qint64 firstSize = QFileInfo(params->outputFile.path()).size();
  if (QVVideoTimeLapseBuilder::hasEncoder(QVVideoTimeLapseBuilder::kKindProRes)) {
    QVRef<HMTimelapseParams> prores = Params(keys.first(), 2.0, 3);
    ASSERT_EQ(Build(keys, prores.get()), 0);
    EXPECT_EQ(prores->outputFile.path(), photos + "/IMG_0001.mov");
    EXPECT_EQ(Probe(prores->outputFile.path()).value("codec_name"), QStringLiteral("prores"));
    EXPECT_EQ(Probe(prores->outputFile.path()).value("nb_read_frames").toInt(), 12);
  }
  // A name taken while the movie is made: the movie goes to the next free one, never over it.
  QVRef<HMTimelapseParams> again = Params(keys.first());
  again->outputFile = QVQtPath(photos + "/IMG_0001.mp4");
  ASSERT_EQ(Build(keys, again.get()), 0);
  EXPECT_EQ(again->outputFile.path(), photos + "/IMG_0001 1.mp4");
  EXPECT_EQ(Probe(again->outputFile.path()).value("nb_read_frames").toInt(), 6);
  EXPECT_EQ(QFileInfo(photos + "/IMG_0001.mp4").size(), firstSize);
}

TEST_F(TimelapseBuilder, SpeedThinsOrCrossFades) {
  const QList<QVExploreKey> keys = Sequence(10);
  // Three photos at speed 2: six frames; the odd ones an even mix, the last two photo 2 alone.
  // Built first: its fades run on the threads also where no child may read the movie.
  const QList<QVExploreKey> three = keys.mid(0, 3);
  QVRef<HMTimelapseParams> faded = Params(three.first(), 2.0);
  HMTimelapse fading;
  ASSERT_EQ(Build(three, faded.get(), nullptr, &fading), 0);
  EXPECT_EQ(fading.framesEncoded(), 6);
  ZELK_SKIP_WITHOUT_CHILDREN();
  struct {
    double speed;
    int frames;
    std::vector<int> photoOfFrame;  // -1: a fade, not checked by position
  } cases[] = {{0.5, 5, {0, 2, 4, 6, 8}}, {0.25, 3, {0, 4, 8}}};
  for (const auto& c : cases) {
    QVRef<HMTimelapseParams> params = Params(keys.first(), c.speed);
    ASSERT_EQ(Build(keys, params.get()), 0) << c.speed;
    EXPECT_EQ(Probe(params->outputFile.path()).value("nb_read_frames").toInt(), c.frames) << c.speed;
    const auto rows = FrameRows(params->outputFile.path(), 1280, 720, 360);
    ASSERT_EQ(rows.size(), size_t(c.frames));
    for (size_t f = 0; f < rows.size(); ++f)
      EXPECT_NEAR(BarCentre(rows[f]), ExpectedCentre(c.photoOfFrame[f]), 4) << c.speed << " " << f;
  }
  const auto rows = FrameRows(faded->outputFile.path(), 1280, 720, 360);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_NEAR(BarCentre(rows[0]), ExpectedCentre(0), 4);
  EXPECT_NEAR(BarCentre(rows[2]), ExpectedCentre(1), 4);
  EXPECT_NEAR(BarCentre(rows[4]), ExpectedCentre(2), 4);
  EXPECT_NEAR(BarCentre(rows[5]), ExpectedCentre(2), 4);
  // Frame 1 holds both bars at half strength: neither is white, both stand out of the gradient.
  const auto& mix = rows[1];
  EXPECT_EQ(BarCentre(mix), -1);
  EXPECT_GT(mix[size_t(ExpectedCentre(0))], mix[size_t(ExpectedCentre(0) - 30)] + 40);
  EXPECT_GT(mix[size_t(ExpectedCentre(1))], mix[size_t(ExpectedCentre(1) + 30)] + 40);
}

TEST_F(TimelapseBuilder, ShakenAndUndecodablePhotosAreLeftOut) {
  ZELK_SKIP_WITHOUT_CHILDREN();
  QList<QVExploreKey> keys = Sequence(8);
  // Photo 5 is shaken: noise where the scene was.
  QImage noise(640, 360, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x)
      noise.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
  keys[5] = Catalogue(noise, "IMG_0006.jpg");
  QVRef<HMTimelapseParams> params = Params(keys.first());
  params->detectCameraMovement = true;
  ASSERT_EQ(Build(keys, params.get()), 0);
  EXPECT_EQ(Probe(params->outputFile.path()).value("nb_read_frames").toInt(), 7);
  // A photo cut short after cataloguing gives no frame: the movie goes on without it.
  const QList<QVExploreKey> more = Sequence(5);
  QFile cut(photos + "/IMG_0003.jpg");
  ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
  ASSERT_TRUE(cut.resize(200));
  cut.close();
  QVRef<HMTimelapseParams> second = Params(more.first());
  second->outputFile = QVQtPath(photos + "/cut.mp4");
  HMTimelapse builder;
  ASSERT_EQ(Build(more, second.get(), nullptr, &builder), 0);
  EXPECT_EQ(builder.framesSkipped(), 1);
  EXPECT_EQ(Probe(second->outputFile.path()).value("nb_read_frames").toInt(), 4);
}

TEST_F(TimelapseBuilder, FlickerIsBroughtBackToTheSteadyLevel) {
  // Six photos of one scene; photo 3 came out a third darker.
  QList<QVExploreKey> keys;
  for (int k = 0; k < 6; ++k) {
    QImage image(640, 360, QImage::Format_RGB32);
    const int grey = k == 3 ? 100 : 150;
    image.fill(qRgb(grey, grey, grey));
    keys << Catalogue(image, QStringLiteral("F_%1.jpg").arg(k));
  }
  const auto middle = [](const std::vector<uint8_t>& row) {
    int sum = 0;
    for (size_t x = 540; x < 740; ++x) sum += row[x];
    return sum / 200;
  };
  // Both movies built first: the gains are applied on the threads also where no child may read them.
  for (bool reduce : {false, true}) {
    QVRef<HMTimelapseParams> params = Params(keys.first());
    params->reduceFlicker = reduce;
    params->outputFile = QVQtPath(photos + (reduce ? "/even.mp4" : "/flicker.mp4"));
    ASSERT_EQ(Build(keys, params.get()), 0) << reduce;
  }
  ZELK_SKIP_WITHOUT_CHILDREN();
  for (bool reduce : {false, true}) {
    const auto rows = FrameRows(photos + (reduce ? "/even.mp4" : "/flicker.mp4"), 1280, 720, 360);
    ASSERT_EQ(rows.size(), 6u) << reduce;
    if (reduce)
      EXPECT_NEAR(middle(rows[3]), middle(rows[2]), 4) << "the dark frame brought up";
    else
      EXPECT_LT(middle(rows[3]), middle(rows[2]) - 30) << "left as it came";
    EXPECT_NEAR(middle(rows[4]), middle(rows[2]), 4) << reduce;
  }
}

TEST_F(TimelapseBuilder, RawPhotosGiveFramesInEveryInputKind) {
  ZELK_SKIP_WITHOUT_CHILDREN();
  QList<QVExploreKey> keys;
  for (int k = 0; k < 3; ++k) keys << RawPhoto(QStringLiteral("R_%1.dng").arg(k));
  // The embedded preview, the fast and the full raw rendering.
  for (int input : {1, 2, 3}) {
    QVRef<HMTimelapseParams> params = Params(keys.first());
    params->inputType = input;
    params->outputFile = QVQtPath(photos + QStringLiteral("/raw%1.mp4").arg(input));
    HMTimelapse builder;
    ASSERT_EQ(Build(keys, params.get(), nullptr, &builder), 0) << input;
    EXPECT_EQ(builder.framesEncoded(), 3) << input;
    EXPECT_EQ(Probe(params->outputFile.path()).value("nb_read_frames").toInt(), 3) << input;
  }
  // An input kind outside the list is refused before any work.
  QVRef<HMTimelapseParams> params = Params(keys.first());
  params->inputType = 4;
  EXPECT_EQ(Build(keys, params.get()), 1025);
  EXPECT_FALSE(QFileInfo::exists(params->outputFile.path()));
}

TEST_F(TimelapseBuilder, RefusedAskingsLeaveNoFile) {
  const QList<QVExploreKey> keys = Sequence(4);
  // A speed that cannot drive the frame arithmetic never reaches the work.
  for (double speed : {0.0, -1.0, 5.0}) {
    QVRef<HMTimelapseParams> params = Params(keys.first());
    params->timeDilation = speed;
    EXPECT_EQ(Build(keys, params.get()), 1005) << speed;
  }
  // One photo is not a movie.
  QVRef<HMTimelapseParams> one = Params(keys.first());
  EXPECT_EQ(Build(keys.mid(0, 1), one.get()), 1106);
  // Cancelled: 1007 and nothing under the name or hidden beside it.
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  QVRef<HMTimelapseParams> cancelled = Params(keys.first());
  EXPECT_EQ(Build(keys, cancelled.get(), progress), 1007);
  QVProgressRelease(progress);
  EXPECT_TRUE(QDir(photos).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".mp4")).isEmpty());
}

TEST_F(TimelapseBuilder, AFolderThatCannotBeWrittenSaysSo) {
  ZELK_SKIP_WITHOUT_CHILDREN();
  const QList<QVExploreKey> keys = Sequence(3);
  const QString locked = home + "/locked";
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(locked));
  if (!apptest::ReadOnlyFolderRefuses(locked)) {
    apptest::MakeWritable(locked);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  QVRef<HMTimelapseParams> params = Params(keys.first());
  params->outputFile = QVQtPath(locked + "/IMG_0001.mp4");
  HMTimelapse builder;
  EXPECT_EQ(Build(keys, params.get(), nullptr, &builder), 1002);
  EXPECT_TRUE(builder.failureText().contains(locked)) << builder.failureText().toStdString();
  EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  apptest::MakeWritable(locked);
}

TEST_F(TimelapseBuilder, FramesHeldStayWithinTheWindow) {
  // Far more photos than the window: the frames waiting never pass it.
  const int window = HMTimelapse::kJobsAheadPerProcessor * std::max(1, QThread::idealThreadCount());
  const QList<QVExploreKey> keys = Sequence(window * 2 + 5, 320, 180);
  QVRef<HMTimelapseParams> params = Params(keys.first());
  params->reduceFlicker = true;  // the measuring pass too
  HMTimelapse builder;
  ASSERT_EQ(Build(keys, params.get(), nullptr, &builder), 0);
  EXPECT_EQ(builder.framesEncoded(), int(keys.size()));
  EXPECT_GT(builder.peakFramesHeld(), 0);
  EXPECT_LE(builder.peakFramesHeld(), window);
}

TEST_F(TimelapseBuilder, InTheBackgroundAsATask) {
  const QList<QVExploreKey> keys = Sequence(3);
  QVRef<HMTimelapseParams> params = Params(keys.first());
  params->background = true;
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr);
  ASSERT_EQ(HMTimelapse::run(keys.first(), keys, params.get(), tasks.get(), nullptr), 0);
  // run returns once queued; the task writes the movie.
  QElapsedTimer clock;
  clock.start();
  while (tasks->runningJobs() > 0 && clock.elapsed() < 120000) QThread::msleep(20);
  EXPECT_EQ(tasks->runningJobs(), 0);
  tasks->shutdown();
  EXPECT_TRUE(QFile::exists(photos + "/IMG_0001.mp4"));
  ZELK_SKIP_WITHOUT_CHILDREN();
  EXPECT_EQ(Probe(photos + "/IMG_0001.mp4").value("nb_read_frames").toInt(), 3);
}

}  // namespace
