// The browse's merge commands from the context menu: "Create HDR..." with folders selected asks
// once and makes one merged photo in each folder (the photos selected beside them are not
// merged), with photos only it makes one merged photo of them; "Create Time-Lapse..." with fewer
// than two photos says there are not enough, with two it opens the time-lapse dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QPushButton>

#include "BRController.h"
#include "BRHDRDlg.h"
#include "BRGridController.h"
#include "BRMergeCmds.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMSendToExternalAppDlg.h"
#include "HMSettings.h"
#include "HMTimelapseDlg.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

class MergeCmds : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Merges";
    for (const char* folder : {"", "/a", "/b"}) {
      ASSERT_TRUE(QDir().mkpath(fShown + folder));
      for (const char* name : {"/p1.jpg", "/p2.jpg"})
        ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fShown + folder + name}));
    }
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    // The merge has its default look: no chooser.
    HMSettings::sharedInstance()->setHDRDefaultLook(0);
    ASSERT_EQ(grid()->count(), 4);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record;
      return fAnswer;
    });
  }
  void TearDown() override {
    HMSendToExternalAppDlg::setResponder({});
    ZarvoMessageBox::setResponder({});
    BRController::sContextMenuRunner = {};
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }
  void select(const QStringList& names) {
    QList<QVExploreKey> keys;
    for (const QString& name : names) keys << key(fShown + "/" + name, !name.contains('.'));
    controller()->setSelection(keys, true);
  }
  // Chooses the built context menu's entry of id; whether it was there and enabled.
  bool choose(int id) {
    bool found = false;
    BRController::sContextMenuRunner = [&](QMenu* menu) {
      for (QAction* action : menu->actions())
        if (action->property("zelkMenuId").toInt() == id && action->isEnabled()) {
          found = true;
          action->trigger();
          return;
        }
    };
    controller()->onGridAndDetailContextMenu(QPoint(5, 5));
    return found;
  }
  // The merged photos lying in a folder of the fixture ("" the shown folder).
  QStringList merged(const QString& folder) const {
    return QDir(fShown + folder).entryList({"*_HDR*.qvphoto"}, QDir::Files, QDir::Name);
  }
  QString fShown;
  QList<ZarvoMessageBoxRecord> fBoxes;
  QString fAnswer;
};

TEST_F(MergeCmds, HDRWithFoldersSelectedMergesEachFolderAfterOneQuestion) {
  select({"a", "b", "p1.jpg"});
  const struct {
    const char* answer;
    int mergedPerFolder;
  } rows[] = {{"Cancel", 0}, {"Create HDR Photos", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    fBoxes.clear();
    fAnswer = QString::fromLatin1(row.answer);
    ASSERT_TRUE(choose(33));
    ASSERT_FALSE(fBoxes.isEmpty());
    const ZarvoMessageBoxRecord& box = fBoxes.first();
    EXPECT_EQ(box.title, "Batch HDR");
    EXPECT_EQ(box.text, "Create new HDR photos from the selected folders?");
    EXPECT_EQ(box.informativeText,
              "The contents of each selected folder will be used to create a new merged HDR photo.The new HDR photo "
              "will live in the folder for the source brackets.");
    EXPECT_EQ(box.buttons, QStringList({"Create HDR Photos", "Cancel"}));
    EXPECT_EQ(box.defaultButton, "Create HDR Photos");
    EXPECT_EQ(merged("/a").size(), row.mergedPerFolder);
    EXPECT_EQ(merged("/b").size(), row.mergedPerFolder);
    EXPECT_TRUE(merged("").isEmpty()) << "the photo selected beside the folders is not merged";
  }
}

TEST_F(MergeCmds, HDRWithPhotosOnlyMakesOneMergedPhotoWithoutTheBatchQuestion) {
  select({"p1.jpg", "p2.jpg"});
  fAnswer = "OK";
  // The "Create HDR" dialog is saved as it opens; the result then opens in Develop, whose edit
  // question is declined (the merge stays).
  int shown = 0;
  BRHDRDlg::setDriverForTesting([&shown](BRHDRDlg* dialog) {
    ++shown;
    dialog->saveButton()->click();
  });
  int asked = 0;
  HMSendToExternalAppDlg::setResponder([&asked](HMSendToExternalAppDlg&) {
    ++asked;
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(choose(33));
  BRHDRDlg::setDriverForTesting({});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(asked, 1);
  for (const ZarvoMessageBoxRecord& box : fBoxes) EXPECT_NE(box.title, "Batch HDR");
  EXPECT_EQ(merged("").size(), 1);
  EXPECT_TRUE(merged("/a").isEmpty());
}

TEST_F(MergeCmds, ATimeLapseOfFewerThanTwoPhotosSaysThereAreNotEnough) {
  const struct {
    QStringList selection;
    int result;
    const char* text;
  } rows[] = {
      {{"p1.jpg"}, 1007, "There are not enough photos to create a Time-Lapse."},
      {{"a", "p1.jpg"}, 1007, "There are not enough photos to create a Time-Lapse."},
      {{"p1.jpg", "p2.jpg"}, 1007, nullptr},
  };
  // The dialog of two photos is cancelled as soon as it shows.
  QString title;
  HMTimelapseDlg::setDriverForTesting([&title](HMTimelapseDlg* dialog) {
    title = dialog->windowTitle();
    dialog->reject();
  });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.selection.join(' ').toStdString());
    fBoxes.clear();
    title.clear();
    select(row.selection);
    EXPECT_EQ(BRMergeCmds::onTimelapse(*controller()), row.result);
    if (row.text) {
      ASSERT_EQ(fBoxes.size(), 1);
      EXPECT_EQ(fBoxes.first().text, QString::fromLatin1(row.text));
      EXPECT_TRUE(title.isEmpty());
    } else {
      EXPECT_TRUE(fBoxes.isEmpty());
      EXPECT_EQ(title, QStringLiteral("Time-Lapse (2 frames -- 00:00:00:2)"));
    }
  }
  HMTimelapseDlg::setDriverForTesting({});
}

}  // namespace
