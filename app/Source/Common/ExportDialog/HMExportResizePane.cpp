// The resize pane: its pages per rule, the proportion lock, units and resolution kept as exact
// values, and reading and writing the preset's resize section.
#include "HMExportResizePane.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

#include "HMCustomSizesDialog.h"
#include "HMExportDimensionValidator.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportResizeParams.h"
#include "HMUtils.h"
#include "KTZCropPresets.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoMainWindow.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLineEdit.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoToolButton.h"

namespace {
// A function-local static shared by all panes. While it is empty, onSizePresetChanged() opens the
// real dialog; setCustomSizesForTesting() fills it.
std::function<bool()>& CustomSizesRunner() {
  static std::function<bool()> runner;
  return runner;
}

// The id of the menu's entry that opens the custom sizes dialog.
constexpr int kCustomSizesEntry = -1;

// A value into the record, marking it changed only when it differs.
template <typename Get, typename Set, typename Value>
void ResizeAssign(HMExportResizeParams* resize, Get get, Set set, Value value) {
  // The comparison is exact, so a preset whose values are merely read into the pane and written
  // back unchanged isn't marked as changed.
  if ((resize->*get)() == value) return;
  (resize->*set)(value);
  resize->setDirty(true);
}

// Builds one caption and field line. The layout reparents the field, units and extra widgets into
// the row, so the parent they were created with doesn't matter afterwards. The label parameter
// hands the caption out for callers that change it later.
QWidget* ResizeRow(QWidget* parent, const QString& caption, QWidget* field, QWidget* units = nullptr,
             QWidget* extra = nullptr, QLabel** label = nullptr) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(caption, row);
  text->setMinimumWidth(70);
  if (label) *label = text;
  layout->addWidget(text);
  layout->addWidget(field, 1);
  if (units) layout->addWidget(units);
  if (extra) layout->addWidget(extra);
  return row;
}
}  // namespace

// fPrimary is the parent of fType and fPages, so it must be initialised, and therefore declared,
// before them. The widgets are built first, the signals connected next and the defaults filled in
// last, because filling an empty combo box already changes its index and onReset() touches nearly
// all the fields.
HMExportResizePane::HMExportResizePane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportPane(parent, dialog), fPrimary(new QWidget(body())), fType(new ZarvoComboBox(fPrimary)),
      fPages(new QStackedWidget(fPrimary)) {
  setWindowTitle(tr("Resize"));
  setHeaderName(tr("Resize"));
  setMinimumWidth(250);
  setOnOffVisible(true);
  auto* layout = new QVBoxLayout(fPrimary);
  layout->setContentsMargins(0, 0, 0, 0);
  bodyLayout()->addWidget(fPrimary);
  // The position plus one is the type number stored in the preset: Dimensions is 1, Percentage is
  // 7. getType(), setResizeType() and fillResize() rely on this order.
  for (const QString& text : {tr("Dimensions"), tr("Long Edge"), tr("Short Edge"), tr("Width"), tr("Height"),
                              tr("Megapixels"), tr("Percentage")})
    fType->addItem(text);
  layout->addWidget(ResizeRow(fPrimary, tr("Resize to"), fType));

  fWidthEdit = new ZarvoLineEdit(fPrimary);
  fHeightEdit = new ZarvoLineEdit(fPrimary);
  fWidthEdit->setMaxLength(5);
  fHeightEdit->setMaxLength(5);
  fDimensionUnits = makeUnitsBox();
  fLock = new ZarvoToolButton(fPrimary);
  fLock->setCheckable(true);
  fLock->setText(tr("Lock"));
  fLock->setToolTip(tr("Lock the dimension proportions"));
  fCommonSizes = new ZarvoToolButton(fPrimary);
  fCommonSizes->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fCommonSizes->setPopupMode(QToolButton::InstantPopup);
  fSizeMenu = new QMenu(fCommonSizes);
  fCommonSizes->setMenu(fSizeMenu);
  fCommonSizes->setToolTip(tr("Common Sizes"));
  fCommonSizes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fCommonSizes->setMinimumWidth(120);
  auto* dimensions = new QWidget(fPages);
  auto* dimLayout = new QVBoxLayout(dimensions);
  dimLayout->setContentsMargins(0, 0, 0, 0);
  dimLayout->addWidget(ResizeRow(dimensions, tr("Common Sizes"), fCommonSizes));
  dimLayout->addWidget(ResizeRow(dimensions, tr("Width"), fWidthEdit, fDimensionUnits, fLock));
  dimLayout->addWidget(ResizeRow(dimensions, tr("Height"), fHeightEdit));
  // The pages must be added in the same order as the entries of fType, since setResizeType() shows
  // page type - 1. Dimensions is page 0.
  fPages->addWidget(dimensions);
  fLongEdgeEdit = new ZarvoLineEdit(fPrimary);
  fLongEdgeUnits = makeUnitsBox();
  fPages->addWidget(ResizeRow(fPages, tr("Long Edge"), fLongEdgeEdit, fLongEdgeUnits, nullptr, &fEdgeLabel));
  fShortEdgeEdit = new ZarvoLineEdit(fPrimary);
  fShortEdgeUnits = makeUnitsBox();
  fPages->addWidget(ResizeRow(fPages, tr("Short Edge"), fShortEdgeEdit, fShortEdgeUnits));
  fWidthOnlyEdit = new ZarvoLineEdit(fPrimary);
  fWidthUnits = makeUnitsBox();
  fPages->addWidget(ResizeRow(fPages, tr("Width"), fWidthOnlyEdit, fWidthUnits));
  fHeightOnlyEdit = new ZarvoLineEdit(fPrimary);
  fHeightUnits = makeUnitsBox();
  fPages->addWidget(ResizeRow(fPages, tr("Height"), fHeightOnlyEdit, fHeightUnits));
  fMegapixelsEdit = new ZarvoLineEdit(fPrimary);
  fMegapixelsEdit->setValidator(new HMExportDimensionValidator(HMExportResizeParams::kMinMegapixels,
                                                                HMExportResizeParams::kMaxMegapixels, fMegapixelsEdit));
  fPages->addWidget(ResizeRow(fPages, tr("Megapixels"), fMegapixelsEdit));
  fPercentEdit = new ZarvoLineEdit(fPrimary);
  fPercentEdit->setValidator(new HMExportDimensionValidator(1, 400, fPercentEdit));
  fPages->addWidget(ResizeRow(fPages, tr("Percentage"), fPercentEdit));
  layout->addWidget(fPages);

  fResolution = new ZarvoLineEdit(fPrimary);
  fResolution->setMaxLength(4);
  fResolution->setValidator(new QIntValidator(1, 1000, fResolution));
  fResUnits = new ZarvoComboBox(fPrimary);
  fResUnits->addItem(tr("ppi"));
  fResUnits->addItem(tr("ppcm"));
  fCrop = new ZarvoComboBox(fPrimary);
  // Index 0 is fill and index 1 is fit; fillResize() and getParams() translate by these positions.
  fCrop->addItem(tr("Fill Dimensions"));
  fCrop->addItem(tr("Fit in Dimensions"));
  layout->addWidget(ResizeRow(fPrimary, tr("Resolution"), fResolution, fResUnits, fCrop));
  fDontEnlarge = new ZarvoCheckBox(fPrimary);
  fDontEnlarge->setText(tr("Don't Enlarge"));
  fRotateToMatch = new ZarvoCheckBox(fPrimary);
  fRotateToMatch->setText(tr("Rotate to Match Photo"));
  auto* checks = new QHBoxLayout();
  checks->addWidget(fDontEnlarge);
  checks->addWidget(fRotateToMatch);
  checks->addStretch(1);
  layout->addLayout(checks);
  fMethod = new ZarvoComboBox(fPrimary);
  // The runner scales with its bicubic-class filter only.
  fMethod->addItem(tr("Bicubic"));
  layout->addWidget(ResizeRow(fPrimary, tr("Method"), fMethod));

  connect(fType, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onTypeChanged);
  connect(fResUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onResUnitsChanged);
  // Runs for typed text; setResolution() blocks the signal so that the rounded text doesn't
  // replace the exact value.
  connect(fResolution, &QLineEdit::textChanged, this, [this](const QString& text) {
    fResolutionValue = number(text);
    emit paramsChanged();
  });
  // clicked comes from the user and not from setChecked(), so loading a preset doesn't report a
  // change through the check boxes.
  connect(fDontEnlarge, &QCheckBox::clicked, this, &HMExportPane::paramsChanged);
  connect(fRotateToMatch, &QCheckBox::clicked, this, &HMExportPane::paramsChanged);
  connect(fWidthEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onDimensionWidthChanged);
  connect(fHeightEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onDimensionHeightChanged);
  connect(fDimensionUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onDimensionUnitsChanged);
  connect(fWidthOnlyEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onWidthChanged);
  connect(fHeightOnlyEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onHeightChanged);
  connect(fWidthUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onWidthUnitsChanged);
  connect(fHeightUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onHeightUnitsChanged);
  connect(fLongEdgeEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onLongEdgeChanged);
  connect(fShortEdgeEdit, &QLineEdit::textChanged, this, &HMExportResizePane::onShortEdgeChanged);
  connect(fLongEdgeUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onLongEdgeUnitsChanged);
  connect(fShortEdgeUnits, &QComboBox::currentIndexChanged, this, &HMExportResizePane::onShortEdgeUnitsChanged);
  connect(fPercentEdit, &QLineEdit::textChanged, this, &HMExportPane::paramsChanged);
  connect(fMegapixelsEdit, &QLineEdit::textChanged, this, &HMExportPane::paramsChanged);
  connect(fCrop, &QComboBox::currentIndexChanged, this, &HMExportPane::paramsChanged);
  connect(fLock, &QToolButton::clicked, this, &HMExportResizePane::onLockBtn);
  connect(fSizeMenu, &QMenu::triggered, this, &HMExportResizePane::onSizePresetChanged);
  if (HMUtils::startupTraceEnabled())
    connect(fSizeMenu, &QMenu::aboutToShow, this,
            [this] { HMUtils::traceMenuEntries(fSizeMenu, QStringLiteral("exportdlg: sizes menu")); });
  fillSizePresets();
  // The body stays enabled and just fPrimary is greyed out. The switch alone isn't enough to
  // enable it: the dialog must allow it too, through fEnableAllowed.
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, [this](bool on) {
    body()->setEnabled(true);
    fPrimary->setEnabled(fEnableAllowed && on);
    emit paramsChanged();
  });
  onReset();
}

HMExportResizePane::~HMExportResizePane() = default;

// The position plus one is the unit number used throughout the pane: 1 pixels, 2 inches, 3
// centimetres, 4 millimetres. setUnitsSilently() depends on this order and parseDimensionUnits()
// on these texts.
ZarvoComboBox* HMExportResizePane::makeUnitsBox() {
  auto* box = new ZarvoComboBox(fPrimary);
  for (const QString& text : {tr("pixels"), tr("in"), tr("cm"), tr("mm")}) box->addItem(text);
  return box;
}

QWidget* HMExportResizePane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  // The reset button is fetched after the base class has built the header.
  connect(resetButton(), &QToolButton::clicked, this, &HMExportResizePane::onReset);
  return header;
}

// Text for display, not for storage: 1234.6 pixels show as 1235 and 3.14159 inches as 3.14. The
// exact values stay in the members, so setting this text must be done with the field's signals
// blocked, or the handler reads the rounded number back.
QString HMExportResizePane::formatDimension(double value, int units) {
  if (units == HMExportResizeParams::kPixels) return QString::number(std::round(value), 'g', 6);
  return QString::number(value, 'f', 2);
}

// Matches the translated texts of makeUnitsBox(). Anything else, such as the empty text of index
// -1, gives 0, which the unit handlers treat as no change of unit.
int HMExportResizePane::parseDimensionUnits(const QString& text) const {
  if (text == tr("pixels")) return 1;
  if (text == tr("in")) return 2;
  if (text == tr("cm")) return 3;
  if (text == tr("mm")) return 4;
  return 0;
}

// Finds the number through the shown caption, so the captions must stay distinct in each
// translation. 0 means that nothing is selected.
int HMExportResizePane::getType() const {
  const QString text = fType->currentText();
  for (int i = 0; i < fType->count(); ++i)
    if (fType->itemText(i) == text) return i + 1;
  return 0;
}

// Accepts a decimal comma: "2,5" gives 2.5. Text that isn't a number gives 0, so "1,234.5" becomes
// "1.234.5" and yields 0, as does an empty field.
double HMExportResizePane::number(const QString& text) {
  QString copy = text;
  copy.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = copy.toDouble(&ok);
  return ok ? value : 0.0;
}

// The kept resolution in pixels per inch (unit 1), whichever unit the user chose.
double HMExportResizePane::resolutionPerInch() const {
  return HMExportMgr::convertResizeFromToResolutionUnits(fResUnitsValue, fResolutionValue, 1);
}

// Equal units return the value untouched, which avoids the narrowing to float on the other path.
// The resolution is passed along because pixels relate to a length only through it, so
// fResolutionValue and fResUnitsValue must be current before a call that mixes the two.
double HMExportResizePane::convert(double value, int from, int to) const {
  if (from == to) return value;
  return HMExportMgr::convertFromToDimensionUnit(from, float(value), to, resolutionPerInch(), 0);
}

// Units outside 1 to 4 leave the box as it is. The signal is blocked because the unit handlers
// would otherwise treat the new index as a user's choice and convert values already in that unit.
void HMExportResizePane::setUnitsSilently(ZarvoComboBox* box, int units) {
  if (units < 1 || units > 4) return;
  const QSignalBlocker blocked(box);
  box->setCurrentIndex(units - 1);
}

// Pixels take 1 to 100000, the lengths 0.1 to 100 with two decimals and no exponent form. Another
// unit number, such as the 0 of a failed parse, keeps the present validator. The field is the
// validator's parent and so owns it.
void HMExportResizePane::setFieldValidator(QLineEdit* field, int units) {
  if (units == HMExportResizeParams::kPixels) {
    field->setValidator(new HMExportDimensionValidator(1, 100000, field));
  } else if (units >= 2 && units <= 4) {
    auto* validator = new QDoubleValidator(0.1, 100.0, 2, field);
    validator->setNotation(QDoubleValidator::StandardNotation);
    field->setValidator(validator);
  }
}

// Just remembers the size in pixels. The fields pick it up at the next reset, fill or change of
// type that needs a photo size.
void HMExportResizePane::setPhotoSize(float width, float height) {
  fPhotoWidth = width;
  fPhotoHeight = height;
}

// Sets the shared width and height, their text and the lock's proportions, but not fDimUnits,
// which the caller keeps in step. 6000 by 4000 gives proportions of about 0.667 and 1.5.
void HMExportResizePane::setDimension(double width, double height, int units) {
  setUnitsSilently(fDimensionUnits, units);
  QString w, h;
  // With either side 0 both fields are blank, though the values below are still stored.
  if (width != 0 && height != 0) {
    w = formatDimension(width, units);
    h = formatDimension(height, units);
  }
  fWidth = width;
  fHeight = height;
  // A zero side makes these infinite or not a number instead of failing; the handlers that use
  // them test with isfinite() first.
  fHeightPerWidth = height / width;
  fWidthPerHeight = width / height;
  // Otherwise the text handlers would store the rounded text over the exact values just set, and
  // the lock would recompute the other side.
  QVQtSignalBlocker blocked({fWidthEdit, fHeightEdit});
  fWidthEdit->setText(w);
  fHeightEdit->setText(h);
}

// Keeps the exact value and shows a rounded one: 118.11 is kept while the field reads 118. Unit
// numbers other than 1 and 2 blank the field. fResUnitsValue is the caller's to set.
void HMExportResizePane::setResolution(double value, int units) {
  fResolutionValue = value;
  const QSignalBlocker blocked(fResolution);
  fResolution->setText(units == 1 || units == 2 ? QString::number(std::floor(value + 0.5), 'g', 6) : QString());
}

// Chooses the page and the extra controls but fills in no values; prepareType() does that. Crop
// and rotate are shown for Dimensions alone, which also stands in for a type outside 1 to 7.
void HMExportResizePane::setResizeType(int type) {
  fCrop->hide();
  fDontEnlarge->show();
  fRotateToMatch->hide();
  if (type >= 2 && type <= 7) {
    fPages->setCurrentIndex(type - 1);
  } else {
    fRotateToMatch->show();
    fCrop->show();
    fPages->setCurrentIndex(0);
  }
}

// Brings the page of a type up to date from the kept values: unit box, validator, then text, with
// signals blocked so that filling isn't taken for typing. A value still 0 is seeded from the photo
// where the page has a natural counterpart.
void HMExportResizePane::prepareType(int type) {
  const double longer = std::max(fPhotoWidth, fPhotoHeight), shorter = std::min(fPhotoWidth, fPhotoHeight);
  switch (type) {
    case 2: {
      fEdgeLabel->setText(tr("Long Edge"));
      setUnitsSilently(fLongEdgeUnits, fLongUnits);
      setFieldValidator(fLongEdgeEdit, fLongUnits);
      // For a photo of 6000 by 4000 the long edge starts at 6000 pixels, converted to the edge's
      // own unit.
      if (fLongEdge == 0) fLongEdge = convert(longer, 1, fLongUnits);
      const QSignalBlocker blocked(fLongEdgeEdit);
      fLongEdgeEdit->setText(formatDimension(fLongEdge, fLongUnits));
      break;
    }
    case 3: {
      setUnitsSilently(fShortEdgeUnits, fShortUnits);
      setFieldValidator(fShortEdgeEdit, fShortUnits);
      if (fShortEdge == 0) fShortEdge = convert(shorter, 1, fShortUnits);
      const QSignalBlocker blocked(fShortEdgeEdit);
      fShortEdgeEdit->setText(formatDimension(fShortEdge, fShortUnits));
      break;
    }
    // Width and Height have no value or unit of their own: both share fWidth, fHeight and
    // fDimUnits with the Dimensions page, so a size entered on one page carries over to the
    // others.
    case 4: {
      const QSignalBlocker blocked(fWidthOnlyEdit);
      setUnitsSilently(fWidthUnits, fDimUnits);
      setFieldValidator(fWidthOnlyEdit, fDimUnits);
      fWidthOnlyEdit->setText(formatDimension(fWidth, fDimUnits));
      break;
    }
    case 5: {
      const QSignalBlocker blocked(fHeightOnlyEdit);
      setUnitsSilently(fHeightUnits, fDimUnits);
      setFieldValidator(fHeightOnlyEdit, fDimUnits);
      fHeightOnlyEdit->setText(formatDimension(fHeight, fDimUnits));
      break;
    }
    case 6:
      if (fMegapixelsEdit->text().isEmpty() || fMegapixelsEdit->text() == QLatin1String("0")) {
        const QSignalBlocker blocked(fMegapixelsEdit);
        // 6000 by 4000 gives 24. The multiplication is done in double, as a float can't hold each
        // product of this size exactly.
        fMegapixelsEdit->setText(QString::number(std::lround(double(fPhotoWidth) * fPhotoHeight / 1000000.0)));
      }
      break;
    // The percentage lives in its field's text, so nothing has to be brought up to date.
    case 7: break;
    default:
      setUnitsSilently(fDimensionUnits, fDimUnits);
      setFieldValidator(fWidthEdit, fDimUnits);
      setFieldValidator(fHeightEdit, fDimUnits);
      // A preset of type Width or Height leaves the other side at 0. Switching to Dimensions then
      // starts from the whole photo size instead of a blank pair.
      if (fWidth != 0 && fHeight != 0)
        setDimension(fWidth, fHeight, fDimUnits);
      else
        setDimension(convert(fPhotoWidth, 1, fDimUnits), convert(fPhotoHeight, 1, fDimUnits), fDimUnits);
      break;
  }
}

// Loads a fresh record but carries over the on/off switch and the expanded state, so a reset
// changes the settings and not whether the pane is in use.
void HMExportResizePane::onReset() {
  QVRef<HMExportResizeParams> defaults(new HMExportResizeParams());
  defaults->setType(HMExportResizeParams::kDimensions);
  defaults->setEnabled(onOffChecked());
  defaults->setExpanded(isExpanded());
  fillResize(defaults.get());
  // fillResize() takes the record's own width and height when both are above 0; this puts the
  // photo's size there in any case.
  setDimension(fPhotoWidth, fPhotoHeight, defaults->dimensionUnits());
  fCommonSizes->setText(QString());
  emit paramsChanged();
}

void HMExportResizePane::fillParams(HMExportParams2* params) {
  if (params) fillResize(params->resizeParams());
}

// Loads a record without reporting changes. The order matters: the switch comes before
// setPaneEnabled(), which reads it, and prepareType() comes last because it shows the values
// stored in the members before it.
void HMExportResizePane::fillResize(HMExportResizeParams* resize) {
  setOnOffCheckedAndBlockSignals(resize->enabled());
  {
    // Whether the pane may be used is the dialog's (the preset's row enabled); a record with
    // resizing off only leaves the switch off, which the user can turn on.
    QVQtSignalBlocker blocked(this);
    setPaneEnabled(fEnableAllowed);
  }
  fFilling = true;
  const int type = resize->type();
  const int units = resize->dimensionUnits();
  fDimUnits = units;
  // Types 4 and 5 store 0 for the side they don't set, so their sizes are taken as they stand:
  // 1200 by 0 must not turn into the photo's size. For the other types an incomplete size means
  // the photo's.
  if ((resize->width() > 0 && resize->height() > 0) || type == 4 || type == 5)
    setDimension(resize->width(), resize->height(), units);
  else
    setDimension(convert(fPhotoWidth, 1, units), convert(fPhotoHeight, 1, units), units);
  setFieldValidator(fWidthEdit, units);
  setFieldValidator(fHeightEdit, units);
  setResizeType(type);
  {
    QVQtSignalBlocker blocked({fDontEnlarge, fRotateToMatch, fLock});
    fDontEnlarge->setChecked(resize->dontEnlarge());
    fRotateToMatch->setChecked(resize->rotateToMatch());
    fLock->setChecked(resize->lockProportions());
  }
  // Set ahead of the edge values below, whose conversion from pixels reads the resolution.
  fResUnitsValue = resize->resUnits();
  setResolution(resize->resolution(), resize->resUnits());
  {
    const QSignalBlocker blocked(fResUnits);
    fResUnits->setCurrentIndex(resize->resUnits() == 2 ? 1 : 0);
  }
  fLongUnits = resize->resizeByLongEdgeUnits();
  fLongEdge = resize->resizeByLongEdge();
  if (fLongEdge == 0 && type == 2) fLongEdge = convert(std::max(fPhotoWidth, fPhotoHeight), 1, fLongUnits);
  fShortUnits = resize->resizeByShortEdgeUnits();
  fShortEdge = resize->resizeByShortEdge();
  if (fShortEdge == 0 && type == 3) fShortEdge = convert(std::min(fPhotoWidth, fPhotoHeight), 1, fShortUnits);
  {
    // The edges keep their exact values in members; percentage and megapixels have none, and
    // getParams() reads them back from this text.
    QVQtSignalBlocker blocked({fLongEdgeEdit, fShortEdgeEdit, fPercentEdit, fMegapixelsEdit});
    fLongEdgeEdit->setText(formatDimension(fLongEdge, fLongUnits));
    fShortEdgeEdit->setText(formatDimension(fShortEdge, fShortUnits));
    fPercentEdit->setText(QString::number(resize->percentage(), 'f', 0));
    fMegapixelsEdit->setText(QString::number(resize->megapixels()));
  }
  setUnitsSilently(fLongEdgeUnits, fLongUnits);
  setUnitsSilently(fShortEdgeUnits, fShortUnits);
  {
    // Blocked because onTypeChanged() would otherwise switch pages and report a change in the
    // middle of the fill.
    QVQtSignalBlocker blocked({fType, fCrop, fMethod});
    fType->setCurrentIndex(type >= 1 && type <= 7 ? type - 1 : 0);
    fCrop->setCurrentIndex(resize->crop() == HMExportResizeParams::kFitInDimensions ? 1 : 0);
    fMethod->setCurrentIndex(0);
  }
  // A type outside 1 to 7 is shown as Dimensions, in line with the index chosen for fType above.
  prepareType(type >= 1 && type <= 7 ? type : 1);
  fFilling = false;
}

// Writes the values shared by the types and those of the selected type. The other types' values
// stay as they were in the record, so changing the type doesn't wipe them.
void HMExportResizePane::getParams(HMExportParams2* params) {
  if (!params) return;
  HMExportResizeParams* resize = params->resizeParams();
  if (fDisabledForResize) {
    // The rest of the record is left alone while this pane is out of use.
    ResizeAssign(resize, &HMExportResizeParams::enabled, &HMExportResizeParams::setEnabled, false);
    return;
  }
  const int type = getType();
  ResizeAssign(resize, &HMExportResizeParams::type, &HMExportResizeParams::setType, type);
  ResizeAssign(resize, &HMExportResizeParams::enabled, &HMExportResizeParams::setEnabled, onOffChecked());
  ResizeAssign(resize, &HMExportResizeParams::dimensionUnits, &HMExportResizeParams::setDimensionUnits, fDimUnits);
  switch (type) {
    case 1:
      ResizeAssign(resize, &HMExportResizeParams::width, &HMExportResizeParams::setWidth, float(fWidth));
      ResizeAssign(resize, &HMExportResizeParams::height, &HMExportResizeParams::setHeight, float(fHeight));
      ResizeAssign(resize, &HMExportResizeParams::crop, &HMExportResizeParams::setCrop,
             fCrop->currentIndex() == 1 ? int(HMExportResizeParams::kFitInDimensions)
                                        : int(HMExportResizeParams::kFillDimensions));
      break;
    case 2:
      ResizeAssign(resize, &HMExportResizeParams::resizeByLongEdge, &HMExportResizeParams::setResizeByLongEdge, fLongEdge);
      ResizeAssign(resize, &HMExportResizeParams::resizeByLongEdgeUnits, &HMExportResizeParams::setResizeByLongEdgeUnits,
             fLongUnits);
      // Replaces the fDimUnits written above: with fDimUnits at 1 and the long edge in
      // centimetres, dimensionUnits ends as 3. The short edge does the same with its unit.
      ResizeAssign(resize, &HMExportResizeParams::dimensionUnits, &HMExportResizeParams::setDimensionUnits, fLongUnits);
      break;
    case 3:
      ResizeAssign(resize, &HMExportResizeParams::resizeByShortEdge, &HMExportResizeParams::setResizeByShortEdge, fShortEdge);
      ResizeAssign(resize, &HMExportResizeParams::resizeByShortEdgeUnits, &HMExportResizeParams::setResizeByShortEdgeUnits,
             fShortUnits);
      ResizeAssign(resize, &HMExportResizeParams::dimensionUnits, &HMExportResizeParams::setDimensionUnits, fShortUnits);
      break;
    case 4:
      ResizeAssign(resize, &HMExportResizeParams::width, &HMExportResizeParams::setWidth, float(fWidth));
      // The 0 marks the side left open, which fillResize() expects for this type. A height that
      // followed the lock isn't stored.
      ResizeAssign(resize, &HMExportResizeParams::height, &HMExportResizeParams::setHeight, 0.0f);
      break;
    case 5:
      ResizeAssign(resize, &HMExportResizeParams::width, &HMExportResizeParams::setWidth, 0.0f);
      ResizeAssign(resize, &HMExportResizeParams::height, &HMExportResizeParams::setHeight, float(fHeight));
      break;
    // Whole numbers only. An empty field is stored as 0, which prepareType() replaces with the
    // photo's megapixels when the page is shown.
    case 6: ResizeAssign(resize, &HMExportResizeParams::megapixels, &HMExportResizeParams::setMegapixels,
                   fMegapixelsEdit->text().toInt(nullptr, 10)); break;
    case 7: ResizeAssign(resize, &HMExportResizeParams::percentage, &HMExportResizeParams::setPercentage,
                   number(fPercentEdit->text())); break;
    default: break;
  }
  ResizeAssign(resize, &HMExportResizeParams::resolution, &HMExportResizeParams::setResolution, fResolutionValue);
  ResizeAssign(resize, &HMExportResizeParams::resUnits, &HMExportResizeParams::setResUnits, fResUnitsValue);
  ResizeAssign(resize, &HMExportResizeParams::dontEnlarge, &HMExportResizeParams::setDontEnlarge, fDontEnlarge->isChecked());
  ResizeAssign(resize, &HMExportResizeParams::rotateToMatch, &HMExportResizeParams::setRotateToMatch,
         fRotateToMatch->isChecked());
  ResizeAssign(resize, &HMExportResizeParams::lockProportions, &HMExportResizeParams::setLockProportions, fLock->isChecked());
  ResizeAssign(resize, &HMExportResizeParams::method, &HMExportResizeParams::setMethod, int(HMExportResizeParams::kBicubic));
}

// The dialog's permission is remembered so that the on/off switch can later enable the fields
// without asking again. The switch follows the permission alone, so the user can turn the pane on;
// the fields and the reset button need both.
void HMExportResizePane::setPaneEnabled(bool enabled) {
  fEnableAllowed = enabled;
  body()->setEnabled(true);
  if (onOffButton()) onOffButton()->setEnabled(enabled);
  fPrimary->setEnabled(enabled && onOffChecked());
  resetButton()->setEnabled(enabled && onOffChecked());
}

void HMExportResizePane::onOffChangedSlot(bool) {}

// One way and meant to be called once, since each call adds another note. Hiding fPrimary leaves
// the header in place, and getParams() stores resizing as off from now on.
void HMExportResizePane::disabledForResize() {
  fDisabledForResize = true;
  auto* note = new QLabel(tr("Controlled by Resize AI"), body());
  bodyLayout()->addWidget(note);
  fPrimary->hide();
}

// The page is switched before it is filled, and the change is reported after both, so a listener
// that calls getParams() sees the seeded values.
void HMExportResizePane::onTypeChanged(int) {
  const int type = getType();
  setResizeType(type);
  prepareType(type);
  emit paramsChanged();
}

// Converting the exact value avoids drift: 300 ppi become about 118.11 ppcm, shown as 118, and
// switching back gives 300, where the shown 118 would give 299.72. An index of -1 converts
// nothing.
void HMExportResizePane::onResUnitsChanged(int index) {
  const int units = index == 1 ? 2 : index == 0 ? 1 : 0;
  if (units != fResUnitsValue && units != 0) {
    // The exact value is converted; the field shows it rounded.
    const double converted = HMExportMgr::convertResizeFromToResolutionUnits(fResUnitsValue, fResolutionValue, units);
    fResUnitsValue = units;
    setResolution(converted, units);
  }
  emit paramsChanged();
}

// With the lock on, the height follows: at 6000 by 4000, typing 3000 gives 2000. The proportions
// aren't recomputed from the typed values, so passing through 3, 30 and 300 on the way doesn't
// spoil them by rounding.
void HMExportResizePane::onDimensionWidthChanged(const QString& text) {
  const double width = number(text);
  if (fLock->isChecked()) {
    const double height = width * fHeightPerWidth;
    // False when the proportions came from a zero side; the height is then left as it is.
    if (std::isfinite(height)) {
      // Without the block the height's handler would answer by recomputing the width from the
      // rounded height.
      const QSignalBlocker blocked(fHeightEdit);
      fHeightEdit->setText(formatDimension(height, fDimUnits));
      fHeight = height;
    }
  }
  // A typed size is no longer the common size whose name was shown.
  fCommonSizes->setText(QString());
  fWidth = width;
  emit paramsChanged();
}

void HMExportResizePane::onDimensionHeightChanged(const QString& text) {
  const double height = number(text);
  if (fLock->isChecked()) {
    const double width = height * fWidthPerHeight;
    if (std::isfinite(width)) {
      const QSignalBlocker blocked(fWidthEdit);
      fWidthEdit->setText(formatDimension(width, fDimUnits));
      fWidth = width;
    }
  }
  fCommonSizes->setText(QString());
  fHeight = height;
  emit paramsChanged();
}

void HMExportResizePane::onDimensionUnitsChanged(int index) {
  const int units = parseDimensionUnits(fDimensionUnits->itemText(index));
  if (units != fDimUnits && units != 0) {
    // Both sides are converted while fDimUnits still names the old unit.
    const double width = convert(fWidth, fDimUnits, units), height = convert(fHeight, fDimUnits, units);
    // Saved because setDimension() overwrites them, with unusable values if a side is 0.
    const double hpw = fHeightPerWidth, wph = fWidthPerHeight;
    fDimUnits = units;
    setDimension(width, height, units);
    // The lock keeps the proportions it had.
    if (width == 0 || height == 0) {
      fHeightPerWidth = hpw;
      fWidthPerHeight = wph;
    }
  }
  setFieldValidator(fWidthEdit, units);
  setFieldValidator(fHeightEdit, units);
  emit paramsChanged();
}

// This page shows no height, but with the lock on fHeight still follows, ready for the Dimensions
// page: 1200 at 0.75 gives 900. The test above 0 keeps a preset stored with height 0 from applying
// its zero proportion.
void HMExportResizePane::onWidthChanged(const QString& text) {
  fWidth = number(text);
  if (fLock->isChecked() && std::isfinite(fHeightPerWidth) && fHeightPerWidth > 0) fHeight = fHeightPerWidth * fWidth;
  emit paramsChanged();
}

void HMExportResizePane::onHeightChanged(const QString& text) {
  fHeight = number(text);
  if (fLock->isChecked() && std::isfinite(fWidthPerHeight) && fWidthPerHeight > 0) fWidth = fWidthPerHeight * fHeight;
  emit paramsChanged();
}

// The height is converted too, though it isn't shown, because fDimUnits applies to both sides.
// Equal scaling leaves the proportions valid, so they aren't recomputed.
void HMExportResizePane::onWidthUnitsChanged(int index) {
  const int units = parseDimensionUnits(fWidthUnits->itemText(index));
  if (units != fDimUnits && units != 0) {
    fWidth = convert(fWidth, fDimUnits, units);
    fHeight = convert(fHeight, fDimUnits, units);
    fDimUnits = units;
    setFieldValidator(fWidthOnlyEdit, units);
    const QSignalBlocker blocked(fWidthOnlyEdit);
    fWidthOnlyEdit->setText(formatDimension(fWidth, units));
  }
  emit paramsChanged();
}

void HMExportResizePane::onHeightUnitsChanged(int index) {
  const int units = parseDimensionUnits(fHeightUnits->itemText(index));
  if (units != fDimUnits && units != 0) {
    fWidth = convert(fWidth, fDimUnits, units);
    fHeight = convert(fHeight, fDimUnits, units);
    fDimUnits = units;
    setFieldValidator(fHeightOnlyEdit, units);
    const QSignalBlocker blocked(fHeightOnlyEdit);
    fHeightOnlyEdit->setText(formatDimension(fHeight, units));
  }
  emit paramsChanged();
}

// The edges stand apart from fWidth and fHeight: each has its own value and unit, and the lock has
// no effect on them.
void HMExportResizePane::onLongEdgeChanged(const QString& text) {
  fLongEdge = number(text);
  emit paramsChanged();
}

void HMExportResizePane::onShortEdgeChanged(const QString& text) {
  fShortEdge = number(text);
  emit paramsChanged();
}

// The exact edge is converted, not its text, so switching units back and forth doesn't add up the
// rounding of the display.
void HMExportResizePane::onLongEdgeUnitsChanged(int index) {
  const int units = parseDimensionUnits(fLongEdgeUnits->itemText(index));
  if (units != fLongUnits && units != 0) {
    fLongEdge = convert(fLongEdge, fLongUnits, units);
    fLongUnits = units;
    setFieldValidator(fLongEdgeEdit, units);
    const QSignalBlocker blocked(fLongEdgeEdit);
    fLongEdgeEdit->setText(formatDimension(fLongEdge, units));
  }
  emit paramsChanged();
}

void HMExportResizePane::onShortEdgeUnitsChanged(int index) {
  const int units = parseDimensionUnits(fShortEdgeUnits->itemText(index));
  if (units != fShortUnits && units != 0) {
    fShortEdge = convert(fShortEdge, fShortUnits, units);
    fShortUnits = units;
    setFieldValidator(fShortEdgeEdit, units);
    const QSignalBlocker blocked(fShortEdgeEdit);
    fShortEdgeEdit->setText(formatDimension(fShortEdge, units));
  }
  emit paramsChanged();
}

// The proportions are taken at the moment the lock is switched on, from the sizes as they are
// then. Switching it off leaves them in place unused.
void HMExportResizePane::onLockBtn(bool checked) {
  if (checked) {
    fHeightPerWidth = fHeight / fWidth;
    fWidthPerHeight = fWidth / fHeight;
  }
  emit paramsChanged();
}

// An empty function brings the real dialog back.
void HMExportResizePane::setCustomSizesForTesting(std::function<bool()> run) { CustomSizesRunner() = std::move(run); }

// Rebuilds the menu from copies of the preset lists. The actions hold the name and a category with
// an index, no pointer, so the copies can be disposed of at the end.
void HMExportResizePane::fillSizePresets() {
  fSizeMenu->clear();
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  const QList<KTZCropToolData*> factory = presets->GetFactoryPresetListCopy();
  const QList<KTZCropToolData*> custom = presets->GetCustomPresetListCopy(false);
  const auto add = [this](const QList<KTZCropToolData*>& list, const QString& category) {
    for (int i = 0; i < list.size(); ++i) {
      // Skipped entries still count: if entry 2 is skipped, the next one keeps index 3.
      // onSizePresetChanged() looks the index up in the full list, so numbering the menu entries
      // instead would pick the wrong preset.
      if (list[i]->isCustomRatio()) continue;
      QAction* action = fSizeMenu->addAction(list[i]->presetName());
      action->setData(QStringList{category, QString::number(i)});
    }
  };
  add(factory, QStringLiteral("factory"));
  if (!custom.isEmpty()) fSizeMenu->addSeparator();
  add(custom, QStringLiteral("custom"));
  fSizeMenu->addSeparator();
  fSizeMenu->addAction(tr("Custom Sizes..."))->setData(QStringList{QStringLiteral("custom"), QString::number(kCustomSizesEntry)});
  KTZCropPresets::dispose(factory);
  KTZCropPresets::dispose(custom);
}

void HMExportResizePane::onSizePresetChanged(QAction* action) {
  // Copied out of the action before anything else, because fillSizePresets() clears the menu and
  // the action with it.
  const QStringList data = action ? action->data().toStringList() : QStringList();
  if (data.size() != 2) return;
  const int id = data.at(1).toInt();
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  if (id == kCustomSizesEntry) {
    bool changed = false;
    if (CustomSizesRunner()) {
      changed = CustomSizesRunner()();
    } else {
      // Translates the pane's unit numbers 1 to 4 into the crop tool's units. Slot 0 just fills
      // the gap, and a number outside the range is passed on as -1.
      const int units[] = {0, kKTZCropUnitsPixels, kKTZCropUnitsInches, kKTZCropUnitsCentimeters, kKTZCropUnitsMillimeters};
      const QList<KTZCropToolData*> before = presets->GetCustomPresetListCopy(true);
      HMCustomSizesDialog sizes(ZarvoMainWindow::activeWindow());
      sizes.run(presets, KTZCropPresets::GetDimensionUnitName(fDimUnits >= 1 && fDimUnits <= 4 ? units[fDimUnits] : -1),
                float(fWidth), float(fHeight), kKTZCropContextExport);
      const QList<KTZCropToolData*> after = presets->GetCustomPresetListCopy(true);
      // The sizes are compared first, so the loop runs only over lists of equal length and
      // after[i] exists. Entries are compared in order by their JSON, which also finds an edit
      // that leaves the count the same.
      changed = before.size() != after.size();
      for (int i = 0; !changed && i < before.size(); ++i) changed = before[i]->toJson() != after[i]->toJson();
      KTZCropPresets::dispose(before);
      KTZCropPresets::dispose(after);
    }
    if (changed) fillSizePresets();
    if (QWidget* shown = window()) shown->raise();
    return;
  }
  // Must fetch the lists with the same calls as fillSizePresets(), or the stored index would point
  // at another preset.
  const QList<KTZCropToolData*> list =
      data.at(0) == QLatin1String("factory") ? presets->GetFactoryPresetListCopy() : presets->GetCustomPresetListCopy(false);
  // The range is checked because the list is fetched anew and may be shorter than when the menu
  // was built. The preset is borrowed for the call and disposed of right after it.
  if (id >= 0 && id < list.size()) takeSizePreset(*list[id]);
  KTZCropPresets::dispose(list);
}

// A percentage preset selects the Percentage page; one with a size selects Dimensions and goes
// through the field handlers.
void HMExportResizePane::takeSizePreset(const KTZCropToolData& preset) {
  if (preset.dimensionUnits() == kKTZCropUnitsPercent) {
    {
      // Both changes are made silently, so the choice is reported once, after the page has been
      // switched.
      QVQtSignalBlocker blocked({fType, fPercentEdit});
      fType->setCurrentIndex(HMExportResizeParams::kPercentage - 1);
      fPercentEdit->setText(QString::number(preset.horizontalValue(), 'f', 0));
    }
    setResizeType(HMExportResizeParams::kPercentage);
    emit paramsChanged();
    return;
  }
  int units = 0;
  switch (preset.dimensionUnits()) {
    case kKTZCropUnitsPixels: units = 1; break;
    case kKTZCropUnitsInches: units = 2; break;
    case kKTZCropUnitsCentimeters: units = 3; break;
    case kKTZCropUnitsMillimeters: units = 4; break;
    default: break;
  }
  {
    // The lock must be off before the fields are set: otherwise the handler of one side would
    // recompute the other from the old proportions, and a square preset would not stay square.
    QVQtSignalBlocker blocked({fType, fLock});
    fType->setCurrentIndex(0);
    fLock->setChecked(false);
  }
  setResizeType(HMExportResizeParams::kDimensions);
  setUnitsSilently(fDimensionUnits, units);
  if (units != 0) fDimUnits = units;
  setFieldValidator(fWidthEdit, units);
  setFieldValidator(fHeightEdit, units);
  // Signals stay on here, since the handlers are what store the new fWidth and fHeight.
  fWidthEdit->setText(formatDimension(preset.horizontalValue(), units));
  fHeightEdit->setText(formatDimension(preset.verticalValue(), units));
  // Set after both fields, because their handlers clear this text.
  fCommonSizes->setText(preset.presetName());
  emit paramsChanged();
}
