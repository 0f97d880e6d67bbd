// The export dialog's naming and metadata panes on their own: a preset's rename rules shown and
// written back, the example following the output type and the first number, the section's
// switch, reset, and an empty template refusing the export while renaming is on; the metadata
// blocks, "All Metadata", the unmanaged XMP box that follows them, and the metadata templates;
// the sharpening styles ("Screen Low" for settings without one, "*" while the values differ) and
// the manual amount, radius and threshold.
#include "BRMetaDataPresets.h"
#include "HMExportMetadata.h"
#include "HMExportMetadataPane.h"
#include "HMExportNamePane.h"
#include "HMExportSharpeningPane.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "HMExportParams2.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "SettingsTestSupport.h"
#include "QVExploreMetadataProperties.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"
#include "ZelkTestSupport.h"

#include <QComboBox>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both dirty flags are cleared only after every setter has run, so a preset found dirty later in a
// test was marked by the pane or the write-back and not by this set-up. File type 2 is the one
// whose example name ends in ".jpg"; a start of 7 with "{seq_nnn}" gives 007.
QVRef<HMExportParams2> NamingPreset(bool enabled, const QString& pattern, int start = 1) {
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setFileType(2);
  HMRenameRules* rules = preset->renameRules();
  rules->setEnabled(enabled);
  rules->setExpanded(true);
  rules->setRename(pattern);
  rules->setSequenceStart(start);
  rules->setDirty(false);
  preset->setDirty(false);
  return preset;
}

// Each test gets its own temporary home and a fresh pane, and message boxes are answered by a
// responder that records them in fBoxes as "title: text". Members are destroyed in reverse order
// of declaration, so the pane goes before the home it was made under; TearDown drops it earlier
// still.
class ExportNamePane : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMRenameRulesStylesMgr::initializeStrings();
    // The responder captures this, so it must not outlive the fixture; TearDown puts an empty one
    // in its place. It picks the first button, or an empty string for a box without buttons,
    // because first() needs a non-empty list.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
    fPane = std::make_unique<HMExportNamePane>(nullptr, nullptr);
  }
  void TearDown() override {
    fPane.reset();
    ZarvoMessageBox::setResponder({});
    std::vector<HMRenameRules*> styles;
    // getStyles hands out raw pointers that this loop has to release. Each guid is read for
    // deleteStyle before Release, after which the object may be gone.
    HMRenameRulesStylesMgr::getStyles(HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid, styles);
    for (HMRenameRules* rules : styles) {
      HMRenameRulesStylesMgr::deleteStyle(rules->styleGuid());
      rules->Release();
    }
  }
  // Looked up through fPane on every call, so it stays right when a test replaces the pane. A
  // pointer kept from an earlier call would dangle after such a replacement.
  HMRenameWidget* Editor() const { return fPane->renameWidget(); }
  zelktest::TempHome fHome{"zelk-exportpanes2"};
  apptest::SettingsWritesDrained fDrained;
  QStringList fBoxes;
  std::unique_ptr<HMExportNamePane> fPane;
};

TEST_F(ExportNamePane, ShowsThePresetsNamingAndWritesBackWhatChanged) {
  QVRef<HMExportParams2> preset = NamingPreset(true, "IMG_{seq_nnn}", 7);
  // The spy is attached before fillParams, so a report sent while the preset is being shown would
  // be counted.
  QSignalSpy changed(fPane.get(), &HMExportPane::paramsChanged);
  fPane->fillParams(preset.get());
  EXPECT_EQ(changed.size(), 0) << "showing a preset is no edit";
  EXPECT_TRUE(fPane->onOffChecked());
  EXPECT_TRUE(fPane->body()->isEnabled());
  EXPECT_EQ(Editor()->getRenameText(), "IMG_{seq_nnn}");
  // The number takes the width of the token: start 7 in "{seq_nnn}" becomes 007, and output type 2
  // adds ".jpg".
  EXPECT_EQ(Editor()->exampleText(), "IMG_007.jpg");
  // The example follows the output's type.
  fPane->setOutputFileType(3);
  EXPECT_EQ(Editor()->exampleText(), "IMG_007.tif");
  // The type goes back to 2 because the later example, "Beach-001.jpg", depends on it.
  fPane->setOutputFileType(2);
  fPane->getParams(preset.get());
  EXPECT_FALSE(preset->dirty()) << "shown and written back unchanged";

  // Edits as a person makes them reach the preset.
  Editor()->templateEdit()->setText("Beach-{seq_nnn}");
  // The box showed 7 from the preset, so 1 is a real change of value; setting a QSpinBox to the
  // value it already has emits nothing.
  Editor()->startNumberBox()->setValue(1);
  // Two fields were edited and each may report, so only a lower bound is checked.
  EXPECT_GE(changed.size(), 1);
  EXPECT_EQ(Editor()->exampleText(), "Beach-001.jpg");
  fPane->getParams(preset.get());
  EXPECT_TRUE(preset->dirty());
  EXPECT_EQ(preset->renameRules()->rename(), "Beach-{seq_nnn}");
  EXPECT_EQ(preset->renameRules()->sequenceStart(), 1);

  // A preset with renaming off keeps its template and writes the switch back as off.
  QVRef<HMExportParams2> off = NamingPreset(false, "{filename}");
  fPane->fillParams(off.get());
  EXPECT_FALSE(fPane->onOffChecked());
  EXPECT_FALSE(fPane->body()->isEnabled());
  fPane->getParams(off.get());
  EXPECT_FALSE(off->renameRules()->enabled());
  EXPECT_EQ(off->renameRules()->rename(), "{filename}");
  // The unchanged round trip holds for a switched-off preset too: fillParams disables the body,
  // yet getParams still reads the template and finds nothing to mark.
  EXPECT_FALSE(off->dirty());
}

TEST_F(ExportNamePane, ANamingPresetChosenIsThePresetsAndMarkedWhenEdited) {
  QVRef<HMRenameRules> web(new HMRenameRules());
  web->setRename("web-{seq_nn}");
  web->setStyleName("Web");
  // The style is stored before a new pane is made below, so the pane's list is built with "Web"
  // already there; the pane from SetUp was made without it.
  ASSERT_EQ(HMRenameRulesStylesMgr::saveStyle(HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid, web.get()), 0);
  fPane = std::make_unique<HMExportNamePane>(nullptr, nullptr);
  // The preset starts with an empty template, so any name seen in the example afterwards can only
  // have come from the chosen style.
  QVRef<HMExportParams2> preset = NamingPreset(true, "");
  fPane->fillParams(preset.get());
  QComboBox* box = Editor()->presetsBox();
  const int index = box->findText("Web");
  ASSERT_GE(index, 0);
  box->setCurrentIndex(index);
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // signal is sent by hand to complete the choice.
  emit box->activated(index);
  EXPECT_EQ(Editor()->exampleText(), "web-01.jpg");
  fPane->getParams(preset.get());
  // The preset records which style was chosen as well as a copy of its template, and that id is
  // what lets the second fillParams find the "Web" entry again.
  EXPECT_EQ(preset->renameRulesStyleGuid, web->styleGuid());
  EXPECT_EQ(preset->renameRules()->rename(), "web-{seq_nn}");
  EXPECT_TRUE(preset->dirty());
  // Shown again, the preset's entry is chosen; an edit marks it.
  fPane->fillParams(preset.get());
  EXPECT_EQ(box->currentText(), "Web");
  Editor()->templateEdit()->setText("web2-{seq_nn}");
  // The mark is part of the entry's own text, so a search for plain "Web" would no longer find
  // this row.
  EXPECT_EQ(box->currentText(), "*Web");
}

TEST_F(ExportNamePane, AnEmptyTemplateRefusesTheExportOnlyWhileRenamingIsOn) {
  // Only the first row is refused: an empty template matters while renaming is on, and the third
  // row shows the same empty template allowed once the switch is off.
  const struct {
    bool on;
    const char* pattern;
    bool allowed;
  } cases[] = {
      {true, "", false},
      {true, "{filename}", true},
      {false, "", true},
  };
  for (const auto& c : cases) {
    // The record is emptied for each case, since the comparison below expects exactly the boxes of
    // this one: one for a refusal, none otherwise.
    fBoxes.clear();
    QVRef<HMExportParams2> preset = NamingPreset(c.on, c.pattern);
    fPane->fillParams(preset.get());
    // canExport does more than answer: on a refusal it also puts up the message box, which the
    // responder has answered by the time it returns.
    EXPECT_EQ(fPane->canExport(), c.allowed) << c.on << " " << c.pattern;
    EXPECT_EQ(fBoxes, c.allowed ? QStringList() : QStringList({"Name Field is Empty: The file name field is empty."}));
  }
}

TEST_F(ExportNamePane, TheSwitchResetAndExpansionFollowTheSection) {
  QVRef<HMExportParams2> preset = NamingPreset(true, "{filename}");
  fPane->fillParams(preset.get());
  // Attached after fillParams, so the counts below start with the first click.
  QSignalSpy changed(fPane.get(), &HMExportPane::paramsChanged);
  // Off: body and reset disabled.
  fPane->onOffButton()->click();
  EXPECT_FALSE(fPane->onOffChecked());
  EXPECT_FALSE(fPane->body()->isEnabled());
  EXPECT_FALSE(fPane->resetButton()->isEnabled());
  EXPECT_GE(changed.size(), 1);
  // On while the preset's row is disabled: still disabled.
  fPane->setPaneEnabled(false);
  // The body is usable only when both conditions hold, the section's switch and the pane's own
  // enabled state. Turning the switch on here changes the first but not the second.
  fPane->setOnOffChecked(true);
  EXPECT_FALSE(fPane->body()->isEnabled());
  EXPECT_FALSE(fPane->resetButton()->isEnabled());
  // The switch set while the pane was disabled was remembered, so enabling the pane is enough to
  // free the body.
  fPane->setPaneEnabled(true);
  EXPECT_TRUE(fPane->body()->isEnabled());

  // Reset keeps the switch and the expansion, clears the template, says so once.
  changed.clear();
  fPane->onReset();
  EXPECT_TRUE(fPane->onOffChecked());
  EXPECT_TRUE(fPane->isExpanded());
  EXPECT_TRUE(Editor()->getRenameText().isEmpty());
  // Exactly one report, although the reset touches several fields: listeners hear of it as a
  // single change.
  EXPECT_EQ(changed.size(), 1);

  // Collapsing by hand is reported; a preset shown collapsed is not.
  changed.clear();
  fPane->setExpanded(false);
  EXPECT_EQ(changed.size(), 1);
  // NamingPreset stores its rules as expanded, so filling the pane from it has to reopen the
  // section that was just collapsed, and must do so silently.
  QVRef<HMExportParams2> open = NamingPreset(true, "{filename}");
  changed.clear();
  fPane->fillParams(open.get());
  EXPECT_TRUE(fPane->isExpanded());
  EXPECT_EQ(changed.size(), 0);
  fPane->setExpanded(false);
  fPane->getParams(open.get());
  // The collapsed state does reach the rules, but by a path that leaves the dirty flag alone;
  // otherwise opening or closing a section would make the preset look edited.
  EXPECT_FALSE(open->renameRules()->expanded());
  EXPECT_FALSE(open->dirty()) << "whether the pane is open is no change of the preset";
}

// ---- metadata ----

class ExportMetadataPane : public ::testing::Test {
 protected:
  void SetUp() override { apptest::ConfigureEdition(); }
  // Settings switched on with the blocks given (all by default).
  static QVRef<HMExportMetadata> Settings(QVExploreMetadataBlocks blocks = QVExploreMetadataBlocks::all()) {
    QVRef<HMExportMetadata> metadata(new HMExportMetadata());
    metadata->setEnabled(true);
    // filter() gives a reference to the settings' own blocks, so this assignment replaces them in
    // place.
    metadata->filter() = blocks;
    return metadata;
  }
  zelktest::TempHome fHome{"zelk-exportmetadatapane"};
  apptest::SettingsWritesDrained fDrained;
};

TEST_F(ExportMetadataPane, TheBlocksShowTheSettingsAndUnmanagedXMPFollowsThem) {
  HMExportMetadataPane pane(nullptr, nullptr);
  const QList<ZarvoCheckBox*>& boxes = pane.blockBoxes();
  // An assertion and not an expectation, because the tests index this list directly, up to 10.
  ASSERT_EQ(boxes.size(), 11);
  QStringList names;
  // Qt reads a single "&" in a button's text as a shortcut mark, so a visible one is written "&&";
  // it is turned back before comparing.
  for (ZarvoCheckBox* box : boxes) names << box->text().replace("&&", "&");
  EXPECT_EQ(names, QStringList({"Keywords", "Description", "Ratings & Labels", "GPS", "User Comment", "Camera Info",
                                "IPTC - Contact", "IPTC - Content", "IPTC - Image", "IPTC - Status",
                                "IPTC - Copyright"}));
  QSignalSpy changed(&pane, &HMExportPane::paramsChanged);
  QVRef<HMExportMetadata> all = Settings();
  pane.fillParams(all.get());
  EXPECT_EQ(changed.size(), 0);
  EXPECT_TRUE(pane.allMetadataBox()->isChecked());
  // With every block kept, removing unmanaged XMP is left to the user: the box is enabled and
  // starts unticked.
  EXPECT_TRUE(pane.removeXMPBox()->isEnabled());
  EXPECT_FALSE(pane.removeXMPBox()->isChecked());

  // Without GPS: All Metadata off, the unmanaged XMP removed and not to be kept.
  QVExploreMetadataBlocks noGps = QVExploreMetadataBlocks::all();
  noGps.EXIF_GPS = false;
  QVRef<HMExportMetadata> partial = Settings(noGps);
  pane.fillParams(partial.get());
  EXPECT_FALSE(pane.allMetadataBox()->isChecked());
  EXPECT_FALSE(boxes[3]->isChecked()) << "GPS";
  // One missing block is enough to force the removal: the box is ticked and locked, so the user
  // cannot ask to keep XMP that may hold what was left out.
  EXPECT_TRUE(pane.removeXMPBox()->isChecked());
  EXPECT_FALSE(pane.removeXMPBox()->isEnabled());
  // The last block back: the box is free again and stays ticked.
  boxes[3]->click();
  EXPECT_TRUE(pane.removeXMPBox()->isEnabled());
  EXPECT_TRUE(pane.removeXMPBox()->isChecked());
  EXPECT_FALSE(pane.allMetadataBox()->isChecked()) << "set from the blocks only when shown";

  // All Metadata off: every block off, one report per box plus its own.
  pane.fillParams(all.get());
  changed.clear();
  pane.allMetadataBox()->click();
  for (ZarvoCheckBox* box : boxes) EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
  // Eleven block boxes each report their own change and "All Metadata" adds one, 11 + 1 = 12. A
  // listener must cope with several reports from one click.
  EXPECT_EQ(changed.size(), 12);
  // Keeping no metadata at all is a valid choice and does not hold up the export.
  EXPECT_TRUE(pane.canExport());
}

TEST_F(ExportMetadataPane, WritesBackTheBlocksKeptAndMarksOnlyChanges) {
  HMExportMetadataPane pane(nullptr, nullptr);
  QVRef<HMExportMetadata> metadata = Settings();
  pane.fillParams(metadata.get());
  pane.getParams(metadata.get());
  EXPECT_FALSE(metadata->dirty()) << "shown and written back unchanged";
  // Copyright only, as a photographer sending proofs would keep.
  pane.allMetadataBox()->click();
  pane.blockBoxes()[10]->click();
  pane.getParams(metadata.get());
  EXPECT_TRUE(metadata->dirty());
  QVExploreMetadataBlocks copyright = QVExploreMetadataBlocks::all(false);
  copyright.IPTC_Copyright = true;
  EXPECT_TRUE(metadata->filter() == copyright);
  // Nobody ticked this box: with only one block kept the pane forces the removal, and the forced
  // value is written back like a chosen one.
  EXPECT_TRUE(metadata->removeUnmanagedXMP());

  // Through a preset: its metadata section and its dirty flag.
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->metadataParams()->setEnabled(true);
  // Cleared after the section is switched on, so that the flag checked below speaks only for the
  // pane's write-back.
  preset->setDirty(false);
  pane.fillParams(preset.get());
  pane.getParams(preset.get());
  EXPECT_FALSE(preset->dirty());
  pane.blockBoxes()[0]->click();
  pane.getParams(preset.get());
  EXPECT_TRUE(preset->dirty());
  // A new preset keeps all blocks, so one click on the first box takes Keywords out, and the
  // change inside the metadata section marks the whole preset.
  EXPECT_FALSE(preset->metadataParams()->filter().keywords);

  // Reset with the section off keeps it off, every block back.
  pane.onOffButton()->click();
  EXPECT_FALSE(pane.onOffChecked());
  EXPECT_FALSE(pane.body()->isEnabled());
  pane.onResetClicked();
  EXPECT_FALSE(pane.onOffChecked());
  // Keywords was off just before, so this shows that the reset restores the blocks while leaving
  // the switch as it was.
  EXPECT_TRUE(pane.allMetadataBox()->isChecked());
  for (ZarvoCheckBox* box : pane.blockBoxes()) EXPECT_TRUE(box->isChecked());
}

TEST_F(ExportMetadataPane, TemplatesFollowNoneAndAVanishedOneShowsNone) {
  BRMetaDataPresets presets;
  QVRef<QVExploreMetadataProperties> fields(new QVExploreMetadataProperties());
  fields->fromJson(QJsonObject{{"copyright", "C Tess"}});
  std::string agency, studio;
  // savePreset fills in the id it stored under. "Studio" is saved first but listed after "Agency",
  // so the box is sorted by name below the fixed "None" entry.
  ASSERT_EQ(presets.savePreset("Studio", fields.get(), studio), 0);
  ASSERT_EQ(presets.savePreset("Agency", fields.get(), agency), 0);
  // Made only now, after both templates have been stored, so that its box can list them.
  HMExportMetadataPane pane(nullptr, nullptr);
  ZarvoComboBox* box = pane.templateBox();
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), "None");
  EXPECT_EQ(box->itemText(1), "Agency");
  EXPECT_EQ(box->itemText(2), "Studio");
  QVRef<HMExportMetadata> metadata = Settings();
  metadata->setPresetGuid(studio);
  pane.fillParams(metadata.get());
  EXPECT_EQ(box->currentText(), "Studio");
  QSignalSpy changed(&pane, &HMExportPane::paramsChanged);
  // Here a plain change of index is enough to be reported; the naming and style boxes in the other
  // tests are also sent activated.
  box->setCurrentIndex(1);
  EXPECT_EQ(changed.size(), 1);
  pane.getParams(metadata.get());
  EXPECT_EQ(metadata->presetGuid(), agency);
  EXPECT_TRUE(metadata->dirty());
  // A template deleted since: "None", and the next read stores none.
  QVRef<HMExportMetadata> gone = Settings();
  gone->setPresetGuid("no-such-template");
  pane.fillParams(gone.get());
  // An id with no matching template falls back to index 0 and is not kept for later, so a
  // write-back replaces "no-such-template" with an empty id.
  EXPECT_EQ(box->currentIndex(), 0);
  pane.getParams(gone.get());
  EXPECT_TRUE(gone->presetGuid().empty());
  EXPECT_TRUE(gone->dirty());
}

// ---- sharpening ----

class ExportSharpeningPane : public ::testing::Test {
 protected:
  void SetUp() override { apptest::ConfigureEdition(); }
  // Enabled and expanded are set as well as the three values, so a test can see whether the pane
  // preserves them.
  static QVRef<HMExportSharpeningParams> Values(int amount, double radius, int threshold) {
    QVRef<HMExportSharpeningParams> settings(new HMExportSharpeningParams());
    settings->setEnabled(true);
    settings->setExpanded(true);
    settings->setAmount(amount);
    settings->setRadius(radius);
    settings->setThreshold(threshold);
    return settings;
  }
  // The style's row, marked or not.
  static int Row(QComboBox* box, const QString& text) {
    const int plain = box->findText(text, Qt::MatchExactly);
    return plain >= 0 ? plain : box->findText("*" + text, Qt::MatchExactly);
  }
  zelktest::TempHome fHome{"zelk-exportsharpeningpane"};
  apptest::SettingsWritesDrained fDrained;
};

TEST_F(ExportSharpeningPane, SettingsWithoutAStyleShowScreenLowMarkedUnlessTheyAreItsValues) {
  HMExportSharpeningPane pane(nullptr, nullptr);
  ZarvoComboBox* box = pane.stylesBox();
  ASSERT_GE(Row(box, "Screen Low"), 0) << "the program's own styles are there for a new user";
  EXPECT_GE(Row(box, "Matte Paper High"), 0);
  const int styles = box->count();
  // Installed once: a second pane lists them once.
  HMExportSharpeningPane again(nullptr, nullptr);
  EXPECT_EQ(again.stylesBox()->count(), styles);

  // The first row holds Screen Low's own values, 50, 0.5 and 2, and shows no mark. The second
  // differs from them, so the same entry is shown with "*".
  const struct {
    int amount;
    double radius;
    int threshold;
    const char* shown;
  } cases[] = {
      {50, 0.5, 2, "Screen Low"},
      {100, 1.0, 4, "*Screen Low"},
  };
  for (const auto& c : cases) {
    QVRef<HMExportSharpeningParams> settings = Values(c.amount, c.radius, c.threshold);
    pane.fillParams(settings.get());
    EXPECT_EQ(box->currentText(), c.shown) << c.amount;
    EXPECT_EQ(pane.amountSlider()->value(), c.amount);
    EXPECT_DOUBLE_EQ(pane.radiusSlider()->value(), c.radius);
    EXPECT_EQ(pane.thresholdSlider()->value(), c.threshold);
    // The box names a style, but the pane's style id stays empty until the user picks one.
    EXPECT_TRUE(pane.styleGuid().empty()) << "shown, not chosen";
  }
}

TEST_F(ExportSharpeningPane, AChosenStyleGivesItsValuesAndAMovedSliderMarksIt) {
  HMExportSharpeningPane pane(nullptr, nullptr);
  ZarvoComboBox* box = pane.stylesBox();
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setDirty(false);
  pane.fillParams(preset.get());
  EXPECT_FALSE(pane.onOffChecked());
  QSignalSpy changed(&pane, &HMExportPane::paramsChanged);
  // Found through Row because entries may carry the mark at this point.
  const int high = Row(box, "Screen High");
  ASSERT_GE(high, 0);
  box->setCurrentIndex(high);
  emit box->activated(high);
  // The chosen style moves several controls at once, yet listeners get one report.
  EXPECT_EQ(changed.size(), 1);
  EXPECT_TRUE(pane.onOffChecked()) << "a style brings its switch";
  EXPECT_EQ(pane.amountSlider()->value(), 150);
  EXPECT_DOUBLE_EQ(pane.radiusSlider()->value(), 0.7);
  EXPECT_EQ(box->currentText(), "Screen High");
  pane.getParams(preset.get());
  EXPECT_TRUE(preset->dirty());
  // The preset gets the id of the style together with its values, so the values remain usable even
  // if the style later disappears.
  EXPECT_FALSE(preset->sharpeningParamsStyleGuid.empty());
  EXPECT_EQ(preset->sharpeningParams()->amount(), 150);
  EXPECT_TRUE(preset->sharpeningParams()->enabled());

  // Shown again unchanged: no mark; a moved slider marks it, moved back unmarks it.
  pane.fillParams(preset.get());
  EXPECT_EQ(box->currentText(), "Screen High");
  pane.amountSlider()->setValue(160);
  EXPECT_EQ(box->currentText(), "*Screen High");
  // The mark is worked out by comparing current values with the style's, not by remembering that
  // something moved, so returning to 150 clears it.
  pane.amountSlider()->setValue(150);
  EXPECT_EQ(box->currentText(), "Screen High");
  pane.amountSlider()->setValue(170);
  // The preset now holds an amount of 170 beside a style whose amount is 150, and that difference
  // alone brings the mark back when it is shown again.
  pane.getParams(preset.get());
  pane.fillParams(preset.get());
  EXPECT_EQ(box->currentText(), "*Screen High") << "the read-back values are not the style's";

  // A style id no stored style has: the values shown, the box as it was, no style written back.
  QVRef<HMExportParams2> gone(new HMExportParams2());
  gone->sharpeningParams()->setAmount(42);
  gone->sharpeningParamsStyleGuid = "no-such-style";
  pane.fillParams(gone.get());
  EXPECT_EQ(pane.amountSlider()->value(), 42);
  // The entry is left over from the preset shown before; with an amount of 42 against the style's
  // 150 it carries the mark.
  EXPECT_EQ(box->currentText(), "*Screen High");
  pane.getParams(gone.get());
  EXPECT_TRUE(gone->sharpeningParamsStyleGuid.empty());
}

TEST_F(ExportSharpeningPane, ManualOpensTheSlidersAndResetKeepsTheSectionsState) {
  HMExportSharpeningPane pane(nullptr, nullptr);
  // All three values lie away from those a reset gives, 100, 1.0 and 4, so each check after the
  // reset can fail on its own.
  QVRef<HMExportSharpeningParams> settings = Values(250, 2.5, 10);
  pane.fillParams(settings.get());
  // isHidden is asked instead of isVisible because the pane itself is never shown: a child of an
  // unshown window is not visible, whatever its own state.
  EXPECT_TRUE(pane.slidersPane()->isHidden());
  QSignalSpy changed(&pane, &HMExportPane::paramsChanged);
  pane.manualButton()->click();
  EXPECT_FALSE(pane.slidersPane()->isHidden());
  EXPECT_EQ(changed.size(), 1);
  pane.getParams(settings.get());
  EXPECT_TRUE(settings->manualPaneOpen());
  EXPECT_TRUE(settings->dirty());
  // Reset: switch, expansion and the manual pane stay; the values are a new section's.
  pane.onReset();
  EXPECT_TRUE(pane.onOffChecked());
  EXPECT_TRUE(pane.isExpanded());
  EXPECT_TRUE(pane.manualButton()->isChecked());
  // The values return to those of a new section, not to the 250, 2.5 and 10 of the settings that
  // were shown.
  EXPECT_EQ(pane.amountSlider()->value(), 100);
  EXPECT_DOUBLE_EQ(pane.radiusSlider()->value(), 1.0);
  EXPECT_EQ(pane.thresholdSlider()->value(), 4);
  EXPECT_TRUE(pane.canExport());
}

}  // namespace
