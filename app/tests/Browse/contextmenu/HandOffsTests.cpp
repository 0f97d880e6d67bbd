// The browse's hand-offs to the editor: "Open As Layers" asks first (unless told not to again, or
// the most-selected photo is a layered document), refuses the whole set when one file cannot be
// edited and names it, and hands the photos to the develop editor with the most-selected one as
// the target; one photo goes to the edition's stand-alone module; a quick export of several
// photos does nothing.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QFile>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"

namespace {

// The fixture fills a folder with six files, activates browse on it and swaps message boxes and
// editor switches for recorders. A test sets fAnswer and fTick, calls select and then the
// controller, and reads what happened from fBoxes and fSwitches.
class HandOffs : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Layers";
    ASSERT_TRUE(QDir().mkpath(fShown));
    for (const char* name : {"p1.jpg", "p2.jpg", "p4.jpg", "p5.jpg"})
      ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fShown + "/" + name}));
    // A photo whose file no reader can open: the editor cannot take it.
    QFile broken(fShown + "/p3.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(64, 'x'));
    broken.close();
    // The layered document is p1.jpg's bytes under another extension, so only the name sets it
    // apart.
    ASSERT_TRUE(QFile::copy(fShown + "/p1.jpg", fShown + "/stack.qvphoto"));
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    // Four good photos, the broken p3.jpg and stack.qvphoto make six; the unreadable file still
    // gets its cell.
    ASSERT_EQ(grid()->count(), 6);
    // The first test leaves this setting true, so each test starts by putting the question back.
    HMSettings::sharedInstance()->setDirectValue(QStringLiteral("DontShowOpenAsLayersDialogKey"), false);
    // The tick has to be set before the answer is returned, while the record's check box is still
    // at hand; boxes without one are left alone.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title + ": " + record.text;
      if (record.checkBox && fTick) record.checkBox->setChecked(true);
      return fAnswer;
    });
    BRController::sEditorSwitchHook = [this](const HMPluginSwitchInfo& info) { fSwitches << info; };
  }
  void TearDown() override {
    // Both hooks are static and capture this fixture, so they must go before it is destroyed.
    ZarvoMessageBox::setResponder({});
    BRController::sEditorSwitchHook = {};
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }
  // Sets the selection and then names the most-selected photo through the grid. The closing check
  // matters because the tests' expected target depends on that key.
  void select(const QStringList& names, const QString& most) {
    QList<QVExploreKey> keys;
    for (const QString& name : names) keys << key(fShown + "/" + name);
    controller()->setSelection(keys, true);
    grid()->selectKeys(keys, key(fShown + "/" + most));
    ASSERT_EQ(controller()->mostSelectedKey(), key(fShown + "/" + most));
  }
  QString fShown;
  QStringList fBoxes;
  QString fAnswer = QStringLiteral("OK");
  bool fTick = false;
  QList<HMPluginSwitchInfo> fSwitches;
};

TEST_F(HandOffs, OpenAsLayersAsksOnceUnlessToldNotToAndHandsThePhotosToTheEditor) {
  const QString question =
      "Open Selected Photos as Layers?: This will combine the selected photos as a layer stack into a new photo.";
  // The order of the rows counts: the second ticks the box, and the third relies on the setting
  // this stored. Its "Cancel" is never used, so the result is 0 where the first row's "Cancel"
  // gave 1007.
  const struct {
    const char* what;
    QStringList selection;
    const char* most;
    const char* answer;
    bool tick;
    int result;
    bool asked;
  } rows[] = {
      {"declined", {"p1.jpg", "p2.jpg"}, "p2.jpg", "Cancel", false, 1007, true},
      {"accepted, not to be asked again", {"p1.jpg", "p2.jpg"}, "p2.jpg", "OK", true, 0, true},
      {"not asked again", {"p1.jpg", "p2.jpg"}, "p1.jpg", "Cancel", false, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fBoxes.clear();
    fSwitches.clear();
    fAnswer = QString::fromLatin1(row.answer);
    fTick = row.tick;
    select(row.selection, QString::fromLatin1(row.most));
    EXPECT_EQ(controller()->onOpenAsLayers(), row.result);
    EXPECT_EQ(fBoxes, row.asked ? QStringList({question}) : QStringList());
    // This check is fatal because first() below needs a non-empty list.
    ASSERT_EQ(fSwitches.size(), row.result == 0 ? 1 : 0);
    if (row.result != 0) continue;
    const HMPluginSwitchInfo& info = fSwitches.first();
    EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDProcess);
    EXPECT_EQ(info.personalityID, HMConstants::kQVKTZPluginIDDevelop);
    ASSERT_EQ(info.photos.size(), 2);
    for (const _KTZRunInfoPhoto& photo : info.photos) {
      // With p2.jpg most selected, p2.jpg must have target true and asLayer false, and p1.jpg the
      // reverse.
      const bool most = photo.location->exploreKey() == controller()->mostSelectedKey();
      EXPECT_EQ(photo.target, most);
      EXPECT_EQ(photo.asLayer, !most) << "the others become its layers";
    }
  }
  EXPECT_TRUE(HMSettings::sharedInstance()->getBoolValueFromKey("DontShowOpenAsLayersDialogKey", false));
}

TEST_F(HandOffs, OneFileTheEditorCannotTakeOpensNothingAndIsNamed) {
  select({"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}, "p1.jpg");
  EXPECT_EQ(controller()->onOpenAsLayers(), 1026);
  // The default answer "OK" accepts the question, which is the first box; the refusal is the
  // second and last.
  ASSERT_EQ(fBoxes.size(), 2);
  EXPECT_EQ(fBoxes.last(),
            "Unsupported File: The files can not be opened as layers because the file \"p3.jpg\" is not supported.");
  EXPECT_TRUE(fSwitches.isEmpty());
}

TEST_F(HandOffs, ALayeredDocumentMostSelectedSkipsTheQuestion) {
  select({"stack.qvphoto", "p1.jpg"}, "stack.qvphoto");
  fAnswer = "Cancel";
  controller()->onOpenAsLayers();
  // Only the question is ruled out. Other boxes and the returned code are left open, since the
  // document holds plain JPEG bytes.
  for (const QString& box : fBoxes) EXPECT_FALSE(box.startsWith("Open Selected Photos as Layers?"));
}

TEST_F(HandOffs, TheFullEditionEditsASinglePhotoInNoStandAloneModuleAndQuickExportTakesOnePhoto) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool standalone = config->effectsStandalone() || config->portraitStandalone() || config->stelvoStandalone() ||
                          config->resizeStandalone() || config->corvaneStandalone();
  // Holds for any edition: the module ID is empty exactly when none of the five stand-alone flags
  // is set.
  EXPECT_EQ(BRController::editSingleImageModuleID().isEmpty(), !standalone);
  QStringList asked;
  HMQuickExport::setDialogForTesting([&asked](const QString& proposed, const QString&) {
    asked << QFileInfo(proposed).fileName();
    return HMQuickExport::Answer{};
  });
  select({"p1.jpg", "p2.jpg"}, "p1.jpg");
  controller()->onQuickExport();
  EXPECT_TRUE(asked.isEmpty()) << "two photos: nothing";
  select({"p1.jpg"}, "p1.jpg");
  controller()->onQuickExport();
  EXPECT_EQ(asked, QStringList({"p1.psd"})) << "one photo: the save dialog, in the remembered format";
  EXPECT_TRUE(fBoxes.isEmpty()) << "a cancelled save says nothing";
  // A photo whose file has gone: named in a box, no save dialog.
  asked.clear();
  // The file goes only after the grid has listed it, so p2.jpg can still be selected although
  // nothing is on disk.
  ASSERT_TRUE(QFile::remove(fShown + "/p2.jpg"));
  select({"p2.jpg"}, "p2.jpg");
  controller()->onQuickExport();
  EXPECT_TRUE(asked.isEmpty());
  // No box had appeared up to the removal, so this one comes from the last call alone.
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_TRUE(fBoxes[0].contains("The photo p2.jpg could not be opened because of error 1059.")) << fBoxes[0].toStdString();
  HMQuickExport::setDialogForTesting({});
}

}  // namespace
