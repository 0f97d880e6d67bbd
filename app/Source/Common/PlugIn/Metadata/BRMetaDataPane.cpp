// The metadata pane's form and wiring: the preset row, the info block, the EXIF, IPTC and
// location sections (one shown at a time, the choice kept in the settings), the field each
// editable widget changes, the GPS fields' focus-out check and the pane's saved state.
#include "BRMetaDataPane.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "BREditMetaDataMsg.h"
#include "BRKeywordsTextEdit.h"
#include "BRGridController.h"
#include "BRMetaDataPresets.h"
#include "BRUndoCmdEditMetaData.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoGPSValidator.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoPane.h"
#include "ZarvoTextEdit.h"
#include "ZarvoTokenBox.h"

namespace {

// The values index the sections and current arrays in buildForm, so their order has to match the
// order of those arrays.
enum PaneSection { kSectionInfo, kSectionExif, kSectionIptc, kSectionLocation };

// One row of the form: its section, group label (a new group starts), label, field and the
// field type it edits (none: shown only).
struct PaneFieldRow {
  PaneSection section;
  // Null keeps the row in its section's current form. An empty string opens a new group with a
  // separator but no title, and a text opens one with that text as its title.
  const char* group;
  const char* labelName;
  const char* label;
  // The widget's object name and its key in fFields. buildForm also compares it to pick the
  // special rows and looks it up for the tab chain, so a rename here has to be made there as well.
  const char* fieldName;
  // Two rows may share a type: mAuthorEdit and mCreatorEdit both edit the creator, and mGpsEdit
  // and mLocationGpsEdit the same position.
  BREditMetaDataType type;
};

// A row of this type gets a read-only field without a border, no edit signals and no entry in
// fFieldTypes.
constexpr BREditMetaDataType kShownOnly = BREditMetaDataTypeNone;

// In the tab chain's order.
const PaneFieldRow kPaneRows[] = {
    {kSectionInfo, nullptr, "mAuthorLabel", "Author", "mAuthorEdit", BREditMetaDataTypeCreator},
    {kSectionInfo, nullptr, "mDescriptionLabel", "Description", "mDescriptionText", BREditMetaDataTypeDescription},
    {kSectionInfo, nullptr, "mKeywordsLabel", "Keywords", "mKeywordsText", BREditMetaDataTypeKeywordsText},
    {kSectionInfo, nullptr, "mAddKeywordLabel", "Add Keyword", "mAddKeywordEdit", BREditMetaDataTypeAddKeywords},
    {kSectionExif, "", "mFileNameLabel", "File Name", "mFileNameEdit", kShownOnly},
    {kSectionExif, nullptr, "mDimensionsLabel", "Dimensions", "mDimensionsEdit", kShownOnly},
    {kSectionExif, nullptr, "mColorSpaceLabel", "Color Space", "mColorSpaceEdit", kShownOnly},
    {kSectionExif, nullptr, "mEXIFCaptureDateLabel", "Capture Date", "mEXIFCaptureDateEdit", kShownOnly},
    {kSectionExif, nullptr, "mLabel_5", "Label Text", "mLabelTextEdit", BREditMetaDataTypeLabel},
    {kSectionExif, nullptr, "mUserCommentLabel", "User Comment", "mUserCommentEdit", BREditMetaDataTypeUserComment},
    {kSectionExif, nullptr, "mGpsLabel", "GPS", "mGpsEdit", BREditMetaDataTypeGPS},
    {kSectionExif, "", "mExposureLabel", "Exposure", "mExposureEdit", kShownOnly},
    {kSectionExif, nullptr, "mISOLabel", "ISO", "mISOEdit", kShownOnly},
    {kSectionExif, nullptr, "mExposureBiasLabel", "Exposure Bias", "mExposureBiasEdit", kShownOnly},
    {kSectionExif, nullptr, "mFocalLengthLabel", "Focal Length", "mFocalLengthEdit", kShownOnly},
    {kSectionExif, "", "mModelLabel", "Model", "mModelEdit", kShownOnly},
    {kSectionExif, nullptr, "mLensLabel", "Lens", "mLensEdit", kShownOnly},
    {kSectionExif, nullptr, "mExposureProgramLabel", "Exposure Prog.", "mExposureProgramEdit", kShownOnly},
    {kSectionExif, nullptr, "mFlashModeLabel", "Flash Mode", "mFlashModeEdit", kShownOnly},
    {kSectionExif, nullptr, "mMeteringModeLabel", "Metering Mode", "mMeteringModeEdit", kShownOnly},
    {kSectionExif, nullptr, "mWhiteBalanceLabel", "White Balance", "mWhiteBalanceEdit", kShownOnly},
    {kSectionExif, nullptr, "mFocusDistanceLabel", "Focus Distance", "mFocusDistanceEdit", kShownOnly},
    {kSectionIptc, "Contact:", "mCreatorLabel", "Creator", "mCreatorEdit", BREditMetaDataTypeCreator},
    {kSectionIptc, nullptr, "mJobTitleLabel", "Job Title", "mJobTitleEdit", BREditMetaDataTypeJobTitle},
    {kSectionIptc, nullptr, "mContactAddressLabel", "Address", "mContactAddressEdit", BREditMetaDataTypeContactAddress},
    {kSectionIptc, nullptr, "mContactCityLabel", "City", "mContactCityEdit", BREditMetaDataTypeContactCity},
    {kSectionIptc, nullptr, "mContactStateLabel", "State/Province", "mContactStateEdit",
     BREditMetaDataTypeContactState},
    {kSectionIptc, nullptr, "mContactPostalCodeLabel", "Postal Code", "mContactPostalCodeEdit",
     BREditMetaDataTypeContactPostalCode},
    {kSectionIptc, nullptr, "mContactCountryLabel", "Country", "mContactCountryEdit", BREditMetaDataTypeContactCountry},
    {kSectionIptc, nullptr, "mContactPhoneLabel", "Phone", "mContactPhoneEdit", BREditMetaDataTypeContactPhone},
    {kSectionIptc, nullptr, "mContactEmailLabel", "E-Mail", "mContactEmailEdit", BREditMetaDataTypeContactEmail},
    {kSectionIptc, nullptr, "mContactWebsiteLabel", "Website", "mContactWebsiteEdit", BREditMetaDataTypeContactWebsite},
    {kSectionIptc, "Content:", "mHeadlineLabel", "Headline", "mHeadlineEdit", BREditMetaDataTypeHeadline},
    {kSectionIptc, nullptr, "mSubjectCodeLabel", "Subject Code", "mSubjectCodeEdit", BREditMetaDataTypeSubjectCode},
    {kSectionIptc, nullptr, "mDescriptionWriterLabel", "Desc. Writer", "mDescriptionWriterEdit",
     BREditMetaDataTypeDescriptionWriter},
    {kSectionIptc, "Image:", "mIPTCCaptureDateLabel", "Capture Date", "mIPTCCaptureDateEdit", kShownOnly},
    {kSectionIptc, nullptr, "mIntellectualGenreLabel", "Intellect. Genre", "mIntellectualGenreEdit",
     BREditMetaDataTypeIntellectualGenre},
    {kSectionIptc, nullptr, "mSceneCodeLabel", "Scene Code", "mSceneCodeEdit", BREditMetaDataTypeSceneCode},
    {kSectionIptc, nullptr, "mSublocationLabel", "Sublocation", "mSublocationEdit", BREditMetaDataTypeSublocation},
    {kSectionIptc, nullptr, "mLocationCityLabel", "City", "mLocationCityEdit", BREditMetaDataTypeLocationCity},
    {kSectionIptc, nullptr, "mLocationStateProvinceLabel", "State/Province", "mLocationStateProvinceEdit",
     BREditMetaDataTypeLocationState},
    {kSectionIptc, nullptr, "mLocationCountryLabel", "Country", "mLocationCountryEdit",
     BREditMetaDataTypeLocationCountry},
    {kSectionIptc, "Status:", "mTitleLabel", "Title", "mTitleEdit", BREditMetaDataTypeTitle},
    {kSectionIptc, nullptr, "mJobIdentifierLabel", "Job Identifier", "mJobIdentifierEdit",
     BREditMetaDataTypeJobIdentifier},
    {kSectionIptc, nullptr, "mInstructionsLabel", "Instructions", "mInstructionsEdit", BREditMetaDataTypeInstructions},
    {kSectionIptc, nullptr, "mCreditlineLabel", "Creditline", "mCreditlineEdit", BREditMetaDataTypeCreditLine},
    {kSectionIptc, nullptr, "mSourceLabel", "Source", "mSourceEdit", BREditMetaDataTypeSource},
    {kSectionIptc, "Copyright:", "mCopyrightLabel2", "Copyright", "mCopyrightEdit", BREditMetaDataTypeCopyright},
    {kSectionIptc, nullptr, "mUsageTermsLabel", "Usage Terms", "mUsageTermsEdit", BREditMetaDataTypeUsageTerms},
    {kSectionIptc, nullptr, "mCopyrightUrlLabel", "URL", "mCopyrightUrlEdit", BREditMetaDataTypeCopyrightURL},
    {kSectionLocation, nullptr, "mLocationSublocationLabel", "Sublocation", "mLocationSublocationEdit",
     BREditMetaDataTypeSublocation},
    {kSectionLocation, nullptr, "mLocationLocationCityLabel", "City", "mLocationLocationCityEdit",
     BREditMetaDataTypeLocationCity},
    {kSectionLocation, nullptr, "mLocationLocationStateProvinceLabel", "State/Province",
     "mLocationLocationStateProvinceEdit", BREditMetaDataTypeLocationState},
    {kSectionLocation, nullptr, "mLocationLocationCountryLabel", "Country", "mLocationLocationCountryEdit",
     BREditMetaDataTypeLocationCountry},
    {kSectionLocation, nullptr, "mLocationGpsLabel", "GPS", "mLocationGpsEdit", BREditMetaDataTypeGPS},
    {kSectionLocation, nullptr, "mLocationAltitudeLabel", "Altitude", "mLocationAltitudeEdit",
     BREditMetaDataTypeGPSAltitude},
    {kSectionLocation, nullptr, "mLocationDirectionLabel", "Direction", "mLocationDirectionEdit",
     BREditMetaDataTypeGPSDirection},
};

// The table's texts stay plain literals and are translated here, under one context, when the form
// is built.
QString PaneTr(const char* text) { return QCoreApplication::translate("BRMetaDataPane", text); }

// The object name of a group's title label.
QString PaneGroupName(const char* group) {
  static const struct {
    const char* text;
    const char* name;
  } kGroups[] = {{"Contact:", "mContactLabel"},
                 {"Content:", "mContentLabel"},
                 {"Image:", "mImageLabel"},
                 {"Status:", "mStatusLabel"},
                 {"Copyright:", "mCopyrightLabel1"}};
  // Compared with the untranslated text, so a title's object name is the same in every language. A
  // group that is not in the list gets an empty name.
  for (const auto& g : kGroups)
    if (qstrcmp(g.text, group) == 0) return QString::fromLatin1(g.name);
  return QString();
}

// Made without a parent: the layout it is added to gives it one, and with it an owner.
QFrame* PaneLine(const char* name) {
  auto* line = new QFrame();
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

// The EXIF and IPTC sections' groups in order, each with its own form: their object names.
const struct {
  const char* widget;
  const char* layout;
} kPaneGroups[] = {{"mExif1InfoWidget", "formLayout_10"},   {"mExif2ExposureWidget", "formLayout_3"},
                   {"mExif3ExposureWidget", "formLayout_2"}, {"mIptcContactWidget", "formLayout_5"},
                   {"mIptcContentWidget", "formLayout_6"},   {"mIptcLocationWidget", "formLayout_7"},
                   {"mIptcStatusWidget", "formLayout_8"},    {"mIptcCopyrightWidget", "formLayout_4"}};

// The form installs itself as the owner's layout, so an owner can be passed here only once.
QFormLayout* PaneForm(QWidget* owner, const char* name) {
  auto* form = new QFormLayout(owner);
  form->setObjectName(QString::fromLatin1(name));
  // Lets the line edits widen with the column instead of staying at their size hint.
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  form->setHorizontalSpacing(2);
  form->setVerticalSpacing(1);
  form->setContentsMargins(0, 0, 6, 0);
  return form;
}

ZarvoLabel* PaneLabel(const char* name, const QString& text) {
  auto* label = new ZarvoLabel();
  label->setObjectName(QString::fromLatin1(name));
  label->setText(text);
  // Each group has a form of its own, and each form measures its own label column. The shared
  // minimum lines the fields up across the groups as long as no label needs more than 78 pixels.
  label->setMinimumWidth(78);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The whole form exists once the constructor returns, but no section is shown and no button is
// checked until initialize() reads the settings.
BRMetaDataPane::BRMetaDataPane(IBRController* controller, QWidget* parent)
    : ZarvoPaneControlsWidget(parent), BRMetaDataPaneBase(controller), fController(controller) {
  buildForm();
}

BRMetaDataPane::~BRMetaDataPane() {
  // The two fields are children and are destroyed by the QWidget base after this body. Taking the
  // filter off first keeps a late focus-out from being sent to a pane that is already half
  // destroyed.
  if (fGps) fGps->removeEventFilter(this);
  if (fLocationGps) fLocationGps->removeEventFilter(this);
  // Deleting the frame deletes its children. If the pane were still one of them, it would be
  // destroyed a second time from within its own destructor, so it is detached first.
  if (fFrame && parentWidget() == fFrame) setParent(nullptr);
  delete fFrame;
}

// Builds the preset row, walks kPaneRows to make the fields, then adds the section buttons, the
// tab chain, the completers, the GPS checks and the preset callbacks. The later steps find their
// widgets through field(), so they have to come after the walk. It installs the pane's layout and
// is meant to run once, from the constructor.
void BRMetaDataPane::buildForm() {
  // A name set earlier is kept.
  if (objectName().isEmpty()) setObjectName(QStringLiteral("BRMetaDataPane"));
  setWindowTitle(PaneTr("Metadata"));
  setHeaderName(PaneTr("Metadata"));
  setOnOffVisible(false);
  auto* column = new QVBoxLayout(this);
  column->setObjectName(QStringLiteral("verticalLayout_3"));
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 9);

  // The preset row.
  auto* presetRow = new QWidget();
  presetRow->setObjectName(QStringLiteral("mPresetWidget"));
  auto* presetLayout = new QHBoxLayout(presetRow);
  presetLayout->setSpacing(2);
  presetLayout->setContentsMargins(0, 0, 6, 0);
  auto* presetLabel = new ZarvoLabel();
  presetLabel->setObjectName(QStringLiteral("mPresetsLabel"));
  presetLabel->setText(PaneTr("Preset"));
  fPresets = new ZarvoComboBox();
  fPresets->setObjectName(QStringLiteral("mPresetsComboBox"));
  fPresets->setMinimumSize(120, 22);
  fPresets->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Registered so that field() finds it, but without an entry in fFieldTypes: a chosen preset goes
  // to onMetadataPresetChanged, not through the path of an edited field.
  fFields.insert(fPresets->objectName(), fPresets);
  fFieldOrder.append(fPresets->objectName());
  presetLayout->addWidget(presetLabel);
  presetLayout->addWidget(fPresets);
  column->addWidget(presetRow);
  column->addWidget(PaneLine("line1"));

  fInfoWidget = new QWidget();
  fInfoWidget->setObjectName(QStringLiteral("mInfoWidget"));
  fExifWidget = new QWidget();
  fExifWidget->setObjectName(QStringLiteral("mExifWidget"));
  fIptcWidget = new QWidget();
  fIptcWidget->setObjectName(QStringLiteral("mIptcWidget"));
  fLocationWidget = new QWidget();
  fLocationWidget->setObjectName(QStringLiteral("mLocationWidget"));
  // In the order of PaneSection. The info block at index 0 is always shown; the other three are
  // hidden at the end of the layout.
  QWidget* sections[] = {fInfoWidget, fExifWidget, fIptcWidget, fLocationWidget};
  auto* info = PaneForm(fInfoWidget, "formLayout");
  auto* exif = new QVBoxLayout(fExifWidget);
  exif->setObjectName(QStringLiteral("verticalLayout"));
  auto* iptc = new QVBoxLayout(fIptcWidget);
  iptc->setObjectName(QStringLiteral("verticalLayout_2"));
  for (QVBoxLayout* box : {exif, iptc}) {
    box->setSpacing(2);
    box->setContentsMargins(0, 0, 0, 0);
  }
  auto* location = PaneForm(fLocationWidget, "formLayout_9");
  // The form that takes the next row of each section. EXIF and IPTC start without one, so the
  // first row of each in kPaneRows has to open a group; otherwise addRow would be called on a null
  // form.
  QFormLayout* current[] = {info, nullptr, nullptr, location};
  // The separator under the preset row is already line1, so the eight groups get line2 to line9.
  int lines = 2;
  int groups = 0;

  for (const PaneFieldRow& row : kPaneRows) {
    const int s = int(row.section);
    if (row.group) {
      // A new group of the EXIF or IPTC section: a separator and a form of its own.
      QVBoxLayout* box = s == kSectionExif ? exif : iptc;
      box->addWidget(PaneLine(QStringLiteral("line%1").arg(lines++).toLatin1().constData()));
      auto* group = new QWidget();
      const auto& names = kPaneGroups[std::min<size_t>(size_t(groups++), std::size(kPaneGroups) - 1)];
      group->setObjectName(QString::fromLatin1(names.widget));
      box->addWidget(group);
      current[s] = PaneForm(group, names.layout);
      if (*row.group) {
        auto* title = new ZarvoLabel();
        title->setObjectName(PaneGroupName(row.group));
        title->setText(PaneTr(row.group));
        // The empty widget fills the label column, which puts the title above the fields rather
        // than above the labels.
        current[s]->addRow(new QWidget(), title);
      }
    }
    QWidget* widget = nullptr;
    const QString name = QString::fromLatin1(row.fieldName);
    // These two are multi-line texts; each other row of the table becomes a line edit.
    if (name == QLatin1String("mDescriptionText") || name == QLatin1String("mKeywordsText")) {
      ZarvoTextEdit* text = nullptr;
      if (name == QLatin1String("mKeywordsText")) {
        // Keywords dragged from the keywords pane are added to the selection as they land.
        auto* keywords = new BRKeywordsTextEdit();
        connect(keywords, &BRKeywordsTextEdit::keywordsDropped, this,
                [this, keywords](const QStringList& paths) { onKeywordsDropped(keywords, paths); });
        text = keywords;
      } else {
        text = new ZarvoTextEdit();
      }
      text->setFixedHeight(90);
      text->setBorderStyle(true);
      connect(text, &ZarvoTextEdit::textEditFinished, this, [this, text] { onEditingFinished(text); });
      // Unlike QLineEdit::textEdited, textChanged is also emitted when the program sets the text,
      // so unless signals are blocked noteEditBegun is called for those fills too.
      connect(text, &QPlainTextEdit::textChanged, this, [this, text] { noteEditBegun(text); });
      widget = text;
    } else {
      auto* line = new ZarvoLineEdit();
      // Narrow enough for the side column, which shows no horizontal scroll bar.
      line->setMinimumSize(100, 18);
      line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // Qt's own Tab traversal passes over a field that takes focus by click only; the keyboard's
      // order is the list given to setTabFocusList below.
      line->setFocusPolicy(Qt::ClickFocus);
      const bool editable = row.type != kShownOnly;
      // A read-only field still takes the focus and lets its text be selected and copied.
      line->setReadOnly(!editable);
      line->setBorderStyle(editable);
      if (editable) {
        connect(line, &ZarvoLineEdit::textEditFinished, this, [this, line] { onEditingFinished(line); });
        // textEdited is emitted for the user's typing only, so filling the field from a photo does
        // not count as the start of an edit.
        connect(line, &QLineEdit::textEdited, this, [this, line] { noteEditBegun(line); });
      }
      widget = line;
    }
    widget->setObjectName(name);
    fFields.insert(name, widget);
    fFieldOrder.append(name);
    if (row.type != kShownOnly) {
      // Keyed by the widget and not by the type, because two fields in different sections can edit
      // the same type.
      fFieldTypes.insert(widget, row.type);
    }
    if (name == QLatin1String("mCopyrightEdit")) {
      // The copyright group opens with its status (in the tab chain after the group's texts).
      fCopyrightStatus = new ZarvoComboBox();
      fCopyrightStatus->setObjectName(QStringLiteral("mCopyrightStatus"));
      // The item's data is the fixed code, while its text is translated. Code that needs the
      // status should read the data, as the text changes with the language.
      fCopyrightStatus->addItem(PaneTr("Copyrighted"), QStringLiteral("CS-PRO"));
      fCopyrightStatus->addItem(PaneTr("Public Domain"), QStringLiteral("CS-PUB"));
      fCopyrightStatus->addItem(PaneTr("Unknown"), QStringLiteral("CS-UNK"));
      auto* statusLabel = new ZarvoLabel();
      statusLabel->setObjectName(QStringLiteral("mLabel"));
      statusLabel->setText(PaneTr("Copyright Status"));
      current[s]->addRow(statusLabel, fCopyrightStatus);
      // Connected after the entries are added: the first item put into an empty combo box makes it
      // current and emits this signal, which would otherwise reach the handler while the form is
      // still being built.
      connect(fCopyrightStatus, &QComboBox::currentIndexChanged, this, &BRMetaDataPane::onCopyrightStatusChanged);
    }
    ZarvoLabel* label = PaneLabel(row.labelName, PaneTr(row.label));
    if (s == kSectionInfo) {
      // The info block's labels stand above their fields.
      label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
      // A row with a single widget spans both columns, so the label and then its field each get
      // the full width.
      current[s]->addRow(label);
      current[s]->addRow(widget);
    } else if (name == QLatin1String("mLocationAltitudeEdit")) {
      // A form row has one field cell, so the altitude and its unit share a holder. fFields still
      // maps the name to the line edit itself.
      auto* holder = new QWidget();
      auto* h = new QHBoxLayout(holder);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(2);
      h->addWidget(widget);
      fAltitudeUnits = new ZarvoLabel();
      fAltitudeUnits->setObjectName(QStringLiteral("mGpsUnitsLabel"));
      // Both imperial systems, the US and the UK one, show feet; only a metric locale shows
      // meters. This sets the label alone and converts no number.
      fAltitudeUnits->setText(QLocale().measurementSystem() == QLocale::MetricSystem ? PaneTr("meters") : PaneTr("ft"));
      h->addWidget(fAltitudeUnits);
      current[s]->addRow(label, holder);
    } else {
      current[s]->addRow(label, widget);
    }
    if (name == QLatin1String("mAddKeywordEdit")) {
      fAIHolder = new QWidget();
      fAIHolder->setObjectName(QStringLiteral("aiKeywordsHolder"));
      // fAIHolder has to be set before this call: it ends by opening the disclosure, which runs
      // onExpandAIKeywordsArea, and that sizes the holder.
      buildAIKeywordsArea(fAIHolder);
      current[s]->addRow(fAIHolder);
      // The most selected photo's albums, each a link that opens it.
      fAlbumsLabel = new ZarvoLabel();
      fAlbumsLabel->setObjectName(QStringLiteral("mAlbumsLabel"));
      fAlbumsLabel->setWordWrap(true);
      fAlbumsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // With this policy the label leaves the context menu to its parent instead of offering its
      // own for the links.
      fAlbumsLabel->setContextMenuPolicy(Qt::NoContextMenu);
      fAlbumsLabel->setTextFormat(Qt::RichText);
      fAlbumsLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
      fAlbumsLabel->setMinimumHeight(18);
      ZarvoLabel* albums = PaneLabel("mLabel_2", PaneTr("Albums"));
      albums->setMinimumHeight(18);
      current[s]->addRow(albums, fAlbumsLabel);
      fFields.insert(fAlbumsLabel->objectName(), fAlbumsLabel);
      fFieldOrder.append(fAlbumsLabel->objectName());
      // The link's target is taken as the album's guid and passed on unchanged.
      connect(fAlbumsLabel, &QLabel::linkActivated, fAlbumsLabel, [this](const QString& guid) { openAlbumLink(guid); });
    }
    if (name == QLatin1String("mModelEdit")) {
      // A plain label placed right under the model row. It is registered like a field so that
      // field() finds it, but it has no edit type.
      fCameraSerial = new ZarvoLabel();
      fCameraSerial->setObjectName(QStringLiteral("mCameraSerial"));
      current[s]->addRow(PaneLabel("mLabel_4", PaneTr("Camera Serial")), fCameraSerial);
      fFields.insert(fCameraSerial->objectName(), fCameraSerial);
      fFieldOrder.append(fCameraSerial->objectName());
    }
    // The three labels with shortened texts, such as "Exposure Prog.", spell them out in a
    // tooltip.
    if (name == QLatin1String("mExposureProgramEdit")) label->setToolTip(PaneTr("Exposure Program"));
    if (name == QLatin1String("mDescriptionWriterEdit")) label->setToolTip(PaneTr("Description Writer"));
    if (name == QLatin1String("mIntellectualGenreEdit")) label->setToolTip(PaneTr("Intellectual Genre"));
    if (name == QLatin1String("mEXIFCaptureDateEdit")) {
      // Not entered in fFields, so field() does not find it; it is reached through the member.
      fLastEditDate = new ZarvoLabel();
      fLastEditDate->setObjectName(QStringLiteral("mLastEditDate"));
      current[s]->addRow(PaneLabel("mLabel_3", PaneTr("Last Edit Date")), fLastEditDate);
    }
    if (name == QLatin1String("mLocationDirectionEdit")) {
      // The speed row is never shown (nothing records a speed).
      ZarvoLabel* speedLabel = PaneLabel("mLocationSpeedLabel", PaneTr("Speed"));
      auto* speed = new ZarvoLineEdit();
      speed->setObjectName(QStringLiteral("mLocationSpeedEdit"));
      speed->setReadOnly(true);
      current[s]->addRow(speedLabel, speed);
      // Hides the label together with its field. The row has to be in the form before it can be
      // hidden.
      current[s]->setRowVisible(speed, false);
    }
  }

  // The section buttons close the info block.
  auto* buttons = new QWidget();
  buttons->setObjectName(QStringLiteral("mMetaDataButtons"));
  buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(0);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  fSections = new QButtonGroup(this);
  fSections->setObjectName(QStringLiteral("mMetaDataButtonGroup"));
  // Checking one button unchecks the others, which is why "None" is a button of its own: it is the
  // way to show no section.
  fSections->setExclusive(true);
  const struct {
    const char* name;
    const char* text;
    const char* tip;
    // The address of the member that receives the button made for this entry.
    QAbstractButton** slot;
  } sectionButtons[] = {{"mExifButton", "EXIF", "Show EXIF information", &fExifButton},
                        {"mIptcButton", "IPTC", "Show IPTC information", &fIptcButton},
                        {"mLocationButton", "Location", "Show GPS Location information", &fLocationButton},
                        {"mNoneButton", "None", nullptr, &fNoneButton}};
  for (const auto& b : sectionButtons) {
    auto* button = new ZarvoButton();
    button->setObjectName(QString::fromLatin1(b.name));
    button->setText(PaneTr(b.text));
    if (b.tip) button->setToolTip(PaneTr(b.tip));
    button->setCheckable(true);
    button->setMinimumHeight(20);
    // The four share the row's width, however narrow the column, each in the measure of its text
    // (equal shares cut "Location" short in the side column's width).
    button->setMinimumWidth(30);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fSections->addButton(button);
    // The stretch is the text's width plus 12. A text 28 pixels wide weighs 40 and one 48 pixels
    // wide weighs 60, so the second button gets half as much room again. With the Ignored policy
    // the size hints play no part in the sharing.
    buttonRow->addWidget(button, button->fontMetrics().horizontalAdvance(button->text()) + 12);
    *b.slot = button;
    fFields.insert(button->objectName(), button);
    fFieldOrder.append(button->objectName());
  }
  // "Show" above its buttons, as the block's other labels stand above their fields.
  ZarvoLabel* showLabel = PaneLabel("mShowLabel", PaneTr("Show"));
  showLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  info->addRow(showLabel);
  info->addRow(buttons);
  // buttonClicked is emitted for clicks and not for setChecked, so the settings are written only
  // when a section is really chosen.
  connect(fSections, &QButtonGroup::buttonClicked, this, &BRMetaDataPane::onShowMetaButtonClicked);

  column->addWidget(fInfoWidget);
  column->addWidget(fExifWidget);
  column->addWidget(fIptcWidget);
  column->addWidget(PaneLine("line"));
  column->addWidget(fLocationWidget);
  // Hidden explicitly, which is the state showHideSections tests with isHidden(). It shows the
  // chosen one later.
  for (QWidget* section : {sections[1], sections[2], sections[3]}) section->hide();
  // The keyboard's way through the pane: the info block, the EXIF fields one can type into or
  // copy from, the IPTC and location blocks, the copyright status last.
  const QStringList chain =
      QStringLiteral(
          "mAuthorEdit mDescriptionText mAddKeywordEdit mKeywordsText mAIKeywords mEXIFCaptureDateEdit "
          "mUserCommentEdit mGpsEdit mLabelTextEdit mCreatorEdit mJobTitleEdit mContactAddressEdit mContactCityEdit "
          "mContactStateEdit mContactPostalCodeEdit mContactCountryEdit mContactPhoneEdit mContactEmailEdit "
          "mContactWebsiteEdit mHeadlineEdit mSubjectCodeEdit mDescriptionWriterEdit mIPTCCaptureDateEdit "
          "mIntellectualGenreEdit mSceneCodeEdit mSublocationEdit mLocationCityEdit mLocationStateProvinceEdit "
          "mLocationCountryEdit mTitleEdit mJobIdentifierEdit mInstructionsEdit mCreditlineEdit mSourceEdit "
          "mCopyrightEdit mUsageTermsEdit mCopyrightUrlEdit mLocationSublocationEdit mLocationLocationCityEdit "
          "mLocationLocationStateProvinceEdit mLocationLocationCountryEdit mLocationAltitudeEdit "
          "mLocationDirectionEdit mLocationGpsEdit mCopyrightStatus")
          .split(QLatin1Char(' '));
  QList<QWidget*> tabs;
  for (const QString& name : chain)
    if (QWidget* widget = name == QLatin1String("mAIKeywords")        ? static_cast<QWidget*>(fAIKeywords)
                          : name == QLatin1String("mCopyrightStatus") ? static_cast<QWidget*>(fCopyrightStatus)
                                                                      : field(name))
      tabs.append(widget);
  setTabFocusList(tabs);

  // Completion of typed keywords and colour labels from the catalogue's lists.
  fAddKeyword = qobject_cast<ZarvoLineEdit*>(field(QStringLiteral("mAddKeywordEdit")));
  fKeywordModel = new QStringListModel(this);
  fKeywordCompleter = new QCompleter(fKeywordModel, this);
  fKeywordCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  // The typed text may stand anywhere in the entry: "each" also offers "Beach".
  fKeywordCompleter->setFilterMode(Qt::MatchContains);
  fAddKeyword->setCompleter(fKeywordCompleter);
  connect(fKeywordCompleter, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString&) { onAutocompleteActivate(); });
  // The completer is already attached to the model, so refilling the model is enough, here and on
  // later calls.
  refillKeywordCompletion();
  // The colour labels the catalogue's photos carry.
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    // At most 1000 labels, read once while the form is built. Without a running service the label
    // field simply has no completion.
    auto* labels = new QCompleter(
        service->metadataModel()->makeAutocompleteModel(QVExploreMetadataModel::kCompleteLabels, QString(), 1000),
        this);
    // Balances sharedInstanceAddRef; the completer's model holds the strings that were read.
    service->Release();
    labels->setCaseSensitivity(Qt::CaseInsensitive);
    labels->setFilterMode(Qt::MatchContains);
    qobject_cast<ZarvoLineEdit*>(field(QStringLiteral("mLabelTextEdit")))->setCompleter(labels);
  }

  fGps = qobject_cast<ZarvoLineEdit*>(field(QStringLiteral("mGpsEdit")));
  fLocationGps = qobject_cast<ZarvoLineEdit*>(field(QStringLiteral("mLocationGpsEdit")));
  fGPSValidator = new ZarvoGPSValidator(this);
  // Both fields show the same position, so they get the same treatment: a focus-out check through
  // eventFilter and a log line for typed text that is not recognised.
  for (ZarvoLineEdit* gps : {fGps, fLocationGps}) {
    gps->installEventFilter(this);
    connect(gps, &QLineEdit::textEdited, this, [this](const QString& text) {
      // Typing is only logged here, never refused, because a position is incomplete until its last
      // characters are typed. The user's warning waits for the focus-out.
      if (!fGPSValidator->accepts(text)) qInfo("GPS format is not recognized \"%s\"", text.toLocal8Bit().constData());
    });
  }

  // Filled before the signal is connected, so the first fill does not look like a preset chosen by
  // the user.
  populateMetadataPresetList(fPresets);
  connect(fPresets, &QComboBox::currentIndexChanged, this, &BRMetaDataPane::onMetadataPresetChanged);
  // Queued, so the list is rebuilt from the event loop after the emitting code has returned, and
  // not in the middle of a handler of the same combo box.
  connect(
      this, &BRMetaDataPane::refreshPresets, this, [this] { populateMetadataPresetList(fPresets); },
      Qt::QueuedConnection);
  // The delete entry asks the controller's delete-preset dialog.
  deleteDialog = [this](std::string& guid) {
    // Cleared first, so the caller never sees a guid left over from before. Without a controller
    // it ends with 0 and an empty guid.
    guid.clear();
    return fController ? fController->deleteMetadataPreset(guid) : 0;
  };
  // The save entry saves the most selected photo's metadata as a new preset.
  saveCallback = [this](std::string& guid) {
    // An empty guid together with 0 means that nothing was saved, as when no photo is selected.
    guid.clear();
    const QVExploreKey key = fController ? fController->mostSelectedKey() : QVExploreKey();
    if (!key.isValid()) return 0;
    QVExploreService* service = QVExploreService::sharedInstanceAddRef();
    if (!service) return 1063;
    int rc = 0;
    // The record returned here is released by this function on each path below, whether the save
    // succeeds or not.
    QVExploreMetadataProperties* photo = BREditMetaDataMsg::itemRecordCopy(service, key, &rc);
    // The keywords the pane shows (the catalogue's of the photo), not the ones its record kept
    // from the file when it was read.
    QStringList carried;
    // Skipped when the copy reported a failure, so that first code is the one returned and is not
    // overwritten by this call.
    if (photo && rc == 0) rc = service->keywordsOf(key, &carried);
    // The catalogue is not needed past this point, so no reference to it is held while the dialog
    // is open.
    service->Release();
    // A record whose keywords could not be read is dropped, so no preset is offered from half of
    // the photo's data.
    if (photo && rc != 0) {
      photo->Release();
      photo = nullptr;
    }
    if (!photo) return rc;
    {
      // The braces end the lock before the dialog opens; otherwise the record would stay locked
      // for as long as the user takes.
      QVExploreMetadataLocker lock(photo);
      // The catalogue's keywords go in as hierarchical ones and the flat list is emptied, so the
      // preset does not also carry the flat keywords from the photo's record.
      photo->setHierarchicalKeywords(carried, !carried.isEmpty());
      photo->setKeywords({}, false);
    }
    QWidget* window = fController->host() ? fController->host()->hostWindow() : nullptr;
    rc = BRMetaDataPresets().saveWithDialog(window, photo, guid);
    photo->Release();
    // Both conditions are needed: a 0 with an empty guid leaves no preset to note on the photos.
    if (rc == 0 && !guid.empty()) {
      // The selected photos become the preset's (its template only, their fields as they are),
      // in one undoable step.
      const QList<QVExploreKey> keys = fController->getSelectedKeysForView(false, true);
      // Carries the template's guid as its only change. The command belongs to this function until
      // it is pushed.
      auto* stamp =
          new BRUndoCmdEditMetaData(fController, fController->gridController(), keys,
                                    BREditMetaDataMsg(BREditMetaDataTypeTemplateGUID, QString::fromStdString(guid)));
      // The command is deleted when nothing is selected, when preflight refuses it or when there
      // is no browse module. Once pushed, it is no longer deleted here. A new way out of this
      // block has to keep to that.
      if (!keys.isEmpty() && stamp->preflight()) {
        if (IBRBrowseModule* module = IBRBrowseModule::shared())
          module->pushUndoAction(stamp);
        else
          delete stamp;
      } else {
        delete stamp;
      }
    }
    // 1007 is turned into 0, so the caller does not take it for an error; other codes pass
    // through.
    return rc == 1007 ? 0 : rc;
  };
}

// To be called after construction: it checks the button that matches the settings, shows its
// section and then fills the fields. The controller given here replaces the constructor's.
int BRMetaDataPane::initialize(IBRController* controller) {
  fController = controller;
  HMSettings* settings = HMSettings::sharedInstance();
  // The first setting that is on wins, in the order EXIF, IPTC, Location. With both EXIF and IPTC
  // on, EXIF is chosen. showHideSections uses the same order, and the two have to agree or the
  // checked button would not match the section shown.
  QAbstractButton* chosen = settings->browseExifPaneVisible()       ? fExifButton
                            : settings->browseIptcPaneVisible()     ? fIptcButton
                            : settings->browseLocationPaneVisible() ? fLocationButton
                                                                    : fNoneButton;
  chosen->setChecked(true);
  showHideSections();
  updateUI();
  return 0;
}

// Made on the first call and returned again afterwards. The pane deletes it in its destructor, so
// a caller must not delete it.
ZarvoPane* BRMetaDataPane::frame() {
  if (fFrame) return fFrame;
  fFrame = new ZarvoPane();
  fFrame->setObjectName(QStringLiteral("BRMetaDataPaneFrame"));
  fFrame->setControlsWidget(this);
  return fFrame;
}

void BRMetaDataPane::buildAIKeywordsArea(QWidget* holder) {
  auto* column = new QVBoxLayout(holder);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QWidget();
  header->setObjectName(QStringLiteral("widget_2"));
  // The same 20 pixels that onExpandAIKeywordsArea leaves the holder when it is closed, so the
  // header stays just visible. Change the two together.
  header->setFixedHeight(20);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setSpacing(0);
  headerRow->setContentsMargins(0, 0, 0, 0);
  fAIDisclosure = new QToolButton();
  fAIDisclosure->setObjectName(QStringLiteral("mAIKeywordsDisclosure"));
  fAIDisclosure->setCheckable(true);
  fAIDisclosure->setAutoRaise(true);
  fAIDisclosure->setFixedSize(16, 16);
  fAIDisclosure->setArrowType(Qt::RightArrow);
  auto* title = new ZarvoLabel();
  title->setObjectName(QStringLiteral("mExampleLabel"));
  title->setText(PaneTr("AI Keywords"));
  headerRow->addWidget(fAIDisclosure);
  headerRow->addWidget(title);
  headerRow->addStretch();
  column->addWidget(header);
  fAIHideable = new QWidget();
  fAIHideable->setObjectName(QStringLiteral("mAIHideableArea"));
  auto* hideable = new QVBoxLayout(fAIHideable);
  hideable->setSpacing(6);
  hideable->setContentsMargins(12, 0, 0, 0);
  auto* bar = new QHBoxLayout();
  bar->setSpacing(4);
  bar->addStretch();
  // Scan finds tonal, colour and place keywords (no faces or objects: no model ships).
  auto* scan = new ZarvoButton();
  scan->setObjectName(QStringLiteral("mScanButton"));
  scan->setText(PaneTr("Scan"));
  scan->setMinimumSize(60, 18);
  connect(scan, &QAbstractButton::clicked, this, [this] {
    if (!fController) return;
    fController->scanSelectionForAIMetadata();
    // Sets the token box again after the scan, so that it follows what the scan found.
    setAIKeywords(false);
  });
  bar->addWidget(scan);
  HMPlaceTrace::watch(scan, QStringLiteral("metadata: scan button"));
  auto* addAll = new ZarvoButton();
  addAll->setObjectName(QStringLiteral("mAddAllButton"));
  addAll->setText(PaneTr("Add All"));
  addAll->setMinimumSize(70, 18);
  bar->addWidget(addAll);
  hideable->addLayout(bar);
  fAIKeywords = new ZarvoTokenBox();
  fAIKeywords->setObjectName(QStringLiteral("mAIKeywords"));
  // A recognised keyword dragged onto the keywords field (or anywhere keywords are taken) is added.
  fAIKeywords->setDragMimeType(QString::fromLatin1(kZarvoKeywordMimeTypeId));
  // Its own scroll bar past three rows or so, so the sections below stay within reach.
  fAIKeywords->setFixedHeight(72);
  fAIKeywords->setPlaceholderText(PaneTr("No keywords found"));
  hideable->addWidget(fAIKeywords);
  column->addWidget(fAIHideable);
  // Add All and the disclosure can be found through field(); the scan button and the token box are
  // not registered.
  fFields.insert(addAll->objectName(), addAll);
  fFieldOrder.append(addAll->objectName());
  fFields.insert(fAIDisclosure->objectName(), fAIDisclosure);
  fFieldOrder.append(fAIDisclosure->objectName());
  connect(addAll, &QAbstractButton::clicked, this, &BRMetaDataPane::onAddAllAIKeywords);
  // A token's left icon accepts the keyword, its right icon removes it.
  connect(fAIKeywords, &ZarvoTokenBox::leftIconClicked, this,
          [this](const QPoint&, ZarvoTokenBoxUserData* token) { onAddClicked(token); });
  connect(fAIKeywords, &ZarvoTokenBox::rightIconClicked, this,
          [this](const QPoint&, ZarvoTokenBoxUserData* token) { onRemoveClicked(token); });
  connect(fAIDisclosure, &QToolButton::toggled, this, &BRMetaDataPane::onExpandAIKeywordsArea);
  // A new button is unchecked, so this emits toggled. As the connection is already made, the
  // arrow, the visibility and the height are all set by the one handler.
  fAIDisclosure->setChecked(true);
}

void BRMetaDataPane::onExpandAIKeywordsArea() {
  const bool open = fAIDisclosure->isChecked();
  fAIDisclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  // Has to come before the size hint is asked for: a layout leaves hidden widgets out of its
  // measure, so the open height would otherwise come out too small.
  fAIHideable->setVisible(open);
  const int height = open ? fAIHolder->sizeHint().height() : 20;
  // Equal minimum and maximum fix the height, so the form closes up to the 20 pixels of the header
  // when the area is closed.
  fAIHolder->setMinimumHeight(height);
  fAIHolder->setMaximumHeight(height);
}

void BRMetaDataPane::saveState(QJsonObject& state) const {
  state.insert(QStringLiteral("ai_keywords_expanded"), fAIDisclosure->isChecked());
}

void BRMetaDataPane::restoreState(const QJsonObject& state) {
  // A state without the key opens the area.
  fAIDisclosure->setChecked(state.value(QStringLiteral("ai_keywords_expanded")).toBool(true));
  // Called as well because setChecked emits nothing when the value stays the same. Restoring
  // "open" on an area that is open already would otherwise skip the fresh height.
  onExpandAIKeywordsArea();
}

void BRMetaDataPane::onShowMetaButtonClicked(QAbstractButton* button) {
  HMSettings* settings = HMSettings::sharedInstance();
  // At most one of the three ends up true. "None" matches no comparison, so all three become false
  // and no section is shown.
  settings->setBrowseExifPaneVisible(button == fExifButton);
  settings->setBrowseIptcPaneVisible(button == fIptcButton);
  settings->setBrowseLocationPaneVisible(button == fLocationButton);
  // The settings are only written here; the posted show event makes showEvent switch the sections
  // once the click is dealt with. A hidden pane needs none, as it gets a real show event later.
  // The event queue owns and deletes the event, so it has to be allocated with new.
  if (isVisible()) QApplication::postEvent(this, new QShowEvent());
}

void BRMetaDataPane::showHideSections() {
  HMSettings* settings = HMSettings::sharedInstance();
  QWidget* shown = settings->browseExifPaneVisible()       ? fExifWidget
                   : settings->browseIptcPaneVisible()     ? fIptcWidget
                   : settings->browseLocationPaneVisible() ? fLocationWidget
                                                           : nullptr;
  // isHidden() tells a section's own state, whereas isVisible() is false for all of them while the
  // pane itself is not on screen. Sections already in the right state are left alone, so they
  // cause no new layout.
  for (QWidget* section : {fExifWidget, fIptcWidget, fLocationWidget}) {
    if (section == shown && section->isHidden()) section->show();
    if (section != shown && !section->isHidden()) section->hide();
  }
}

// Reached both by a real show and by the event posted after a section button is clicked, so it has
// to cope with running again while the pane is visible.
void BRMetaDataPane::showEvent(QShowEvent* event) {
  ZarvoPaneControlsWidget::showEvent(event);
  showHideSections();
  // The section's fields in the trace once it is laid out.
  QMetaObject::invokeMethod(
      this, [this] { traceShown(); }, Qt::QueuedConnection);
}

bool BRMetaDataPane::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == fGps || watched == fLocationGps) && event->type() == QEvent::FocusOut) {
    // Only leaving by mouse, Tab or Shift+Tab counts as done with the field. Focus lost to another
    // window or to a popup has a different reason and gives no warning, so a half-typed position
    // can be finished on return.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
      showInvalidGPSWarningIfNecessary(static_cast<ZarvoLineEdit*>(watched));
  }
  // The event is only watched: false lets the field handle its own focus-out as usual.
  return false;
}

// Null for a name that was never registered, so callers have to check unless the name is one of
// the table's.
QWidget* BRMetaDataPane::field(const QString& objectName) const { return fFields.value(objectName); }

// Replaces the whole list with up to 100000 keywords. Without a running service the list becomes
// empty, and completion offers nothing.
void BRMetaDataPane::refillKeywordCompletion() {
  QStringList keywords;
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    keywords =
        service->metadataModel()->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, QString(), 100000);
    service->Release();
  }
  fKeywordModel->setStringList(keywords);
}

// Answers from the testing list once one has been set, otherwise from the guids the pane lists.
// Both are compared as bytes.
bool BRMetaDataPane::listsPreset(const QByteArray& guid) const {
  if (fPresetsForTesting) return fTestingGuids.contains(guid);
  for (const std::string& listed : presetGuidList())
    if (QByteArray::fromStdString(listed) == guid) return true;
  return false;
}

// Follows the same switch as listsPreset, so a test sees a list and a current preset that belong
// together.
QByteArray BRMetaDataPane::currentPresetGuid() const {
  if (fPresetsForTesting) return fTestingCurrent;
  return QByteArray::fromStdString(BRMetaDataPresets::currentPresetGUID(fPresets));
}

void BRMetaDataPane::scheduleRefreshPresetList() {
  // Counts the requests, not the rebuilds: the connection is queued, so the list is still the old
  // one when this returns.
  ++fRefreshRequests;
  emit refreshPresets();
}

// Affects listsPreset and currentPresetGuid only; the combo box keeps its entries. Nothing here
// switches it off again, and an empty list still counts as set.
void BRMetaDataPane::setPresetsForTesting(const QList<QByteArray>& guids, const QByteArray& current) {
  fPresetsForTesting = true;
  fTestingGuids = guids;
  fTestingCurrent = current;
}
