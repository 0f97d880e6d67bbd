// The Add Metadata pane's record (built from the fields and shown in them), its presets, its
// switch, its exchange with the import's parameters and its kept state.
#include "BRImportAddMetaDataPane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "BRImportParams.h"
#include "BRMetaDataPresets.h"
#include "BRUndoCmdEditImportDlgMetaData.h"
#include "IAddPhotosPrefs.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVQtLocationUtils.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoComboBox.h"
#include "ZarvoGPSValidator.h"
#include "ZarvoLineEdit.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoTextEdit.h"
#include "ZarvoToolButton.h"

namespace {

// Turns the pane's controls into a metadata record and back. currentMetadata builds a fresh record
// from what is entered, and setMetadata shows one with the controls' signals blocked; saving a
// preset, marking it and filling the import's parameters start from the former. A chosen preset is
// merged and applied through an undo command. fPresetGuid links these paths: it goes into each
// record built, is kept in the preferences, and is cleared by reset and delete.
QString TrMeta(const char* text) { return QCoreApplication::translate("BRImportAddMetaDataPane", text); }

void MetaLog(int rc, int line) {
  // Code 1007 stays out of the log but is still returned by applyPreset like any other failure.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

using Props = QVExploreMetadataProperties;

}  // namespace

// One field name gives all three accessors, in the order of TextField's get, has and set: Title,
// title becomes &Props::title, &Props::hasTitle and &Props::setTitle.
#define IMPORT_META_FIELD(object, label, group, Name, name) \
  {object, label, group, &Props::name, &Props::has##Name, &Props::set##Name}

// fTextEdits runs parallel to this list by index. buildForm makes edits only for the groups it
// knows (info, exif and those of kIptcGroups), so a new row must use one of them; otherwise its
// edit stays null and currentMetadata would dereference it.
const QVector<BRImportAddMetaDataPane::TextField>& BRImportAddMetaDataPane::textFields() {
  static const QVector<TextField> fields{
      IMPORT_META_FIELD("mCopyrightEdit", "Copyright", "info", Copyright, copyright),
      IMPORT_META_FIELD("mUserCommentEdit", "User Comment", "exif", UserComments, userComments),
      IMPORT_META_FIELD("mGpsEdit", "GPS", "exif", GPS, gps),
      IMPORT_META_FIELD("mJobTitleEdit", "Job Title", "contact", JobTitle, jobTitle),
      IMPORT_META_FIELD("mContactAddressEdit", "Address", "contact", ContactAddress, contactAddress),
      IMPORT_META_FIELD("mContactCityEdit", "City", "contact", ContactCity, contactCity),
      IMPORT_META_FIELD("mContactStateEdit", "State/Province", "contact", ContactState, contactState),
      IMPORT_META_FIELD("mContactPostalCodeEdit", "Postal Code", "contact", ContactPostalCode, contactPostalCode),
      IMPORT_META_FIELD("mContactCountryEdit", "Country", "contact", ContactCountry, contactCountry),
      IMPORT_META_FIELD("mContactPhoneEdit", "Phone", "contact", ContactPhone, contactPhone),
      IMPORT_META_FIELD("mContactEmailEdit", "E-Mail", "contact", ContactEmail, contactEmail),
      IMPORT_META_FIELD("mContactWebsiteEdit", "Website", "contact", ContactWebsite, contactWebsite),
      IMPORT_META_FIELD("mHeadlineEdit", "Headline", "content", Headline, headline),
      IMPORT_META_FIELD("mSubjectCodeEdit", "Subject Code", "content", SubjectCode, subjectCode),
      IMPORT_META_FIELD("mDescriptionWriterEdit", "Desc. Writer", "content", DescriptionWriter, descriptionWriter),
      IMPORT_META_FIELD("mIntellectualGenreEdit", "Intellect. Genre", "image", IntellectualGenre, intellectualGenre),
      IMPORT_META_FIELD("mSceneCodeEdit", "Scene Code", "image", SceneCode, sceneCode),
      IMPORT_META_FIELD("mSublocationEdit", "Sublocation", "image", Sublocation, sublocation),
      IMPORT_META_FIELD("mLocationCityEdit", "City", "image", LocationCity, locationCity),
      IMPORT_META_FIELD("mLocationStateProvinceEdit", "State/Province", "image", LocationState, locationState),
      IMPORT_META_FIELD("mLocationCountryEdit", "Country", "image", LocationCountry, locationCountry),
      IMPORT_META_FIELD("mTitleEdit", "Title", "status", Title, title),
      IMPORT_META_FIELD("mJobIdentifierEdit", "Job Identifier", "status", JobIdentifier, jobIdentifier),
      IMPORT_META_FIELD("mInstructionsEdit", "Instructions", "status", Instructions, instructions),
      IMPORT_META_FIELD("mCreditlineEdit", "Creditline", "status", CreditLine, creditLine),
      IMPORT_META_FIELD("mSourceEdit", "Source", "status", Source, source),
      IMPORT_META_FIELD("mUsageTermsEdit", "Usage Terms", "copyright", UsageTerms, usageTerms),
      IMPORT_META_FIELD("mCopyrightUrlEdit", "URL", "copyright", CopyrightURL, copyrightURL),
  };
  return fields;
}

#undef IMPORT_META_FIELD

// Matched by index with fColours, whose buttons are made from kColourLooks in the form's file, so
// both lists must keep the same order. The key itself is what a record gets as its label.
const QStringList& BRImportAddMetaDataPane::colourKeys() {
  static const QStringList keys{"Red", "Yellow", "Green", "Blue", "Purple"};
  return keys;
}

BRImportAddMetaDataPane::BRImportAddMetaDataPane(IBRController* controller, QWidget* parent)
    : ZarvoPaneControlsWidget(parent), BRMetaDataPaneBase(controller) {
  setObjectName(QStringLiteral("BRImportAddMetaDataPane"));
  setWindowTitle(TrMeta("Add Metadata"));
  setHeaderName(TrMeta("Add Metadata"));
  setOnOffVisible(true);
  // Nothing is stamped on the photos until the user switches it on.
  setOnOffCheckedAndBlockSignals(false);
  // The form must exist before initializeControls, which connects, fills and orders the controls
  // made here.
  buildForm();
  initializeControls();
  saveCallback = [this](std::string& guid) { return savePresetWithDialog(guid); };
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, &BRImportAddMetaDataPane::onOnOff);
}

BRImportAddMetaDataPane::~BRImportAddMetaDataPane() {
  // Qt deletes the child edit in the base destructor, after this body. Removing the filter first
  // keeps late focus events of the edit from being sent to a half-destroyed pane.
  if (fGPS) fGPS->removeEventFilter(this);
}

// The header comes back without a parent, so the caller has to place it or delete it.
QWidget* BRImportAddMetaDataPane::createHeader() {
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* reset = new ZarvoResetToolButton(header);
  reset->setObjectName(QStringLiteral("mMetadataResetButton"));
  reset->setToolTip(TrMeta("Reset"));
  row->addWidget(reset);
  connect(reset, &QToolButton::clicked, this, &BRImportAddMetaDataPane::onReset);
  return header;
}

QStringList BRImportAddMetaDataPane::splitList(const QString& text) {
  static const QRegularExpression separator(QStringLiteral("[\\W]*,[\\W]*"));
  QString joined = text;
  joined.replace(separator, QStringLiteral(","));
  QStringList result;
  for (const QString& part : joined.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString value = part.trimmed();
    // The comparison is case-sensitive and the first occurrence keeps its place: "a, B, a, b"
    // gives a, B, b.
    if (!value.isEmpty() && !result.contains(value)) result << value;
  }
  return result;
}

bool BRImportAddMetaDataPane::isGPSTextInvalid(const QString& text) const {
  // Until initializeControls has made the validator, any text counts as refused.
  return !fGPSValidator || !fGPSValidator->accepts(text);
}

ZarvoLineEdit* BRImportAddMetaDataPane::field(const QString& objectName) const {
  return findChild<ZarvoLineEdit*>(objectName);
}

// The caller gets the new record's own reference and has to give it back; the callers here do so
// by putting it straight into a QVRef.
QVExploreMetadataProperties* BRImportAddMetaDataPane::currentMetadata() {
  auto* record = new QVExploreMetadataProperties();
  if (!fPresetGuid.empty()) record->setMetadataTemplateGUID(QString::fromStdString(fPresetGuid));
  // No stars: the photos keep their own rating.
  if (fRating->rating() > 0) record->setRating(fRating->rating());
  // onColour keeps at most one button checked. Were two checked, the later one in colourKeys order
  // would set the label.
  for (int i = 0; i < fColours.size(); ++i)
    if (fColours[i]->isChecked()) record->setLabel(colourKeys().at(i));
  QStringList keywords;
  for (const QString& keyword : splitList(fKeywords->toPlainText())) {
    // Condensing may make two different entries equal, which splitList could not see, so repeats
    // are checked again on the condensed text.
    const QString condensed = QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(keyword);
    if (!condensed.isEmpty() && !keywords.contains(condensed)) keywords << condensed;
  }
  if (!keywords.isEmpty()) {
    record->setHierarchicalKeywords(keywords);
    // The flat list holds each keyword's last level, as a file's keywords do.
    QStringList flat;
    // Places|Paris and Trips|Paris stay two hierarchical keywords but give one flat keyword,
    // Paris. A keyword without "|" is its own last level.
    for (const QString& keyword : keywords)
      if (const QString leaf = keyword.section(QLatin1Char('|'), -1); !flat.contains(leaf)) flat << leaf;
    record->setKeywords(flat);
  }
  const QString description = fDescription->toPlainText().trimmed();
  if (!description.isEmpty()) record->setDescription(description);
  const QStringList artists = splitList(fAuthor->text());
  if (!artists.isEmpty()) record->setArtists(artists);
  // Only what is typed: an empty field leaves the photo's own value as it is.
  for (int i = 0; i < textFields().size(); ++i) {
    QString text = fTextEdits[i]->text();
    // Trimming serves this test only: a value with blanks around it is passed to the setter as
    // typed.
    if (text.trimmed().isEmpty()) continue;
    if (fTextEdits[i] == fGPS) {
      // A position the validator refuses is not kept; one it takes is kept in its stored form.
      double latitude = 0, longitude = 0;
      if (!QVQtLocationUtils::parseGPS(text, latitude, longitude)) continue;
      // Numbers and text come from the same parse, so the record cannot hold coordinates that
      // disagree with its GPS string.
      record->setGPSLatitude(latitude);
      record->setGPSLongitude(longitude);
      text = QVQtLocationUtils::formatGPS(latitude, longitude);
    }
    (record->*textFields()[i].set)(text, true);
  }
  return record;
}

// With force, fields the record lacks are emptied; without it they keep what they show. Rating,
// colours, the keyword entry and the keywords are rewritten in both cases. A null record counts as
// an empty one, so null with force clears the form. No paramsChanged is emitted here: a caller
// that wants it sends it.
void BRImportAddMetaDataPane::setMetadata(QVExploreMetadataProperties* record, bool force) {
  // A given record stays the caller's, so a reference is added; the fresh one is adopted with the
  // reference it was born with.
  QVRef<QVExploreMetadataProperties> shown(record ? QVRef<QVExploreMetadataProperties>::Retain(record)
                                                  : QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties()));
  {
    const QSignalBlocker quiet(fRating);
    // A negative rating is shown as no stars, and a record built from the form afterwards then
    // carries no rating.
    fRating->setRating(shown->hasRating() ? std::max(0, shown->rating()) : 0);
  }
  for (ZarvoToolButton* button : fColours) {
    // Unblocked, each toggle would run onColour, which compares the half-filled form with the
    // preset and emits paramsChanged.
    const QSignalBlocker quiet(button);
    button->setChecked(false);
  }
  if (shown->hasLabel() || force) {
    const int index = colourKeys().indexOf(shown->label());
    // A label that is not one of the keys leaves all buttons off.
    if (index >= 0) {
      const QSignalBlocker quiet(fColours[index]);
      fColours[index]->setChecked(true);
    }
  }
  {
    const QSignalBlocker quiet(fAddKeyword);
    fAddKeyword->clear();
  }
  // The hierarchical list is preferred because the flat one holds last levels only and would lose
  // the parents.
  const QStringList keywords = shown->hasHierarchicalKeywords() ? shown->hierarchicalKeywords() : shown->keywords();
  setEditText(fKeywords, keywords.join(QStringLiteral(", ")));
  if (shown->hasDescription() || force) setEditText(fDescription, shown->description());
  for (int i = 0; i < textFields().size(); ++i)
    if ((shown.get()->*textFields()[i].has)() || force) setEditText(fTextEdits[i], (shown.get()->*textFields()[i].get)());
  // Both edits show the same artists, but currentMetadata reads them back from the author alone.
  if (shown->hasArtists() || force) {
    const QString artists = shown->artists().join(TrMeta(", "));
    setEditText(fCreator, artists);
    setEditText(fAuthor, artists);
  }
  // Takes away a refusal mark that belonged to the text just replaced.
  markGPS(false);
}

int BRImportAddMetaDataPane::applyPreset(const std::string& guid, QVExploreMetadataProperties* preset) {
  QVExploreMetadataProperties* merged = nullptr;
  const int rc = mergeMetadata(preset, merged);
  if (rc != 0) {
    MetaLog(rc, __LINE__);
    return rc;
  }
  // No merged record means there is nothing to apply: the preset's GUID stays as it was and no
  // signal goes out.
  if (!merged) return 0;
  auto* command = new BRUndoCmdEditImportDlgMetaData(this, merged);
  // Dropped before the command runs, so the command has to hold its own reference to the record.
  merged->Release();
  // Undoable on the browse's stack; without a browse the change is made at once.
  if (IBRBrowseModule* module = IBRBrowseModule::existing()) {
    module->pushUndoAction(command);
  } else {
    // No stack owns the command here, so it is run once and deleted on the spot.
    command->redo();
    delete command;
  }
  // Set only after a successful merge; a failed one leaves the earlier preset's GUID in force.
  fPresetGuid = guid;
  emit paramsChanged();
  return 0;
}

void BRImportAddMetaDataPane::deletePreset(QComboBox* combo) {
  BRMetaDataPaneBase::deletePreset(combo);
  // Forgotten before the list is rebuilt, so the box is set for an empty GUID and later records do
  // not name the deleted preset.
  fPresetGuid.clear();
  populateMetadataPresetList(combo);
  setPresetControl(combo, fPresetGuid, true);
}

void BRImportAddMetaDataPane::savePresetSelf(const std::string& guid) { fPresetGuid = guid; }

int BRImportAddMetaDataPane::savePresetWithDialog(std::string& guid) {
  // Emptied first, so an early return cannot hand back a stale GUID.
  guid.clear();
  QVRef<QVExploreMetadataProperties> record(currentMetadata());
  if (!record) return 0;
  QWidget* parent = fController && fController->hostWindow() ? fController->hostWindow() : window();
  return BRMetaDataPresets().saveWithDialog(parent, record.get(), guid);
}

void BRImportAddMetaDataPane::onPresetChosen(int row) {
  clearMetadataPresetCheckboxes(fPresets);
  handleMetadataPresetChanged(fPresets, row, true, true);
  // Built after the choice is handled, so the rows follow the fields as they now stand. With a
  // preset chosen, saving is offered even for an empty form; updating needs a preset.
  QVRef<QVExploreMetadataProperties> record(currentMetadata());
  setSavePresetEnabled(fPresets, !fPresetGuid.empty() || (record && !record->isEmpty()));
  setUpdatePresetEnabled(fPresets, !fPresetGuid.empty());
}

// With compare false the mark is left alone and only the save and update rows are refreshed, as
// when an edit ends without a change. The mark goes by the preset shown in the box, the update row
// by fPresetGuid.
void BRImportAddMetaDataPane::updatePresetMark(bool compare) {
  QVRef<QVExploreMetadataProperties> record(currentMetadata());
  const std::string shown = BRMetaDataPresets::currentPresetGUID(fPresets);
  if (compare && !shown.empty())
    BRMetaDataPresets::setPresetDirty(fPresets, fPresets->currentIndex(),
                                      BRMetaDataPresets().compareToPreset(shown, record.get(), true));
  // Stricter than after choosing a preset: an empty form disables both rows here.
  const bool content = record && !record->isEmpty();
  setSavePresetEnabled(fPresets, content);
  setUpdatePresetEnabled(fPresets, content && !fPresetGuid.empty());
}

bool BRImportAddMetaDataPane::getParams(BRImportParams* params) {
  if (!params) return true;
  // When the pane is off or the form is empty, a record the params already hold is left in place;
  // the flag below is written either way.
  if (onOffChecked()) {
    QVRef<QVExploreMetadataProperties> record(currentMetadata());
    if (record && !record->isEmpty()) params->setMetadata(record.get());
  }
  params->metadataSettingsEnabled = onOffChecked();
  return true;
}

void BRImportAddMetaDataPane::setParams(const BRImportParams* params, bool switchOn) {
  if (!params) return;
  if (QVExploreMetadataProperties* record = params->metadata()) {
    setMetadata(record, true);
    setPresetControl(fPresets, record->metadataTemplateGUID().toStdString(), true);
    if (switchOn && !record->isEmpty()) setOnOffChecked(true);
  } else {
    setMetadata(nullptr, true);
  }
  // The flag has the last word: switchOn leaves the pane on only if the flag is true as well. This
  // call is silent, so onOnOff does not run and the body is enabled by hand.
  setOnOffCheckedAndBlockSignals(params->metadataSettingsEnabled);
  fBody->setEnabled(onOffChecked());
}

void BRImportAddMetaDataPane::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant value;
  if (prefs->get(IAddPhotosPrefs::kMetadata, QStringLiteral("MetadataPreset"), value)) {
    fPresetGuid = value.toString().toStdString();
    setPresetControl(fPresets, fPresetGuid, true);
  }
  // The variable is shared by all keys, so it is read only after a successful get; a missing key
  // counts as false instead of taking the previous key's value.
  const bool more = prefs->get(IAddPhotosPrefs::kMetadata, QStringLiteral("ShowMore"), value) && value.toBool();
  fMore->setExpanded(more);
  // Called directly so that the sections follow whether or not setExpanded signals a change; a
  // second call does no harm to their state.
  onMoreWidget(more);
  const bool on = prefs->get(IAddPhotosPrefs::kMetadata, QStringLiteral("PaneEnabled"), value) && value.toBool();
  setOnOffCheckedAndBlockSignals(on);
  // The silent set above skips this slot, so it is called by hand to enable the body and report
  // the change.
  onOnOff(on);
  setExpanded(prefs->get(IAddPhotosPrefs::kMetadata, QStringLiteral("PaneExpanded"), value) && value.toBool());
}

// Writes the same four keys setUIPrefs reads. The typed fields are not among them.
void BRImportAddMetaDataPane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  prefs->set(IAddPhotosPrefs::kMetadata, QStringLiteral("MetadataPreset"), QString::fromStdString(fPresetGuid));
  prefs->set(IAddPhotosPrefs::kMetadata, QStringLiteral("PaneExpanded"), isExpanded());
  prefs->set(IAddPhotosPrefs::kMetadata, QStringLiteral("PaneEnabled"), onOffChecked());
  prefs->set(IAddPhotosPrefs::kMetadata, QStringLiteral("ShowMore"), fMore->isExpanded());
}

void BRImportAddMetaDataPane::onOnOff(bool on) {
  // Disabling keeps the fields' text, so switching the pane on again brings back what was entered.
  fBody->setEnabled(on);
  emit paramsChanged();
}

// Unlike a preset, a reset changes the form directly and puts no command on the undo stack. The
// switch and the "More" state stay as they are.
void BRImportAddMetaDataPane::onReset() {
  fPresetGuid.clear();
  setSavePresetEnabled(fPresets, false);
  setUpdatePresetEnabled(fPresets, false);
  setPresetControl(fPresets, std::string(), false);
  setMetadata(nullptr, true);
  emit paramsChanged();
}
