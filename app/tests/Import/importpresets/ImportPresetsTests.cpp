// The named import presets in the preset service (the category made once, names unique in any
// letter case and bounded, records that are not JSON or too long, the last-settings records kept
// out of the list) and the dialog's preset box over them: its rows, "*" while the dialog differs,
// choosing a preset, update, save and delete, and the box coming back after every command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "BRImportDestinationPane.h"
#include "BRImportDlg.h"
#include "BRImportDlgPresetController.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "CatalogueSuite.h"
#include "ImportCardSupport.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "ZarvoComboBox.h"
#include "ZarvoMessageBox.h"

namespace {

// Checks import presets at two levels. The first tests call BRImportPresetMgr directly and compare
// what it lists and reads with the records in the preset service; the later ones build a
// BRImportDlg and work its preset box, which ends in the same records. The fixture gives each test
// a new service store, a card and two destination folders, and stands in for the user: message
// boxes are logged in fBoxes and answered from fAnswer, while the questions for a name or a preset
// go to the hook a test sets. Rows and Names turn the box and the stored list into text to
// compare.
QStringList Rows(QComboBox* box) {
  QStringList rows;
  // Qt marks a separator row with "separator" in its accessible description, and its text is
  // empty; "---" makes its place visible in the comparison.
  for (int i = 0; i < box->count(); ++i)
    rows << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? "---" : box->itemText(i));
  return rows;
}

// Also false when the row is missing or the model is of another type, so a test expecting false
// should check with Rows that the row exists.
bool RowEnabled(QComboBox* box, const QString& text) {
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  const int row = box->findText(text);
  return model && row >= 0 && model->item(row)->isEnabled();
}

// A preset of a destination and whether duplicates are skipped.
QVRef<BRImportPreset> PresetOf(const QString& destination, bool skipDuplicates) {
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(destination, true);
  params->doNotImportDuplicates = skipDuplicates;
  QVRef<BRImportPreset> preset(new BRImportPreset());
  preset->setParams(params.get());
  return preset;
}

QStringList Names() {
  QList<BRImportPreset*> presets;
  // EXPECT and not ASSERT, because the function returns a value. The names keep the manager's
  // order; nothing is sorted here.
  EXPECT_EQ(BRImportPresetMgr::getPresets(presets), 0);
  QStringList names;
  for (BRImportPreset* preset : presets) {
    names << preset->name();
    // The list hands over a reference to each preset, so each is released here, after its name has
    // been copied.
    preset->Release();
  }
  return names;
}

class ImportPresets : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::ConfigureEdition();
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    fCard = importcard::MakeCard(fDir.path(), "CARD");
    // Set before any test builds a dialog and emptied in TearDown: the setting is static and would
    // outlast the card's folder.
    BRImportSourceManagerLinux::setTestVolumes({fCard});
    fDest = fDir.path() + "/Dest";
    fOther = fDir.path() + "/Other";
    QDir().mkpath(fDest);
    QDir().mkpath(fOther);
    // The responder captures this fixture. It must be removed in TearDown, or a later message box
    // would write into a destroyed object.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text + (box.informativeText.isEmpty() ? "" : " " + box.informativeText);
      // The answer is the text of a button, such as "Cancel" or "Update"; a test sets it before
      // the command that asks.
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    // The hook is static too, and one left behind would answer the questions of the next test.
    BRImportDlgPresetController::setAskHook({});
    BRImportSourceManagerLinux::setTestVolumes({});
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // A record put in the named presets' category as another program might have written it.
  void StoreRaw(const QString& name, const QByteArray& data) {
    // Goes to the service directly, past the manager's checks on names and content, so the data
    // can be anything.
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, QString()));
    // The id is made from the name so that a test can read the record back through getPreset.
    record->setUuid(name + "-id");
    // The usage, plug-in id and category are those under which the manager keeps its own presets;
    // with them the record counts as a named preset and is considered for the list.
    record->setUsage(3);
    record->setName(name);
    record->setVisibleToUser(true);
    record->setPluginIDs({"smart_import.styles"});
    record->setCategories({"smart_import"});
    ASSERT_EQ(QVNDService::sharedInstance()->savePreset(record.get(), true, QString()), 0);
  }
  QTemporaryDir fDir;
  QString fCard, fDest, fOther;
  // Each entry is "title: text", followed by a blank and the informative text if there is one.
  QStringList fBoxes;
  QString fAnswer;
};

}  // namespace

TEST_F(ImportPresets, SavedListedReadUpdatedAndDeleted) {
  EXPECT_TRUE(Names().isEmpty()) << "no category before the first save";
  QString trip, home;
  ASSERT_EQ(BRImportPresetMgr::savePreset("Trip", PresetOf(fDest, true).get(), trip), 0);
  // The blanks around the name are trimmed. Home is saved second but listed first, so the list
  // does not follow the order of saving.
  ASSERT_EQ(BRImportPresetMgr::savePreset("  Home ", PresetOf(fOther, false).get(), home), 0);
  ASSERT_FALSE(trip.isEmpty());
  EXPECT_EQ(Names(), (QStringList{"Home", "Trip"}));
  QVNDPresetCategory* found = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getCategoryCopy(3, "smart_import", "smart_import.styles", found), 0);
  QVRef<QVNDPresetCategory> category(found);
  ASSERT_TRUE(category);
  EXPECT_EQ(category->name(), "Import Presets");
  // The record holds the parameters and an empty interface part.
  QVNDPresetWrapper* raw = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(trip, raw), 0);
  QVRef<QVNDPresetWrapper> record(raw);
  const QJsonObject stored = QJsonDocument::fromJson(record->data()).object();
  EXPECT_EQ(stored.value("gui").toObject(), QJsonObject());
  // Read from the raw record and not through the manager, so the stored key and its type are
  // checked as well.
  EXPECT_EQ(stored.value("params").toObject().value("do_not_import_duplicates").toBool(), true);
  // Update replaces the parameters, the name stays.
  ASSERT_EQ(BRImportPresetMgr::updatePreset(trip, PresetOf(fOther, false).get()), 0);
  BRImportPreset* read = nullptr;
  ASSERT_EQ(BRImportPresetMgr::getPreset(trip, read), 0);
  QVRef<BRImportPreset> held(read);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->name(), "Trip");
  QVRef<BRImportParams> params(held->paramsCopy());
  ASSERT_TRUE(params);
  EXPECT_EQ(params->destinationPath.path(), fOther);
  EXPECT_FALSE(params->doNotImportDuplicates);
  // An unknown id returns 0 like a success though nothing is written, while a null preset returns
  // an error; the code alone does not tell a caller that an update took place.
  EXPECT_EQ(BRImportPresetMgr::updatePreset("no-such-id", PresetOf(fDest, true).get()), 0) << "nothing written";
  EXPECT_EQ(BRImportPresetMgr::updatePreset(trip, nullptr), 1005);
  // The last settings are records of their own, never listed.
  ASSERT_EQ(BRImportPresetMgr::saveDefaultPreset(BRImportPresetMgr::kImportSlot, PresetOf(fDest, true).get()), 0);
  ASSERT_EQ(BRImportPresetMgr::saveDefaultPreset(BRImportPresetMgr::kTetheredSlot, PresetOf(fDest, true).get()), 0);
  EXPECT_EQ(Names(), (QStringList{"Home", "Trip"}));
  BRImportPreset* slot = nullptr;
  // Success with a null pointer: callers have to check the pointer as well as the code.
  EXPECT_EQ(BRImportPresetMgr::getPreset("import_dialog_last_settings", slot), 0);
  EXPECT_EQ(slot, nullptr) << "a last-settings record is no named preset";
  ASSERT_EQ(BRImportPresetMgr::deletePreset(home), 0);
  EXPECT_EQ(Names(), (QStringList{"Trip"}));
  // A preset without parameters stores none and reads back none.
  QString bare;
  ASSERT_EQ(BRImportPresetMgr::savePreset("Bare", QVRef<BRImportPreset>(new BRImportPreset()).get(), bare), 0);
  // The raw pointer is reused, which is fine because held still owns the preset read before.
  ASSERT_EQ(BRImportPresetMgr::getPreset(bare, read), 0);
  QVRef<BRImportPreset> bareRead(read);
  EXPECT_FALSE(bareRead->document().contains("params"));
  EXPECT_EQ(QVRef<BRImportParams>(bareRead->paramsCopy()).get(), nullptr);
}

TEST_F(ImportPresets, NamesAreUniqueInAnyCaseAndBounded) {
  QString id;
  ASSERT_EQ(BRImportPresetMgr::savePreset("Trip", PresetOf(fDest, true).get(), id), 0);
  // Names are compared after trimming and without regard to case, so " TRIP " meets Trip. An
  // accent makes another name, 64 characters is the longest allowed, and a slash or colon is
  // refused.
  const struct {
    QString name;
    bool refused;
  } cases[] = {{"Trip", true},           {"trip", true},  {" TRIP ", true},         {"", true},
               {"   ", true},            {"a/b", true},   {"a:b", true},            {QString(65, 'x'), true},
               {QString(64, 'x'), false}, {"Trips", false}, {"Tríp", false}};
  for (const auto& c : cases) {
    // refusal returns the message for the user, empty when the name can be used. savePreset has to
    // agree with it on each row.
    EXPECT_EQ(!BRImportPresetMgr::refusal(c.name).isEmpty(), c.refused) << c.name.toStdString();
    QString made;
    EXPECT_EQ(BRImportPresetMgr::savePreset(c.name, PresetOf(fDest, true).get(), made) == 0, !c.refused)
        << c.name.toStdString();
    // An accepted name is deleted at once, so the rows compete with Trip alone and only Trip is
    // left at the end.
    if (!made.isEmpty()) BRImportPresetMgr::deletePreset(made);
  }
  // The message quotes the name as asked for, not the stored spelling.
  EXPECT_EQ(BRImportPresetMgr::refusal("trip"), "Preset 'trip' already exists. Please enter another name.");
  EXPECT_EQ(Names(), (QStringList{"Trip"}));
}

// What another program or an older version left is read as data: a record that is not JSON or is
// over a megabyte is left out of the list; one with wrong types reads with the defaults.
TEST_F(ImportPresets, RecordsFromOutsideAreBounded) {
  QString real;
  // Saved through the manager first, because that makes the category the raw records below belong
  // to.
  ASSERT_EQ(BRImportPresetMgr::savePreset("Real", PresetOf(fDest, true).get(), real), 0);
  StoreRaw("Garbled", "not json {");
  // Valid JSON of ten megabytes, so its length is the only reason to leave it out.
  StoreRaw("Huge", "{\"params\":{\"device_name\":\"" + QByteArray(10 * 1024 * 1024, 'x') + "\"},\"gui\":{}}");
  // Valid JSON with a wrong type in each place: text for a flag, a number for a text, a list for
  // the rename rules and a number for the interface part.
  StoreRaw("Typed", R"({"params":{"do_not_import_duplicates":"yes","destination_new_subfolder":7,
                        "rename_rules_2":[1,2]},"gui":5})");
  EXPECT_EQ(Names(), (QStringList{"Real", "Typed"}));
  BRImportPreset* read = nullptr;
  ASSERT_EQ(BRImportPresetMgr::getPreset("Garbled-id", read), 0);
  QVRef<BRImportPreset> garbled(read);
  ASSERT_TRUE(garbled) << "read by id, it keeps its id and name";
  EXPECT_EQ(garbled->name(), "Garbled");
  // Such a preset has a name but no parameters, so a caller must be ready for a null copy.
  EXPECT_EQ(QVRef<BRImportParams>(garbled->paramsCopy()).get(), nullptr);
  ASSERT_EQ(BRImportPresetMgr::getPreset("Typed-id", read), 0);
  QVRef<BRImportPreset> typed(read);
  QVRef<BRImportParams> params(typed->paramsCopy());
  ASSERT_TRUE(params);
  // "yes" is not a JSON boolean and reads as false. This is the value for an unreadable entry, not
  // the true that a new BRImportParams starts with.
  EXPECT_FALSE(params->doNotImportDuplicates);
  EXPECT_EQ(params->destinationNewSubfolder, "");
  EXPECT_FALSE(params->getRenameEnabled());
}

TEST_F(ImportPresets, TheBoxWithoutPresetsOffersOnlySaving) {
  BRImportDlg dialog(nullptr);
  auto* box = dialog.findChild<ZarvoComboBox*>("mImportPresetsComboBox");
  ASSERT_NE(box, nullptr);
  // The separator comes first even with no presets above it, so the commands do not start at row
  // 0.
  EXPECT_EQ(Rows(box), (QStringList{"---", "Update Preset With Current Settings", "Save New Preset...", "Delete Preset..."}));
  EXPECT_FALSE(RowEnabled(box, "Update Preset With Current Settings"));
  EXPECT_TRUE(RowEnabled(box, "Save New Preset..."));
  EXPECT_FALSE(RowEnabled(box, "Delete Preset..."));
  // With no row current the box shows its placeholder; a row chosen by default would pass for a
  // preset.
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(box->placeholderText(), "Import Preset");
  EXPECT_EQ(dialog.presetController()->applyPreset(nullptr), 1005);
}

TEST_F(ImportPresets, ChosenMarkedUpdatedSavedAndDeletedFromTheBox) {
  QString homeId;
  ASSERT_EQ(BRImportPresetMgr::savePreset("Home", PresetOf(fOther, false).get(), homeId), 0);
  BRImportDlg dialog(nullptr);
  auto* box = dialog.findChild<ZarvoComboBox*>("mImportPresetsComboBox");
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  auto* skip = dialog.findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox");
  BRImportDlgPresetController* presets = dialog.presetController();
  // Acts as a user's choice: setCurrentIndex alone does not send activated. findText looks for the
  // exact text, so a preset marked "Home *" is not found as "Home".
  const auto choose = [box](const QString& text) {
    const int row = box->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    box->setCurrentIndex(row);
    emit box->activated(row);
  };
  // Save New: the dialog's options under the name given, chosen at once and unmarked.
  QVRef<BRImportParams> shown(new BRImportParams());
  shown->destinationPath = QVQtPath(fDest, true);
  pane->setParams(shown.get());
  skip->setChecked(true);
  // The hook is told what is being asked and returns the answer; an empty one cancels.
  BRImportDlgPresetController::setAskHook([](const QString& what) { return what == "save" ? "Trip" : ""; });
  choose("Save New Preset...");
  EXPECT_EQ(Rows(box), (QStringList{"Home", "Trip", "---", "Update Preset With Current Settings", "Save New Preset...",
                                    "Delete Preset..."}));
  EXPECT_EQ(box->currentText(), "Trip");
  const QString tripId = presets->currentPresetId();
  // The controller's current id is that of the record just saved, so a following update goes to
  // Trip.
  EXPECT_EQ(tripId, BRImportPresetMgr::findByName("Trip"));
  EXPECT_TRUE(RowEnabled(box, "Update Preset With Current Settings"));
  // A name taken in another case is refused, said once, and the box comes back to Trip.
  BRImportDlgPresetController::setAskHook([](const QString&) { return "TRIP"; });
  choose("Save New Preset...");
  // The hook would give TRIP again if asked, so a single box also shows that the refusal ends the
  // command instead of repeating the question.
  EXPECT_EQ(fBoxes.size(), 1);
  EXPECT_TRUE(fBoxes.value(0).contains("already exists")) << fBoxes.value(0).toStdString();
  EXPECT_EQ(box->currentText(), "Trip");
  // Choosing Home sets every option; a change marks it, going back unmarks it.
  choose("Home");
  EXPECT_EQ(pane->destination(), fOther);
  EXPECT_FALSE(skip->isChecked());
  EXPECT_EQ(box->currentText(), "Home");
  skip->setChecked(true);
  EXPECT_EQ(box->currentText(), "Home *");
  EXPECT_TRUE(presets->modified());
  // The mark comes from comparing the options with the stored preset, not from remembering that
  // something was touched: putting the value back removes it.
  skip->setChecked(false);
  EXPECT_EQ(box->currentText(), "Home");
  // Update, cancelled: nothing stored, the mark stays; confirmed: stored and unmarked.
  skip->setChecked(true);
  fAnswer = "Cancel";
  choose("Update Preset With Current Settings");
  // The logged line joins the title "Update Preset", the text "Update Preset?" and the informative
  // text, which names the preset without its mark.
  EXPECT_EQ(fBoxes.last(), "Update Preset: Update Preset? Would you like to update the Home preset with the current settings?");
  EXPECT_EQ(box->currentText(), "Home *");
  fAnswer = "Update";
  choose("Update Preset With Current Settings");
  EXPECT_EQ(box->currentText(), "Home");
  BRImportPreset* read = nullptr;
  // Read again from the service, since the unmarked box alone does not prove that the new options
  // were stored.
  ASSERT_EQ(BRImportPresetMgr::getPreset(homeId, read), 0);
  QVRef<BRImportPreset> home(read);
  EXPECT_TRUE(QVRef<BRImportParams>(home->paramsCopy())->doNotImportDuplicates);
  // Delete, cancelled: the box comes back; confirmed for Home: no preset chosen.
  BRImportDlgPresetController::setAskHook([](const QString&) { return QString(); });
  choose("Delete Preset...");
  EXPECT_EQ(box->currentText(), "Home");
  // For a deletion the hook returns the preset's id, where for saving it returns a name.
  BRImportDlgPresetController::setAskHook([homeId](const QString&) { return homeId; });
  choose("Delete Preset...");
  EXPECT_EQ(Rows(box), (QStringList{"Trip", "---", "Update Preset With Current Settings", "Save New Preset...",
                                    "Delete Preset..."}));
  // Deleting the chosen preset does not move the choice to Trip: no row is current, the id is
  // empty and there is nothing to update.
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_TRUE(presets->currentPresetId().isEmpty());
  EXPECT_FALSE(RowEnabled(box, "Update Preset With Current Settings"));
}

// Closing writes the last settings and the choice only: a named preset changes on the user's
// command alone. Reopened, the preset is chosen again, marked while the last settings differ.
TEST_F(ImportPresets, ClosingNeverRewritesANamedPreset) {
  QString tripId;
  ASSERT_EQ(BRImportPresetMgr::savePreset("Trip", PresetOf(fDest, true).get(), tripId), 0);
  {
    // The inner scope matters: the dialog is destroyed at its end, and the last settings have to
    // be written by then for the next dialog to find them.
    BRImportDlg dialog(nullptr);
    auto* box = dialog.findChild<ZarvoComboBox*>("mImportPresetsComboBox");
    const int row = box->findText("Trip");
    box->setCurrentIndex(row);
    emit box->activated(row);
    ASSERT_EQ(dialog.findChild<BRImportDestinationPane*>()->destination(), fDest);
    // The preset was saved with duplicates skipped, so this one change makes the dialog differ
    // from it.
    dialog.findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox")->setChecked(false);
    ASSERT_EQ(box->currentText(), "Trip *");
  }
  BRImportPreset* read = nullptr;
  ASSERT_EQ(BRImportPresetMgr::getPreset(tripId, read), 0);
  QVRef<BRImportPreset> stored(read);
  EXPECT_TRUE(QVRef<BRImportParams>(stored->paramsCopy())->doNotImportDuplicates) << "the preset kept its options";
  {
    BRImportDlg again(nullptr);
    auto* box = again.findChild<ZarvoComboBox*>("mImportPresetsComboBox");
    // Two sources meet here: the choice and the options come from the last settings, the mark from
    // comparing those options with the stored Trip.
    EXPECT_EQ(box->currentText(), "Trip *");
    EXPECT_FALSE(again.findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox")->isChecked()) << "the last settings";
    // The options equal the preset again, so the mark goes without an update, and this state is
    // what the dialog leaves behind on closing.
    again.findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox")->setChecked(true);
    EXPECT_EQ(box->currentText(), "Trip");
  }
  // Opened after the second dialog has closed with matching options, so Trip is chosen without a
  // mark.
  BRImportDlg third(nullptr);
  EXPECT_EQ(third.findChild<ZarvoComboBox*>("mImportPresetsComboBox")->currentText(), "Trip");
}
