// The export dialog's option panes on their own: each shows a preset, is edited as a person
// would, and writes back what was shown and changed (resize rules, units and resolution kept as
// exact values; the formats and their options; the destination, its recent folders, subfolder
// generated subfolders and finish actions with the applications to open the files in), and the
// base's switching a pane off as a whole.
#include "HMExportFileTypePane.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMDocEditOptions.h"
#include "HMExportLocationPane.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMExportPaneStepBase.h"
#include "HMExportParams.h"
#include "HMExportParams2.h"
#include "HMExportResizePane.h"
#include "HMExternalEditorMgr.h"
#include "HMRenameRules.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "KTZApplyInterface.h"
#include "KTZCropPresets.h"
#include "KTZPreset.h"
#include "QVQtCF.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoToolButton.h"
#include "ZelkTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <CoreFoundation/CFData.h>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

// Drives the panes of the export dialog without the dialog: a preset is loaded with fillParams,
// the widgets are set or clicked, and getParams writes the result back for checking. The preset's
// dirty flag ties these steps together; tests clear it after building a preset, so that what is
// seen later was caused by the pane. The fixtures build on one another, from the message box
// recorder to one pane per fixture. Two tests in between cover options saved as module steps,
// where reference counts are checked. Choosers, settings and custom sizes are shared by the
// process and are put back afterwards.
QVRef<HMExportParams2> NewPreset() { return QVRef<HMExportParams2>(new HMExportParams2()); }

// Common base of the pane fixtures. A derived SetUp calls this one before it creates its pane, and
// a derived TearDown that adds steps calls this one as well.
class ExportPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    // Records each box as "title: text" and presses its first button. There is no queue of answers
    // here, as the panes' boxes only have to be acknowledged.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // The choosers are static hooks and may capture a test's locals, so they are cleared even when
    // a test stopped early.
    HMExportLocationPane::setFolderChooserForTesting({});
    HMExternalEditorMgr::setApplicationChooserForTesting({});
  }
  // First member, hence destroyed last: fDrained below goes while the temporary home is still
  // there.
  zelktest::TempHome fHome{"zelk-exportpanes"};
  apptest::SettingsWritesDrained fDrained;
  QStringList fBoxes;
};

// ---- resize ----

class ExportResizePane : public ExportPanes {
 protected:
  void SetUp() override {
    ExportPanes::SetUp();
    // The order counts: the photo's size has to be known before onReset, which fills the fields
    // from it. 6000 x 4000 gives round values for the rules tested below.
    fPane = std::make_unique<HMExportResizePane>(nullptr, nullptr);
    fPane->setPhotoSize(6000, 4000);
    fPane->onReset();
  }
  // Resize types count from 1 and the box's rows from 0, so type 2, Long Edge, is row 1.
  void ChooseType(int type) { fPane->typeBox()->setCurrentIndex(type - 1); }
  std::unique_ptr<HMExportResizePane> fPane;
};

// For a photo of 6000 x 4000 the long edge is 6000, the short edge 4000, the megapixels 6000 x
// 4000 / 1000000 = 24 and the percentage 100. Every rule tested thus starts out at the photo's own
// size.
TEST_F(ExportResizePane, EachRuleFillsItsFieldFromThePhotoAfterAReset) {
  EXPECT_EQ(fPane->widthEdit()->text(), "6000");
  EXPECT_EQ(fPane->heightEdit()->text(), "4000");
  const struct {
    int type;
    // A pointer to the getter of the field that belongs to the rule, so that one loop can check
    // different fields.
    ZarvoLineEdit* (HMExportResizePane::*field)() const;
    const char* shown;
  } cases[] = {{2, &HMExportResizePane::longEdgeEdit, "6000"},
               {3, &HMExportResizePane::shortEdgeEdit, "4000"},
               {6, &HMExportResizePane::megapixelsEdit, "24"},
               {7, &HMExportResizePane::percentEdit, "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ChooseType(c.type);
    EXPECT_EQ(fPane->pages()->currentIndex(), c.type - 1);
    EXPECT_EQ(((*fPane).*c.field)()->text(), c.shown);
  }
  // Crop and Rotate to Match Photo belong to Dimensions only.
  EXPECT_TRUE(fPane->cropBox()->isHidden());
  ChooseType(1);
  EXPECT_FALSE(fPane->cropBox()->isHidden());
}

TEST_F(ExportResizePane, TheLockKeepsTheProportionsAndUnitsConvertFromTheExactValue) {
  // Sets a known state before the two clicks. The proportions are taken when the lock goes on,
  // here 6000 to 4000, so half the width gives half the height, 2000.
  fPane->lockButton()->setChecked(true);
  fPane->lockButton()->click();  // off
  fPane->lockButton()->click();  // on again: proportions from 6000 x 4000
  ASSERT_TRUE(fPane->lockButton()->isChecked());
  fPane->widthEdit()->setText("3000");
  EXPECT_EQ(fPane->heightEdit()->text(), "2000");
  fPane->widthEdit()->setText("6000");
  EXPECT_EQ(fPane->heightEdit()->text(), "4000");

  // 6000 / 300 = 20.00 and 4000 / 300 = 13.33. With the lock on, a width of 10 inches gives 10 x 2
  // / 3 = 6.67.
  fPane->dimensionUnitsBox()->setCurrentIndex(1);  // inches at 300 ppi
  EXPECT_EQ(fPane->widthEdit()->text(), "20.00");
  EXPECT_EQ(fPane->heightEdit()->text(), "13.33");
  fPane->widthEdit()->setText("10");
  EXPECT_EQ(fPane->heightEdit()->text(), "6.67");
  fPane->widthEdit()->setText("20.00");
  // The shown 13.33 inches would come back as 3999 pixels. Getting 4000 proves that the unrounded
  // value is kept beside the text.
  fPane->dimensionUnitsBox()->setCurrentIndex(0);  // back to pixels: from the values, not the texts
  EXPECT_EQ(fPane->widthEdit()->text(), "6000");
  EXPECT_EQ(fPane->heightEdit()->text(), "4000");

  // 300 pixels per inch are 300 / 2.54 = 118.1 per centimetre, shown as 118, and going back must
  // give 300 again.
  fPane->resolutionUnitsBox()->setCurrentIndex(1);
  EXPECT_EQ(fPane->resolutionEdit()->text(), "118");
  fPane->resolutionUnitsBox()->setCurrentIndex(0);
  EXPECT_EQ(fPane->resolutionEdit()->text(), "300");
}

// Checks the limits on both sides: the upper bound is accepted and the next number is not, such as
// 400 and 401 percent. The width goes up to 99999, which fits its limit of 5 characters.
TEST_F(ExportResizePane, FieldsRefuseSizesOutsideTheirRanges) {
  const struct {
    ZarvoLineEdit* field;
    const char* text;
    bool acceptable;
  } cases[] = {{fPane->widthEdit(), "99999", true},     {fPane->widthEdit(), "0", false},
               {fPane->percentEdit(), "400", true},     {fPane->percentEdit(), "401", false},
               {fPane->megapixelsEdit(), "150", true},  {fPane->megapixelsEdit(), "151", false},
               {fPane->resolutionEdit(), "1000", true}, {fPane->resolutionEdit(), "1001", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    QString text = c.text;
    int position = 0;
    ASSERT_NE(c.field->validator(), nullptr);
    // A validator may call a text unfinished rather than invalid, so the test asks only whether it
    // is acceptable; both other answers count as refused.
    EXPECT_EQ(c.field->validator()->validate(text, position) == QValidator::Acceptable, c.acceptable);
  }
  EXPECT_EQ(fPane->widthEdit()->maxLength(), 5);
}

TEST_F(ExportResizePane, LoadsAndWritesBackWhatWasShown) {
  QVRef<HMExportParams2> preset = NewPreset();
  HMExportResizeParams* resize = preset->resizeParams();
  resize->setEnabled(true);
  resize->setType(HMExportResizeParams::kLongEdge);
  resize->setResizeByLongEdge(2048);
  resize->setMethod(HMExportResizeParams::kResizeAI);  // not offered: loads as bicubic
  // Building the preset has set the flag. Clearing it here makes sure that the change seen after
  // getParams is the method being turned from AI into bicubic.
  preset->setDirty(false);
  fPane->fillParams(preset.get());
  EXPECT_EQ(fPane->typeBox()->currentText(), "Long Edge");
  EXPECT_EQ(fPane->longEdgeEdit()->text(), "2048");
  EXPECT_EQ(fPane->methodBox()->currentText(), "Bicubic");
  EXPECT_EQ(fPane->methodBox()->count(), 1);
  fPane->getParams(preset.get());
  EXPECT_EQ(resize->method(), int(HMExportResizeParams::kBicubic));
  EXPECT_TRUE(preset->dirty()) << "the method changed";

  preset->setDirty(false);
  // The second write-back finds the method already bicubic, so the preset has to stay unchanged.
  // Without this, opening and leaving the dialog would bring up a question about saving.
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty()) << "nothing edited, nothing changed";

  fPane->longEdgeEdit()->setText("1024");
  fPane->getParams(preset.get());
  EXPECT_EQ(resize->resizeByLongEdge(), 1024);
  EXPECT_TRUE(preset->dirty());

  // A box with crop 0 shows "Fill Dimensions" and is written as 1.
  QVRef<HMExportParams2> box = NewPreset();
  box->resizeParams()->setEnabled(true);
  box->resizeParams()->setWidth(800);
  box->resizeParams()->setHeight(600);
  fPane->fillParams(box.get());
  EXPECT_EQ(fPane->cropBox()->currentText(), "Fill Dimensions");
  EXPECT_EQ(fPane->widthEdit()->text(), "800");
  fPane->getParams(box.get());
  EXPECT_EQ(box->resizeParams()->crop(), int(HMExportResizeParams::kFillDimensions));
}

TEST_F(ExportResizePane, CommonSizesFillTheSizeOrThePercentage) {
  // Finds the menu entry by its text and triggers it, as a click would. The menu is read anew on
  // each call, so entries added by "Custom Sizes..." are found; a missing entry fails the test
  // with its name.
  const auto choose = [&](const QString& text) {
    for (QAction* action : fPane->commonSizesMenu()->actions())
      if (action->text() == text) return action->trigger();
    ADD_FAILURE() << "no " << text.toStdString();
  };
  // The lock has to be on beforehand for the next check to mean anything. 5 x 7 does not have the
  // photo's proportions of 3 to 2, so choosing it releases the lock.
  ASSERT_TRUE(fPane->lockButton()->isChecked());
  choose("5 x 7 inches");
  EXPECT_FALSE(fPane->lockButton()->isChecked());
  EXPECT_EQ(fPane->dimensionUnitsBox()->currentText(), "in");
  EXPECT_EQ(fPane->widthEdit()->text(), "5.00");
  EXPECT_EQ(fPane->heightEdit()->text(), "7.00");
  EXPECT_EQ(fPane->commonSizesButton()->text(), "5 x 7 inches");
  QVRef<HMExportParams2> preset = NewPreset();
  fPane->getParams(preset.get());
  // The preset keeps the size in the unit it was chosen in: 5 with inches, not the number of
  // pixels it would make at the resolution.
  EXPECT_EQ(preset->resizeParams()->width(), 5.0f);
  EXPECT_EQ(preset->resizeParams()->dimensionUnits(), int(HMExportResizeParams::kInches));
  fPane->widthEdit()->setText("6");
  EXPECT_TRUE(fPane->commonSizesButton()->text().isEmpty()) << "an edit clears the size's name";
  for (QAction* action : fPane->commonSizesMenu()->actions()) EXPECT_NE(action->text(), "16 x 9") << "no ratios";

  // "Custom Sizes..." edits the list, and the menu shows what it holds then.
  HMExportResizePane::setCustomSizesForTesting([] {
    KTZCropToolData half(QStringLiteral("Half"), 50, 50, kKTZCropUnitsPercent, KTZCropToolData::kCropModeDimensions);
    QList<KTZCropToolData*> list{&half};
    KTZCropPresets::getInstance()->setCustomPresetList(list);
    return true;
  });
  choose("Custom Sizes...");
  HMExportResizePane::setCustomSizesForTesting({});
  // An entry given in percent switches the rule from Dimensions to Percentage and fills in its 50.
  choose("Half");
  EXPECT_EQ(fPane->typeBox()->currentText(), "Percentage");
  EXPECT_EQ(fPane->percentEdit()->text(), "50");
  // The list of custom sizes is shared by the process, so it is emptied for the tests that follow.
  KTZCropPresets::getInstance()->setCustomPresetList({});
}

TEST_F(ExportResizePane, SwitchedOffAsAWholeWithoutReportingAChange) {
  QVRef<HMExportParams2> preset = NewPreset();
  preset->resizeParams()->setEnabled(true);
  fPane->fillParams(preset.get());
  ASSERT_TRUE(fPane->onOffChecked());
  // Created after the preset was loaded, so that it counts signals from the switching alone. A
  // signal here would mark the preset as edited although nobody touched it.
  QSignalSpy changes(fPane.get(), &HMExportPane::paramsChanged);
  fPane->setCanEnable(false);
  EXPECT_FALSE(fPane->onOffChecked());
  EXPECT_FALSE(fPane->onOffButton()->isEnabled());
  EXPECT_FALSE(fPane->resetButton()->isEnabled());
  EXPECT_FALSE(fPane->typeBox()->isEnabled());
  EXPECT_EQ(changes.count(), 0);
  // Allowing the pane again makes the switch usable but does not turn it back on, so the fields
  // under it stay disabled until someone does.
  fPane->setCanEnable(true);
  EXPECT_TRUE(fPane->onOffButton()->isEnabled());
  EXPECT_FALSE(fPane->typeBox()->isEnabled()) << "the switch is still off";

  // Resizing unavailable for the run: only the switch is written, as off.
  preset->resizeParams()->setResizeByLongEdge(777);
  fPane->disabledForResize();
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->resizeParams()->enabled());
  EXPECT_EQ(preset->resizeParams()->resizeByLongEdge(), 777);
}

// ---- an option carried out as a module step ----

// An option whose module preset holds the flag it was saved with; without data it saves nothing.
class RecordingStepOption : public HMExportPaneStepBase {
 public:
  // Returns a new preset whose reference passes to the caller, or null when there is nothing to
  // save, which makes saveStep give up. The flag is written as a trailing "+" or "-", so a test
  // can read from the stored data which call created it.
  KTZPreset* createStepPreset(bool flag) override {
    if (fData.isEmpty()) return nullptr;
    auto* preset = new KTZPreset();
    const QByteArray bytes = fData + (flag ? "+" : "-");
    // CFDataCreate copies the bytes, so the local array may go at the end. The Ref lets go of the
    // data object on return, which leaves the preset to keep what it was given.
    QVQtCF::Ref<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size()));
    preset->setInfo(data.get());
    return preset;
  }
  int editStep() override { return fEdit; }
  QByteArray fData;
  int fEdit = 0;
};

// Follows a step from saving to release. Each save must add a step of its own with its own preset,
// even though both come from one option and carry the same module id.
TEST_F(ExportPanes, AStepOptionAppendsOneStepPerSaveEachHoldingItsOwnPreset) {
  RecordingStepOption option;
  QVRef<HMBatchStep> given(new HMBatchStep());
  given->setPluginID(HMConstants::kQVKTZPluginIDResize);
  ASSERT_EQ(option.initialize(given.get(), nullptr), 0);
  QVRef<HMExportParams> params(new HMExportParams());
  EXPECT_FALSE(params->flag());

  // Nothing to save: false, the parameters untouched.
  EXPECT_FALSE(option.saveStep(params.get(), true));
  EXPECT_EQ(params->stepCount(), 0u);

  option.fData = "long edge 2048";
  // Data and edit mark are read anew at each save. The first step must therefore keep edit 1 and
  // the "+", although the option is changed before the second.
  option.fEdit = 1;
  ASSERT_TRUE(option.saveStep(params.get(), true));
  option.fEdit = 0;
  ASSERT_TRUE(option.saveStep(params.get(), false));
  ASSERT_EQ(params->stepCount(), 2u);
  const struct {
    QByteArray data;
    int edit;
  } expected[] = {{"long edge 2048+", 1}, {"long edge 2048-", 0}};
  for (size_t i = 0; i < 2; ++i) {
    HMBatchStep* step = params->stepAt(i);
    EXPECT_EQ(step->pluginID(), HMConstants::kQVKTZPluginIDResize) << i;
    EXPECT_EQ(step->editStep(), expected[i].edit) << i;
    ASSERT_NE(step->preset(), nullptr) << i;
    EXPECT_EQ(step->preset()->info(), expected[i].data) << i;
    // The creation references are gone: the parameters' step and the step's preset are the only ones.
    EXPECT_EQ(step->RefCount(), 1) << i;
    EXPECT_EQ(step->preset()->RefCount(), 1) << i;
  }
  EXPECT_NE(params->stepAt(0)->preset(), params->stepAt(1)->preset());
  // Two steps have this id and the first one is returned, so the order of saving matters to
  // whoever looks a step up.
  EXPECT_EQ(params->getStep(HMConstants::kQVKTZPluginIDResize), params->stepAt(0));
  EXPECT_EQ(params->getStep(HMConstants::kQVKTZPluginIDResize.toUpper()), nullptr) << "letter case counts";

  // A step let go of by the parameters keeps its preset until it goes itself.
  QVRef<HMBatchStep> kept = QVRef<HMBatchStep>::Retain(params->stepAt(1));
  QVRef<KTZPreset> preset = QVRef<KTZPreset>::Retain(kept->preset());
  params->clearSteps();
  EXPECT_EQ(params->stepCount(), 0u);
  EXPECT_EQ(kept->RefCount(), 1);
  // One reference is the kept step's and one is the local variable's. Once the step goes, the
  // local one alone is left, which shows that a step releases its preset when it is destroyed.
  EXPECT_EQ(preset->RefCount(), 2);
  kept = QVRef<HMBatchStep>();
  EXPECT_EQ(preset->RefCount(), 1);
}

// Runs one option against three modules: one without factory presets, one with them and one
// unknown. The unknown module is still accepted with result 0; it merely has no product, no
// display name and preset trees of the plain paths kind.
TEST_F(ExportPanes, AStepOptionTakesTheModulesProductItsPresetTreesAndOneReferenceToItsInterface) {
  QVRef<KTZApplyInterface> first(new KTZApplyInterface());
  QVRef<KTZApplyInterface> second(new KTZApplyInterface());
  QVRef<KTZPreset> stepPreset(new KTZPreset());
  const struct {
    QString module;
    QString displayName;  // empty: no product
    bool factoryPresets;
  } cases[] = {
      {HMConstants::kQVKTZPluginIDResize, QStringLiteral("Zelk Resize AI 2023"), false},
      {HMConstants::kQVKTZPluginIDDovraEffects, QStringLiteral("Zelk Effects 2023"), true},
      {QStringLiteral("com.example.nomodule"), QString(), false},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so the option goes at the end of each pass and gives back its
    // interface. The final count of 1 after the loop depends on that.
    RecordingStepOption option;
    QVRef<HMBatchStep> step(new HMBatchStep());
    step->setPluginID(c.module);
    step->setPreset(stepPreset.get());
    EXPECT_EQ(option.initialize(step.get(), first.get()), 0) << c.module.toStdString();
    EXPECT_EQ(option.pluginID(), c.module);
    EXPECT_EQ(option.preset(), stepPreset.get()) << "borrowed from the step";
    // The option holds the preset without a reference of its own, so the step or another owner has
    // to keep it alive while the option is in use.
    EXPECT_EQ(stepPreset->RefCount(), 2) << "the step's and ours, none for the option";
    EXPECT_EQ(option.displayName(), c.displayName) << c.module.toStdString();
    EXPECT_EQ(option.product() != nullptr, !c.displayName.isEmpty()) << c.module.toStdString();
    EXPECT_EQ(option.userPresets().getType(), c.displayName.isEmpty() ? kQVPresetManagerPaths : kQVPresetManagerUser);
    EXPECT_EQ(option.sharedPresets().getType(), c.displayName.isEmpty() ? kQVPresetManagerPaths : kQVPresetManagerShared);
    EXPECT_EQ(option.favorites().getType(), c.displayName.isEmpty() ? kQVPresetManagerPaths : kQVPresetManagerFavorites);
    EXPECT_EQ(option.factoryPresets().getType(), c.factoryPresets ? kQVPresetManagerFactory : kQVPresetManagerPaths)
        << c.module.toStdString();

    // One reference to the interface at a time: the new one retained, the old one let go.
    EXPECT_EQ(first->RefCount(), 2);
    option.setApplyInterface(second.get());
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 2);
    option.setApplyInterface(second.get());
    EXPECT_EQ(second->RefCount(), 2) << "the same interface again";
  }
  EXPECT_EQ(second->RefCount(), 1) << "each option let it go when it went";
}

// ---- file type ----

class ExportFileTypePane : public ExportPanes {
 protected:
  void SetUp() override {
    ExportPanes::SetUp();
    fPane = std::make_unique<HMExportFileTypePane>(nullptr, nullptr);
  }
  // Looks the format up by its text, so tests do not depend on the order of the list. An unknown
  // name stops the helper before an index of -1 could clear the selection.
  void Choose(const QString& format) {
    const int index = fPane->formatBox()->findText(format);
    ASSERT_GE(index, 0) << format.toStdString();
    fPane->formatBox()->setCurrentIndex(index);
  }
  std::unique_ptr<HMExportFileTypePane> fPane;
};

// The pane is not shown on screen, so isVisible would be false for all its widgets. isHidden tells
// whether a widget itself was hidden, which is what the choice of a format changes.
TEST_F(ExportFileTypePane, EachFormatShowsItsOptions) {
  const struct {
    const char* format;
    bool quality, profile, bitDepth, compression, transparency, metadata, flatten;
  } cases[] = {{"JPEG", true, true, false, false, false, false, false},
               {"Photoshop", false, true, true, false, false, false, true},
               {"TIFF", false, true, true, true, true, false, false},
               {"PNG", false, false, false, false, false, false, false},
               {"DNG", false, false, false, false, false, false, false},
               {"Original", false, false, false, false, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Choose(c.format);
    EXPECT_EQ(!fPane->qualitySlider()->isHidden(), c.quality);
    EXPECT_EQ(!fPane->profileBox()->isHidden(), c.profile);
    EXPECT_EQ(!fPane->bitDepthBox()->isHidden(), c.bitDepth);
    EXPECT_EQ(!fPane->compressionBox()->isHidden(), c.compression);
    EXPECT_EQ(!fPane->transparencyBox()->isHidden(), c.transparency);
    EXPECT_EQ(!fPane->embedMetadataBox()->isHidden(), c.metadata);
    EXPECT_EQ(!fPane->flattenBox()->isHidden(), c.flatten);
    // The sidecar box has no column of its own; it appears together with the metadata box, for
    // Original.
    EXPECT_EQ(!fPane->sidecarBox()->isHidden(), c.metadata);
  }
}

TEST_F(ExportFileTypePane, WritesTheFormatAndItsOptions) {
  QVRef<HMExportParams2> preset = NewPreset();
  // Set in advance although the sidecar box is hidden for TIFF and JPEG. The check at the end
  // makes sure that writing back a format without that option does not clear it.
  preset->setCreateZelkSidecar(true);
  fPane->fillParams(preset.get());
  Choose("TIFF");
  // The rows of the compression list are stored as they are, so reordering the list would change
  // the meaning of presets already saved.
  for (int index : {0, 1, 2}) {
    fPane->compressionBox()->setCurrentIndex(index);
    fPane->getParams(preset.get());
    EXPECT_EQ(preset->compressionType(), index);
    EXPECT_EQ(preset->fileType(), 3);
  }
  fPane->bitDepthBox()->setCurrentIndex(0);
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->saveTo16Bit());

  Choose("Original");
  fPane->getParams(preset.get());
  EXPECT_TRUE(preset->exportOriginal());
  // Original is stored as the flag together with file type 0. Going back to JPEG must clear the
  // flag as well as set type 2, or the format would be ignored.
  EXPECT_EQ(preset->fileType(), 0);
  Choose("JPEG");
  // A value below the range is not refused but moved to the nearest allowed one, so 3 becomes 10.
  fPane->qualitySlider()->setValue(3);
  EXPECT_EQ(fPane->qualitySlider()->value(), 10) << "the slider stops at 10";
  fPane->qualitySlider()->setValue(55);
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->exportOriginal());
  EXPECT_EQ(preset->fileType(), 2);
  EXPECT_EQ(preset->quality(), 55);
  EXPECT_TRUE(preset->createZelkSidecar()) << "the stored sidecar flag is kept";

  // Shown again: a JPEG at 55, nothing changed by showing it.
  preset->setDirty(false);
  fPane->fillParams(preset.get());
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty());
  EXPECT_EQ(fPane->formatBox()->currentText(), "JPEG");
}

// The reset is an export's own defaults (JPEG at 90), not the format of the copies made for
// editing (the document edit options' 16-bit Photoshop file).
TEST_F(ExportFileTypePane, ResetGivesTheDefaultsAndReportsOnce) {
  HMDocEditOptions options = HMSettings::sharedInstance()->docEditOptions();
  // Guards the test's premise: the edit options must differ from an export's defaults, or a reset
  // that took the wrong ones would go unnoticed.
  ASSERT_EQ(options.fileFormat, 4) << "the edit copies' format is Photoshop";
  Choose("TIFF");
  fPane->qualitySlider()->setValue(40);
  fPane->compressionBox()->setCurrentIndex(0);
  fPane->bitDepthBox()->setCurrentIndex(0);
  // Attached after the four edits, so the count covers the reset alone. Several fields go back at
  // once, and the pane must report them as one change, not one per field.
  QSignalSpy changes(fPane.get(), &HMExportPane::paramsChanged);
  fPane->onReset();
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(fPane->formatBox()->currentText(), "JPEG");
  EXPECT_EQ(fPane->fileType(), 2);
  EXPECT_EQ(fPane->qualitySlider()->value(), 90);
  EXPECT_EQ(fPane->compressionBox()->currentText(), "LZW");
  EXPECT_EQ(fPane->bitDepthBox()->currentText(), "16-Bit");
}

// ---- destination ----

class ExportLocationPane : public ExportPanes {
 protected:
  void SetUp() override {
    ExportPanes::SetUp();
    ASSERT_TRUE(fDir.isValid());
    fPane = std::make_unique<HMExportLocationPane>(nullptr, nullptr);
  }
  // Creates the folder under the test's temporary directory and returns its full path; an existing
  // folder is fine, since mkpath succeeds for it too.
  QString Folder(const QString& name) {
    const QString path = fDir.path() + "/" + name;
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  // Reads the list from the settings and not from the pane, because that is where other dialogs
  // would find it.
  QStringList Recent() const {
    QStringList paths;
    for (const QVQtPath& path : HMSettings::sharedInstance()->exportDialogMRUPaths()) paths << path.path();
    return paths;
  }
  QTemporaryDir fDir;
  std::unique_ptr<HMExportLocationPane> fPane;
};

TEST_F(ExportLocationPane, RecentFoldersHoldFiveDistinctNewestFirst) {
  fPane->destinationBox()->setCurrentIndex(1);  // Other Folder
  // Six folders for five places: the list ends as f, e, d, c, b, and a, the oldest, falls out.
  // Choosing c again moves it to the front without adding a second entry or dropping another.
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) ASSERT_TRUE(fPane->takeChosenFolder(Folder(name)));
  EXPECT_EQ(Recent(), (QStringList{fDir.path() + "/f", fDir.path() + "/e", fDir.path() + "/d", fDir.path() + "/c",
                                   fDir.path() + "/b"}));
  ASSERT_TRUE(fPane->takeChosenFolder(Folder("c")));
  EXPECT_EQ(Recent(), (QStringList{fDir.path() + "/c", fDir.path() + "/f", fDir.path() + "/e", fDir.path() + "/d",
                                   fDir.path() + "/b"}));
  // The list shows them after a separator; picking one chooses it.
  ASSERT_EQ(fPane->destinationBox()->count(), HMExportLocationPane::kFixedDestinations + 1 + 5);
  // After the fixed rows comes the separator, then c, f, e, d, b. The third row after the
  // separator is e, which makes the index kFixedDestinations + 3.
  fPane->destinationBox()->setCurrentIndex(HMExportLocationPane::kFixedDestinations + 3);  // e
  EXPECT_EQ(fPane->chosenFolder().path(), fDir.path() + "/e");
  EXPECT_EQ(fPane->destination(), int(HMExportParams2::kOtherFolder));
  // Picking a recent folder is a shortcut: the box goes back to Other Folder, row 1, and the
  // folder itself is kept in chosenFolder.
  EXPECT_EQ(fPane->destinationBox()->currentIndex(), 1);
}

TEST_F(ExportLocationPane, CanExportSaysWhatIsMissing) {
  fPane->destinationBox()->setCurrentIndex(1);
  // The chooser hook answers with the root folder in place of a file dialog. The pane drops the
  // choice, so the destination counts as not set.
  HMExportLocationPane::setFolderChooserForTesting([] { return QStringLiteral("/"); });
  fPane->onChooseClicked();  // the root is no destination
  EXPECT_TRUE(fPane->chosenFolder().isEmpty());
  EXPECT_FALSE(fPane->canExport());
  EXPECT_EQ(fBoxes.takeLast(), "Export Warning: Please set the export destination.");

  const QString gone = Folder("gone");
  ASSERT_TRUE(fPane->takeChosenFolder(gone));
  // Removed only after it was accepted, since takeChosenFolder would be expected to look at the
  // folder itself. canExport must therefore check the disk again.
  ASSERT_TRUE(QDir(gone).removeRecursively());
  EXPECT_FALSE(fPane->canExport());
  EXPECT_EQ(fBoxes.takeLast(), QString("Export Warning: The export destination \"%1\" does not exist.").arg(gone));

  ASSERT_TRUE(fPane->takeChosenFolder(Folder("out")));
  Folder("out/Web");
  // Switches the subfolder on with its name still empty, which is refused. The folder out/Web was
  // made just before so that the name typed next meets an existing one.
  fPane->subfolderBox()->click();
  EXPECT_FALSE(fPane->canExport());
  EXPECT_EQ(fBoxes.takeLast(), "Export Warning: Please set the subfolder.");
  fPane->subfolderName()->setText("Web");
  EXPECT_EQ(fPane->subfolderWarning()->text(), "Subfolder already exists");
  EXPECT_FALSE(fPane->subfolderWarning()->isHidden());
  EXPECT_TRUE(fPane->canExport()) << "an existing subfolder only warns";
  EXPECT_TRUE(fBoxes.isEmpty());
}

// A folder nobody may write: one without write permission, or for root (whom permissions do not
// stop) a folder of a file system mounted read-only, when the machine has one.
QString UnwritableFolder(const QString& made) {
  // Taking away the write permission is enough for an ordinary user. An empty result means that no
  // such folder could be had, and the caller skips its test.
  if (geteuid() != 0) return QFile::setPermissions(made, QFile::ReadOwner | QFile::ExeOwner) ? made : QString();
  QFile mounts(QStringLiteral("/proc/mounts"));
  if (!mounts.open(QIODevice::ReadOnly)) return QString();
  for (const QByteArray& line : mounts.readAll().split('\n')) {
    // A line of /proc/mounts holds the device, the mount point, the type and the options,
    // separated by spaces. The options are split at commas and compared whole, so that
    // "errors=remount-ro" is not taken for "ro".
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 4 || !fields[3].split(',').contains("ro")) continue;
    const QString point = QString::fromUtf8(fields[1]);
    // The options alone are not relied on; the mount point also has to be a folder that reports
    // itself as not writable.
    if (QFileInfo(point).isDir() && !QFileInfo(point).isWritable()) return point;
  }
  return QString();
}

TEST_F(ExportLocationPane, AFolderThatCannotBeWrittenIsRefused) {
  const QString made = Folder("locked");
  const QString locked = UnwritableFolder(made);
  if (locked.isEmpty())
    GTEST_SKIP() << "run as root on a machine without a read-only file system: every folder is writable";
  // Taken before the attempt, so the comparison at the end holds whatever the list contained at
  // the start.
  const QStringList recent = Recent();
  fPane->destinationBox()->setCurrentIndex(1);
  EXPECT_FALSE(fPane->takeChosenFolder(locked));
  EXPECT_EQ(fBoxes.takeLast(),
            "Zelk: You do not have write permissions for the chosen directory.  Please choose another.");
  EXPECT_TRUE(fPane->chosenFolder().isEmpty());
  EXPECT_EQ(Recent(), recent) << "a refused folder is no recent one";
  // The write permission is given back so that the temporary directory can be cleaned up. For root
  // this touches the unused folder, not the read-only mount.
  QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ExportLocationPane, LoadsAndWritesBackTheDestinationAndFinishActions) {
  QVRef<HMExportParams2> preset = NewPreset();
  preset->setDest(HMExportParams2::kOtherFolder);
  preset->setDestFolder(QVQtPath(Folder("web"), true), true);
  preset->setCollisionAction(HMExportParams2::kReplace);
  preset->setSubfolderEnabled(true);
  preset->setSubfolder("small");
  preset->setCreateZIP(true);
  preset->setRunScript(true, "echo %filepath%");
  // The setters above have marked the preset as changed. With the flag cleared, a plain round trip
  // through the pane must leave it clear, field by field.
  preset->setDirty(false);
  fPane->fillParams(preset.get());
  EXPECT_EQ(fPane->destinationBox()->currentText(), "Other Folder");
  EXPECT_EQ(fPane->chosenFolder().path(), fDir.path() + "/web");
  EXPECT_EQ(fPane->existingFilesBox()->currentText(), "Replace");
  EXPECT_EQ(fPane->subfolderName()->text(), "small");
  EXPECT_TRUE(fPane->zipBox()->isChecked());
  EXPECT_FALSE(fPane->showFilesBox()->isChecked());
  EXPECT_EQ(fPane->scriptLine()->text(), "echo %filepath%");
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty()) << "shown and written back unchanged";

  // Clicks toggle: ZIP was on and goes off, Show Files was off and goes on, the script was on and
  // goes off. Row 1 of the list for existing files is Skip.
  fPane->zipBox()->click();
  fPane->showFilesBox()->click();
  fPane->scriptBox()->click();
  fPane->existingFilesBox()->setCurrentIndex(1);
  fPane->getParams(preset.get());
  EXPECT_TRUE(preset->dirty());
  EXPECT_FALSE(preset->actionExists(HMExportAction::kCreateZIP));
  EXPECT_TRUE(preset->actionExists(HMExportAction::kShowFiles));
  EXPECT_FALSE(preset->actionExists(HMExportAction::kRunScript));
  EXPECT_EQ(preset->collisionAction(), int(HMExportParams2::kSkip));

  // A preset without a script empties and hides the line; the desktop needs no chosen folder.
  QVRef<HMExportParams2> desktop = NewPreset();
  desktop->setDest(HMExportParams2::kDesktop);
  fPane->fillParams(desktop.get());
  EXPECT_TRUE(fPane->scriptLine()->text().isEmpty());
  EXPECT_TRUE(fPane->scriptLine()->isHidden());
  EXPECT_TRUE(fPane->chooseButton()->isHidden());
  EXPECT_TRUE(fPane->canExport());
}

// The desktop's applications from a data folder of the test's own: one image viewer whose name
// holds "&"; the system's folders are left out while the test runs.
class ExportLocationPaneApps : public ExportLocationPane {
 protected:
  // The environment has to be ready before the base SetUp creates the pane, whose list of
  // applications is what the test reads.
  void SetUp() override {
    fOldDirs = qgetenv("XDG_DATA_DIRS");
    ASSERT_TRUE(fData.isValid());
    const QString apps = fData.path() + "/applications";
    ASSERT_TRUE(QDir().mkpath(apps));
    Write(apps + "/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Photo & View\nExec=/bin/true %F\n");
    // The cache ties image/jpeg to the viewer; the desktop file alone names a program but not the
    // files it is offered for.
    Write(apps + "/mimeinfo.cache", "[MIME Cache]\nimage/jpeg=viewer.desktop;\n");
    qputenv("XDG_DATA_HOME", fData.path().toUtf8());
    // Points to a folder that was not created, so programs installed on the machine cannot get
    // into the list.
    qputenv("XDG_DATA_DIRS", (fData.path() + "/none").toUtf8());
    ExportLocationPane::SetUp();
  }
  void TearDown() override {
    ExportLocationPane::TearDown();
    qunsetenv("XDG_DATA_HOME");
    // An empty old value is treated as not set, and the variable is removed instead of being left
    // behind empty.
    if (fOldDirs.isEmpty())
      qunsetenv("XDG_DATA_DIRS");
    else
      qputenv("XDG_DATA_DIRS", fOldDirs);
  }
  static void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // findActionCopy returns a reference that the QVRef takes over. "(none)" marks a missing action,
  // so it cannot be confused with an action that has an empty program.
  QString OpenedWith(HMExportParams2* preset) {
    QVRef<HMExportAction> action(preset->findActionCopy(HMExportAction::kOpenInApp));
    return action ? action->data1() : QStringLiteral("(none)");
  }
  QTemporaryDir fData;
  QByteArray fOldDirs;
};

TEST_F(ExportLocationPaneApps, OpenInListsTheDesktopsApplicationsThenAnotherTheUserPicks) {
  ZarvoComboBox* apps = fPane->applicationBox();
  ASSERT_GE(apps->count(), 3);
  EXPECT_EQ(apps->itemText(0), "Photo & View") << "a list box shows it as it is";
  EXPECT_EQ(apps->itemData(0, HMExportLocationPane::kEditorNameRole).toString(), "Photo & View");
  EXPECT_EQ(apps->itemText(apps->count() - 1), "Send to Other Application...");
  EXPECT_FALSE(apps->isEnabled()) << "only with Open in ticked";

  QVRef<HMExportParams2> preset = NewPreset();
  fPane->openInAppBox()->click();
  EXPECT_TRUE(apps->isEnabled());
  fPane->getParams(preset.get());
  // The entry is shown by its name, "Photo & View", but stored by its desktop file,
  // "viewer.desktop".
  EXPECT_EQ(OpenedWith(preset.get()), "viewer.desktop") << "stored as what the finish action starts";

  // Another program: one that can run is listed and chosen; a plain file or a cancel goes back
  // to the first entry, the first saying why.
  const QString notes = fDir.path() + "/notes.txt";
  Write(notes, "text");
  const struct {
    QString picked;
    QString stored;
    // The number of boxes the choice should raise: the plain text file is explained with one,
    // while a cancelled chooser stays silent.
    int boxes;
  } cases[] = {
      {"/bin/true", "/bin/true", 0},
      {notes, "viewer.desktop", 1},
      {QString(), "viewer.desktop", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.toStdString());
    HMExternalEditorMgr::setApplicationChooserForTesting([&] { return c.picked; });
    fBoxes.clear();
    QSignalSpy changed(fPane.get(), &HMExportPane::paramsChanged);
    // Selecting the last entry asks the chooser. Whatever the outcome, the list moves more than
    // once, from that entry to the final one, but one change is to be reported.
    apps->setCurrentIndex(apps->findText("Send to Other Application..."));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(fBoxes.size(), c.boxes);
    if (c.stored != "viewer.desktop") {
      EXPECT_EQ(apps->currentText(), "true");
    } else {
      // The fallback is the first entry and not the earlier choice: the second case starts with
      // /bin/true selected and still ends at the viewer.
      EXPECT_EQ(apps->currentIndex(), 0);
    }
    fPane->getParams(preset.get());
    EXPECT_EQ(OpenedWith(preset.get()), c.stored);
  }

  // A preset naming a program this machine does not list shows it as stored, unchanged.
  QVRef<HMExportParams2> other = NewPreset();
  other->setOpenInApp("/opt/elsewhere/editor");
  other->setDirty(false);
  fPane->fillParams(other.get());
  EXPECT_TRUE(fPane->openInAppBox()->isChecked());
  // A program missing from the list is added under its file name, while the full path is what gets
  // written back. Without that entry, merely showing the preset would replace its program by
  // another.
  EXPECT_EQ(apps->currentText(), "editor");
  fPane->getParams(other.get());
  EXPECT_FALSE(other->dirty());
  EXPECT_EQ(OpenedWith(other.get()), "/opt/elsewhere/editor");
  fPane->openInAppBox()->click();
  fPane->getParams(other.get());
  EXPECT_EQ(OpenedWith(other.get()), "(none)");
  EXPECT_TRUE(other->dirty());
  // Loaded without the action, the list is unavailable again.
  fPane->fillParams(NewPreset().get());
  EXPECT_FALSE(apps->isEnabled());
  EXPECT_FALSE(fPane->openInAppBox()->isChecked());
}

TEST_F(ExportLocationPane, GeneratedSubfoldersShowTheirTemplateWriteItBackAndGiveAnExample) {
  const QString out = Folder("out");
  QVRef<HMExportParams2> preset = NewPreset();
  preset->setDest(HMExportParams2::kOtherFolder);
  preset->setDestFolder(QVQtPath(out, true), true);
  preset->generateSubfolders()->setEnabled(true);
  preset->generateSubfolders()->setExpanded(true);
  preset->generateSubfolders()->setRename("Web");
  preset->setDirty(false);
  // The naming rules have a dirty flag of their own, so both flags are cleared before the round
  // trip.
  preset->generateSubfolders()->setDirty(false);
  QSignalSpy changed(fPane.get(), &HMExportPane::paramsChanged);
  fPane->fillParams(preset.get());
  EXPECT_EQ(changed.size(), 0);
  EXPECT_TRUE(fPane->disclosureButton()->isChecked());
  EXPECT_EQ(fPane->disclosureButton()->arrowType(), Qt::DownArrow);
  EXPECT_FALSE(fPane->renameWidgetHolder()->isHidden());
  EXPECT_TRUE(fPane->generateSubfoldersBox()->isChecked());
  EXPECT_TRUE(fPane->renameWidgetHolder()->isEnabled());
  HMRenameWidget* editor = fPane->subfolderEditor();
  EXPECT_EQ(editor->getRenameText(), "Web");
  EXPECT_TRUE(editor->extensionBox()->isHidden()) << "a folder has no extension";
  EXPECT_EQ(editor->exampleText(), out + "/Web");
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty()) << "shown and written back unchanged";

  // With "Put in Subfolder" the levels go below it; a token from the menu lands at the cursor.
  fPane->subfolderBox()->click();
  fPane->subfolderName()->setText("small");
  EXPECT_EQ(editor->exampleText(), out + "/small/Web");
  // With the cursor at the start, the token is inserted before the existing text: "Web" becomes
  // "{date_YYYY}Web".
  editor->templateEdit()->setCursorPosition(0);
  QAction* year = nullptr;
  for (QAction* action : editor->addTokenButton()->findChildren<QAction*>())
    if (HMRenameEngine::fieldFromAction(action) == "date_YYYY") year = action;
  ASSERT_NE(year, nullptr);
  changed.clear();
  year->trigger();
  EXPECT_EQ(editor->getRenameText(), "{date_YYYY}Web");
  EXPECT_GE(changed.size(), 1);
  fPane->getParams(preset.get());
  EXPECT_EQ(preset->generateSubfolders()->rename(), "{date_YYYY}Web");
  EXPECT_TRUE(preset->dirty());

  // Closing the editor is no change of the preset; switching the rules off is.
  QVRef<HMExportParams2> again = NewPreset();
  again->generateSubfolders()->setEnabled(true);
  again->generateSubfolders()->setExpanded(true);
  again->setDirty(false);
  again->generateSubfolders()->setDirty(false);
  fPane->fillParams(again.get());
  fPane->disclosureButton()->click();
  EXPECT_TRUE(fPane->renameWidgetHolder()->isHidden());
  fPane->getParams(again.get());
  // The closed state is written to the rules and yet the preset stays clean. It belongs to the
  // display, and nobody should be asked to save a preset for folding an editor; the switch below
  // changes the export, so it does count.
  EXPECT_FALSE(again->generateSubfolders()->expanded());
  EXPECT_FALSE(again->dirty());
  fPane->generateSubfoldersBox()->click();
  EXPECT_FALSE(fPane->renameWidgetHolder()->isEnabled());
  fPane->getParams(again.get());
  EXPECT_FALSE(again->generateSubfolders()->enabled());
  EXPECT_TRUE(again->dirty());

  // Reset: generated subfolders off and closed.
  fPane->onReset();
  EXPECT_FALSE(fPane->generateSubfoldersBox()->isChecked());
  EXPECT_FALSE(fPane->disclosureButton()->isChecked());
  EXPECT_TRUE(fPane->renameWidgetHolder()->isHidden());
}

// The subfolder editor lists the subfolder naming presets; the preset keeps the id of the one
// its rules came from, and leaving it is a change.
TEST_F(ExportLocationPane, TheSubfolderEditorKeepsTheNamingPresetItsRulesCameFrom) {
  HMRenameRulesStylesMgr::initializeStrings();
  QVRef<HMRenameRules> years(new HMRenameRules());
  years->setRename("{date_YYYY}");
  years->setStyleName("Years");
  ASSERT_EQ(HMRenameRulesStylesMgr::saveStyle(HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid, years.get()),
            0);
  // The pane is created anew because the one from SetUp was built before the naming preset "Years"
  // was saved, and its editor would not list it.
  fPane = std::make_unique<HMExportLocationPane>(nullptr, nullptr);
  QVRef<HMExportParams2> preset = NewPreset();
  preset->generateSubfolders()->setEnabled(true);
  preset->generateSubfolders()->setRename("{date_YYYY}");
  // The rules and the id are stored side by side: the preset works from its own copy of the
  // template, and the id only tells the editor which name to show.
  preset->generateSubfoldersStyleGuid = years->styleGuid();
  preset->setDirty(false);
  preset->generateSubfolders()->setDirty(false);
  fPane->fillParams(preset.get());
  QComboBox* box = fPane->subfolderEditor()->presetsBox();
  EXPECT_EQ(box->currentText(), "Years");
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty());
  EXPECT_EQ(preset->generateSubfoldersStyleGuid, years->styleGuid());
  // Stored and read again, the preset still names it.
  QVRef<HMExportParams2> again(new HMExportParams2());
  ASSERT_EQ(again->fromJson(preset->toJson()), 0);
  EXPECT_EQ(again->generateSubfoldersStyleGuid, years->styleGuid());
  // The blank entry: no naming preset, empty rules, a change of the export preset.
  box->setCurrentIndex(0);
  // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so the
  // test sends it itself.
  emit box->activated(0);
  fPane->getParams(preset.get());
  EXPECT_TRUE(preset->generateSubfoldersStyleGuid.empty());
  EXPECT_TRUE(preset->generateSubfolders()->rename().isEmpty());
  EXPECT_TRUE(preset->dirty());
  // Naming presets are stored outside the pane, so this one is removed for the tests that follow.
  HMRenameRulesStylesMgr::deleteStyle(years->styleGuid());
}

}  // namespace
