// The canvas size dialog.
#include "HMCanvasSizeDialog.h"

#include <QCheckBox>
#include <QPushButton>

#include <cmath>

#include "HMDoc.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVQtSysInfo.h"
#include "ui_HMCanvasSizeDialog.h"

namespace {

// The size units as the combo boxes, the slots and the stored setting pass them. The numbers go
// into the settings in onAccepted and are compared again in initialize, so changing one would give
// a stored choice another meaning.
constexpr char kCanvasUnitInches = 1;
constexpr char kCanvasUnitCentimeters = 2;
constexpr char kCanvasUnitPixels = 3;
constexpr int kCanvasDensityPerInch = 1;
constexpr int kCanvasDensityPerCentimeter = 2;
// Where a document has no resolution in either unit.
constexpr double kCanvasFallbackResolution = 72.0;

// Adds a half and cuts the fraction, which rounds halves up for sizes of zero or more: 99.5 gives
// 100, 99.4 gives 99. A negative value would not round this way.
int CanvasRound(double value) { return int(value + 0.5); }

// The text goes in as an argument of "%@", so a percent sign in it is not read as a format.
// Creating the string can fail and give null, and CFRelease must not be called on null.
void CanvasLog(int code, const char* text) {
  CFStringRef message = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
  QVLogWithParams(1, kDovraLayersStr, code, CFSTR("%@"), message);
  if (message) CFRelease(message);
}

}  // namespace

// Keeps both pointers without copying what they point to. The rectangle is read again on each edit
// and on Reset, so it and the document must outlive the dialog.
HMCanvasSizeDialog::HMCanvasSizeDialog(QWidget* parent, HMDoc* doc, const _QVRectF* canvasRect)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mUi(new Ui::HMCanvasSizeDialog),
      mDoc(doc),
      mInitialRect(canvasRect) {
  mUi->setupUi(this);
  // The same numeric range serves all three fields and is not changed with the unit: it bounds the
  // number in the field, not the pixels.
  for (ZarvoDoubleLineEditBase* edit : {mUi->mWidthEdit, mUi->mHeightEdit, mUi->mResolutionEdit})
    edit->setRange(1, 30000);
  mUi->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
  connect(this, &QDialog::accepted, this, &HMCanvasSizeDialog::onAccepted);
  connect(mUi->buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
          &HMCanvasSizeDialog::onResetButtonPressed);
  connect(mUi->mWidthSizeUnitComboBox, &HMSizeUnitComboBox::sizeUnitChanged, this,
          &HMCanvasSizeDialog::onSizeUnitChanged);
  connect(mUi->mHeightSizeUnitComboBox, &HMSizeUnitComboBox::sizeUnitChanged, this,
          &HMCanvasSizeDialog::onSizeUnitChanged);
  connect(mUi->mResolutionComboBox, &HMDensityUnitComboBox::densityUnitChanged, this,
          &HMCanvasSizeDialog::onDensityUnitChanged);
  // Both signals of a field lead to one handler, so it may run twice for the same value. That does
  // no harm: the sizes are worked out from mOriginalSize, and an unchanged resolution returns
  // early.
  for (auto signal : {&ZarvoDoubleLineEditBase::valueChanged, &ZarvoDoubleLineEditBase::valueChanging}) {
    connect(mUi->mWidthEdit, signal, this, &HMCanvasSizeDialog::onWidthChanged);
    connect(mUi->mHeightEdit, signal, this, &HMCanvasSizeDialog::onHeightChanged);
    connect(mUi->mResolutionEdit, signal, this, &HMCanvasSizeDialog::onResolutionChanged);
  }
  initialize();
}

HMCanvasSizeDialog::~HMCanvasSizeDialog() { delete mUi; }

// Runs from the constructor and again on Reset. The order matters: the rectangle first, then
// mResolution, and only then the fields, because showing inches or centimetres divides by
// mResolution.
int HMCanvasSizeDialog::initialize() {
  mCanvasRect[0] = mCanvasRect[1] = mCanvasRect[2] = mCanvasRect[3] = 0;
  mNativeDoc = mDoc ? mDoc->nativeDoc() : nullptr;
  if (!mNativeDoc) {
    CanvasLog(1005, "HMCanvasSizeDialog::initialize()");
    return 1005;
  }
  if (mInitialRect) {
    mCanvasRect[0] = mInitialRect->x;
    mCanvasRect[1] = mInitialRect->y;
    mCanvasRect[2] = float(CanvasRound(double(mInitialRect->width)));
    mCanvasRect[3] = float(CanvasRound(double(mInitialRect->height)));
  } else {
    const _QVSize size = mDoc->GetCanvasSize();
    mCanvasRect[2] = float(size.width);
    mCanvasRect[3] = float(size.height);
  }
  // The base of the locked proportions. Edits scale from this pair and do not change it.
  mOriginalSize[0] = int(mCanvasRect[2]);
  mOriginalSize[1] = int(mCanvasRect[3]);

  int sizeUnit = HMSettings::sharedInstance()->getCanvasSizeUnit();
  if (sizeUnit != kCanvasUnitInches && sizeUnit != kCanvasUnitCentimeters && sizeUnit != kCanvasUnitPixels)
    sizeUnit = kCanvasUnitPixels;

  // The catalogue keeps no resolution of its own: the document's density is the one there is.
  int densityUnit = QVDocGetDensityUnit(mNativeDoc);
  double densityX = QVDocGetDensityX(mNativeDoc);
  const double densityY = QVDocGetDensityY(mNativeDoc);
  // Written as a negated equality so that NaN also counts as a mismatch. This only logs; the X
  // density is used in either case.
  if (!(densityX == densityY))
    CanvasLog(0, "HMCanvasSizeDialog::initialize() The Doc Density Units are not the same in the X and Y directions");
  // A zero, negative, infinite or NaN density is sent to the fallback branch, since mResolution is
  // used as a divisor and must be positive.
  if (!(std::isfinite(densityX) && densityX > 0)) densityUnit = 0;
  if (densityUnit == kCanvasDensityPerInch) {
    mResolution = densityX;
  } else if (densityUnit == kCanvasDensityPerCentimeter) {
    // mResolution is kept per inch whatever the document's unit: 100 pixels per centimetre become
    // 254 per inch.
    mResolution = densityX * 2.54;
  } else {
    // No resolution in a known unit: 72 pixels per inch, shown per inch.
    mResolution = kCanvasFallbackResolution;
    densityUnit = kCanvasDensityPerInch;
  }
  onDensityUnitChanged(char(densityUnit));
  updateWidthAndHeightEditControls(char(sizeUnit));
  onSizeUnitChanged(char(sizeUnit));
  {
    // The unit has been applied above, so the combo box is set silently and does not call
    // onDensityUnitChanged again.
    const bool blocked = mUi->mResolutionComboBox->blockSignals(true);
    mUi->mResolutionComboBox->setDensityUnit(densityUnit);
    mUi->mResolutionComboBox->blockSignals(blocked);
  }
  mUi->mLockProportionsCheckbox->setChecked(true);
  return 0;
}

_QVSize HMCanvasSizeDialog::canvasSize() const {
  return _QVSize{CanvasRound(double(mCanvasRect[2])), CanvasRound(double(mCanvasRect[3]))};
}

// Any unit other than inches and centimetres counts as pixels. At 300 pixels per inch, 2 inches
// give 600 pixels, and so do 5.08 centimetres.
double HMCanvasSizeDialog::sizeUnitValueToPixels(char unit, double value) const {
  if (unit == kCanvasUnitInches) return value * mResolution;
  if (unit == kCanvasUnitCentimeters) return value * (mResolution / 2.54);
  return value;
}

// The size that Apply is measured against. The caller's rectangle wins over the document's size,
// even after a Reset has put the document's size into the fields.
_QVSize HMCanvasSizeDialog::ReferenceSize() const {
  if (mInitialRect)
    return _QVSize{CanvasRound(double(mInitialRect->width)), CanvasRound(double(mInitialRect->height))};
  return mDoc ? mDoc->GetCanvasSize() : _QVSize{0, 0};
}

// Shows mCanvasRect in the given unit. Signals are blocked because setValue could otherwise come
// back through onWidthChanged or onHeightChanged and scale the sizes again; the former blocking
// state is put back afterwards.
void HMCanvasSizeDialog::updateWidthAndHeightEditControls(char unit) {
  const double width = mCanvasRect[2];
  const double height = mCanvasRect[3];
  const bool widthBlocked = mUi->mWidthEdit->blockSignals(true);
  const bool heightBlocked = mUi->mHeightEdit->blockSignals(true);
  if (unit == kCanvasUnitInches) {
    mUi->mWidthEdit->setValue(width / mResolution);
    mUi->mHeightEdit->setValue(height / mResolution);
  } else if (unit == kCanvasUnitCentimeters) {
    mUi->mWidthEdit->setValue(width / mResolution * 2.54);
    mUi->mHeightEdit->setValue(height / mResolution * 2.54);
  } else if (unit == kCanvasUnitPixels) {
    mUi->mWidthEdit->setValue(std::trunc(width));
    mUi->mHeightEdit->setValue(std::trunc(height));
  }
  mUi->mWidthEdit->blockSignals(widthBlocked);
  mUi->mHeightEdit->blockSignals(heightBlocked);
  const _QVSize reference = ReferenceSize();
  const _QVSize now = canvasSize();
  // Apply is offered only when the size differs in whole pixels, so a change that rounds away
  // leaves it disabled, as does a new resolution that keeps the pixel size.
  mUi->buttonBox->button(QDialogButtonBox::Ok)
      ->setEnabled(now.width != reference.width || now.height != reference.height);
  mWidthEdited = false;
  mHeightEdited = false;
}

// With proportions locked, the height comes from the original pair, not from the last height, so
// rounding does not pile up over many edits. From 800 x 600, a width of 400 pixels gives 600 *
// (400 / 800) = 300. A zero original width skips this, as it would be the divisor.
void HMCanvasSizeDialog::onWidthChanged(double value) {
  const char unit = mUi->mWidthSizeUnitComboBox->sizeUnit();
  const double pixels = sizeUnitValueToPixels(unit, value);
  if (mUi->mLockProportionsCheckbox->isChecked() && mOriginalSize[0] > 0)
    mCanvasRect[3] = float(mOriginalSize[1] * (pixels / mOriginalSize[0]));
  mCanvasRect[2] = float(pixels);
  updateWidthAndHeightEditControls(unit);
  mWidthEdited = true;
}

// The mirror of onWidthChanged: from 800 x 600, a height of 300 gives a width of 400.
void HMCanvasSizeDialog::onHeightChanged(double value) {
  const char unit = mUi->mHeightSizeUnitComboBox->sizeUnit();
  const double pixels = sizeUnitValueToPixels(unit, value);
  if (mUi->mLockProportionsCheckbox->isChecked() && mOriginalSize[1] > 0)
    mCanvasRect[2] = float(mOriginalSize[0] * (pixels / mOriginalSize[1]));
  mCanvasRect[3] = float(pixels);
  updateWidthAndHeightEditControls(unit);
  mHeightEdited = true;
}

void HMCanvasSizeDialog::onResolutionChanged(double value) {
  const double resolution =
      mUi->mResolutionComboBox->densityUnit() == kCanvasDensityPerCentimeter ? value * 2.54 : value;
  // The negated comparison also turns away NaN.
  if (resolution == mResolution || !(resolution > 0)) return;
  const char unit = mUi->mWidthSizeUnitComboBox->sizeUnit();
  // In inches or centimetres the printed size is held and the pixels follow: 600 pixels at 300 per
  // inch are 2 inches, and at 150 per inch become 300 pixels. In pixels the count stays. The old
  // mResolution is needed for the ratio, so it is replaced only afterwards.
  if (unit == kCanvasUnitInches || unit == kCanvasUnitCentimeters) {
    mCanvasRect[2] = float(mCanvasRect[2] * (resolution / mResolution));
    mCanvasRect[3] = float(mCanvasRect[3] * (resolution / mResolution));
  }
  mResolution = resolution;
  updateWidthAndHeightEditControls(unit);
}

// Changes only how the resolution is shown: 300 per inch reads about 118.11 per centimetre, while
// mResolution stays 300. The field is silent meanwhile, so the converted number is not taken for a
// new resolution.
void HMCanvasSizeDialog::onDensityUnitChanged(char unit) {
  const bool blocked = mUi->mResolutionEdit->blockSignals(true);
  if (unit == kCanvasDensityPerInch) mUi->mResolutionEdit->setValue(mResolution);
  if (unit == kCanvasDensityPerCentimeter) mUi->mResolutionEdit->setValue(mResolution / 2.54);
  mUi->mResolutionEdit->blockSignals(blocked);
  mDensityUnit = unit;
}

// Either combo box leads here, and the other is brought to the same unit. Blocking its signal
// keeps the slot from calling itself.
void HMCanvasSizeDialog::onSizeUnitChanged(char unit) {
  for (HMSizeUnitComboBox* combo : {mUi->mWidthSizeUnitComboBox, mUi->mHeightSizeUnitComboBox}) {
    if (combo->sizeUnit() == unit) continue;
    const bool blocked = combo->blockSignals(true);
    combo->setSizeUnit(unit);
    combo->blockSignals(blocked);
  }
  updateWidthAndHeightEditControls(unit);
}

void HMCanvasSizeDialog::onResetButtonPressed() {
  // A result of 0 also proves that mDoc is not null, which the next line relies on.
  if (initialize() != 0) return;
  const _QVSize size = mDoc->GetCanvasSize();
  // initialize has restored the caller's rectangle if there is one; Reset goes back to the
  // document's own size instead, and makes that the new base for the proportions.
  mCanvasRect[0] = mCanvasRect[1] = 0;
  mCanvasRect[2] = float(size.width);
  mCanvasRect[3] = float(size.height);
  updateWidthAndHeightEditControls(mUi->mWidthSizeUnitComboBox->sizeUnit());
  mOriginalSize[0] = size.width;
  mOriginalSize[1] = size.height;
  if (QVQtSysInfo::isMacPlatform()) repaint();
  mWidthEdited = false;
  mHeightEdited = false;
}

// Runs on accept only, so cancelling leaves the stored unit alone. The width's combo box speaks
// for both, as onSizeUnitChanged keeps them equal.
void HMCanvasSizeDialog::onAccepted() {
  HMSettings::sharedInstance()->setCanvasSizeUnit(mUi->mWidthSizeUnitComboBox->sizeUnit());
}
