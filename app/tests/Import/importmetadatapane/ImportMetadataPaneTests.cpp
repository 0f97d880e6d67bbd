// The import dialog's Add Metadata pane: typed text into the record the import stamps (tables of
// fields, lists, GPS and keywords), the author and creator mirrored, the colour buttons as one
// choice, "More", the switch into the import's parameters, presets and reset.
#include <gtest/gtest.h>

#include <QCompleter>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "BRImportAddMetaDataPane.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPrefs.h"
#include "BRMetaDataPresets.h"
#include "CatalogueSuite.h"
#include "IAddPhotosPrefs.h"
#include "ImportCardSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVExploreMetadataProperties.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoComboBox.h"
#include "ZarvoLineEdit.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoTextEdit.h"
#include "ZarvoToolButton.h"

namespace {

// Drives the import dialog's metadata pane on its own: a test builds a pane, edits its widgets
// through the accessors, emits the signals a user's edit would cause, and reads the result from
// the record the pane returns or the import parameters it fills. Type does one whole edit of a
// line field, and Record holds the returned record while a check reads it. The fixture adds a
// preset service with a store in a temporary folder, new for each of its tests, so presets saved
// by one do not reach the next.
class ImportMetadataPane : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the one of the base, and GoogleTest calls only this one, so the
    // base's set-up must be called by name. The edition is configured before it.
    apptest::ConfigureEdition();
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    // The service is one shared object for the whole process, so whatever an earlier test left is
    // cleared before it is initialized on the new folder.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
  }
  void TearDown() override {
    // The service is shut down while its store still exists: fDir is a member, so its folder is
    // removed only after TearDown, when the fixture is destroyed.
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  QTemporaryDir fDir;
};

// Types text into a line edit and leaves it, as a user does.
void Type(ZarvoLineEdit* edit, const QString& text) {
  // A failed ASSERT leaves this function only; the calling test goes on. It also needs a function
  // returning void.
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
  // Qt's setText sends textChanged but not textEdited, which stands for the user's typing, so that
  // signal and the one for leaving the field are emitted by hand, in the order a real edit gives.
  emit edit->textEdited(text);
  emit edit->editingFinished();
}

// The reference keeps the record alive for the full expression that reads it. Call it again after
// an edit, so that the check sees the pane as it is then.
QVRef<QVExploreMetadataProperties> Record(BRImportAddMetaDataPane& pane) {
  return QVRef<QVExploreMetadataProperties>(pane.currentMetadata());
}

}  // namespace

TEST(ImportMetadataLists, AuthorsAndKeywordsSplitOnce) {
  // Commas and semicolons both separate; blanks are trimmed, empty pieces dropped and the first of
  // equal entries kept. "Ana ,  Bo,,Ana" splits into Ana, Bo, an empty piece and Ana, leaving Ana
  // and Bo. A bar does not split: it separates the levels inside one keyword.
  const struct {
    QString text;
    QStringList list;
  } cases[] = {{"Ana ,  Bo,,Ana", {"Ana", "Bo"}},
               {"paris; , louvre ,paris", {"paris", "louvre"}},
               {" , ", {}},
               {"Places|Paris, Places|Lyon", {"Places|Paris", "Places|Lyon"}},
               {"one", {"one"}}};
  for (const auto& c : cases) EXPECT_EQ(BRImportAddMetaDataPane::splitList(c.text), c.list) << c.text.toStdString();
}

TEST_F(ImportMetadataPane, TypedTextIsTheRecord) {
  BRImportAddMetaDataPane pane(nullptr);
  pane.setOnOffChecked(true);
  // Each row ties a field's name to the getter that must return its text, so another plain text
  // field needs only a row.
  const struct {
    const char* field;
    QString text;
    QString (QVExploreMetadataProperties::*get)() const;
  } cases[] = {{"mCopyrightEdit", "(c) 2026 Ana", &QVExploreMetadataProperties::copyright},
               {"mUserCommentEdit", "first light", &QVExploreMetadataProperties::userComments},
               {"mHeadlineEdit", "Tower", &QVExploreMetadataProperties::headline},
               {"mLocationCityEdit", "Paris", &QVExploreMetadataProperties::locationCity},
               {"mContactCityEdit", "Lyon", &QVExploreMetadataProperties::contactCity},
               {"mUsageTermsEdit", "No reuse", &QVExploreMetadataProperties::usageTerms},
               {"mCopyrightUrlEdit", "https://example.org", &QVExploreMetadataProperties::copyrightURL},
               {"mTitleEdit", "Evening", &QVExploreMetadataProperties::title}};
  for (const auto& c : cases) {
    Type(pane.field(c.field), c.text);
    EXPECT_EQ((Record(pane).get()->*c.get)(), c.text) << c.field;
  }
  pane.descriptionText()->setPlainText("  The tower at dusk  ");
  pane.ratingWidget()->setRating(4);
  // The blanks at both ends are trimmed; those between the words stay.
  EXPECT_EQ(Record(pane)->description(), "The tower at dusk");
  EXPECT_EQ(Record(pane)->rating(), 4);
  // No stars: the photos keep their own rating. An empty field sets nothing.
  pane.ratingWidget()->setRating(0);
  EXPECT_FALSE(Record(pane)->hasRating());
  Type(pane.field("mTitleEdit"), "");
  EXPECT_FALSE(Record(pane)->hasTitle());
  // The author's names once each, and the creator shows them; a creator typed goes back.
  Type(pane.field("mAuthorEdit"), "Ana ,Bo, Ana");
  EXPECT_EQ(Record(pane)->artists(), (QStringList{"Ana", "Bo"}));
  // The mirror takes the text as typed, with its odd blanks and the repeated name; the cleaning
  // shows in the record's list, not in either field.
  EXPECT_EQ(pane.field("mCreatorEdit")->text(), "Ana ,Bo, Ana");
  Type(pane.field("mCreatorEdit"), "Cy");
  EXPECT_EQ(pane.field("mAuthorEdit")->text(), "Cy");
  EXPECT_EQ(Record(pane)->artists(), (QStringList{"Cy"}));
}

// A GPS text the validator refuses marks the field and is not kept; typing it sends no change.
// One it takes is shown and kept in the stored form once the field is left.
TEST_F(ImportMetadataPane, GPSIsCheckedBeforeItIsKept) {
  BRImportAddMetaDataPane pane(nullptr);
  pane.setOnOffChecked(true);
  ZarvoLineEdit* gps = pane.field("mGpsEdit");
  // Degrees, minutes and seconds become decimals: 48 + 51/60 + 24/3600 = 48.856667. South turns
  // negative, and the stored form has six decimals, latitude first. 91 is beyond the 90 degrees of
  // latitude and 200 beyond the 180 of longitude.
  const struct {
    QString text;
    bool kept;
    QString stored;
    double latitude, longitude;
  } cases[] = {{"48.8584 N, 2.2945 E", true, "48.858400, 2.294500", 48.8584, 2.2945},
               {"33.86S 151.2E", true, "-33.860000, 151.200000", -33.86, 151.2},
               {QString::fromUtf8("48°51'24\"N 2°21'3\"E"), true, "48.856667, 2.350833", 48.856667, 2.350833},
               {"48.858400, 2.294500", true, "48.858400, 2.294500", 48.8584, 2.2945},
               {"91 N, 2 E", false, "", 0, 0},
               {"10 N, 200 E", false, "", 0, 0},
               {"abc", false, "", 0, 0},
               {"", false, "", 0, 0}};
  for (const auto& c : cases) {
    QSignalSpy changed(&pane, &BRImportAddMetaDataPane::paramsChanged);
    gps->setText(c.text);
    emit gps->textEdited(c.text);
    // An empty field is not a refusal: clearing the position is an edit, sends its change and
    // leaves no mark.
    const bool refused = !c.text.isEmpty() && !c.kept;
    // Counted before the field is left, because editingFinished can send a change of its own.
    EXPECT_EQ(changed.count(), refused ? 0 : 1) << c.text.toStdString();
    emit gps->editingFinished();
    EXPECT_EQ(gps->property("invalid").toBool(), refused) << c.text.toStdString();
    // A refused text stays as typed beside its mark; an accepted one is rewritten in the stored
    // form.
    EXPECT_EQ(gps->text(), c.kept ? c.stored : c.text) << c.text.toStdString();
    QVRef<QVExploreMetadataProperties> record = Record(pane);
    EXPECT_EQ(record->hasGPS(), c.kept) << c.text.toStdString();
    if (!c.kept) continue;
    EXPECT_EQ(record->gps(), c.stored);
    // The tolerance covers the six-decimal rounding: 48.8566666... and 48.856667 differ by about
    // 3e-7.
    EXPECT_NEAR(record->gpsLatitude(), c.latitude, 1e-6);
    EXPECT_NEAR(record->gpsLongitude(), c.longitude, 1e-6);
  }
  // A position typed and never left (a preset's text) is kept in the stored form too.
  const QSignalBlocker quiet(gps);
  // With the field's signals blocked the pane hears nothing of this text, so the conversion has to
  // happen when the record is built. The letters, not the order, tell latitude from longitude.
  gps->setText("2.2945 E 48.8584 N");
  EXPECT_EQ(Record(pane)->gps(), "48.858400, 2.294500");
}

TEST_F(ImportMetadataPane, KeywordsAreAddedOnceWithoutBarsOrTrailingArrows) {
  BRImportAddMetaDataPane pane(nullptr);
  ZarvoLineEdit* entry = pane.field("mAddKeywordEdit");
  // The steps build on one another in the same pane. "a|b<<" loses its bar and trailing arrows and
  // becomes "ab"; "Par" after "Paris" and a blank entry leave the list unchanged.
  const struct {
    QString typed;
    QString keywords;
  } steps[] = {{"a|b<<", "ab"}, {"Paris", "ab, Paris"}, {"Par", "ab, Paris"}, {"  ", "ab, Paris"},
               {"Places|Lyon <", "ab, Paris, PlacesLyon"}};
  for (const auto& step : steps) {
    Type(entry, step.typed);
    EXPECT_EQ(pane.keywordsText()->toPlainText(), step.keywords) << step.typed.toStdString();
    // The entry is emptied even when nothing was added.
    EXPECT_TRUE(entry->text().isEmpty());
  }
  EXPECT_EQ(Record(pane)->hierarchicalKeywords(), (QStringList{"ab", "Paris", "PlacesLyon"}));
  // Typed into the keywords themselves: levels condensed, repeats dropped.
  pane.keywordsText()->setPlainText("Places | Paris ; , Places|Paris, Tower");
  // Blanks around a bar are removed before comparing, so "Places | Paris" equals "Places|Paris"
  // and is kept once.
  EXPECT_EQ(Record(pane)->hierarchicalKeywords(), (QStringList{"Places|Paris", "Tower"}));
  // The flat list holds the last level only: "Places|Paris" gives "Paris".
  EXPECT_EQ(Record(pane)->keywords(), (QStringList{"Paris", "Tower"}));
}

TEST_F(ImportMetadataPane, ColourButtonsAreOneChoiceAndMoreShowsTheRest) {
  BRImportAddMetaDataPane pane(nullptr);
  pane.colourButton(0)->setChecked(true);
  pane.colourButton(1)->setChecked(true);
  EXPECT_FALSE(pane.colourButton(0)->isChecked());
  EXPECT_EQ(Record(pane)->label(), "Yellow");
  // The checked button can be unchecked, leaving no label. An exclusive QButtonGroup would refuse
  // this, so the single choice cannot rest on one.
  pane.colourButton(1)->setChecked(false);
  EXPECT_FALSE(Record(pane)->hasLabel());
  // Qt's isVisible is false for any child of a hidden window, so without this the checks below
  // would say nothing about the section.
  pane.show();
  EXPECT_FALSE(pane.moreSections()->isVisible());
  pane.moreWidget()->setExpanded(true);
  EXPECT_TRUE(pane.moreSections()->isVisible());
  EXPECT_TRUE(pane.field("mAuthorEdit")->isVisible());
  pane.moreWidget()->setExpanded(false);
  EXPECT_FALSE(pane.moreSections()->isVisible());
  EXPECT_TRUE(pane.field("mCopyrightEdit")->isVisible());
}

// Leaving a field unchanged still tells the dialog once.
TEST_F(ImportMetadataPane, AnUnchangedFieldStillSendsOneChange) {
  BRImportAddMetaDataPane pane(nullptr);
  QSignalSpy changed(&pane, &BRImportAddMetaDataPane::paramsChanged);
  emit pane.field("mCopyrightEdit")->editingFinished();
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ImportMetadataPane, TheSwitchDecidesWhatTheImportCarries) {
  BRImportAddMetaDataPane pane(nullptr);
  // The text is typed with the switch still off. It stays in the field, and getParams passes on
  // neither a record nor a set flag until the switch is turned on.
  Type(pane.field("mCopyrightEdit"), "(c) Ana");
  QVRef<BRImportParams> off(new BRImportParams());
  pane.getParams(off.get());
  EXPECT_EQ(off->metadata(), nullptr);
  EXPECT_FALSE(off->metadataSettingsEnabled);
  pane.setOnOffChecked(true);
  QVRef<BRImportParams> on(new BRImportParams());
  pane.getParams(on.get());
  ASSERT_NE(on->metadata(), nullptr);
  EXPECT_EQ(on->metadata()->copyright(), "(c) Ana");
  EXPECT_TRUE(on->metadataSettingsEnabled);
  // Reset clears the fields but leaves the switch on, so the parameters below carry the flag
  // without a record.
  pane.onReset();
  EXPECT_TRUE(pane.field("mCopyrightEdit")->text().isEmpty());
  QVRef<BRImportParams> empty(new BRImportParams());
  pane.getParams(empty.get());
  EXPECT_EQ(empty->metadata(), nullptr) << "nothing typed: no record";
  EXPECT_TRUE(empty->metadataSettingsEnabled);
  // Shown from parameters: every field; a preset no longer stored shows "None"; the flag last.
  QVRef<BRImportParams> stored(new BRImportParams());
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  record->setCopyright("(c) Bo");
  record->setArtists({"Bo", "Cy"});
  record->setLabel("Green");
  record->setMetadataTemplateGUID("gone-preset");
  stored->setMetadata(record.get());
  // The flag is off while a record is present: the fields must be filled all the same, and the
  // switch must end up off.
  stored->metadataSettingsEnabled = false;
  BRImportAddMetaDataPane shown(nullptr);
  shown.setParams(stored.get(), true);
  EXPECT_EQ(shown.field("mCopyrightEdit")->text(), "(c) Bo");
  EXPECT_EQ(shown.field("mAuthorEdit")->text(), "Bo, Cy");
  EXPECT_EQ(shown.field("mCreatorEdit")->text(), "Bo, Cy");
  EXPECT_TRUE(shown.colourButton(2)->isChecked());
  EXPECT_EQ(shown.presetsBox()->currentText(), "None");
  EXPECT_FALSE(shown.onOffChecked());
}

TEST_F(ImportMetadataPane, APresetFillsTheFieldsAndTheStateIsKept) {
  QVRef<QVExploreMetadataProperties> preset(new QVExploreMetadataProperties());
  preset->setCopyright("(c) Studio");
  preset->setHierarchicalKeywords({"Trip"});
  std::string guid;
  // Saved before the pane is built, so that the pane's box can list it.
  ASSERT_EQ(BRMetaDataPresets().savePreset("Studio", preset.get(), guid), 0);
  BRImportAddMetaDataPane pane(nullptr);
  ZarvoComboBox* box = pane.presetsBox();
  const int row = box->findText("Studio");
  ASSERT_GE(row, 0);
  box->setCurrentIndex(row);
  // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so it is
  // emitted here.
  emit box->activated(row);
  EXPECT_EQ(pane.field("mCopyrightEdit")->text(), "(c) Studio");
  EXPECT_EQ(pane.keywordsText()->toPlainText(), "Trip");
  EXPECT_EQ(pane.currentMetadataTemplateGUID(), guid);
  QVRef<BRImportPreset> kept(new BRImportPreset());
  // Both panes use this one object: the first writes its state into it and the second reads it
  // back.
  BRImportPrefs prefs(kept.get());
  pane.moreWidget()->setExpanded(true);
  pane.setExpanded(false);
  pane.getUIPrefs(&prefs);
  BRImportAddMetaDataPane again(nullptr);
  again.setUIPrefs(&prefs);
  EXPECT_EQ(again.currentMetadataTemplateGUID(), guid);
  EXPECT_TRUE(again.moreWidget()->isExpanded());
  EXPECT_FALSE(again.onOffChecked());
  EXPECT_FALSE(again.isExpanded());
}

// The keyword entry completes from the library's keywords, at any level; a completion taken
// keeps its levels.
TEST_F(ImportMetadataPane, KeywordsCompleteFromTheLibrary) {
  QVExploreService* service = QVExploreService::sharedInstance();
  ASSERT_EQ(service->addKeyword("Places|Paris", false), 0);
  ASSERT_EQ(service->addKeyword("Pastry", false), 0);
  ASSERT_EQ(service->addKeyword("Lyon", false), 0);
  BRImportAddMetaDataPane pane(nullptr);
  ZarvoLineEdit* entry = pane.field("mAddKeywordEdit");
  entry->setText("pa");
  emit entry->textEdited("pa");
  ASSERT_NE(entry->completer(), nullptr);
  QStringList offered;
  QAbstractItemModel* model = entry->completer()->model();
  // model() is the completer's source model, not its filtered completionModel(), so these rows are
  // the matches the pane itself supplied.
  for (int row = 0; row < model->rowCount(); ++row) offered << model->index(row, 0).data().toString();
  // "pa" matches in any letter case at the start of a level: Pastry at the first, Paris at the
  // second, offered with its full path. Lyon does not match.
  EXPECT_EQ(offered, (QStringList{"Pastry", "Places|Paris"}));
  Type(entry, "Places|Paris");
  EXPECT_EQ(pane.keywordsText()->toPlainText(), "Places|Paris");
  EXPECT_EQ(Record(pane)->hierarchicalKeywords(), QStringList{"Places|Paris"});
}

// Long texts: 10,000 characters are kept whole; a line stops at its 32,767, which any record keeps.
TEST_F(ImportMetadataPane, LongTextsAreKept) {
  BRImportAddMetaDataPane pane(nullptr);
  const QString tenThousand(10000, QChar('x'));
  Type(pane.field("mTitleEdit"), tenThousand);
  EXPECT_EQ(Record(pane)->title(), tenThousand);
  // The signal carries all 40,000 characters but the field holds 32,767, Qt's default limit for a
  // line edit, and the record follows the field. Each of these characters takes two bytes in
  // UTF-8, so the title comes to 65,534 bytes.
  Type(pane.field("mTitleEdit"), QString(40000, QChar(0xE9)));
  EXPECT_EQ(Record(pane)->title().size(), 32767);
  EXPECT_LT(Record(pane)->title().toUtf8().size(), QVExploreService::kMaxMetadataBytes / 2);
}
