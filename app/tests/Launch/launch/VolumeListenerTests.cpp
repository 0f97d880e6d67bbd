// The main window's listener of catalogued volumes: each notice of the catalogue service, from
// any thread, becomes one deviceConfigChanged of the application on the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <thread>

#include "HMApplication.h"
#include "HMMainWindowVolumeChangeListener.h"
#include "LaunchTestSupport.h"
#include "QVExploreService.h"

using launchtest::Argv;

namespace {

class VolumeListener : public launchtest::LaunchTest {};

TEST_F(VolumeListener, OneSignalOnTheMainThreadPerNotice) {
  Argv args({"./Vintrel"});
  HMApplication app(args.argc, args.argv());
  QVExploreService* service = QVExploreService::sharedInstance();
  const int lookupsBefore = service->lookForNewSourcesCount();
  const int listenersBefore = service->dataSourceStateListenerCount();
  int announced = 0;
  bool allOnMainThread = true;
  QObject::connect(&app, &HMApplication::deviceConfigChanged, [&] {
    ++announced;
    allOnMainThread = allOnMainThread && QThread::currentThread() == app.thread();
  });
  {
    HMMainWindowVolumeChangeListener listener;
    // Created: registered, and the service asked once to look for new volumes, before any notice.
    EXPECT_EQ(service->lookForNewSourcesCount(), lookupsBefore + 1);
    EXPECT_EQ(service->dataSourceStateListenerCount(), listenersBefore + 1);
    EXPECT_EQ(announced, 0);

    std::thread worker([service] {
      service->notifyDataSource(QVQtPath(QStringLiteral("/media/card")), true);
      service->notifyDataSource(QVQtPath(QStringLiteral("/media/card")), false);
      service->notifyDataSource(QVQtPath(QStringLiteral("/media/disk")), true);
    });
    worker.join();
    EXPECT_EQ(announced, 0) << "nothing is announced off the main thread";
    QElapsedTimer clock;
    clock.start();
    while (announced < 3 && clock.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 3) << "no merging of notices";
    EXPECT_TRUE(allOnMainThread);
  }
  // Gone: unregistered, later notices reach nobody.
  EXPECT_EQ(service->dataSourceStateListenerCount(), listenersBefore);
  service->notifyDataSource(QVQtPath(QStringLiteral("/media/card")), true);
  QCoreApplication::processEvents();
  EXPECT_EQ(announced, 3);
}

}  // namespace
