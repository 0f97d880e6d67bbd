// The browse module object over a host with a window, the grid page and a background task
// manager: its description, a first activation opening the Pictures folder through the
// background grid job, the shortcuts and undo stack of an active module, the location stored
// at deactivation and opened again at the next activation, and an unreadable stored location.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QUndoCommand>

#include <memory>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRGridView.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVBackgroundTaskMgr.h"
#include "SettingsTestSupport.h"

namespace {

// A host with a window, the grid page as view 0 and a task manager of two workers.
class WindowHost : public KTZHostTestBase {
 public:
  // `window` is declared before `view`, so it is already built when the view takes it as parent.
  // That is also why the destructor deletes only the task manager's side and leaves the view to
  // its parent.
  WindowHost() : view(new BRGridView(&window)), tasks(new QVBackgroundTaskMgr()) {
    tasks->setThreads(2);
    window.resize(1200, 800);
    view->resize(1200, 800);
    window.show();
  }
  ~WindowHost() override {
    // Shut down first, while this host's reference still keeps the manager alive; the release
    // after it gives up that reference.
    tasks->shutdown();
    tasks->Release();
  }
  QWidget* hostWindow() override { return &window; }
  QWidget* getViewByIndex(KTZViewIndex index) override { return index == kKTZViewGrid ? view : nullptr; }
  QVBackgroundTaskMgr* taskMgr() const override { return tasks; }
  // Only records the request and switches nothing, so a test can compare the exact list of views
  // the module asked for.
  void setViewByIndex(KTZViewIndex index, bool) override { shownViews.append(int(index)); }

  QWidget window;
  BRGridView* view;
  QVBackgroundTaskMgr* tasks;
  QList<int> shownViews;
};

// Counts how often it is run. The counter belongs to the caller and must outlive the command,
// which the undo stack may keep after the push.
class Counted : public QUndoCommand {
 public:
  explicit Counted(int* redos) : fRedos(redos) {}
  void redo() override { ++*fRedos; }
  void undo() override {}

 private:
  int* fRedos;
};

// Runs the calling thread's event loop until the condition holds or `ms` milliseconds have passed,
// so that results queued for this thread can arrive while a test waits.
bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked once more after the loop, so a condition met during the last pass still counts. The
  // callable must therefore bear repeated calls.
  return done();
}

// Builds the host and the module but does not start the module: each test calls `startup` itself
// before it touches the controller.
class BrowseModule : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    fPictures = qEnvironmentVariable("ZELK_HOME") + "/Pictures";
    ASSERT_TRUE(QDir().mkpath(fPictures));
    // One plain 64x48 picture per colour, for example teal.jpg from "xc:teal". These three files
    // are the count of 3 that the tests wait for in this folder.
    for (const char* colour : {"teal", "orange", "navy"})
      ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert",
                                         {"-size", "64x48", QStringLiteral("xc:%1").arg(colour),
                                          fPictures + QStringLiteral("/%1.jpg").arg(colour)}));
    // The folder an activation falls back on when no usable location is stored.
    HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(fPictures, true));
    fHost = std::make_unique<WindowHost>();
    fModule = std::make_unique<BRPlugin>();
  }
  void TearDown() override {
    // A failed assertion in `SetUp` returns early and `TearDown` still runs, so the module may not
    // exist yet.
    if (fModule) fModule->shutdown();
    // The module goes before the host, because `startup` was given a plain pointer to the host.
    fModule.reset();
    fHost.reset();
    ServicesTest::TearDown();
  }
  BRController* controller() const { return fModule->controller(); }
  // Follows both pointers unchecked, so call it only once `startup` has made the controller and
  // its grid.
  int gridCount() const { return controller()->gridController()->count(); }

  QString fPictures;
  std::unique_ptr<WindowHost> fHost;
  std::unique_ptr<BRPlugin> fModule;
};

TEST(BrowseModuleInfo, DescribesTheBrowser) {
  apptest::ConfigureEdition();
  BRPlugin module;
  KTZPluginInfo info;
  ASSERT_EQ(module.info(info), 0);
  EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDBrowse);
  EXPECT_TRUE(info.isBrowser);
  EXPECT_TRUE(info.wantsShutdown) << "the module manager shuts it down at quit";
  EXPECT_EQ(info.applyText, QStringLiteral("Done"));
  EXPECT_EQ(info.applyToolTip, QStringLiteral("Save the photo"));
  EXPECT_EQ(info.cancelText, QStringLiteral("Close"));
  EXPECT_EQ(info.cancelToolTip, QStringLiteral("Close the photo"));
  EXPECT_FALSE(info.showReset);
  EXPECT_EQ(info.environment, QString(kKTZPluginEnvironmentLayers));
  EXPECT_FALSE(info.buttonName.isEmpty());
  // With a limit of 1 the stack keeps just the latest command: a second push drops the first.
  EXPECT_EQ(module.undoStack()->undoLimit(), 1);
}

TEST_F(BrowseModule, FirstActivationOpensPicturesThroughTheGridJobAndDeactivationClearsShortcutsAndUndo) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  ASSERT_NE(controller(), nullptr);
  ASSERT_NE(controller()->gridController(), nullptr) << "the grid draws into the host's view 0";
  EXPECT_TRUE(fHost->view->isStarted());
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  // The location is set as soon as `activate` returns, whereas the grid's count is waited for
  // below because the listing arrives later.
  EXPECT_EQ(controller()->location()->path(), fPictures);
  EXPECT_EQ(controller()->gridGeneration(), 1u) << "the listing ran as a background job";
  ASSERT_TRUE(WaitFor([&] { return gridCount() == 3; })) << gridCount();
  EXPECT_EQ(fModule->shortcutOrder(), (QList<int>{5, 1, 2, 4, 3}));
  int redos = 0;
  fModule->pushUndoAction(new Counted(&redos));
  EXPECT_EQ(redos, 1) << "a push runs the command";
  EXPECT_EQ(fModule->undoStack()->count(), 1);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  EXPECT_TRUE(fModule->shortcutOrder().isEmpty());
  EXPECT_EQ(fModule->undoStack()->count(), 0);
  BRViewLocation* stored = HMSettings::sharedInstance()->browseLastBrowsedPath();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->path(), fPictures);
  // The getter hands over a reference that the caller has to release.
  stored->Release();
  // The next activation opens the stored location (here another folder than the default).
  auto* other = new BRViewLocation(BRViewLocation::kFolder, fRootKey, fRoot);
  // Set after the deactivation on purpose: deactivating stores the current folder and would
  // overwrite a location put there earlier.
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(other);
  other->Release();
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fRoot);
  EXPECT_EQ(fModule->shortcutOrder(), (QList<int>{5, 1, 2, 4, 3})) << "made again, once";
  // At least this many, not exactly: the test leaves room for other items in the fixture folder.
  ASSERT_TRUE(WaitFor([&] { return gridCount() >= browsetest::Fixtures::kJpegs; })) << gridCount();
  fModule->onViewModeGridView();
  // The list covers the host's whole life, so a single entry also shows that neither activation
  // asked for a view change.
  EXPECT_EQ(fHost->shownViews, (QList<int>{int(kKTZViewGrid)}));
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// A folder already in the catalogue (the second launch): nothing explores it, so every picture
// comes from the grid's own requests. The module is switched to twice, as the window's start
// does; every visible cell still gets its picture.
TEST_F(BrowseModule, ACataloguedFolderShowsEveryVisiblePictureAfterTheModuleIsActivatedAgain) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  BRModelAdaptor* model = controller()->gridController()->adaptor();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(controller()->getPreviewSvcClientID(), -1) << "the controller listens to the preview service";
  EXPECT_EQ(model->previewClientId(), controller()->getPreviewSvcClientID())
      << "the grid's requests go under the client whose results the controller hears";
  auto* catalogued = new BRViewLocation(BRViewLocation::kFolder, fRootKey, fRoot);
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(catalogued);
  catalogued->Release();
  KTZRunInfo run;
  // The test runs no event loop between these three calls, so work queued by the first activation
  // may still be pending when the module is switched off and on again.
  ASSERT_EQ(fModule->activate(run), 0);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fRoot);
  ASSERT_TRUE(WaitFor([&] { return gridCount() >= browsetest::Fixtures::kJpegs; })) << gridCount();
  BRGridController* grid = controller()->gridController();
  BRGridControllerLatencyMonitor::FirstScreen screen;
  // `screen` lives outside the lambda and is sampled afresh on each pass, so after a timeout the
  // message below reports the last state seen.
  const bool complete = WaitFor([&] {
    screen = BRGridControllerLatencyMonitor::firstScreen(*grid, *model);
    return screen.complete();
  });
  EXPECT_TRUE(complete) << screen.pictures << " pictures and " << screen.unavailable << " unavailable of "
                        << screen.visible << " visible cells";
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

TEST_F(BrowseModule, AnUnreadableOrVanishedStoredLocationOpensTheDefaultFolder) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  auto* unreadable = new BRViewLocation();
  // The length is given explicitly: two control bytes and 27 characters of text make 29, without
  // the terminating null.
  unreadable->setData(QByteArray("\x07\x01 stored by an older release", 29));
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(unreadable);
  unreadable->Release();
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fPictures);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  auto* gone = new BRViewLocation(BRViewLocation::kFolder, fRootKey, fRoot + "/gone");
  // The second case is well formed but names a subfolder the test never creates. It has to be
  // stored after the deactivation above, which writes a location of its own.
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(gone);
  gone->Release();
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fPictures);
  // Waiting for the three pictures shows that the fallback folder is really listed, not merely set
  // as the location.
  ASSERT_TRUE(WaitFor([&] { return gridCount() == 3; })) << gridCount();
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

}  // namespace
