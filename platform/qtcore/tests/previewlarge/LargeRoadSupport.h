// Set-up of the large-road tests: the fixtures (a textured full-size JPEG, raws with and without
// an embedded preview that covers the sensor, a CR2 of previews only, a damaged JPEG) made before
// any thread starts, a service with workers of its own, and a listener that records each job's.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLumora.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcRunnable.h"
#include "RawEngineTestFiles.h"
#include "SpawnProgram.h"

namespace largetest {

// LibRaw renders with OpenMP, whose runtime is not built for ThreadSanitizer and reports its
// threads' start and end as races; one OpenMP thread keeps LibRaw serial inside each render, and
// what is tested here, several workers rendering at once, stays as it is.
[[maybe_unused]] inline const bool kOneOpenMPThread = (setenv("OMP_NUM_THREADS", "1", 0), true);

// What one announcement handed over, read while the callback ran.
struct Heard {
  int64_t job = 0;
  int32_t result = 0;
  QString userRequestID;
  int32_t kind = 0;
  int64_t runnableJob = 0;
  QSize docSize;
  QSize pictureSize;
  QRgb centre = 0;
  bool fromDiskCache = false;
  QVDocRef doc = nullptr;  // retained by the callback: alive after it returned
};

inline QSize DocSize(QVDocRef doc) {
  QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
  return image ? QSize(QVImageGetWidth(image), QVImageGetHeight(image)) : QSize();
}

// The centre pixel of a document's image, 8 bits a channel.
inline QRgb DocCentre(QVDocRef doc) {
  QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
  if (!image) return 0;
  const int32_t bytes = QVImageGetPlaneBytes(image);
  const int32_t x = QVImageGetWidth(image) / 2, y = QVImageGetHeight(image) / 2;
  uint16_t wide[4] = {};
  uint8_t narrow[4] = {};
  if (bytes == 2) {
    QVImageRead(image, _QVRect{x, y, 1, 1}, 0, 2, wide, 6);
    return qRgb(wide[0] >> 8, wide[1] >> 8, wide[2] >> 8);
  }
  QVImageRead(image, _QVRect{x, y, 1, 1}, 0, 2, narrow, 3);
  return qRgb(narrow[0], narrow[1], narrow[2]);
}

class Recorder {
 public:
  ~Recorder() {
    for (Heard& h : fHeard)
      if (h.doc) QVDocRelease(h.doc);
  }
  void take(const QVPreviewSvcInfo& info) {
    Heard h;
    h.job = info.jobNumber;
    h.result = info.result;
    h.userRequestID = info.userRequestID;
    if (QVPreviewSvcRunnable* r = info.runnable) {
      h.kind = r->jobKind();
      h.runnableJob = r->jobID();
      h.doc = r->document() ? QVDocRetain(r->document()) : nullptr;
      h.docSize = DocSize(r->document());
      h.centre = DocCentre(r->document());
      h.pictureSize = r->picture().size();
      h.fromDiskCache = r->fromDiskCache();
    }
    std::lock_guard<std::mutex> hold(fLock);
    fHeard.push_back(h);
    fChanged.notify_all();
  }
  std::function<void(const QVPreviewSvcInfo&)> completion() {
    return [this](const QVPreviewSvcInfo& info) { take(info); };
  }
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::seconds(180), [&] { return fHeard.size() >= n; });
  }
  std::vector<Heard> heard() {
    std::lock_guard<std::mutex> hold(fLock);
    return fHeard;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Heard> fHeard;
};

inline bool Run(const QString& program, const QStringList& args) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(arg.toStdString());
  return zelktest::SpawnProgram(QFile::encodeName(program).toStdString(), words);
}

// Reads each file's header and previews once, on this thread (the raw engine and the readers it
// opens by name come in with it).
inline void LoadReaders(const QStringList& files) {
  for (const QString& f : files) {
    const QByteArray bytes = QFile::encodeName(f);
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                           bytes.size(), false);
    QVLumoraSceneInfo info{};
    QVImageFormatGetRawSceneInfo(url, &info);
    QVDocRef doc = nullptr;
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewThumbnail);
    if (QVImageFormatGetPreviews2(url, options, nullptr, &doc) == 0 && doc) QVDocRelease(doc);
    QVImageFormatOptionsRelease(options);
    CFRelease(url);
  }
}

// Made once, before any test starts a thread (ThreadSanitizer refuses a fork after).
class Fixtures : public ::testing::Environment {
 public:
  void SetUp() override {
    dir() = new QTemporaryDir;
    ASSERT_TRUE(dir()->isValid());
    // Textured: a flat picture decodes faster than a photograph and flatters every figure.
    ASSERT_TRUE(Run("/usr/bin/convert", {"-size", "6000x4000", "gradient:red-blue", "-attenuate", "0.3", "+noise",
                                         "Gaussian", "-quality", "90", file("full.jpg")}));
    ASSERT_TRUE(Run("/usr/bin/convert", {"-size", "3000x2000", "gradient:white-black", "-quality", "90", file("fit.jpg")}));
    const QString dng = QStringLiteral(ZELK_SOURCE_DIR "/tests/fixtures/dnggen.py");
    // The preview covers 96 % of the sensor's frame on both sides, or 81 %.
    ASSERT_TRUE(Run("/usr/bin/python3", {dng, "cfa", file("covered.dng"), "--size", "1680x1120", "--preview-size",
                                         "1620x1080", "--fill", "flat:0.1,0.2,0.16"}));
    ASSERT_TRUE(Run("/usr/bin/python3", {dng, "cfa", file("short.dng"), "--size", "2000x1334", "--preview-size",
                                         "1620x1080", "--fill", "flat:0.1,0.2,0.16"}));
    // A CR2 of embedded previews only (1800 x 1200 and its thumbnail), no sensor data a decoder
    // can read, as the program's tests make.
    ASSERT_TRUE(Run("/usr/bin/python3", {QStringLiteral(ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py"), file("cr2"),
                                         "--bench", "1", "1800x1200", "cr2"}));
    ASSERT_TRUE(QFile::rename(file("cr2/bench-000.cr2"), file("previews.cr2")));
    // The readers the roads load at run time are loaded now, before any worker starts: each
    // thread's storage of theirs is then laid out once, not resized under running threads.
    LoadReaders({file("short.dng"), file("previews.cr2"), file("fit.jpg")});
    // A JPEG cut short: its reader fails.
    QFile whole(file("fit.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray head = whole.read(400);
    QFile cut(file("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(head);
  }
  void TearDown() override {
    delete dir();
    dir() = nullptr;
  }
  static QString file(const QString& name) { return dir()->path() + QLatin1Char('/') + name; }

 private:
  static QTemporaryDir*& dir() {
    static QTemporaryDir* d = nullptr;
    return d;
  }
};
inline ::testing::Environment* const kLargeFixtures = ::testing::AddGlobalTestEnvironment(new Fixtures);

class LargeTest : public ::testing::Test {
 public:
  void startService(int workers) {
    SetRawEngineFiles();
    ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
    fService = QVPreviewSvc::sharedInstance();
    fService->fMemoryCacheSize = 64 * 1024;
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, workers);
    fService->setFSMConfig(config);
  }
  void SetUp() override { startService(2); }
  // Every job of the test ends before the service stops: a worker still decoding when the stop's
  // bound runs out would be left behind, past the test.
  void waitIdle() {
    if (!fService) return;
    for (const QVExploreKey& key : fKeys)
      for (int i = 0; i < 12000 && fService->getJobCountForKey(key) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    waitIdle();
    QVPreviewSvc::shutdown();
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
  }
  QVExploreKey keyOf(const QString& file) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0);
    fKeys.insert(key);
    return key;
  }
  QVRef<QVPreviewSvcParams> request(const QString& file, int32_t flags, Recorder& recorder, QSize size = QSize()) {
    QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(file)));
    params->fKey = keyOf(file);
    params->fSize = size;
    params->fFlags = flags;
    params->fPriority = 10;
    params->fClientID = 1;
    params->fUserRequestID = QStringLiteral("DV2");
    params->fRenderThreads = 4;
    params->fCompletion = recorder.completion();
    return params;
  }
  QVPreviewSvc* fService = nullptr;
  QSet<QVExploreKey> fKeys;
};

}  // namespace largetest
