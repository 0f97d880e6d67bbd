// The browse controller's developer aids over the fixture catalogue: the performance pane's
// making, figures and removal, its log text, the pane following "BrowseDebug" in the module, the
// cache dumps' names and modes (a link at a name replaced, never followed; a cancelled chooser
// writes nothing), the catalogued-folder count, and the blurhash test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "EventWaits.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::ServicesTest;

// The tests on this fixture build their own FooterBrowse and call the controller directly; the
// module test further down has a separate fixture, because there the pane has to follow the
// setting without such a call.
class PerfPane : public ServicesTest {
 protected:
  void SetUp() override {
    // The edition comes before the base set-up, so whatever that set-up builds already finds it
    // configured.
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
};

TEST_F(PerfPane, ThePaneIsMadeOverTheGridFedAndRemoved) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  controller.setPerformanceData("ignored");  // before the pane: nothing, no failure
  EXPECT_EQ(controller.performanceLabel(), nullptr);
  controller.configurePerformancePane(true);
  QLabel* pane = controller.performanceLabel();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(controller.performancePaneShown());
  // The pane is a child of the view, so the rectangle checked next is in the view's coordinates:
  // 200 wide and 155 high, starting 40 below its top edge.
  EXPECT_EQ(pane->parentWidget(), &browse.view);
  EXPECT_EQ(pane->geometry(), QRect(0, 40, 200, 155));
  EXPECT_EQ(pane->styleSheet(), "background-color: black;");
  struct Button {
    const char* text;
    QRect geometry;
    const char* style;
  };
  // Button positions are relative to the pane. Both end at its right edge: 110 + 90 and 160 + 40
  // each give the pane's width of 200.
  for (const Button& b : {Button{"Nuke RAM Cache", {110, 3, 90, 20}, "color: red; border: 1px solid red;"},
                          Button{"Log", {160, 30, 40, 20}, "color: yellow; border: 1px solid yellow;"}}) {
    // Stays null when no button carries the text, and the assertion below then ends the test
    // before the pointer is used.
    QPushButton* button = nullptr;
    for (QPushButton* candidate : pane->findChildren<QPushButton*>())
      if (candidate->text() == b.text) button = candidate;
    ASSERT_NE(button, nullptr) << b.text;
    EXPECT_EQ(button->geometry(), b.geometry);
    EXPECT_EQ(button->styleSheet(), b.style);
  }
  controller.setPerformanceData("<b>Keys: 3</b>");
  EXPECT_EQ(pane->text(), "<b>Keys: 3</b>");
  controller.configurePerformancePane(true);
  EXPECT_EQ(controller.performanceLabel(), pane) << "a second call makes no second pane";
  // Removal has to take effect within the call, since no events are processed before the checks.
  // From here on pane may point to a deleted label, so the checks ask the controller and the view
  // instead.
  controller.configurePerformancePane(false);
  EXPECT_EQ(controller.performanceLabel(), nullptr);
  EXPECT_FALSE(controller.performancePaneShown());
  EXPECT_TRUE(browse.view.findChildren<QLabel*>("mPerformanceLabel").isEmpty());
}

TEST_F(PerfPane, TheLogTextHasTheFiguresALineEachWithoutMarkup) {
  struct Case {
    QString pane;
    QString logged;
  };
  const QString title = "\n\n********** Browse Performance **********\n";
  // In the first row the br tag becomes a line end, the b and i tags vanish and two newlines close
  // the text. An empty pane gives an empty string, without even the title.
  const Case cases[] = {
      {"<b>Keys: 3</b><br/><i>Visible: 2</i>", title + "Keys: 3\nVisible: 2\n\n"},
      {"plain", title + "plain\n\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BRController::performanceLogText(c.pane), c.logged) << c.pane.toStdString();
}

TEST_F(PerfPane, TheDumpsArePrivateFilesOfTheirOwnNames) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  QTemporaryDir out;
  QFile elsewhere(out.path() + "/elsewhere.txt");
  ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
  elsewhere.write("keep");
  elsewhere.close();
  // The link occupies one of the dump's own names beforehand, so writing through it would
  // overwrite "keep" in elsewhere.txt.
  ASSERT_TRUE(QFile::link(out.path() + "/elsewhere.txt", out.path() + "/catalog.db"));
  // An empty folder name from the hook stands for a cancelled chooser.
  BRController::sChooseDumpFolderHook = [] { return QString(); };
  controller.onDumpDiskCacheDatabase();  // cancelled
  // Only fastbrowse.db can show that nothing was written: catalog.db already exists through the
  // link.
  EXPECT_FALSE(QFile::exists(out.path() + "/fastbrowse.db"));
  BRController::sChooseDumpFolderHook = [&] { return out.path(); };
  controller.onDumpDiskCacheDatabase();
  // The hook is static and its lambda refers to the local out, so it must be cleared before this
  // test returns.
  BRController::sChooseDumpFolderHook = nullptr;
  for (const char* name : {"fastbrowse.db", "catalog.db"}) {
    const QFileInfo info(out.path() + "/" + name);
    ASSERT_TRUE(info.exists()) << name;
    EXPECT_FALSE(info.isSymLink()) << name;
    struct stat st {};
    // stat follows links, so the mode belongs to the dump itself only because the link check above
    // comes first.
    ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_FALSE(QFile::exists(out.path() + "/zelksync.db")) << "no sync cache here";
  ASSERT_TRUE(elsewhere.open(QIODevice::ReadOnly));
  EXPECT_EQ(elsewhere.readAll(), "keep") << "the link was replaced, its target untouched";
  // elsewhere.txt is a regular file, so no folder can be made below it, whatever the user's
  // permissions.
  EXPECT_EQ(controller.dumpDiskCacheDatabases(out.path() + "/elsewhere.txt/below"), 0) << "a folder that cannot be";
}

TEST_F(PerfPane, TheCatalogueFoldersAreCounted) {
  browsetest::FooterBrowse browse;
  const auto [roots, folders] = browse.controller->logCatalogFolders();
  EXPECT_EQ(roots, 1);
  EXPECT_GE(folders, 4) << "photos, sub, empty, raw";
}

TEST_F(PerfPane, TheBlurhashOfTheMostSelectedPhotoIsSavedAsATiffInTheChosenFolder) {
  browsetest::FooterBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  // Opening the folder may leave something selected; the first call needs an empty selection.
  controller.gridController()->clearSelection();
  QTemporaryDir out;
  // The hook returns a full file path, but only its folder counts: the picture is saved there as
  // blurhash.TIFF and the chosen name is dropped.
  BRController::sBlurhashSaveHook = [&] { return out.path() + "/whatever name.png"; };
  EXPECT_TRUE(controller.testBlurhash().isEmpty()) << "nothing selected";
  EXPECT_FALSE(QFile::exists(out.path() + "/blurhash.TIFF"));
  controller.gridController()->selectKeys({keyOf(jpeg(3))});
  const QString hash = controller.testBlurhash();
  BRController::sBlurhashSaveHook = nullptr;
  EXPECT_EQ(hash.size(), 76);
  EXPECT_TRUE(QFile::exists(out.path() + "/blurhash.TIFF"));
  EXPECT_FALSE(QFile::exists(out.path() + "/whatever name.png"));
}

// The module shows the pane while "BrowseDebug" is on and takes it away when it goes off.
class PerfPaneModule : public browsetest::ModuleTest {};

TEST_F(PerfPaneModule, ThePaneFollowsTheBrowseDebugSetting) {
  HMSettings::sharedInstance()->setBrowseDebug(1);
  setUpModule(qEnvironmentVariable("ZELK_HOME") + "/photos");
  activate();
  // This wait must succeed first, because the next one dereferences the label on each poll.
  ASSERT_TRUE(apptest::WaitFor([&] { return controller()->performanceLabel() != nullptr; }, 10000));
  ASSERT_TRUE(apptest::WaitFor([&] { return controller()->performanceLabel()->text().contains("Cache Size: "); }, 10000));
  HMSettings::sharedInstance()->setBrowseDebug(0);
  EXPECT_TRUE(apptest::WaitFor([&] { return controller()->performanceLabel() == nullptr; }, 10000));
}

}  // namespace
