// The application object: its command line, the launch chain's order and minimum splash time,
// the raw self-test's place in it, a killed save's leftovers gone at the launch, and the quit
// through a termination signal.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "HMApplication.h"
#include "HMMainWindow.h"
#include "HMRawImageTester.h"
#include "LaunchTestSupport.h"
#include "QVAppEvents.h"
#include "QVFileMgr.h"
#include "QVSplashScreen.h"
#include "QVStandInResults.h"
#include "ZarvoMessageBox.h"

using launchtest::Argv;

namespace {

class Application : public launchtest::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    ConfigureEdition();
    HMApplication::setLaunchedFromHost(0);
    HMApplication::setModifierQuery([] { return Qt::KeyboardModifiers(); });
  }
  void TearDown() override {
    HMApplication::setModifierQuery(nullptr);
    HMApplication::setMinimumSplashMsForTesting(-1);
  }
};

QWidget* VisibleTopLevel(const char* className) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->inherits(className)) return widget;
  return nullptr;
}

TEST_F(Application, CommandLineTable) {
  struct Case {
    std::initializer_list<const char*> argv;
    int host;
    const char* rawTest;
    std::vector<int> languages;  // indexes of the flags set
    QStringList arguments;       // as stored, the program first
  };
  const Case cases[] = {
      {{"Vintrel", "--host=Adobe_PHOTOSHOP"}, 1, "", {}, {"Vintrel", "--host=Adobe_PHOTOSHOP"}},
      {{"Vintrel", "--host=apple_photos"}, 3, "", {}, {"Vintrel", "--host=apple_photos"}},
      {{"Vintrel", "--host=something_else"}, 0, "", {}, {"Vintrel", "--host=something_else"}},
      // "affinity_photo" ends neither in "photos" nor is taken for it: its own row comes first.
      {{"Vintrel", "--host=AFFINITY_PHOTO"}, 4, "", {}, {"Vintrel", "--host=AFFINITY_PHOTO"}},
      // A later host wins; one that matches nothing leaves the earlier code.
      {{"Vintrel", "--host=x_lightroom", "--host=capture_one", "--host=none"}, 6, "", {}, {}},
      {{"Vintrel", "--host=corel_paint"}, 5, "", {}, {}},
      // Case-sensitive prefixes: "--HOST=" is just an argument.
      {{"Vintrel", "--HOST=photoshop"}, 0, "", {}, {}},
      {{"Vintrel", "--rawtest=/a", "--rawtest=/b"}, 0, "--rawtest=/b", {}, {}},
      // Only the first "--german" goes; the other switches stay.
      {{"Vintrel", "--french", "--german", "a.jpg", "--german"},
       0,
       "",
       {0, 2},
       {"Vintrel", "--french", "a.jpg", "--german"}},
      {{"Vintrel", "--one-plugin", "--plugin=com.x", "--chinese"},
       0,
       "",
       {9},
       {"Vintrel", "--one-plugin", "--plugin=com.x", "--chinese"}},
      {{"Vintrel", "--German", "--korean", "--russian"}, 0, "", {5, 7}, {}},
  };
  for (const Case& c : cases) {
    HMApplication::setLaunchedFromHost(0);
    Argv args(c.argv);
    HMApplication app(args.argc, args.argv());
    const QString label = QStringList(QList<QString>(c.argv.begin(), c.argv.end())).join(' ');
    EXPECT_EQ(HMApplication::launchedFromHost(), c.host) << label.toStdString();
    EXPECT_EQ(app.rawTestArgument(), QString::fromUtf8(c.rawTest)) << label.toStdString();
    for (int i = 0; i < HMApplication::kLanguageCount; ++i) {
      const bool expected = std::find(c.languages.begin(), c.languages.end(), i) != c.languages.end();
      EXPECT_EQ(app.languageFlag(i), expected) << label.toStdString() << " language " << i;
    }
    if (!c.arguments.isEmpty()) { EXPECT_EQ(app.arguments(), c.arguments) << label.toStdString(); }
    EXPECT_FALSE(app.launchedAsSinglePlugin());
  }
}

TEST_F(Application, LaunchHostTexts) {
  const char* texts[] = {"Standalone",          "from Photoshop",   "from Lightroom",   "from Photos",
                         "from Affinity Photo", "from Corel Paint", "from Capture One", "Undefined"};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(HMApplication::launchHostText(code), texts[code]) << code;
}

// The splash stays up at least 2001 ms before the window; the open list loses only the program.
TEST_F(Application, ChainOrderSplashMinimum) {
  Argv args({"./Vintrel", "a.jpg"});
  HMApplication app(args.argc, args.argv());
  // The moments the splash and the window are shown, from their show events.
  struct ShowTimes : QObject {
    QElapsedTimer clock;
    qint64 splash = -1, window = -1;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Show) {
        if (splash < 0 && object->inherits("QSplashScreen")) splash = clock.elapsed();
        if (window < 0 && object->inherits("HMMainWindow")) window = clock.elapsed();
      }
      return false;
    }
  } shows;
  shows.clock.start();
  app.installEventFilter(&shows);
  QStringList opened;
  bool splashGoneWhenOpened = false;
  QObject::connect(&app, &ZarvoApplication::fileOpen, [&](const QStringList& files) {
    opened = files;
    splashGoneWhenOpened = !VisibleTopLevel("QSplashScreen");
    QCoreApplication::postEvent(&app, new QVQuitEvent());
  });
  EXPECT_EQ(app.run(), 0);
  app.removeEventFilter(&shows);
  ASSERT_GE(shows.splash, 0);
  ASSERT_GE(shows.window, 0);
  EXPECT_GE(shows.window - shows.splash, HMApplication::kMinimumSplashMs);
  EXPECT_EQ(opened, QStringList({"a.jpg", "--firstRun"}));
  EXPECT_TRUE(splashGoneWhenOpened);
}

// The raw test is the whole run, on the last folder named: once the raw engine is set up, with
// no splash, window or opened file; its report lies in that folder alone and the program ends
// with its status (2 for a folder that does not exist).
TEST_F(Application, TheRawTestIsTheWholeRun) {
  const QString first = QString::fromStdString(fHome.File("first"));
  const QString second = QString::fromStdString(fHome.File("second"));
  ASSERT_TRUE(QDir().mkpath(first));
  ASSERT_TRUE(QDir().mkpath(second));
  QFile text(second + "/notes.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a photo");
  text.close();
  const QByteArray firstArg = ("--rawtest=" + first).toUtf8(), secondArg = ("--rawtest=" + second).toUtf8();
  const QByteArray missingArg = ("--rawtest=" + first + "/missing").toUtf8();
  const auto check = [&](Argv& args, int status, int reportsInSecond) {
    HMApplication app(args.argc, args.argv());
    struct Shown : QObject {
      QStringList kinds;
      bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
          kinds << object->metaObject()->className();
        return false;
      }
    } shown;
    app.installEventFilter(&shown);
    QStringList opened;
    QObject::connect(&app, &ZarvoApplication::fileOpen, [&](const QStringList& files) { opened = files; });
    EXPECT_EQ(app.run(), status);
    app.removeEventFilter(&shown);
    EXPECT_TRUE(shown.kinds.isEmpty()) << shown.kinds.join(' ').toStdString();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    EXPECT_TRUE(QDir(first).entryList({"RAW_TEST_*.json"}).isEmpty());
    EXPECT_EQ(QDir(second).entryList({"RAW_TEST_*.json"}).size(), reportsInSecond);
  };
  Argv tested({"./Vintrel", firstArg.constData(), "a.jpg", secondArg.constData()});
  check(tested, 0, 1);
  Argv missing({"./Vintrel", secondArg.constData(), missingArg.constData()});
  check(missing, 2, 1);
}

// A save killed part-way in an earlier run (its copy beside the photo, noted under its process's
// id) leaves nothing once the launch has finished: the copy is gone before any file is opened.
TEST_F(Application, AKilledSavesCopyGoesAtTheLaunch) {
  const QString folder = QString::fromStdString(fHome.File("photos"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const QByteArray copy = QFile::encodeName(folder + QStringLiteral("/.photo.psd.%1-ab12CD34.psd").arg(getpid()));
    if (QVFileMgrNotePendingWrite(copy.constData()) == 0) _exit(2);
    QFile file(QFile::decodeName(copy));
    if (!file.open(QIODevice::WriteOnly) || file.write("half a photo") < 0) _exit(3);
    file.close();
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const QString copy = folder + QStringLiteral("/.photo.psd.%1-ab12CD34.psd").arg(child);
  ASSERT_TRUE(QFile::exists(copy));
  Argv args({"./Vintrel"});
  HMApplication app(args.argc, args.argv());
  bool goneWhenOpened = false;
  QObject::connect(&app, &ZarvoApplication::fileOpen, [&](const QStringList&) {
    goneWhenOpened = !QFile::exists(copy);
    QCoreApplication::postEvent(&app, new QVQuitEvent());
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(goneWhenOpened);
}

// The splash waits for its minimum without spinning: its next event is posted when the minimum is
// due, not the moment the last one was handled (which kept a processor busy for the whole splash).
TEST_F(Application, SplashWaitsWithoutSpinning) {
  HMApplication::setMinimumSplashMsForTesting(400);
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  struct SplashEvents : QObject {
    QElapsedTimer clock;
    int handled = 0;
    qint64 first = -1, last = -1;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QVAppSplashScreenLaunchingEvent::eventType()) {
        ++handled;
        if (first < 0) first = clock.elapsed();
        last = clock.elapsed();
      }
      return false;
    }
  } splash;
  splash.clock.start();
  app.installEventFilter(&splash);
  QObject::connect(&app, &ZarvoApplication::fileOpen,
                   [&app] { QCoreApplication::postEvent(&app, new QVQuitEvent()); });
  EXPECT_EQ(app.run(), 0);
  app.removeEventFilter(&splash);
  // The first event shows the splash, the one the timer posts ends it.
  EXPECT_GE(splash.handled, 2);
  EXPECT_LE(splash.handled, 3);
  EXPECT_GE(splash.last - splash.first, 400);
}

// A termination signal during the splash ends the loop with 0 at once, before any window shows.
TEST_F(Application, TerminationDuringSplashQuitsWithZero) {
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  bool windowShown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] { windowShown = windowShown || VisibleTopLevel("HMMainWindow"); });
  poll.start(5);
  QElapsedTimer clock;
  QTimer::singleShot(300, [&clock] {
    clock.start();
    raise(SIGTERM);
  });
  EXPECT_EQ(app.run(), 0);
  ASSERT_TRUE(clock.isValid());
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_FALSE(windowShown);
  EXPECT_EQ(app.quitEventsPosted(), 1);
}

// After the window is shown, the quit closes it, which ends the loop with 0.
TEST_F(Application, TerminationAfterLaunchClosesTheWindow) {
  HMApplication::setMinimumSplashMsForTesting(0);  // the splash's length plays no part here
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  QObject::connect(&app, &ZarvoApplication::fileOpen, [] { raise(SIGTERM); });
  EXPECT_EQ(app.run(), 0);
  ASSERT_NE(app.mainWindow(), nullptr);
  EXPECT_FALSE(app.mainWindow()->isVisible());
}

// A second termination signal within 5 s takes the default action: the process ends by it.
TEST_F(Application, SecondSignalWithinFiveSecondsEndsTheProcess) {
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Argv args({"Vintrel"});
      ZarvoApplication app(args.argc, args.argv());
      raise(signalNumber);
      raise(signalNumber);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber;
    if (WIFSIGNALED(status)) { EXPECT_EQ(WTERMSIG(status), signalNumber); }
  }
}

// A graphics check that fails shows its box and ends run() with its code before the event loop:
// no splash, no window.
TEST_F(Application, FailedGraphicsCheckEndsTheLaunchBeforeTheLoop) {
  const struct {
    const char* operation;
    int forced;
    const char* boxTitle;
    int code;
  } cases[] = {{"QVCoreImageHardwareInfo::validateOpenGL", 1003, "OpenGL", 1},
               {"QVCoreImageUtils::initializeVulkan", 1003, "Vulkan", 1003}};
  for (const auto& c : cases) {
    QVStandInResults::force(c.operation, c.forced);
    Argv args({"Vintrel"});
    HMApplication app(args.argc, args.argv());
    QStringList titles;
    ZarvoMessageBox::setResponder([&titles](const ZarvoMessageBoxRecord& record) {
      titles.append(record.title);
      return QString("OK");
    });
    bool loopRan = false;
    QTimer::singleShot(0, [&loopRan] { loopRan = true; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(), c.code) << c.operation;
    const std::string err = testing::internal::GetCapturedStderr();
    // The step's own box says why; standard error names the step and the code, and no second box follows.
    EXPECT_NE(err.find("Zelk Lumora 2023 cannot start: setupUI failed with code " + std::to_string(c.code)),
              std::string::npos)
        << err;
    EXPECT_EQ(titles, QStringList({c.boxTitle})) << c.operation;
    EXPECT_FALSE(loopRan) << c.operation;
    EXPECT_FALSE(app.mainWindow()->isVisible());
    ZarvoMessageBox::setResponder(nullptr);
    QVStandInResults::clear();
  }
}

TEST_F(Application, SplashPictureIsDrawn) {
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  const QImage picture = QVSplashScreen::makePixmap("Zelk Lumora 2023", 2.0).toImage();
  EXPECT_EQ(picture.size(), QSize(1200, 720));
  // Not one flat colour: the gradient runs from top to bottom.
  EXPECT_NE(picture.pixelColor(10, 10), picture.pixelColor(10, 700));
}

}  // namespace
