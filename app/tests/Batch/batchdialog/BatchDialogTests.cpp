// The Batch dialog offscreen: the parameters its controls make (the source, the destination with
// its subfolder, the rules, the size, the format and existing-files choice), what it refuses
// before a run, and a saved batch read back into the controls, its develop preset shown as None
// with a message when that preset is gone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "HMBatchDialog.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMRenameFileRuleContainer.h"
#include "KTZPreset.h"
#include "SupportedImageTypes.h"
#include "ZarvoMessageBox.h"

namespace {

// Each test gets its own temporary folder holding "in" and "out". The text of a message box lands
// in fBoxes, so a test can count what the user would have been shown.
class BatchDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    SupportedImageTypes::instance();
  }
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    ASSERT_TRUE(QDir().mkpath(fDir.path() + "/in"));
    ASSERT_TRUE(QDir().mkpath(fDir.path() + "/out"));
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.text;
      return QString();
    });
  }
  // The responder holds a pointer to this fixture. Left in place, a box shown in a later test
  // would write into a destroyed object.
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  QTemporaryDir fDir;
  QStringList fBoxes;
};

TEST_F(BatchDialog, TheControlsMakeTheParameters) {
  HMBatchDialog dialog(nullptr, fDir.path() + "/in");
  dialog.subfoldersCheck()->setChecked(true);
  dialog.destinationEdit()->setText(fDir.path() + "/out");
  dialog.mirrorCheck()->setChecked(true);
  dialog.resizeCheck()->setChecked(true);
  dialog.longEdgeSpin()->setValue(1024);
  // The entries are chosen by their stored value and not by row, so a reordered combo does not
  // break the test. A value that is not there gives -1, which clears the selection and shows up in
  // the checks below.
  dialog.formatCombo()->setCurrentIndex(dialog.formatCombo()->findData(8));
  dialog.existingCombo()->setCurrentIndex(dialog.existingCombo()->findData(int(HMBatchParams::kSkip)));
  // A new dialog already has one rule, the current name, so the editor added here makes the second
  // of the two rules checked below.
  HMBatchNameEditor* added = dialog.nameRules()->insertNameEditor(-1);
  ASSERT_NE(added, nullptr);
  added->typeCombo()->setCurrentIndex(added->typeCombo()->findData(int(HMBatchNameRule::kText)));
  added->textEdit()->setText("_b");
  // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand to
  // let the editor take the text into its rule.
  added->textEdit()->textEdited("_b");
  QString why;
  QVRef<HMBatchParams> params(dialog.makeParams(&why));
  ASSERT_TRUE(params) << why.toStdString();
  EXPECT_EQ(params->sourcePath().path(), fDir.path() + "/in");
  EXPECT_EQ(params->destPath().path(), fDir.path() + "/out");
  EXPECT_TRUE(params->includeSubfolders());
  EXPECT_TRUE(params->matchSourceFolders());
  EXPECT_EQ(params->longEdge(), 1024);
  // 8 is the value picked in the combo above; the batch job tests write the same type as png.
  EXPECT_EQ(params->fileType(), 8);
  EXPECT_EQ(params->existingFiles(), HMBatchParams::kSkip);
  ASSERT_EQ(params->nameRules().size(), 2);
  EXPECT_EQ(params->nameRules()[0]->type(), HMBatchNameRule::kCurrentName);
  EXPECT_EQ(params->nameRules()[1]->text(), "_b");
  EXPECT_EQ(params->stepCount(), 0u) << "no develop preset chosen";
}

TEST_F(BatchDialog, WhatIsRefusedBeforeARun) {
  const struct {
    const char* what;
    QString source, dest, subfolder;
  } cases[] = {{"a source that is not there", fDir.path() + "/gone", fDir.path() + "/out", ""},
               {"no destination", fDir.path() + "/in", "", ""},
               {"a destination that is not there", fDir.path() + "/in", fDir.path() + "/gone", ""},
               {"a subfolder that climbs out", fDir.path() + "/in", fDir.path() + "/out", ".."},
               {"a subfolder with a slash", fDir.path() + "/in", fDir.path() + "/out", "a/b"}};
  for (const auto& c : cases) {
    // A new dialog for each case keeps the texts and checks of one row out of the next.
    HMBatchDialog dialog(nullptr, c.source);
    dialog.destinationEdit()->setText(c.dest);
    if (!c.subfolder.isEmpty()) {
      dialog.putInSubfolderCheck()->setChecked(true);
      dialog.subfolderEdit()->setText(c.subfolder);
    }
    QString why;
    QVRef<HMBatchParams> params(dialog.makeParams(&why));
    EXPECT_FALSE(params) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
    // Run says why and runs nothing.
    fBoxes.clear();
    EXPECT_EQ(dialog.run(), -1) << c.what;
    EXPECT_EQ(fBoxes.size(), 1) << c.what;
  }
  // Three of the five cases name this existing folder as their destination, so a run that started
  // in spite of the refusal would leave something here.
  EXPECT_TRUE(QDir(fDir.path() + "/out").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(BatchDialog, ASavedBatchReadsBackAndAGonePresetShowsNone) {
  {
    // The first dialog lives only in this block. What the second one shows later can then come
    // only from the saved batch.
    HMBatchDialog dialog(nullptr, fDir.path() + "/in");
    dialog.destinationEdit()->setText(fDir.path() + "/out");
    dialog.resizeCheck()->setChecked(true);
    dialog.longEdgeSpin()->setValue(800);
    dialog.formatCombo()->setCurrentIndex(dialog.formatCombo()->findData(3));
    ASSERT_EQ(dialog.savePreset("Web small"), 0);
    EXPECT_NE(dialog.savedCombo()->findText("Web small"), -1);
    // A name that would lead out of the folder and an empty name are both refused with 1005, after
    // the good name was saved.
    EXPECT_EQ(dialog.savePreset("../out"), 1005);
    EXPECT_EQ(dialog.savePreset(""), 1005);
  }
  // It starts from another source on purpose: finding "/in" in the edit afterwards proves that
  // loading replaced the value.
  HMBatchDialog dialog(nullptr, fDir.path() + "/other");
  ASSERT_TRUE(dialog.loadPreset("Web small"));
  EXPECT_EQ(dialog.sourceEdit()->text(), fDir.path() + "/in");
  EXPECT_EQ(dialog.destinationEdit()->text(), fDir.path() + "/out");
  EXPECT_TRUE(dialog.resizeCheck()->isChecked());
  EXPECT_EQ(dialog.longEdgeSpin()->value(), 800);
  EXPECT_EQ(dialog.formatCombo()->currentData().toInt(), 3);
  EXPECT_TRUE(fBoxes.isEmpty());
  EXPECT_FALSE(dialog.loadPreset("Never saved"));
  // A batch whose develop step names a preset that is gone: None, and the message says which.
  QVRef<HMBatchParams> params(new HMBatchParams());
  QVRef<HMBatchStep> step(new HMBatchStep());
  step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
  QVRef<KTZPreset> preset(new KTZPreset());
  // The preset has a name but no settings, and no preset of that name was saved here, so the
  // dialog has only the name to report.
  preset->setName("Looks / Gone");
  step->setPreset(preset.get());
  params->addStep(step.get());
  QString why;
  dialog.applyParams(params.get(), &why);
  // Row 0 is the None entry.
  EXPECT_EQ(dialog.presetCombo()->currentIndex(), 0);
  EXPECT_TRUE(why.contains("Looks / Gone")) << why.toStdString();
}

}  // namespace
