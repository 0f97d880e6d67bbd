// The Document Size pane: its form, what each control does to the settings, and how they are shown.
#include "GDPaneDocumentSize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "GDController.h"
#include "GDUnitUtils.h"
#include "HMUtils.h"

namespace {
// A value as the pane writes it: whole pixels, else up to two decimals without trailing zeros.
QString GDPaneFormat(double value, int decimals) {
  // Zeros are removed only after a decimal point has been found; without that test a whole number
  // such as 300 would shrink to 3. With two decimals 8.50 becomes 8.5.
  QString text = QString::number(value, 'f', decimals);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // A value such as 10.00 loses both zeros and leaves "10.", so the bare point goes too.
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// Turns stored units back into the unit on show. Points and picas are stored as inches, so inches
// alone cannot tell which was chosen: the unit already shown is kept if it is one of those two,
// and otherwise inches are shown.
GDPaneDocumentSize::Unit GDPaneUnitFor(DimUnits units, GDPaneDocumentSize::Unit shown) {
  switch (units) {
    case kDimInches:
      return shown == GDPaneDocumentSize::kPoints || shown == GDPaneDocumentSize::kPicas ? shown
                                                                                        : GDPaneDocumentSize::kInches;
    case kDimCentimetres:
      return GDPaneDocumentSize::kCentimetres;
    case kDimMillimetres:
      return GDPaneDocumentSize::kMillimetres;
    case kDimPercent:
      return GDPaneDocumentSize::kPercent;
    default:
      return GDPaneDocumentSize::kPixels;
  }
}
}  // namespace

// The controller has to exist, as it is used at once without a null check. The form is built
// before the connection, because refresh writes into every control. The call at the end fills the
// fields for the first time.
GDPaneDocumentSize::GDPaneDocumentSize(GDController* controller, QWidget* parent)
    : QWidget(parent), fController(controller) {
  setObjectName(QStringLiteral("GDPaneDocumentSize"));
  buildForm();
  connect(fController, &GDController::changed, this, &GDPaneDocumentSize::refresh);
  refresh();
}

// Every size is listed upright, with width below height, and chooseCommonSize relies on that when
// it turns a size for a landscape photo. The order is also that of the combo's rows, which are
// found by index.
const QList<GDPaneDocumentSize::CommonSize>& GDPaneDocumentSize::commonSizes() {
  static const QList<CommonSize> sizes{
      {"4 × 6 in", 4, 6, kInches},      {"5 × 7 in", 5, 7, kInches},     {"8 × 10 in", 8, 10, kInches},
      {"8.5 × 11 in", 8.5, 11, kInches}, {"11 × 14 in", 11, 14, kInches}, {"13 × 19 in", 13, 19, kInches},
      {"16 × 20 in", 16, 20, kInches},  {"20 × 30 in", 20, 30, kInches}, {"A5", 148, 210, kMillimetres},
      {"A4", 210, 297, kMillimetres},   {"A3", 297, 420, kMillimetres},  {"A2", 420, 594, kMillimetres},
  };
  return sizes;
}

// The counterpart of GDPaneUnitFor. Points and picas are stored as inches, and unitFactor makes up
// the difference.
DimUnits GDPaneDocumentSize::storedUnits(Unit unit) {
  switch (unit) {
    case kInches:
    case kPoints:
    case kPicas:
      return kDimInches;
    case kCentimetres:
      return kDimCentimetres;
    case kMillimetres:
      return kDimMillimetres;
    case kPercent:
      return kDimPercent;
    default:
      return kDimPixels;
  }
}

// How many of the unit make one stored unit: 72 points or 6 picas to the inch. A field showing 144
// pt is stored as 144 / 72 = 2 inches. The other units are stored as they are shown.
double GDPaneDocumentSize::unitFactor(Unit unit) {
  return unit == kPoints ? 72.0 : unit == kPicas ? 6.0 : 1.0;
}

void GDPaneDocumentSize::buildForm() {
  auto* form = new QFormLayout();
  fType = new QComboBox(this);
  fType->setObjectName(QStringLiteral("resizeByCombo"));
  // The row index is cast straight to GDResizeType and back, so the order of these entries has to
  // match that enum and the kSingle labels in refresh.
  fType->addItems({tr("Dimensions"), tr("Long Edge"), tr("Short Edge"), tr("Width"), tr("Height"), tr("Megapixels"),
                   tr("Percentage")});
  form->addRow(tr("Resize By"), fType);

  auto* validator = new QDoubleValidator(0.0001, 1.0e9, 4, this);
  validator->setNotation(QDoubleValidator::StandardNotation);
  fWidth = new QLineEdit(this);
  fWidth->setObjectName(QStringLiteral("dimensionsWidthEdit"));
  fWidth->setValidator(validator);
  fHeight = new QLineEdit(this);
  fHeight->setObjectName(QStringLiteral("dimensionsHeightEdit"));
  fHeight->setValidator(validator);
  fWidthLabel = new QLabel(tr("Width"), this);
  fHeightLabel = new QLabel(tr("Height"), this);
  form->addRow(fWidthLabel, fWidth);
  form->addRow(fHeightLabel, fHeight);
  fLock = new QCheckBox(tr("Keep proportions"), this);
  fLock->setObjectName(QStringLiteral("lockCheck"));
  // Set before toggled is connected, so the starting state does not go through setLocked.
  fLock->setChecked(fLocked);
  form->addRow(QString(), fLock);

  fUnits = new QComboBox(this);
  fUnits->setObjectName(QStringLiteral("unitsCombo"));
  // As with the types, the row index is the Unit value itself, so entries can be added or moved
  // only together with the enum.
  fUnits->addItems({tr("px"), tr("in"), tr("cm"), tr("mm"), tr("pt"), tr("picas"), tr("%")});
  form->addRow(tr("Units"), fUnits);

  auto* resolutionRow = new QHBoxLayout();
  fResolution = new QLineEdit(this);
  fResolution->setObjectName(QStringLiteral("resolutionEdit"));
  fResolution->setValidator(new QDoubleValidator(0.01, 100000.0, 2, this));
  fResolutionUnits = new QComboBox(this);
  fResolutionUnits->setObjectName(QStringLiteral("resolutionUnitsCombo"));
  fResolutionUnits->addItems({tr("ppi"), tr("ppcm")});
  resolutionRow->addWidget(fResolution, 1);
  resolutionRow->addWidget(fResolutionUnits);
  form->addRow(tr("Resolution"), resolutionRow);

  fCommon = new QComboBox(this);
  fCommon->setObjectName(QStringLiteral("commonSizesCombo"));
  fCommon->addItem(tr("Common sizes…"));
  for (const CommonSize& size : commonSizes()) fCommon->addItem(QString::fromUtf8(size.label));
  form->addRow(tr("Size"), fCommon);

  fPixels = new QLabel(this);
  fPixels->setObjectName(QStringLiteral("pixelDimensionsLabel"));
  fEstimate = new QLabel(this);
  fEstimate->setObjectName(QStringLiteral("estimateLabel"));
  fLimit = new QLabel(this);
  fLimit->setObjectName(QStringLiteral("limitLabel"));
  fLimit->setWordWrap(true);

  // The pane's frame in the column carries its title.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  column->addLayout(form);
  column->addWidget(fPixels);
  column->addWidget(fEstimate);
  column->addWidget(fLimit);
  column->addStretch(1);

  // The filter keeps Undo and Redo in these fields for the module's own history; see eventFilter.
  for (QLineEdit* field : {fWidth, fHeight, fResolution}) field->installEventFilter(this);

  // The combos use activated, which fires on a user's choice only. With currentIndexChanged, the
  // setCurrentIndex calls in refresh would come back as edits.
  connect(fType, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { setResizeType(GDResizeType(index)); });
  connect(fWidth, &QLineEdit::editingFinished, this, [this] { valueEdited(0); });
  connect(fHeight, &QLineEdit::editingFinished, this, [this] { valueEdited(1); });
  connect(fLock, &QCheckBox::toggled, this, &GDPaneDocumentSize::setLocked);
  connect(fUnits, qOverload<int>(&QComboBox::activated), this, [this](int index) { setUnit(Unit(index)); });
  connect(fResolution, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const double value = fResolution->text().toDouble(&ok);
    // Text that is no number changes nothing, and refresh puts the stored resolution back in the
    // field.
    if (ok) setResolution(value);
    else refresh();
  });
  connect(fResolutionUnits, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { setResolutionPerCentimetre(index == 1); });
  connect(fCommon, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // Row 0 is the caption, so row 1 stands for entry 0 of commonSizes(). The combo returns to the
    // caption after every choice and never shows a size that the fields may have moved away from.
    if (index > 0) chooseCommonSize(index - 1);
    fCommon->setCurrentIndex(0);
  });
}

// A line edit would accept the ShortcutOverride for undo and redo and use the keys for its own
// text history. Swallowing the event here, left ignored, lets the key go on to the shortcut
// instead. Other keys pass through untouched.
bool GDPaneDocumentSize::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GDPaneDocumentSize::valueEdited(int which) {
  // Refresh can hide the height field while it has the focus; losing the focus ends the edit and
  // emits editingFinished. Without this test a half-refreshed pane would be read as input.
  if (fRefreshing) return;
  bool ok = false;
  const double value = (which == 0 ? fWidth : fHeight)->text().toDouble(&ok);
  if (ok && value > 0 && std::isfinite(value) && std::fabs(value - shownValue(which)) > 1e-9)
    setValue(which, value);
  else
    refresh();
}

// Works on a copy of the bundle, so a type change that fails leaves the settings alone and refresh
// moves the combo back. Choosing the current type adds no step.
void GDPaneDocumentSize::setResizeType(GDResizeType type) {
  if (type < kGDResizeDimensions || type > kGDResizePercentage) return;
  GDBundleDocumentSize after = fController->bundle();
  if (after.resizeData().type == type) return;
  if (after.changeResizeType(type) != 0) {
    refresh();
    return;
  }
  fController->pushEdit(tr("Resize By"), after);
  refresh();
}

// Stores one field's number the way the resize type needs it. The change is made on a copy and
// pushed only if it succeeded; refresh runs in either case, so a refused number gives way to the
// stored one.
void GDPaneDocumentSize::setValue(int which, double value) {
  // Written as a negation so that NaN is refused as well: NaN > 0 is false, whereas a test for
  // value <= 0 would let it through.
  if (!(value > 0) || !std::isfinite(value)) {
    refresh();
    return;
  }
  GDBundleDocumentSize after = fController->bundle();
  const GDResizeType type = after.resizeData().type;
  const DimUnits units = storedUnits(fUnit);
  const double stored = value / unitFactor(fUnit);
  int err = 0;
  switch (type) {
    case kGDResizeDimensions:
      if (fLocked) {
        // With proportions kept, the edited side is handed to resize as a width or height resize,
        // which leaves the other side to the bundle.
        err = after.resize(which == 0 ? kGDResizeWidth : kGDResizeHeight, stored, units);
      } else {
        GDBundleDocumentSize::ResizeData d = after.resizeData();
        // Both sides are taken from what is shown, not from the stored data, because a photo never
        // resized has no stored size. The side left alone then gets the photo's own size instead
        // of zero, and the edited side is overwritten just below.
        d.width = shownValue(0) / unitFactor(fUnit);
        d.height = shownValue(1) / unitFactor(fUnit);
        (which == 0 ? d.width : d.height) = stored;
        after.setResizeData(d);
      }
      break;
    case kGDResizeMegapixels:
      // Passes value and not stored, since a megapixel count has no length unit. With points as
      // the pane's unit, 24 would otherwise be divided by 72 and arrive as a third of a megapixel.
      err = after.resize(type, value, units);
      break;
    case kGDResizePercentage:
      err = after.resize(type, value, kDimPercent);
      break;
    default:
      err = after.resize(type, stored, units);
      break;
  }
  // The undo step is named after the label on show, so under Long Edge it reads Long Edge and not
  // Width.
  if (err == 0) fController->pushEdit(which == 0 ? fWidthLabel->text() : fHeightLabel->text(), after);
  refresh();
}

// The lock belongs to the pane and not to the bundle, so toggling it adds no undo step. setChecked
// emits toggled and calls back in here, but by then the box agrees and the second call ends at
// once.
void GDPaneDocumentSize::setLocked(bool locked) {
  fLocked = locked;
  if (fLock->isChecked() != locked) fLock->setChecked(locked);
}

void GDPaneDocumentSize::setUnit(Unit unit) {
  if (unit < kPixels || unit > kPercent) return;
  // Set before the push and the refresh, which need it: points are stored as inches, and
  // GDPaneUnitFor keeps points on show only if fUnit already says so.
  fUnit = unit;
  GDBundleDocumentSize after = fController->bundle();
  after.setUnits(storedUnits(unit));
  fController->pushEdit(tr("Units"), after);
  refresh();
}

// The number typed is in the unit of the resolution combo, while the bundle may keep its
// resolution in the other one, so it is converted before it is stored.
void GDPaneDocumentSize::setResolution(double resolution) {
  if (!(resolution > 0) || !std::isfinite(resolution)) {
    refresh();
    return;
  }
  GDBundleDocumentSize after = fController->bundle();
  const QVDensityUnits shown = fResolutionUnits->currentIndex() == 1 ? kQVDensityPerCentimetre : kQVDensityPerInch;
  // A photo without a density unit takes over the one shown, which gives the conversion below a
  // real target.
  if (after.docDensityUnits() == kQVDensityNone) after.setDocDensityUnits(shown);
  double value = resolution;
  GDUnitUtils::convertResolutionUnits(resolution, shown, value, after.docDensityUnits());
  after.setDocResolution(value);
  fController->pushEdit(tr("Resolution"), after);
  refresh();
}

void GDPaneDocumentSize::setResolutionPerCentimetre(bool perCentimetre) {
  GDBundleDocumentSize after = fController->bundle();
  const QVDensityUnits to = perCentimetre ? kQVDensityPerCentimetre : kQVDensityPerInch;
  // Read in the new unit before the bundle is switched to it, then written back, so the density
  // itself stays the same: 300 ppi becomes about 118.11 ppcm.
  const double value = after.docResolution(to);
  after.setDocDensityUnits(to);
  after.setDocResolution(value);
  fController->pushEdit(tr("Resolution Unit"), after);
  fResolutionUnits->setCurrentIndex(perCentimetre ? 1 : 0);
  refresh();
}

// The index counts from 0 in commonSizes(), without the combo's caption row. Both sides are set at
// once, whether or not proportions are locked.
void GDPaneDocumentSize::chooseCommonSize(int index) {
  if (index < 0 || index >= commonSizes().size()) return;
  const CommonSize& size = commonSizes().at(index);
  GDBundleDocumentSize after = fController->bundle();
  GDBundleDocumentSize::DocInfo info;
  after.docInfo(info);
  double w = size.width, h = size.height;
  // Turns the upright size to suit a landscape photo: A4, 210 × 297, becomes 297 × 210 when the
  // photo is wider than high. A square photo keeps the upright form.
  if (info.width > info.height) std::swap(w, h);
  GDBundleDocumentSize::ResizeData d;
  d.type = kGDResizeDimensions;
  d.units = storedUnits(size.unit);
  d.width = w / unitFactor(size.unit);
  d.height = h / unitFactor(size.unit);
  after.setResizeData(d);
  // A size in inches or millimetres needs a density to become pixels, so a photo without a density
  // unit is given pixels per inch.
  if (after.docDensityUnits() == kQVDensityNone) after.setDocDensityUnits(kQVDensityPerInch);
  // Needed for the sizes in inches: if points were on show, GDPaneUnitFor would keep them and 8 ×
  // 10 in would read 576 × 720.
  fUnit = size.unit;
  fController->pushEdit(QString::fromUtf8(size.label), after);
  refresh();
}

// The number a field stands for, in the pane's unit and not yet rounded. It multiplies by
// unitFactor where setValue divides, so the two have to stay each other's inverse: 2 stored inches
// show as 144 pt, and 144 pt are stored as 2 inches.
double GDPaneDocumentSize::shownValue(int which) const {
  const GDBundleDocumentSize& bundle = fController->bundle();
  const GDBundleDocumentSize::ResizeData& d = bundle.resizeData();
  double stored = which == 0 ? d.width : d.height;
  // Settings without a size yet (a photo never resized) stand for the photo as it is.
  if (!(stored > 0)) {
    if (d.type == kGDResizeDimensions)
      stored = which == 0 ? bundle.width(d.effectiveUnits()) : bundle.height(d.effectiveUnits());
    else if (!bundle.valueFor(d.type, stored, d.effectiveUnits()))
      stored = 0.0;
  }
  // Megapixels and percentages are plain numbers, so the factor for points or picas must not touch
  // them.
  if (d.type == kGDResizeMegapixels || d.type == kGDResizePercentage) return stored;
  return stored * unitFactor(fUnit);
}

QString GDPaneDocumentSize::pixelDimensionsText() const {
  return tr("Pixel Dimensions %1 × %2").arg(fController->outputWidth()).arg(fController->outputHeight());
}

QString GDPaneDocumentSize::estimateText() const {
  const double mb = fController->estimatedMegabytes();
  // From 1024 MB on the size is given in gigabytes with up to two decimals, so 1536 MB reads 1.5
  // GB. Below that it has one decimal at most.
  return mb >= 1024.0 ? tr("Estimated file size %1 GB").arg(GDPaneFormat(mb / 1024.0, 2))
                      : tr("Estimated file size %1 MB").arg(GDPaneFormat(mb, 1));
}

QString GDPaneDocumentSize::limitText() const {
  // Empty unless the bundle had to clamp the scale; refresh takes the empty text as the sign to
  // hide the label.
  if (!fController->bundle().scaleClamped()) return {};
  return tr("The size is limited to %1 × %2 pixels on this computer.")
      .arg(fController->outputWidth())
      .arg(fController->outputHeight());
}

// Rewrites every control from the controller's bundle and is the way back from a refused input.
// fRefreshing is up for the whole rewrite, so valueEdited ignores any signal the fields send
// meanwhile.
void GDPaneDocumentSize::refresh() {
  fRefreshing = true;
  const GDBundleDocumentSize& bundle = fController->bundle();
  const GDBundleDocumentSize::ResizeData& d = bundle.resizeData();
  // Comes first because shownValue and the number of decimals below both depend on fUnit.
  fUnit = GDPaneUnitFor(d.effectiveUnits(), fUnit);
  fType->setCurrentIndex(int(d.type));
  const bool two = d.type == kGDResizeDimensions;
  // Indexed by the resize type. The first entry only holds the place of Dimensions, which takes
  // its label from the other branch.
  static const char* const kSingle[] = {"Width", "Long Edge", "Short Edge", "Width", "Height", "Megapixels",
                                        "Percentage"};
  fWidthLabel->setText(two ? tr("Width") : tr(kSingle[int(d.type)]));
  fHeightLabel->setVisible(two);
  fHeight->setVisible(two);
  fLock->setVisible(two);
  const int decimals = fUnit == kPixels ? 0 : 2;
  // The first field also carries megapixels and percentages, which keep two decimals even when the
  // unit is pixels; otherwise 24.5 megapixels would lose its fraction.
  const int firstDecimals = d.type == kGDResizeMegapixels || d.type == kGDResizePercentage ? 2 : decimals;
  fWidth->setText(GDPaneFormat(shownValue(0), firstDecimals));
  fHeight->setText(GDPaneFormat(shownValue(1), decimals));
  fUnits->setCurrentIndex(int(fUnit));
  fUnits->setEnabled(d.type != kGDResizeMegapixels && d.type != kGDResizePercentage);
  // A bundle without a density unit is shown in pixels per inch, the same unit setResolution then
  // gives it.
  const bool perCm = bundle.docDensityUnits() == kQVDensityPerCentimetre;
  fResolutionUnits->setCurrentIndex(perCm ? 1 : 0);
  fResolution->setText(
      GDPaneFormat(bundle.docResolution(perCm ? kQVDensityPerCentimetre : kQVDensityPerInch), 2));
  fPixels->setText(pixelDimensionsText());
  fEstimate->setText(estimateText());
  fLimit->setText(limitText());
  fLimit->setVisible(!fLimit->text().isEmpty());
  fRefreshing = false;
  if (isVisible()) traceFields();
}

// Writes one line for each visible field with its object name, screen position and size, and only
// while the startup trace is on. The object names set in buildForm are thus part of the trace's
// output.
void GDPaneDocumentSize::traceFields() {
  if (!HMUtils::startupTraceEnabled()) return;
  for (QWidget* field : std::initializer_list<QWidget*>{fType, fWidth, fHeight, fLock, fUnits, fResolution,
                                                        fResolutionUnits, fCommon}) {
    // Skips fields that refresh has hidden, such as the height and the lock when a single value is
    // asked for.
    if (!field->isVisible()) continue;
    const QPoint at = field->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: field %1 %2 %3 %4 %5")
                                             .arg(field->objectName())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(field->width())
                                             .arg(field->height()));
  }
}
