// The metadata panes' preset combo box over the real preset service, through a recording pane:
// the presets in natural order, the shown metadata's preset selected with its dirty mark, a
// choice applied, the save and update entries, and the metadata applying a preset gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTimer>

#include "BRMetaDataPaneBase.h"
#include "BRMetaDataPresets.h"
#include "BRSaveMetaDataPresetDialog.h"
#include "BRUndoCmdEditImportDlgMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "PresetServiceSupport.h"
#include "QVExploreMetadataProperties.h"
#include "QVNDPresetWrapper.h"
#include "ZarvoMessageBox.h"

namespace {

// A pane that shows one record and writes down what it is asked to do.
class RecordingPane : public BRMetaDataPaneBase {
 public:
  RecordingPane() : BRMetaDataPaneBase(nullptr) {}
  ~RecordingPane() override {
    // The pane holds one reference on the shown record, taken in setMetadata, and gives it back
    // here; nothing shown means nothing to release.
    if (fShown) fShown->Release();
  }
  void setMetadata(QVExploreMetadataProperties* record, bool everyField) override {
    shownWithEveryField << everyField;
    // The new record gets its reference before the old one loses its own, so showing the same
    // record again cannot drop its count to zero in between. Null is allowed and leaves the pane
    // showing nothing.
    if (record) record->AddRef();
    if (fShown) fShown->Release();
    fShown = record;
  }
  // Gives the empty string both when nothing is shown and when the shown record names no preset.
  std::string currentMetadataTemplateGUID() override {
    return fShown && fShown->hasMetadataTemplateGUID() ? fShown->metadataTemplateGUID().toStdString() : std::string();
  }
  // The caller gets a reference of its own and must release it; null when nothing is shown.
  QVExploreMetadataProperties* currentMetadata() override {
    if (fShown) fShown->AddRef();
    return fShown;
  }
  // Only writes down "guid city" and reports success. The shown record stays as it was, so what
  // the combo shows afterwards does not come from an applied change.
  int applyPreset(const std::string& guid, QVExploreMetadataProperties* preset) override {
    applied << QString::fromStdString(guid) + " " + preset->contactCity();
    return 0;
  }
  void savePresetSelf(const std::string& guid) override { saved << QString::fromStdString(guid); }
  void updatePresetSelf(const std::string& guid) override { updated << QString::fromStdString(guid); }
  // The new record starts with the creator's reference and setMetadata adds the pane's; after the
  // release the pane is the only owner. Each call also logs a true in shownWithEveryField, so a
  // test that checks the log clears it first.
  void show(const QJsonObject& json) {
    auto* record = new QVExploreMetadataProperties();
    record->fromJson(json);
    setMetadata(record, true);
    record->Release();
  }
  QStringList applied, saved, updated;
  QList<bool> shownWithEveryField;

 private:
  QVExploreMetadataProperties* fShown = nullptr;
};

class MetadataPaneBase : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(presettest::StartPresetService(), 0); }
  void TearDown() override {
    // Responders capture a test's local variables by reference, and these are gone by now;
    // clearing the responder keeps a later message box from calling into them.
    ZarvoMessageBox::setResponder({});
    presettest::StopPresetService();
  }
  // The check is EXPECT because a fatal assertion cannot be used in a function that returns a
  // value.
  std::string save(const QString& name, const QJsonObject& json) {
    QVExploreMetadataProperties record;
    record.fromJson(json);
    std::string guid;
    EXPECT_EQ(BRMetaDataPresets().savePreset(name, &record, guid), 0);
    return guid;
  }
  // Matches the whole text with its case, so a row carrying the "*" is not found under its plain
  // name; -1 when there is none.
  static int rowOf(QComboBox& combo, const QString& text) { return combo.findText(text); }
};

TEST_F(MetadataPaneBase, TheShownMetadatasPresetIsSelectedAndMarkedWhileItDiffers) {
  // Saved in the opposite of the expected order. Plain character order would also put "Agency 10"
  // first, by its capital A and by 1 before 2, so only a natural, caseless sort gives the rows
  // below.
  const std::string agency = save("Agency 10", {{"contactCity", "Oslo"}});
  const std::string desk = save("agency 2", {{"contactCity", "Bergen"}});
  RecordingPane pane;
  pane.show({{"contactCity", "Oslo"}, {"metadataTemplateGUID", QString::fromStdString(agency)}});
  QComboBox combo;
  pane.populateMetadataPresetList(&combo);
  // Natural order without regard to case: 2 before 10.
  EXPECT_EQ(combo.itemText(1), "agency 2");
  EXPECT_EQ(combo.itemText(2), "Agency 10");
  // The GUIDs follow the preset rows without "None", so entry i belongs to row i + 1.
  EXPECT_EQ(pane.presetGuidList(), (std::vector<std::string>{desk, agency}));
  // Filling the list already selects the preset the shown record names, here in row 2.
  EXPECT_EQ(combo.currentIndex(), 2);

  pane.setPresetControl(&combo, agency, true);
  EXPECT_EQ(combo.itemText(2), "Agency 10");
  // Showing a record does not touch the combo; the mark follows only when setPresetControl
  // compares again.
  pane.show({{"contactCity", "Tromsø"}, {"metadataTemplateGUID", QString::fromStdString(agency)}});
  pane.setPresetControl(&combo, agency, true);
  EXPECT_EQ(combo.itemText(2), "Agency 10*");
  EXPECT_EQ(combo.currentIndex(), 2);
  // Back to the stored city: the "*" must be taken off the row text again.
  pane.show({{"contactCity", "Oslo"}, {"metadataTemplateGUID", QString::fromStdString(agency)}});
  pane.setPresetControl(&combo, agency, true);
  EXPECT_EQ(combo.itemText(2), "Agency 10");

  // No preset: "None", the update entry disabled.
  pane.setPresetControl(&combo, std::string(), true);
  EXPECT_EQ(combo.currentIndex(), 0);
  // Enabled flags live in the items of the combo's default model, not in the combo itself.
  auto* model = qobject_cast<QStandardItemModel*>(combo.model());
  EXPECT_FALSE(model->item(rowOf(combo, BRMetaDataPresets::kUpdatePresetText))->isEnabled());
  // Choosing "None" does nothing to the photos.
  pane.handleMetadataPresetChanged(&combo, 0, true, false);
  EXPECT_TRUE(pane.applied.isEmpty());
}

TEST_F(MetadataPaneBase, APresetRowIsAppliedAndTheSaveEntrySavesOrGoesBack) {
  const std::string agency = save("Agency", {{"contactCity", "Oslo"}});
  RecordingPane pane;
  pane.show({{"contactCity", "Oslo"}, {"metadataTemplateGUID", QString::fromStdString(agency)}});
  QComboBox combo;
  pane.populateMetadataPresetList(&combo);
  pane.handleMetadataPresetChanged(&combo, 1, true, false);
  EXPECT_EQ(pane.applied, QStringList{QString::fromStdString(agency) + " Oslo"});

  // Save cancelled: back on the shown metadata's preset.
  pane.saveCallback = [](std::string&) { return 0; };
  // The callback returned 0 but set no GUID, and that counts as cancelled: nothing reaches
  // savePresetSelf and the combo leaves the save entry.
  pane.handleMetadataPresetChanged(&combo, rowOf(combo, BRMetaDataPresets::kSaveNewPresetText), true, true);
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_TRUE(pane.saved.isEmpty());
  // Saved from what is shown: listed again and selected, not dirty.
  std::string made;
  pane.saveCallback = [&](std::string& guid) {
    // The city equals the shown one; with another, the selected row would read "Bureau*".
    guid = save("Bureau", {{"contactCity", "Oslo"}});
    made = guid;
    return 0;
  };
  pane.handleMetadataPresetChanged(&combo, rowOf(combo, BRMetaDataPresets::kSaveNewPresetText), true, true);
  EXPECT_EQ(pane.saved, QStringList{QString::fromStdString(made)});
  // The shown record still names Agency, since savePresetSelf here only logs, so the selection has
  // to come from the GUID the callback gave.
  EXPECT_EQ(combo.currentText(), "Bureau");
}

TEST_F(MetadataPaneBase, TheUpdateEntryAsksThenRenamesAndStoresTheShownMetadata) {
  const std::string agency = save("Agency", {{"contactCity", "Oslo"}});
  RecordingPane pane;
  // The shown city differs from the stored Oslo, so the check at the end can tell that the update
  // was really stored.
  pane.show({{"contactCity", "Tromsø"}, {"metadataTemplateGUID", QString::fromStdString(agency)}});
  QComboBox combo;
  pane.populateMetadataPresetList(&combo);
  QStringList asked;
  QString answer = QStringLiteral("Cancel");
  // The answer is captured by reference, so changing the variable later changes the next reply
  // without a new responder.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    asked << record.informativeText;
    return answer;
  });
  // Looked up once and used for both calls, so the cancelled update must leave the rows in place.
  const int update = rowOf(combo, BRMetaDataPresets::kUpdatePresetText);
  pane.handleMetadataPresetChanged(&combo, update, true, false);
  EXPECT_EQ(asked, QStringList{"Would you like to update the Agency preset with the current settings?"});
  EXPECT_TRUE(pane.updated.isEmpty());

  answer = QStringLiteral("Update");
  // Queued before the call because the dialog's modal run blocks until it is closed; the timer
  // fires inside that run, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<BRSaveMetaDataPresetDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QVExploreMetadataBlocks contact;
    // The contact block has to be chosen for the contact city to be stored.
    contact.IPTC_Contact = true;
    dialog->setPresetConfig("Agency North", contact);
    dialog->accept();
  });
  pane.handleMetadataPresetChanged(&combo, update, true, false);
  // The rename keeps the preset's GUID; the same one reads it back below.
  EXPECT_EQ(pane.updated, QStringList{QString::fromStdString(agency)});
  QString name;
  QVExploreMetadataProperties* preset = nullptr;
  ASSERT_EQ(BRMetaDataPresets().getPreset(agency, name, preset), 0);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(name, "Agency North");
  EXPECT_EQ(preset->contactCity(), "Tromsø");
  preset->Release();
  // The list is not filled again here, so the new name shows that the handler refreshed the row.
  EXPECT_EQ(combo.itemText(1), "Agency North");
}

// Applying a preset gives its template, the shown keywords with the preset's added, and only the
// fields the preset holds; nothing shown: 1026.
TEST_F(MetadataPaneBase, ThePresetsMetadataHoldsItsFieldsAndTheMergedKeywords) {
  RecordingPane pane;
  QVExploreMetadataProperties preset;
  // The headline is empty but present, so it must come out as an empty field; the make must not
  // come out at all.
  preset.fromJson({{"keywords", QJsonArray{"harbour", "boats"}}, {"contactCity", "Oslo"}, {"headline", ""},
                   {"metadataTemplateGUID", "G-1"}, {"make", "Fujifilm"}});
  QVExploreMetadataProperties* out = nullptr;
  EXPECT_EQ(pane.mergeMetadata(&preset, out), 1026);
  EXPECT_EQ(out, nullptr);
  // The title is not in the preset and must stay out of the result; Bergen gives way to the
  // preset's Oslo.
  pane.show({{"keywords", QJsonArray{"boats", "evening"}}, {"title", "Mine"}, {"contactCity", "Bergen"}});
  ASSERT_EQ(pane.mergeMetadata(&preset, out), 0);
  ASSERT_NE(out, nullptr);
  // Shown keywords keep their order and the preset's missing ones follow: boats, evening, then
  // harbour, with boats not repeated. Comparing the whole object makes any extra field fail.
  EXPECT_EQ(out->toJson(true), QJsonObject({{"keywords", QJsonArray{"boats", "evening", "harbour"}},
                                            {"contactCity", "Oslo"},
                                            {"headline", ""},
                                            {"metadataTemplateGUID", "G-1"}}));
  // Released before the next merge puts another record into the same pointer.
  out->Release();
  // Photos whose keywords differ show the mixed mark: the preset's keywords alone are merged.
  pane.show({{"keywords", QJsonArray{BRUndoCmdGetMetaData::mixedMark()}}});
  ASSERT_EQ(pane.mergeMetadata(&preset, out), 0);
  ASSERT_NE(out, nullptr);
  // The mark itself must not end up as a keyword.
  EXPECT_EQ(out->keywords(), QStringList({"harbour", "boats"}));
  out->Release();
}

// The import pane's change: redo shows the new record's fields, undo every field of what was
// shown before; a pane that showed nothing is left alone by undo.
TEST_F(MetadataPaneBase, TheImportPanesChangeIsShownAndUndoneWithoutAnyPhoto) {
  RecordingPane pane;
  pane.show({{"city", "Oslo"}, {"title", "Mine"}});
  auto* record = new QVExploreMetadataProperties();
  record->setContactCity(QStringLiteral("Bergen"));
  BRUndoCmdEditImportDlgMetaData change(&pane, record);
  // The test's reference goes before redo runs, so the command has to keep one of its own.
  record->Release();
  pane.shownWithEveryField.clear();
  change.redo();
  QVExploreMetadataProperties* shown = pane.currentMetadata();
  // The city and title are gone: redo replaces the shown record and does not merge into it.
  EXPECT_EQ(shown->toJson(true), QJsonObject({{"contactCity", "Bergen"}}));
  shown->Release();
  change.undo();
  shown = pane.currentMetadata();
  EXPECT_EQ(shown->toJson(true), QJsonObject({{"city", "Oslo"}, {"title", "Mine"}}));
  shown->Release();
  // One entry for redo, then one for undo; the entry from show was cleared above.
  EXPECT_EQ(pane.shownWithEveryField, (QList<bool>{false, true}));

  RecordingPane empty;
  auto* other = new QVExploreMetadataProperties();
  BRUndoCmdEditImportDlgMetaData none(&empty, other);
  other->Release();
  none.redo();
  // Drops redo's entry, so an undo that showed even a null record would be noticed.
  empty.shownWithEveryField.clear();
  none.undo();
  EXPECT_TRUE(empty.shownWithEveryField.isEmpty());
}

}  // namespace
