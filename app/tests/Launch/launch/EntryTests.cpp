// The entry function: the high-resolution switch, the order of its steps and the exit codes of
// a failing edition and of a second start that nobody answers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "HMApplication.h"
#include "HMMain.h"
#include "HMSingleInstance.h"
#include "KTZSettings.h"
#include "LaunchTestSupport.h"
#include "QVConfig.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

using launchtest::Argv;

namespace {

std::vector<std::string> gEntrySteps;
void RecordEntryStep(const char* step) { gEntrySteps.emplace_back(step); }

class Entry : public launchtest::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    gEntrySteps.clear();
    HMMainSetStepObserver(RecordEntryStep);
  }
  void TearDown() override {
    HMMainSetStepObserver(nullptr);
    unsetenv("ZELK_TEST_HOSTCONFIG");
  }
};

TEST_F(Entry, HighDpiSwitchTable) {
  struct Case {
    std::initializer_list<const char*> argv;
    bool on;
  };
  const Case cases[] = {
      {{"Vintrel"}, true},
      {{"Vintrel", "--disable-highdpi"}, false},
      {{"Vintrel", "--Disable-HighDPI"}, true},
      {{"Vintrel", "--disable-highdpi=1"}, true},
      {{"Vintrel", "a.jpg", "--disable-highdpi"}, false},
      // Only with at least two arguments is anything read, the program path included.
      {{"--disable-highdpi"}, true},
      {{"--disable-highdpi", "a.jpg"}, false},
  };
  for (const Case& c : cases) {
    Argv args(c.argv);
    EXPECT_EQ(HMMainHighDpiEnabled(args.argc, args.argv()), c.on) << *c.argv.begin() << " " << c.argv.size();
  }
}

// An unknown product ends the process with the edition's code, after the factory content and
// the debug configuration were set up, and without the single-instance test.
TEST_F(Entry, FailingEditionExitsWithItsCodeAfterFactoryContentAndConfig) {
  setenv("ZELK_TEST_HOSTCONFIG", "<------,99,03,00,------>", 1);
  Argv args({"Vintrel"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(HMMain(args.argc, args.argv()), -1);
  // Said on standard error; without a display (offscreen, nobody answering) no box is shown.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot start: HMHostConfig failed with code -1"), std::string::npos) << err;
  const std::vector<std::string> expected = {"QVAccelerateInit",    "installCrashHandler",       "configureDisplay",
                                             "HMHostConfig",        "setFactoryContentLocation", "QVConfig",
                                             "QVAccelerateShutdown"};
  EXPECT_EQ(gEntrySteps, expected);
  EXPECT_FALSE(QVConfig::sharedInstance()->groups().isEmpty());
  EXPECT_EQ(gSingleInstance, nullptr);
}

TEST_F(Entry, FactoryContentComesFromTheSettingsStore) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  const QString product = HMHostConfig::sharedInstance()->productName();
  // Without a store of the user's, nothing is read and no folder is made for one.
  HMApplication::setFactoryContentLocation();
  EXPECT_FALSE(QFileInfo::exists(KTZSettings::StoreFolder() + "/Zelk"));
  {
    KTZSettings store(QSettings::IniFormat, QSettings::UserScope, "Zelk", product);
    ASSERT_EQ(store.fileName(), KTZSettings::StoreFolder() + "/Zelk/" + product + ".ini");
    store.setValue("FactoryContent", QStringLiteral("/opt/zelk/content"));
    store.setValue("factorycontent", QStringLiteral("/elsewhere"));  // the name is case-sensitive
  }
  HMApplication::setFactoryContentLocation();
  EXPECT_EQ(QVQtPathUtils::getExtrasFolderPath(false).path().toStdString(), "/opt/zelk/content");
  QVQtPathUtils::setFactoryContentLocation(QVQtPath());

  // The machine-wide store is a file of the system's data folders (inside ZELK_HOME here), not
  // the user's store read a second time; its value wins.
  EXPECT_TRUE(HMMainSystemStorePath(product).isEmpty());
  const QString systemStore = QString::fromStdString(fHome.File("usr/share/Zelk/")) + product + ".conf";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(systemStore).path()));
  {
    QSettings machine(systemStore, QSettings::IniFormat);
    machine.setValue("FactoryContent", QStringLiteral("/usr/share/zelk/content"));
  }
  EXPECT_EQ(HMMainSystemStorePath(product), systemStore);
  HMApplication::setFactoryContentLocation();
  EXPECT_EQ(QVQtPathUtils::getExtrasFolderPath(false).path().toStdString(), "/usr/share/zelk/content");
  QVQtPathUtils::setFactoryContentLocation(QVQtPath());
}

// With the lock held by a process whose server never appears, a second start exits with 1
// and says on standard error which files were not opened.
TEST_F(Entry, SecondStartNobodyAnswersExitsWithOne) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSingleInstance::setForwardLimits(200, 1);
  HMSingleInstance holder(kMutexTest);
  CFArrayRef none = CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
  ASSERT_FALSE(holder.isAppRunning(HMHostConfig::sharedInstance()->productKey(), none));
  CFRelease(none);
  Argv args({"Vintrel"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(HMMain(args.argc, args.argv()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("another instance of Zelk Lumora 2023 is running but did not answer; not opened: "),
            std::string::npos)
      << err;
  EXPECT_EQ(gEntrySteps.back(), "QVAccelerateShutdown");
  EXPECT_EQ(std::count(gEntrySteps.begin(), gEntrySteps.end(), "run"), 0);
  EXPECT_EQ(gSingleInstance, nullptr);
  HMSingleInstance::setForwardLimits(15000, 10);
}

// A home the start-up cannot write ends the launch before any window with the failing step's
// code, one line on standard error naming the step, the code and the home, and a box.
TEST_F(Entry, ReadOnlyHomeSaysWhyInALineAndABox) {
  const QString home = QString::fromStdString(fHome.Path());
  ASSERT_EQ(chmod(fHome.Path().c_str(), 0555), 0);
  ASSERT_TRUE(zelktest::OverridePermissions(false));
  QStringList boxes;
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& record) {
    boxes << record.title + ": " + record.text;
    return QString("OK");
  });
  Argv args({"Vintrel"});
  testing::internal::CaptureStderr();
  const int code = HMMain(args.argc, args.argv());
  const std::string err = testing::internal::GetCapturedStderr();
  ZarvoMessageBox::setResponder(nullptr);
  EXPECT_TRUE(zelktest::OverridePermissions(true));
  chmod(fHome.Path().c_str(), 0700);
  EXPECT_NE(code, 0);
  const std::string line = "Zelk Lumora 2023 cannot start: setupUI failed with code " + std::to_string(code) + "; " +
                           home.toStdString() + " is not writable";
  EXPECT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(boxes, QStringList({"Zelk Lumora 2023: Zelk Lumora 2023 cannot start: " + home + " is not writable"}));
}

TEST(EntryLine, NotDeliveredLineNamesProductAndFiles) {
  EXPECT_EQ(HMMainNotDeliveredLine("Zelk Lumora 2023", {"/a b.jpg", "/c.jpg"}),
            "another instance of Zelk Lumora 2023 is running but did not answer; not opened: /a b.jpg /c.jpg");
}

}  // namespace
