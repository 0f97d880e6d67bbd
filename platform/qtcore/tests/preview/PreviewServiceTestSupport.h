// Shared set-up of the preview service tests: a service with two workers, the raw engine's
// files, fixtures made by the test (ImageMagick, exiftool, rawgen.py), and a recorder of the
// callbacks each job makes.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "RawEngineTestFiles.h"
#include "SpawnProgram.h"

namespace previewtest {

struct Call {
  int64_t job = 0;
  int32_t result = 0;
  int32_t state = 0;
  int32_t fsmState = 0;
  QString serial;
  QSize size;
  QImage picture;
};

// Every completion of the jobs it is given, in order.
class Recorder {
 public:
  std::function<void(const QVPreviewSvcInfo&)> completion() {
    return [this](const QVPreviewSvcInfo& info) {
      std::lock_guard<std::mutex> hold(fLock);
      fCalls.push_back(
          Call{info.jobNumber, info.result, info.state, info.fsmState, info.serial, info.size, info.picture});
      fChanged.notify_all();
    };
  }
  // Waits until n calls came (at most 3 minutes: the workers run at nice 10 on a busy machine).
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::seconds(180), [&] { return fCalls.size() >= n; });
  }
  std::vector<Call> calls() {
    std::lock_guard<std::mutex> hold(fLock);
    return fCalls;
  }
  std::vector<Call> callsOf(int64_t job) {
    std::vector<Call> out;
    for (const Call& c : calls())
      if (c.job == job) out.push_back(c);
    return out;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Call> fCalls;
};

// Runs a program; true when it exits 0.
inline bool RunProgram(const QString& program, const QStringList& args) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(arg.toStdString());
  return zelktest::SpawnProgram(QFile::encodeName(program).toStdString(), words);
}

// The files the tests read, made once before the first test: the programs that make them are
// started before any thread runs (ThreadSanitizer refuses a fork in a multi-threaded process).
class Fixtures : public ::testing::Environment {
 public:
  // (width, height, orientation) of every JPEG a test asks for.
  static constexpr int kJpegs[][3] = {{8, 8, 0},    {300, 200, 0}, {120, 80, 1}, {120, 80, 3},  {120, 80, 6},
                                      {120, 80, 8}, {400, 300, 0}, {40, 30, 0},  {200, 100, 0}, {120, 80, 0}};
  void SetUp() override {
    folder() = new QTemporaryDir;
    ASSERT_TRUE(folder()->isValid());
    // One exiftool process writes every orientation, a command per JPEG (-execute): starting it
    // costs about a quarter of a second.
    QStringList orientations;
    for (const auto& j : kJpegs) {
      const QString out = jpeg(j[0], j[1], j[2]);
      ASSERT_TRUE(RunProgram("/usr/bin/convert",
                             {"-size", QStringLiteral("%1x%2").arg(j[0]).arg(j[1]), "xc:white", "-fill", "red", "-draw",
                              QStringLiteral("rectangle 0,0 %1,%2").arg(j[0] / 4).arg(j[1] / 4), out}));
      if (j[2]) {
        if (!orientations.isEmpty()) orientations << QStringLiteral("-execute");
        orientations << QStringLiteral("-Orientation=%1").arg(j[2]) << out;
      }
    }
    ASSERT_TRUE(RunProgram("exiftool", orientations << "-common_args" << "-q" << "-overwrite_original" << "-n"));
    ASSERT_TRUE(RunProgram("/usr/bin/python3", {ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py", rawFolder()}));
    // One picture of each further kind, 120 x 80 white with a red top-left corner: a PNG, a
    // 16-bit TIFF, a HEIC and a video; and a layered PSD with its composite as ImageMagick reads it.
    ASSERT_TRUE(QDir().mkpath(kindFolder()));
    const QStringList corner = {"-size", "120x80", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 30,20"};
    ASSERT_TRUE(RunProgram("/usr/bin/convert", corner + QStringList{kindFile("corner.png")}));
    ASSERT_TRUE(RunProgram("/usr/bin/convert", corner + QStringList{"-depth", "16", kindFile("corner16.tif")}));
    ASSERT_TRUE(RunProgram("heif-enc", {"-q", "90", "-o", kindFile("corner.heic"), kindFile("corner.png")}));
    ASSERT_TRUE(RunProgram("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=white:s=120x80:d=1", "-vf",
                                      "drawbox=x=0:y=0:w=30:h=20:color=red:t=fill", "-frames:v", "5", "-pix_fmt",
                                      "yuv420p", kindFile("corner.mp4")}));
    ASSERT_TRUE(QFile::copy(testData() + "/psd/2layers.psd", kindFile("layers.psd")));
    ASSERT_TRUE(RunProgram("/usr/bin/convert", {kindFile("layers.psd") + "[0]", kindFile("layers-composite.png")}));
  }
  void TearDown() override {
    delete folder();
    folder() = nullptr;
  }
  static QString jpeg(int w, int h, int orientation) {
    return folder()->path() + QStringLiteral("/fixture-%1x%2-%3.jpg").arg(w).arg(h).arg(orientation);
  }
  static QString rawFolder() { return folder()->path() + QStringLiteral("/raw"); }
  // The public test files; ZELK_TESTDATA_DIR in the environment names another place for them.
  static QString testData() {
    const char* folder = std::getenv("ZELK_TESTDATA_DIR");
    return QString::fromUtf8(folder && *folder ? folder : ZELK_TESTDATA_DIR);
  }
  static QString kindFolder() { return folder()->path() + QStringLiteral("/kinds"); }
  static QString kindFile(const QString& name) { return kindFolder() + QLatin1Char('/') + name; }

 private:
  static QTemporaryDir*& folder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
  }
};
inline ::testing::Environment* const kPreviewFixtures = ::testing::AddGlobalTestEnvironment(new Fixtures);

class ServiceTest : public ::testing::Test {
 public:
  void SetUp() override {
    SetRawEngineFiles();
    ASSERT_TRUE(fDir.isValid());
    ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
    fService = QVPreviewSvc::sharedInstance();
    fService->fMemoryCacheSize = 64 * 1024;
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 2);
    fService->setFSMConfig(config);
  }
  void TearDown() override {
    QVPreviewSvc::shutdown();
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
  }
  QString path(const QString& name) const { return fDir.path() + QLatin1Char('/') + name; }
  // A copy named name of the JPEG of w x h with a red top-left corner and an EXIF orientation
  // (0: none), made before any test started a thread.
  QString makeJpeg(const QString& name, int w, int h, int orientation = 0) {
    const QString out = path(name);
    EXPECT_TRUE(QFile::copy(Fixtures::jpeg(w, h, orientation), out)) << name.toStdString();
    return out;
  }
  QString rawFixtures() { return Fixtures::rawFolder(); }
  QString kindFixture(const QString& name) { return Fixtures::kindFile(name); }
  QVExploreKey keyOf(const QString& file) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
    return key;
  }
  // A request with the recorder's completion.
  QVRef<QVPreviewSvcParams> request(const QString& file, QSize size, Recorder& recorder, int32_t priority = 10,
                                    int32_t client = 1, const QString& mode = "fast") {
    QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(file)));
    params->fKey = keyOf(file);
    params->fSize = size;
    params->fPriority = priority;
    params->fClientID = client;
    params->fStateMachine = mode;
    params->fCompletion = recorder.completion();
    return params;
  }
  // Waits until nothing is queued or running.
  void waitIdle(const QList<QVExploreKey>& keys) {
    for (int i = 0; i < 18000; ++i) {
      int pending = fService->queuedJobCount();
      for (const QVExploreKey& key : keys) pending += fService->getJobCountForKey(key);
      if (pending == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the queue did not drain";
  }

  QTemporaryDir fDir;
  QVPreviewSvc* fService = nullptr;
};

}  // namespace previewtest
