// The document manager across threads: a load on its queue keeps the photos' order, a worker's
// open runs on the main thread, a shut-down answers a worker blocked on the main thread at once,
// and a reader of mask pixels runs beside a PSD save.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

#include "DocMgrTestSupport.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMLayer.h"
#include "HMSaveInfo.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVThread.h"

namespace {

class DocMgrThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(folder.isValid());
  }
  HMOpenInfo Photos(int n) {
    QList<QVQtPath> paths;
    for (int i = 0; i < n; ++i) {
      const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(i + 1));
      EXPECT_TRUE(docmgrtest::WriteJpeg(path, 40 + i, 30));
      paths << QVQtPath(path);
    }
    HMOpenInfo request(paths);
    request.setActionNoUI(1);
    request.quiet = true;
    return request;
  }
  // Runs the main thread's events until done is set or the time is up; the milliseconds taken.
  static qint64 PumpUntil(const std::atomic<bool>& done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done.load() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return timer.elapsed();
  }

  docmgrtest::DocMgrRecorder recorder;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  QTemporaryDir folder;
};

TEST_F(DocMgrThreads, ALoadOnTheQueueKeepsThePhotosOrder) {
  HMOpenInfo request = Photos(3);
  ASSERT_EQ(manager->loadDocs(request), 3);
  ASSERT_EQ(manager->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(manager->docAtIndex(i)->originalPath().path(), folder.filePath(QStringLiteral("%1.jpg").arg(i + 1)));
    EXPECT_EQ(QVDocGetBounds(manager->docAtIndex(i)->nativeDoc()).width, 40 + i);
  }
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrThreads, AWorkersOpenRunsOnTheMainThread) {
  HMOpenInfo request = Photos(2);
  std::atomic<bool> done{false};
  std::atomic<int> result{-1};
  std::thread worker([&] {
    result = manager->loadDocsFromAnyThread(request);
    done = true;
  });
  PumpUntil(done, 20000);
  worker.join();
  EXPECT_EQ(result.load(), 2);
  EXPECT_EQ(recorder.openCalls, 2);
  EXPECT_EQ(manager->count(), 2);

  // Closing the current document from a worker also runs on the main thread.
  done = false;
  std::thread closer([&] {
    manager->unloadCurrentDocFromAnyThread();
    done = true;
  });
  PumpUntil(done, 20000);
  closer.join();
  EXPECT_EQ(manager->count(), 1);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocMgrThreads, AShutDownAnswersAWorkerBlockedOnTheMainThread) {
  HMOpenInfo request = Photos(1);
  ASSERT_EQ(manager->initialize(), 0);
  std::atomic<bool> started{false}, done{false};
  std::atomic<int> result{-1};
  std::thread worker([&] {
    started = true;
    result = manager->loadDocsFromAnyThread(request);
    done = true;
  });
  while (!started.load()) QThread::msleep(1);
  QThread::msleep(20);  // the worker waits on the main thread now (or is about to)
  manager->shutdown();
  const qint64 took = PumpUntil(done, 5000);
  worker.join();
  EXPECT_EQ(result.load(), 1007);
  EXPECT_LT(took, 1000);
  EXPECT_EQ(manager->count(), 0);
}

TEST_F(DocMgrThreads, MaskPixelsAreReadBesideAPsdSave) {
  QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, 96, 64), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("L"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, 96, 64), 1, 0);
  ASSERT_EQ(QVLayerCreateImage(layer), 0);
  QVImageRef maskImage = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(QVRectMake(0, 0, 96, 64), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled,
                                     &maskImage),
            0);
  QVLayerCreateLayerMask2(layer, maskImage);
  QVImageRelease(maskImage);
  QVDocAddLayer(core, layer, 0, 0);
  QVLayerRelease(layer);
  QVRef<HMDoc> doc(new HMDoc());
  ASSERT_EQ(doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(core);
  int bugID = 0;
  ASSERT_EQ(doc->makeMask(doc->layerIDAtIndex(0), kHMMaskTypeBug, nullptr, bugID, 0), 0);
  const int layerID = doc->layerIDAtIndex(0);
  const QList<int> maskIDs = doc->masks(layerID);
  ASSERT_FALSE(maskIDs.isEmpty());

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop.load()) {
      // As a preview reads: under the document's pixel lock.
      QVMutexLock(doc->pixelLock());
      for (int maskID : maskIDs) {
        QVImageRef image = nullptr;
        if (doc->maskPixels(layerID, maskID, 0, kKTZPixelOptionRead, image) != 0 || !image) continue;
        uint8_t corner[64];
        if (QVImageRead(image, QVRectMake(0, 0, 8, 8), 0, -1, corner, 0) == 0) ++reads;
      }
      QVMutexUnlock(doc->pixelLock());
    }
  });
  for (int i = 0; i < 3; ++i) {
    QVQtPath path(folder.filePath(QStringLiteral("m%1.psd").arg(i)));
    HMSaveInfo info;
    info.composite = true;
    info.format = 4;
    EXPECT_EQ(doc->save(path, info, nullptr), 0);
  }
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
