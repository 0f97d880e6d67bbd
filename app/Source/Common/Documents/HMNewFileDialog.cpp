// The new document dialog.
#include "HMNewFileDialog.h"

#include <QCoreApplication>
#include <QPushButton>

#include "HMSettings.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageLimits.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"
#include "ZarvoMessageBox.h"
#include "ui_HMNewFileDialog.h"

namespace {

// The double nearest to 1 / 2.54.
constexpr double kNewFileCentimetersPerInchInverse = 0.39370078740157477;
// Size unit codes as the unit combo boxes report them and as createDoc writes them into the
// document, so the values cannot be changed here alone.
constexpr char kNewFileInches = 1;
constexpr char kNewFileCentimeters = 2;
constexpr char kNewFilePixels = 3;
// Density unit codes, shared in the same way with the resolution combo box and the call that
// creates the document.
constexpr int kNewFilePerInch = 1;
constexpr int kNewFilePerCentimeter = 2;
// The longest side a new document may have, whatever the process-wide pixel limit.
constexpr double kNewFileMaxSide = 300000;
// Counted in UTF-8 bytes, not characters: 66 characters of three bytes each make 198 and pass, 67
// make 201 and are refused.
constexpr int kNewFileMaxNameBytes = 200;
// The normal blend mode's four-character code, "norm".
constexpr uint32_t kNewFileBlendNormal = 0x6E6F726D;

// Width and height are in inches; rows that are not a size hold zeros.
struct NewFilePreset {
  const char* text;
  double width;
  double height;
};

// A row's position here is also its index in the combo box, where the separator takes a place too:
// rows 0 to 6 are sizes, 7 is the separator and 8 is Custom. Adding or moving a row keeps working
// only while both follow the same order.
constexpr NewFilePreset kPresetsArray[] = {
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "13 x 19 inches"), 13, 19},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "11 x 17 inches"), 11, 17},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "8.5 x 11 inches"), 8.5, 11},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "8 x 10 inches"), 8, 10},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "5 x 7 inches"), 5, 7},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "4 x 6 inches"), 4, 6},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "2 x 3 inches"), 2, 3},
    {"-", 0, 0},
    {QT_TRANSLATE_NOOP("HMNewFileDialog", "Custom"), 0, 0},
};
constexpr int kPresetCount = int(sizeof(kPresetsArray) / sizeof(kPresetsArray[0]));

QString PresetText(int index) { return QCoreApplication::translate("HMNewFileDialog", kPresetsArray[index].text); }

// Adding a half before truncating rounds a positive size to the nearest pixel: 8.5 cm at 300 per
// inch is 1003.94 and gives 1004.
int NewFileRound(double value) { return int(float(value) + 0.5f); }

}  // namespace

HMNewFileDialog::HMNewFileDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mUi(new Ui::HMNewFileDialog) {
  mUi->setupUi(this);
  for (ZarvoDoubleLineEditBase* edit : {mUi->mWidthEdit, mUi->mHeightEdit, mUi->mResolutionEdit})
    edit->setRange(1, 30000);
  for (int index = 0; index < kPresetCount; ++index) {
    const QString text = PresetText(index);
    if (text == "-")
      mUi->mPresetComboBox->insertSeparator(index);
    else
      mUi->mPresetComboBox->addItem(text, index);
  }
  HMUtils::fillColorProfilePopup(mUi->mRGBColorProfileComboBox, HMSettings::sharedInstance()->workingColorSpace(),
                                 true);
  // 3900 by 5700 pixels at 300 per inch is 13 by 19 inches, the first preset, which the combo box
  // selects when its first item is added.
  mResolution = 300;
  mWidthInPixels = 3900;
  mHeightInPixels = 5700;
  mUi->mNameEdit->setText(HMUtils::untitled());
  mUi->mNameEdit->selectAll();
  mUi->mNameHint->setVisible(false);
  const bool german = QVQtLocale::isGermanLanguage();
  const char sizeUnit = german ? kNewFileCentimeters : kNewFileInches;
  mUi->mWidthSizeUnitComboBox->setSizeUnit(sizeUnit);
  mUi->mHeightSizeUnitComboBox->setSizeUnit(sizeUnit);
  mUi->mResolutionComboBox->setDensityUnit(german ? kNewFilePerCentimeter : kNewFilePerInch);
  // The resolution stays stored per inch; this only writes it into the field in the unit just
  // chosen.
  onDensityUnitChanged(char(german ? kNewFilePerCentimeter : kNewFilePerInch));
  updateWidthAndHeightEditControls(sizeUnit);

  // Connected after the fields are filled, so the setup above triggers none of these handlers.
  // Because onAccepted is virtual, this connection reaches a subclass's override.
  connect(this, &QDialog::accepted, this, &HMNewFileDialog::onAccepted);
  connect(mUi->mPresetComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &HMNewFileDialog::onPresetIndexChanged);
  connect(mUi->mWidthSizeUnitComboBox, &HMSizeUnitComboBox::sizeUnitChanged, this, &HMNewFileDialog::onSizeUnitChanged);
  connect(mUi->mHeightSizeUnitComboBox, &HMSizeUnitComboBox::sizeUnitChanged, this,
          &HMNewFileDialog::onSizeUnitChanged);
  connect(mUi->mSwapWidthAndHeightButton, &QToolButton::clicked, this, &HMNewFileDialog::onSwapWidthAndHeightClicked);
  connect(mUi->mResolutionComboBox, &HMDensityUnitComboBox::densityUnitChanged, this,
          &HMNewFileDialog::onDensityUnitChanged);
  connect(mUi->mWidthEdit, &ZarvoDoubleLineEditBase::valueChanged, this, &HMNewFileDialog::onWidthChanged);
  connect(mUi->mHeightEdit, &ZarvoDoubleLineEditBase::valueChanged, this, &HMNewFileDialog::onHeightChanged);
  connect(mUi->mResolutionEdit, &ZarvoDoubleLineEditBase::valueChanged, this, &HMNewFileDialog::onResolutionChanged);
  // textEdited fires only for typing by the user, so values set by the code do not turn the preset
  // into Custom.
  connect(mUi->mWidthEdit, &QLineEdit::textEdited, this, &HMNewFileDialog::setCustomPreset);
  connect(mUi->mHeightEdit, &QLineEdit::textEdited, this, &HMNewFileDialog::setCustomPreset);
  connect(mUi->mNameEdit, &QLineEdit::textChanged, this, &HMNewFileDialog::onNameEdited);
}

HMNewFileDialog::~HMNewFileDialog() {
  // The document from getDoc() goes with the dialog unless the caller has retained it.
  if (mNewDoc) QVDocRelease(mNewDoc);
  delete mUi;
}

void HMNewFileDialog::setNameIsFileName(bool fileName) {
  mNameIsFileName = fileName;
  // The text may have been entered before the rule applied, so the hint and the OK button are
  // brought up to date now.
  onNameEdited();
}

// Tests forbidden characters first, then a leading full stop, then the length, and returns the
// first problem found. An empty name is accepted.
QString HMNewFileDialog::nameProblem() const {
  if (!mNameIsFileName) return QString();
  const QString name = mUi->mNameEdit->text();
  static const QString kRefused = QStringLiteral("/\\?:*|<>\"");
  for (QChar c : name)
    if (c == QChar(0) || kRefused.contains(c)) return tr("A name cannot contain / \\ ? : * | < > or \".");
  if (name.startsWith('.')) return tr("A name cannot start with a full stop.");
  if (name.toUtf8().size() > kNewFileMaxNameBytes) return tr("The name is too long.");
  return QString();
}

// Runs on every text change and lets nameProblem decide the hint and the OK button together, so a
// disabled button comes with its reason.
void HMNewFileDialog::onNameEdited() {
  const QString problem = nameProblem();
  mUi->mNameHint->setText(problem);
  mUi->mNameHint->setVisible(!problem.isEmpty());
  mUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

// Inches are multiplied by the resolution, centimetres by the resolution divided by 2.54, and any
// other unit passes through as pixels. At 300 per inch, 10 cm gives about 1181.1; the result is
// not rounded here.
double HMNewFileDialog::sizeUnitValueToPixels(char unit, double value) const {
  if (unit == kNewFileInches) return value * mResolution;
  if (unit == kNewFileCentimeters) return value * (mResolution * kNewFileCentimetersPerInchInverse);
  return value;
}

// The inverse of sizeUnitValueToPixels: shows the stored pixel size in the given unit without
// changing it. 3900 pixels at 300 per inch show as 13 inches.
void HMNewFileDialog::updateWidthAndHeightEditControls(char unit) {
  double width = 0;
  double height = 0;
  if (unit == kNewFileInches) {
    width = mWidthInPixels / mResolution;
    height = mHeightInPixels / mResolution;
  } else if (unit == kNewFileCentimeters) {
    width = mWidthInPixels / (mResolution * kNewFileCentimetersPerInchInverse);
    height = mHeightInPixels / (mResolution * kNewFileCentimetersPerInchInverse);
  } else if (unit == kNewFilePixels) {
    width = mWidthInPixels;
    height = mHeightInPixels;
  } else {
    // An unknown unit leaves the fields as they are.
    return;
  }
  // Without blocking, the values written here would come back through onWidthChanged and
  // onHeightChanged as if edited and overwrite the stored pixel size.
  const bool widthBlocked = mUi->mWidthEdit->blockSignals(true);
  const bool heightBlocked = mUi->mHeightEdit->blockSignals(true);
  mUi->mWidthEdit->setValue(width);
  mUi->mHeightEdit->setValue(height);
  mUi->mWidthEdit->blockSignals(widthBlocked);
  mUi->mHeightEdit->blockSignals(heightBlocked);
}

// Tells the real sizes from the separator and Custom. Both sides of the comparison are translated
// the same way, so it works in any language.
bool HMNewFileDialog::isPreset(int index) const {
  if (index < 0 || index >= kPresetCount) return false;
  const QString text = PresetText(index);
  return text != "-" && text != QCoreApplication::translate("HMNewFileDialog", "Custom");
}

void HMNewFileDialog::onPresetIndexChanged(int index) {
  if (!isPreset(index)) return;
  // Presets are in inches and mResolution is per inch, so 8 x 10 at 300 gives 2400 by 3000 pixels.
  // The fields then switch to inches and show 8 and 10.
  mWidthInPixels = mResolution * kPresetsArray[index].width;
  mHeightInPixels = mResolution * kPresetsArray[index].height;
  onSizeUnitChanged(kNewFileInches);
}

void HMNewFileDialog::setCustomPreset() {
  QComboBox* presets = mUi->mPresetComboBox;
  // Custom or the separator is already selected, so there is nothing to change; a box with no
  // selection goes on and gets Custom.
  if (presets->currentIndex() >= 0 && !isPreset(presets->currentIndex())) return;
  const int custom = presets->findText(QCoreApplication::translate("HMNewFileDialog", "Custom"), Qt::MatchExactly);
  const bool blocked = presets->blockSignals(true);
  presets->setCurrentIndex(custom);
  presets->blockSignals(blocked);
}

// Keeps width and height on one unit whichever box was changed. The pixel size stays and only the
// shown numbers are converted: 13 inches become 33.02 cm.
void HMNewFileDialog::onSizeUnitChanged(char unit) {
  for (HMSizeUnitComboBox* combo : {mUi->mWidthSizeUnitComboBox, mUi->mHeightSizeUnitComboBox}) {
    if (combo->sizeUnit() == unit) continue;
    // Blocked so that setting the other box does not call this slot again.
    const bool blocked = combo->blockSignals(true);
    combo->setSizeUnit(unit);
    combo->blockSignals(blocked);
  }
  updateWidthAndHeightEditControls(unit);
}

void HMNewFileDialog::onSwapWidthAndHeightClicked() {
  // Swapping the stored pixels rather than the field texts lets the usual conversion refill both
  // fields.
  std::swap(mWidthInPixels, mHeightInPixels);
  updateWidthAndHeightEditControls(mUi->mWidthSizeUnitComboBox->sizeUnit());
}

void HMNewFileDialog::onDensityUnitChanged(char unit) {
  const bool blocked = mUi->mResolutionEdit->blockSignals(true);
  if (unit == kNewFilePerInch) mUi->mResolutionEdit->setValue(mResolution);
  if (unit == kNewFilePerCentimeter) mUi->mResolutionEdit->setValue(mResolution * kNewFileCentimetersPerInchInverse);
  mUi->mResolutionEdit->blockSignals(blocked);
}

void HMNewFileDialog::onWidthChanged(double value) {
  mWidthInPixels = sizeUnitValueToPixels(mUi->mWidthSizeUnitComboBox->sizeUnit(), value);
}

void HMNewFileDialog::onHeightChanged(double value) {
  mHeightInPixels = sizeUnitValueToPixels(mUi->mHeightSizeUnitComboBox->sizeUnit(), value);
}

// Keeps the size shown in the fields and recomputes the pixels: 4 inches go from 1200 to 600
// pixels when 300 per inch becomes 150. With pixels as the unit the pixel size does not change.
void HMNewFileDialog::onResolutionChanged(double value) {
  const int density = mUi->mResolutionComboBox->densityUnit();
  if (density == kNewFilePerInch) mResolution = value;
  // Stored per inch whatever the field shows, so 100 per centimetre becomes 254.
  if (density == kNewFilePerCentimeter) mResolution = value * 2.54;
  // One unit serves both fields because onSizeUnitChanged keeps the two boxes equal.
  const char unit = mUi->mWidthSizeUnitComboBox->sizeUnit();
  mWidthInPixels = sizeUnitValueToPixels(unit, mUi->mWidthEdit->value());
  mHeightInPixels = sizeUnitValueToPixels(unit, mUi->mHeightEdit->value());
}

// Reads the field and not mWidthInPixels, so the answer matches what is shown.
int HMNewFileDialog::pixelWidth() const {
  return NewFileRound(sizeUnitValueToPixels(mUi->mWidthSizeUnitComboBox->sizeUnit(), mUi->mWidthEdit->value()));
}

int HMNewFileDialog::pixelHeight() const {
  return NewFileRound(sizeUnitValueToPixels(mUi->mHeightSizeUnitComboBox->sizeUnit(), mUi->mHeightEdit->value()));
}

void HMNewFileDialog::accept() {
  // accept() can be called without the OK button, so a disabled button alone would not stop a
  // refused name. Returning here leaves the dialog open.
  if (!nameProblem().isEmpty()) return;
  // The fields hold at most 30000 in their unit, which at a high resolution is far more than
  // a document can have: refuse before anything is made.
  const double width = sizeUnitValueToPixels(mUi->mWidthSizeUnitComboBox->sizeUnit(), mUi->mWidthEdit->value());
  const double height = sizeUnitValueToPixels(mUi->mHeightSizeUnitComboBox->sizeUnit(), mUi->mHeightEdit->value());
  const double limit = double(QVImageGetPixelLimit());
  // The side limit comes first, so the conversions to whole numbers only see values in range, and
  // the product is taken in double to avoid integer overflow. 30000 inches at 300 per inch would
  // be 9000000 pixels, far over the side limit.
  if (width + 0.5 > kNewFileMaxSide || height + 0.5 > kNewFileMaxSide ||
      double(int64_t(width + 0.5)) * double(int64_t(height + 0.5)) > limit) {
    ZarvoMessageBox box(windowTitle(), tr("The document is too large."), this);
    box.setInformativeText(tr("The size asked is %1 x %2 pixels.")
                               .arg(QString::number(int64_t(width + 0.5)), QString::number(int64_t(height + 0.5))));
    box.setStandardButtons(QMessageBox::Ok);
    box.setIcon(QMessageBox::Warning);
    box.exec();
    return;
  }
  // Emits accepted, which starts onAccepted and with it the making of the document.
  QDialog::accept();
}

// Returns 0 on every path, including when no document could be made, so callers test mNewDoc
// instead.
int HMNewFileDialog::createDoc() {
  // The stored pixel sizes are taken again from the fields, so the document has the size on
  // display.
  onWidthChanged(mUi->mWidthEdit->value());
  onHeightChanged(mUi->mHeightEdit->value());
  const int width = NewFileRound(mWidthInPixels);
  const int height = NewFileRound(mHeightInPixels);
  int depth = 16;
  bool originalEight = false;
  // The dialog is already hidden when accepted is emitted, so isVisible() would be false for every
  // box. isVisibleTo asks whether this box was hidden on its own.
  if (mUi->mBitDepthComboBox->currentIndex() == 0 && mUi->mBitDepthComboBox->isVisibleTo(this)) {
    depth = 8;
    originalEight = true;
  }
  if (mNewDoc) QVDocRelease(mNewDoc);
  // The resolution is passed as shown, together with its unit code, and not as the per-inch
  // mResolution.
  mNewDoc = QVDocCreateWithParams(_QVRect{0, 0, width, height}, kQVColorSpaceRGB, depth, 4,
                                  mUi->mResolutionComboBox->densityUnit(), mUi->mResolutionEdit->value(),
                                  mUi->mResolutionEdit->value());
  if (!mNewDoc) return 0;
  if (originalEight) QVDocSetOptions(mNewDoc, 2);
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(mUi->mNameEdit->text()));
  QVDocSetName(mNewDoc, name.get());
  QVQtCF::Ref<CFStringRef> profileName(
      QVQtCF::createString(mUi->mRGBColorProfileComboBox->currentData().toString()));
  // If the chosen profile cannot be made, the document keeps the one it was created with.
  if (QVColorProfileRef profile = QVColorProfileCreateDeviceNamed(profileName.get())) {
    QVDocSetColorProfile(mNewDoc, profile);
    QVColorProfileRelease(profile);
  }
  QVDocSetSizeUnitX(mNewDoc, uint8_t(mUi->mWidthSizeUnitComboBox->sizeUnit()));
  QVDocSetSizeUnitY(mNewDoc, uint8_t(mUi->mHeightSizeUnitComboBox->sizeUnit()));
  return 0;
}

// Gives the new document one layer of its full size. A subclass that overrides this slot has to
// call createDoc itself.
void HMNewFileDialog::onAccepted() {
  createDoc();
  if (!mNewDoc) return;
  QVQtCF::Ref<CFStringRef> layerName(QVQtCF::createString(tr("Layer 0")));
  QVLayerRef layer = QVDocAddLayerParams(mNewDoc, layerName.get(), QVDocGetBounds(mNewDoc), false, 1, 0, -1);
  // From here on a failure leaves the document in place, so getDoc() still returns it.
  if (!layer) return;
  const int result = QVLayerCreateImage(layer);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return;
  }
  // Needs the image made by QVLayerCreateImage above, so it runs only once that has succeeded.
  QVImageFill(QVLayerGetImage(layer), 0);
  QVLayerSetBlend(layer, kNewFileBlendNormal);
  QVLayerSetTarget(layer, 1);
}
