// Hand-offs and the desktop: revealing a file through the file manager on a private session bus
// (a fake that records what it is given), else through xdg-open (a stub first on PATH that
// records its arguments); the log opened as a file under a folder named like a host; plain text
// in the log; the end of a host's job; the proxy's scale; sleep and wake from a fake logind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "FakeOpenerSupport.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMSleepWatcher.h"
#include "HMUtils.h"
#include "HostWindowHarness.h"
#include "QVCoreViewController.h"
#include "QVExploreKey.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"
#include "UrlRecorder.h"
#include "ZelkTestSupport.h"

namespace {

// The awkward names: a double quote, a space, a leading "-".
QStringList AwkwardFiles(const QString& root) {
  const QStringList names = {QStringLiteral("plain.jpg"), QStringLiteral("say \"cheese\".jpg"),
                             QStringLiteral("-n two words.jpg")};
  QStringList paths;
  for (const QString& name : names) {
    const QString folder = root + QStringLiteral("/-folder \"x\"");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    paths << file.fileName();
  }
  return paths;
}

QByteArray RunChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(program, arguments);
  if (!child.waitForFinished(120000)) return "timed out";
  QByteArray output = child.readAll();
  if (child.exitCode() != 0) output.prepend("exit code " + QByteArray::number(child.exitCode()) + "\n");
  return output;
}

// Run inside the test below, on a private session bus where the fake file manager listens.
TEST(HandOffsOnBus, DISABLED_ShowItems) {
  for (const QString& path : AwkwardFiles(qEnvironmentVariable("HANDOFFS_ROOT")))
    HMUtils::showInFileBrowser({QVQtPath(path, false)});
  HMUtils::showInFileBrowser({});
}

TEST(HandOffs, FileManagerOnThePrivateBus) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString record = root.filePath(QStringLiteral("record"));
  const QString script = QStringLiteral(ZELK_HANDOFFS_TEST_DIR "/fake_file_manager.py");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  environment.insert(QStringLiteral("HANDOFFS_ROOT"), root.path());
  // libdbus keeps allocations of its own until the process ends.
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  const QString inner = QStringLiteral(
      "/usr/bin/python3 \"$1\" \"$2\" & fake=$!; "
      "gdbus wait --session --timeout 20 org.freedesktop.FileManager1 || exit 3; "
      "\"$3\" --gtest_also_run_disabled_tests --gtest_filter=HandOffsOnBus.DISABLED_ShowItems; "
      "status=$?; kill $fake; exit $status");
  const QByteArray output = RunChild(QStringLiteral("dbus-run-session"),
                                     {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), inner,
                                      QStringLiteral("sh"), script, record, QCoreApplication::applicationFilePath()},
                                     environment);
  ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList shown;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) shown << QUrl(QString::fromUtf8(line)).toLocalFile();
  EXPECT_EQ(shown, AwkwardFiles(root.path()));
}

// Without a file manager on the bus (the bus is disabled here), xdg-open opens the folder: one
// argument, the folder's URL, whatever its name holds.
TEST(HandOffs, FolderThroughXdgOpen) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QDir().mkpath(root.filePath(QStringLiteral("bin")));
  testsupport::FakeOpener opener(root.filePath(QStringLiteral("bin")));
  const QString file = AwkwardFiles(root.path()).at(2);
  HMUtils::showInFileBrowser({QVQtPath(file, false)});
  // The fake file manager writes its record when it runs: waited for, up to a minute on a busy machine.
  ASSERT_TRUE(QTest::qWaitFor([&opener] { return QFile::exists(opener.record()); }, 60000));
  const QList<QByteArray> lines = opener.lines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(QDir::cleanPath(QUrl(QString::fromUtf8(lines[1])).toLocalFile()),
            QDir::cleanPath(QFileInfo(file).absolutePath()));
}

// Run inside the test below, with a home under a folder named like a host.
TEST(HandOffsLog, DISABLED_OpensTheFileItself) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  QVProductRef product = QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr);
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLogFilePathCopy(product, &url), 0);
  QVQtCF::Ref<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  CFRelease(url);
  const QString logPath = QVQtCF::toQString(path.get());
  ASSERT_TRUE(logPath.contains(QStringLiteral("LocalHost-x")));
  UrlRecorder handler;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
  EXPECT_EQ(HMUtils::openLog(), 0);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(handler.urls.size(), 1);
  EXPECT_EQ(handler.urls.front().toLocalFile(), logPath);
  EXPECT_TRUE(handler.urls.front().host().isEmpty());
}

TEST(HandOffsLog, OpensTheFileItself) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString hostLike = root.filePath(QStringLiteral("LocalHost-x"));
  ASSERT_TRUE(QDir().mkpath(hostLike));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TMPDIR"), hostLike);
  const QByteArray output = RunChild(
      QCoreApplication::applicationFilePath(),
      {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=HandOffsLog.DISABLED_*")},
      environment);
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Percent signs reach the log as they are.
TEST(HandOffsLog, PlainText) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QByteArray file = QFile::encodeName(root.filePath(QStringLiteral("log.txt")));
  QVQtCF::Ref<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const UInt8*>(file.constData()), CFIndex(file.size()), false));
  QVLogRemoveAllLoggers();
  QVLogAddFileLogger(url.get());
  EXPECT_EQ(HMUtils::QVLogQString(QStringLiteral("100% %d %s %@ %n")), 0);
  QVLogRemoveAllLoggers();
  QFile log(QString::fromLocal8Bit(file));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_TRUE(text.contains("100% %d %s %@ %n")) << text.toStdString();
}

TEST(HandOffs, ProxyScale) {
  const struct {
    int longSide;
    double scale;
  } cases[] = {{1500, 1.0}, {2000, 1.0}, {3000, 2000.0 / 3000}, {3999, 2000.0 / 3999},   {4000, 0.5},
               {6000, 0.5}, {8001, 0.5}, {8002, 4000.0 / 8002}, {12000, 4000.0 / 12000}, {0, 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(HMUtils::proxyScale(c.longSide), c.scale) << c.longSide;
  const __CFData* data = reinterpret_cast<const __CFData*>(&cases);
  // An invalid key is refused by the catalogue's read, whose code is the answer.
  EXPECT_EQ(HMUtils::createProxyForDevivIzuvara(QVExploreKey(), 0, nullptr, data), 1005);
  EXPECT_EQ(data, nullptr);
}

// A host's job's end: 250 ms later the window is minimised while the setting is on.
TEST(HandOffs, ConduitHidesTheWindow) {
  moduletest::HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  window.show();
  HMSettings::sharedInstance()->setLeaveOpenAfterConduitCompletes(true);
  HMUtils::conduitQuitOrHideApp();
  EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
  // The 250 ms timer may fire late on a busy machine.
  EXPECT_TRUE(QTest::qWaitFor([&window] { return bool(window.windowState() & Qt::WindowMinimized); }, 5000));
  EXPECT_TRUE(window.pluginMinimizedWindow());
}

// Run inside the test below: with the setting off the application's event loop ends 250 ms
// later (a later change of the setting comes too late).
TEST(HandOffsConduit, DISABLED_Quits) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLeaveOpenAfterConduitCompletes(false);
  HMUtils::conduitQuitOrHideApp();
  settings->setLeaveOpenAfterConduitCompletes(true);
  QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(HandOffs, ConduitQuits) {
  const QByteArray output = RunChild(
      QCoreApplication::applicationFilePath(),
      {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=HandOffsConduit.DISABLED_*")},
      QProcessEnvironment::systemEnvironment());
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Run inside the test below, with the private bus as the system bus and the fake logind on it.
TEST(SleepAndWakeOnBus, DISABLED_FromLogind) {
  moduletest::HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  HMMainWindow& window = *harness.window();
  HMSleepWatcher watcher;
  QObject::connect(&watcher, &HMSleepWatcher::willSleep, &window, &HMMainWindow::onComputerSleep);
  QObject::connect(&watcher, &HMSleepWatcher::didWake, &window, &HMMainWindow::onComputerWake);
  QSignalSpy sleeps(&watcher, &HMSleepWatcher::willSleep), wakes(&watcher, &HMSleepWatcher::didWake);
  ASSERT_TRUE(watcher.subscribe());
  QFile ready(qEnvironmentVariable("SLEEP_READY"));
  ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
  ready.close();
  EXPECT_TRUE(QTest::qWaitFor([&wakes] { return !wakes.isEmpty(); }, 60000));
  EXPECT_EQ(sleeps.count(), 1);
  EXPECT_EQ(wakes.count(), 1);
  for (QVCoreViewController* controller :
       {window.coreViewController(), static_cast<QVCoreViewController*>(window.coreViewControllerNav())}) {
    EXPECT_EQ(controller->sleepCount(), 1);
    EXPECT_EQ(controller->wakeCount(), 1);
  }
}

TEST(SleepAndWake, FromLogindOnAPrivateBus) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString ready = root.filePath(QStringLiteral("ready"));
  const QString script = QStringLiteral(ZELK_HANDOFFS_TEST_DIR "/fake_logind.py");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("SLEEP_READY"), ready);
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  const QString inner = QStringLiteral(
      "/usr/bin/python3 \"$1\" \"$2\" & fake=$!; "
      "gdbus wait --session --timeout 20 org.freedesktop.login1 || exit 3; "
      "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=disabled: "
      "\"$3\" --gtest_also_run_disabled_tests --gtest_filter=SleepAndWakeOnBus.DISABLED_FromLogind; "
      "status=$?; kill $fake; exit $status");
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  const QByteArray output = RunChild(QStringLiteral("dbus-run-session"),
                                     {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), inner,
                                      QStringLiteral("sh"), script, ready, QCoreApplication::applicationFilePath()},
                                     environment);
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Without a system bus nothing is subscribed.
TEST(SleepAndWake, NoBus) {
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:");
  HMSleepWatcher watcher;
  EXPECT_FALSE(watcher.subscribe());
  qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// The photo-library helper is disabled when it published no version or another one than ours;
// a helper of this very version is left alone.
TEST(HandOffs, PhotoLibraryHelperVersion) {
  QVProductRef product = QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr);
  ASSERT_NE(product, nullptr);
  const QString ours = QVQtCF::toQString(QVProcessGetAppVersion());
  ASSERT_FALSE(ours.isEmpty());
  const struct {
    const char* name;
    QString published;  // null: no data at all
    int disabled;
  } cases[] = {{"none", QString(), 1}, {"ours", ours, 0}, {"other", ours + QStringLiteral(".1"), 1}, {"empty", QStringLiteral(""), 1}};
  for (const auto& c : cases) {
    QVProductDeleteHelperServerData(product);
    if (!c.published.isNull()) {
      QVQtCF::Ref<CFStringRef> version(QVQtCF::createString(c.published));
      ASSERT_EQ(QVProductWriteHelperServerData2(product, 4242, version.get()), 0) << c.name;
    }
    zelktest::LogCapture log;
    EXPECT_EQ(HMUtils::validateApplePhotosHelper(product), 0) << c.name;
    EXPECT_EQ(log.Count("Disabled Apple Photos Helper"), c.disabled) << c.name;
  }
  QVProductDeleteHelperServerData(product);
}

// The helper's login item: on writes the private autostart entry that runs the helper beside this
// program (quoted as desktop entries require) and starts a helper, which publishes its port; off
// removes the entry and ends the helper it started.
TEST(HandOffs, PhotoLibraryHelperLoginItem) {
  // The test binary depends on ZelkHelper, which is built beside it.
  ASSERT_TRUE(QFileInfo(HMUtils::applePhotosHelperPath()).isExecutable()) << "no ZelkHelper beside the tests";
  if (!HMHostConfig::sharedInstance()->productKey()) HMHostConfig::sharedInstance()->setProductKey(CFSTR("Zelk Lumora"));
  const QString entry = HMUtils::applePhotosHelperEntryPath();
  ASSERT_TRUE(entry.startsWith(QString::fromLocal8Bit(qgetenv("ZELK_HOME")))) << entry.toStdString();
  HMUtils::setApplePhotosHelperEnabled(true);
  // Whatever fails below, the helper does not outlive the test.
  struct Off {
    ~Off() { HMUtils::setApplePhotosHelperEnabled(false); }
  } off;
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + HMUtils::applePhotosHelperPath() + QStringLiteral("\"\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("X-GNOME-Autostart-enabled=true\n")));
  // The helper's port file in this test's home (this process keeps the folders of the home it
  // first met; the helper starts in the test's own).
  const QString portFile = QString::fromLocal8Bit(qgetenv("ZELK_HOME")) +
                           QStringLiteral("/.local/share/Zelk/Zelk Lumora 2023/HelperServerData.plist");
  int32_t pid = 0;
  QElapsedTimer clock;
  clock.start();
  while (pid <= 0 && clock.elapsed() < 60000) {
    QFile data(portFile);
    if (data.open(QIODevice::ReadOnly)) {
      QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(data.readAll()));
      QVQtCF::Ref<CFDictionaryRef> plist(QVUtilsCreateDictionaryFromXMLData(nullptr, bytes.get(), 0, nullptr));
      if (plist.get()) pid = QVUtilsCFDictionaryGetValueInt(plist.get(), CFSTR("pid"));
    }
    if (pid <= 0) QThread::msleep(20);
  }
  ASSERT_GT(pid, 0) << "no helper serves";
  HMUtils::setApplePhotosHelperEnabled(false);
  EXPECT_FALSE(QFile::exists(entry));
  clock.restart();
  while (!QVProcessHasEnded(pid) && clock.elapsed() < 60000) QThread::msleep(20);
  EXPECT_TRUE(QVProcessHasEnded(pid)) << "the helper still runs";
}

}  // namespace
