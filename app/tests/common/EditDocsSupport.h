// The edit documents' tests: the catalogue, settings and preview services in the test's home as
// the window starts them, a host with the real task manager, photos the tests write and
// catalogue, and waits on the document manager's messages.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>

#include <mutex>

#include "HMHostConfig.h"
#include "PhotoServicesSupport.h"
#include "KTZHostTestBase.h"
#include "PCDocMgr.h"
#include "QVBackgroundTaskMgr.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSvc.h"

namespace editdocstest {

// The host the manager asks: the real task manager with two workers.
class TaskHost : public KTZHostTestBase {
 public:
  TaskHost() : tasks(new QVBackgroundTaskMgr()) { tasks->setThreads(2); }
  ~TaskHost() override { tasks->shutdown(); }
  QVBackgroundTaskMgr* taskMgr() const override { return tasks.get(); }
  QColor previewBackgroundColor() override { return QColor(60, 60, 60); }
  QVRef<QVBackgroundTaskMgr> tasks;
};

// Every docReady, in order, taken where it is emitted (a direct connection, on the task
// manager's worker): the manager has let go of its lock by then, so the receiver may call it.
class Messages {
 public:
  explicit Messages(PCDocMgr& manager) : fManager(manager) {
    QObject::connect(&manager, &PCDocMgr::docReady, &fContext, [this](const PCDocMsg& message) {
      // Back into the manager from the emitting thread: it must not hold its lock here.
      fManager.docIsLoading(message.key);
      std::lock_guard<std::mutex> hold(fLock);
      fGot.append(message);
    }, Qt::DirectConnection);
  }
  // Runs the main loop until count messages came (generously bounded).
  bool waitFor(int count, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (size() < count && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    got = copy();
    return got.size() >= count;
  }
  // Runs the main loop for ms.
  void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    got = copy();
  }
  int size() const {
    std::lock_guard<std::mutex> hold(fLock);
    return int(fGot.size());
  }
  // The messages as of the last wait (main thread).
  QList<PCDocMsg> got;

 private:
  QList<PCDocMsg> copy() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fGot;
  }
  PCDocMgr& fManager;
  mutable std::mutex fLock;
  QList<PCDocMsg> fGot;  // guarded by fLock
  QObject fContext;      // the connection ends with this object
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    home = qEnvironmentVariable("ZELK_HOME");
    ASSERT_FALSE(home.isEmpty());
    apptest::StartPhotoServices(home, 1024, 2);
    if (HasFatalFailure()) return;
    photos = home + "/photos";
    ASSERT_TRUE(QDir().mkpath(photos));
  }
  void TearDown() override { apptest::StopPhotoServices(); }
  // A JPEG written and catalogued; its key.
  QVExploreKey Photo(const QString& name, int width = 64, int height = 48) {
    const QString path = photos + "/" + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 80, 200));
    EXPECT_TRUE(image.save(path, "JPEG"));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    return key;
  }
  QString home, photos;
};

}  // namespace editdocstest
