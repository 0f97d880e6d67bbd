// The settings reset at launch: which keys bring it up, the box and its four ways out, what the
// full reset deletes, and store names that must delete nothing.
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "HMApplication.h"
#include "HMMainWindow.h"
#include "HMRestore.h"
#include "HMSettings.h"
#include "LaunchTestSupport.h"
#include "QVAppEvents.h"
#include "QVDevivIzuvara.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

using launchtest::Argv;

namespace {

class Reset : public launchtest::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    ConfigureEdition();
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder(nullptr);
    HMApplication::setModifierQuery(nullptr);
    HMApplication::setMinimumSplashMsForTesting(-1);
    QVDevivIzuvara::setDatastoreNameForTesting("CloudSync");
  }
  // The product's application-data folder with the three stores, the map cache and a file beside them.
  QString MakeStores() {
    const QString folder = QVQtPathUtils::getUserAppDataPathForProduct(
                               QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr))
                               .path();
    for (const char* name : {"ExploreService", "CloudSync", "NDService", "Maps"}) {
      EXPECT_TRUE(QDir().mkpath(QDir(folder).filePath(QString(name) + "/inner")));
      QFile marker(QDir(folder).filePath(QString(name) + "/inner/data"));
      EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    QFile beside(QDir(folder).filePath("beside.txt"));
    EXPECT_TRUE(beside.open(QIODevice::WriteOnly));
    return folder;
  }
  // The folders left in the data folder, and the file beside them when it is still there.
  static QStringList Present(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (QFile::exists(QDir(folder).filePath("beside.txt"))) names.append("beside.txt");
    return names;
  }
};

// Answers the boxes in turn with the given button texts and records what they showed.
struct ScriptedResponder {
  QStringList answers;
  QList<ZarvoMessageBoxRecord> shown;
  void Install() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      shown.append(record);
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
  }
};

// Both resets also forget the stored sign-in; Cancel and Restore Backup keep it. Restore Backup
// opens the restore's choice of archive (dismissed here: nothing is restored, nothing more asked).
TEST_F(Reset, TheBoxAndItsFourWaysOut) {
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  HMSettings* settings = HMSettings::sharedInstance();
  struct Case {
    QStringList answers;
    bool settingsReset;
    int restores;
    QStringList storesLeft;
    int boxes;
  };
  const QStringList all = {"CloudSync", "ExploreService", "Maps", "NDService", "beside.txt"};
  const Case cases[] = {
      {{"Cancel"}, false, 0, all, 1},
      {{""}, false, 0, all, 1},  // closed as with Escape
      {{"Restore Backup"}, false, 1, all, 1},
      {{"Delete Settings"}, true, 0, all, 1},
      {{"Reset Zelk Lumora 2023", "Cancel"}, false, 0, all, 2},
      {{"Reset Zelk Lumora 2023", "OK"}, true, 0, {"Maps", "beside.txt"}, 2},
  };
  QStringList restoreAsked;
  HMRestore::setRestoreAskerForTesting([&](QString& archive) {
    restoreAsked << archive;
    return false;
  });
  for (const Case& c : cases) {
    const QString label = c.answers.join(" / ");
    const QString folder = MakeStores();
    settings->setCrashReportUserName("someone");
    settings->setSmugMugAuth("signed-in record");
    ASSERT_EQ(HMSettings::credentialStore().read("SmugMugAuth").code, 0);
    const int restoresBefore = HMRestore::restoreCount();
    ScriptedResponder responder{c.answers, {}};
    responder.Install();
    app.clearSettings();
    ASSERT_EQ(responder.shown.size(), c.boxes) << label.toStdString();
    const ZarvoMessageBoxRecord& first = responder.shown[0];
    EXPECT_EQ(first.title, "Zelk Lumora 2023");
    EXPECT_EQ(first.text, "Delete Settings?");
    EXPECT_EQ(first.informativeText,
              "Are you sure you want to delete the Zelk Lumora 2023 settings file? This will reset your preferences "
              "to the default.");
    QStringList buttons = first.buttons;
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "Delete Settings", "Reset Zelk Lumora 2023", "Restore Backup"}));
    EXPECT_EQ(first.defaultButton, "Cancel");
    if (c.boxes == 2) {
      EXPECT_EQ(responder.shown[1].title, "Confirm Reset");
      EXPECT_TRUE(responder.shown[1].text.startsWith("Resetting Lumora will remove your local databases"));
    }
    EXPECT_EQ(settings->crashReportUserName().isEmpty(), c.settingsReset) << label.toStdString();
    const CredentialStore::ReadResult signIn = HMSettings::credentialStore().read("SmugMugAuth");
    EXPECT_EQ(signIn.code, c.settingsReset ? CredentialStore::kAbsent : 0) << label.toStdString();
    EXPECT_EQ(settings->getSmugMugAuth().isEmpty(), c.settingsReset) << label.toStdString();
    EXPECT_EQ(HMRestore::restoreCount() - restoresBefore, c.restores) << label.toStdString();
    EXPECT_EQ(Present(folder), c.storesLeft) << label.toStdString();
    ZarvoMessageBox::setResponder(nullptr);
  }
  HMRestore::setRestoreAskerForTesting({});
  EXPECT_EQ(restoreAsked.size(), 1);
}

TEST_F(Reset, FullResetSwitchesToEnglishAndGoesOnAfterAFailedDeletion) {
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  const QString folder = MakeStores();
  ASSERT_TRUE(QDir(QDir(folder).filePath("ExploreService")).removeRecursively());  // its deletion fails
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  HMSettings::sharedInstance()->setLanguage(QLocale::German, true);
  app.resetApp();
  EXPECT_EQ(QLocale().language(), QLocale::English);
  EXPECT_EQ(HMSettings::sharedInstance()->language(), QLocale::English);
  EXPECT_EQ(Present(folder), QStringList({"Maps", "beside.txt"}));
}

// A store name that is not one folder name inside the data folder deletes nothing.
TEST_F(Reset, UnsafeCloudStoreNamesDeleteNothing) {
  Argv args({"Vintrel"});
  HMApplication app(args.argc, args.argv());
  for (const char* name : {"", "..", ".", "a/b", "/", "../Maps"}) {
    const QString folder = MakeStores();
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("a/b")));
    QVDevivIzuvara::setDatastoreNameForTesting(QString::fromUtf8(name));
    app.resetApp();
    EXPECT_EQ(Present(folder), QStringList({"CloudSync", "Maps", "a", "beside.txt"})) << name;
    EXPECT_TRUE(QDir(QDir(folder).filePath("a/b")).exists()) << name;
    EXPECT_TRUE(QDir(folder).exists()) << name;
  }
}

// Shift, Alt and Meta held at "did finish launching" bring the box up before the window shows;
// Control alone does not.
TEST_F(Reset, ModifierKeysThatOfferTheReset) {
  const struct {
    Qt::KeyboardModifiers keys;
    bool offered;
  } cases[] = {{Qt::ShiftModifier, true},
               {Qt::AltModifier, true},
               {Qt::MetaModifier, true},
               {Qt::ShiftModifier | Qt::ControlModifier, true},
               {Qt::ControlModifier, false}};
  EXPECT_EQ(unsigned(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier), HMApplication::kResetModifierMask);
  // The keys are read when the splash ends, however long it stayed up: the launches need not
  // wait out its two-second floor (the launch chain's own test does).
  HMApplication::setMinimumSplashMsForTesting(0);
  for (const auto& c : cases) {
    Argv args({"Vintrel"});
    HMApplication app(args.argc, args.argv());
    HMApplication::setModifierQuery([&c] { return c.keys; });
    int boxes = 0;
    QStringList shown;
    bool windowVisibleAtBox = true;
    ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
      ++boxes;
      shown.append(box.title + QStringLiteral(": ") + box.text);
      windowVisibleAtBox = app.mainWindow() && app.mainWindow()->isVisible();
      return QString("Cancel");
    });
    QObject::connect(&app, &ZarvoApplication::fileOpen,
                     [&app] { QCoreApplication::postEvent(&app, new QVQuitEvent()); });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(boxes, c.offered ? 1 : 0) << int(c.keys) << "\n" << shown.join(QLatin1Char('\n')).toStdString();
    if (c.offered) { EXPECT_FALSE(windowVisibleAtBox); }
    ZarvoMessageBox::setResponder(nullptr);
  }
}

}  // namespace
