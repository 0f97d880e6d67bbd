// The lens correction pane: its form, the lens database's lists, the photo's lens, the profile
// chosen as one undo step, and the manual corrections' control table.
#include "QVCoreStackPaneLensCorrection.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QShowEvent>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneLensCorrection.h"

const char* const QVCoreStackPaneLensCorrection::kCtrlsR = R"([
{"widget":"distortionSlider","label":"distortionLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDistortionKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"defringeExSlider","label":"defringeExLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDefringeExStrengthKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeVignetteKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"midpointSlider","label":"midpointLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeVignetteMidPointKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"}
])";

namespace {
const QString kLensCorrectionKind = QStringLiteral("lens_correction");
const char* const kManualKeys[] = {"RAWDecodeDistortionKey", "RAWDecodeDefringeExStrengthKey", "RAWDecodeVignetteKey",
                                   "RAWDecodeVignetteMidPointKey"};

QStringList TextsOf(CFArrayRef array) {
  QStringList texts;
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) texts << QVQtCF::toQString(CFArrayGetValueAtIndex(array, i));
  if (array) CFRelease(array);
  texts.sort(Qt::CaseInsensitive);
  return texts;
}

// Each word's first letter upper-case ("carl zeiss" -> "Carl Zeiss"), the rest as given.
QString Capitalised(const QString& text) {
  QString out = text;
  bool start = true;
  for (QChar& c : out) {
    if (start && c.isLetter()) c = c.toUpper();
    start = c.isSpace();
  }
  return out;
}

const char* const kContext = "QVCoreStackPaneLensCorrection";

using QVCoreStackPaneTable::Caption;
const Caption kLensCaptions[] = {
    {"distortionSlider", "distortionLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Distortion")},
    {"defringeExSlider", "defringeExLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Strength")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Amount")},
    {"midpointSlider", "midpointLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Midpoint")},
};
}  // namespace

QVCoreStackPaneLensCorrection::QVCoreStackPaneLensCorrection(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneLensCorrection) {
  mUi->setupUi(this);
  nameCaptions(kLensCaptions, std::size(kLensCaptions), kContext);
  // Where its buttons and the Distortion field are on the screen, each time that changes (the
  // column scrolls): the program's trace.
  for (QWidget* w : {static_cast<QWidget*>(mUi->autoButton), static_cast<QWidget*>(mUi->makeComboBox),
                     static_cast<QWidget*>(mUi->lensComboBox), static_cast<QWidget*>(mUi->manualAdvWidget)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  HMPlaceTrace::watch(mUi->distortionSlider->lineEdit(), QStringLiteral("pane: edit distortionSlider"));
  // The lens data goes to the log only where the engine's lens logging is on (a developer's switch).
  mUi->matchLensButton->setVisible(QVImageFormatGetLensCorrectionLogging());
  connect(mUi->autoButton, &QPushButton::clicked, this, &QVCoreStackPaneLensCorrection::onResetClicked);
  connect(mUi->manualAdvWidget, &ZarvoAdvancedWidget::expandedChanged, this,
          &QVCoreStackPaneLensCorrection::onManualAdvWidgetExpanded);
  mUi->manualAdvWidget->setExpanded(true);
  initializeLensDataControls();
}

QVCoreStackPaneLensCorrection::~QVCoreStackPaneLensCorrection() { delete mUi; }

QVCoreStackBundleColorTone* QVCoreStackPaneLensCorrection::tone() const {
  return dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
}

void QVCoreStackPaneLensCorrection::initializeLensDataControls() {
  mUi->lensInfoLineEdit->setStyleSheet(QStringLiteral("ZarvoLabel { padding-left: 2px; }"));
  const QStringList makers = TextsOf(QVImageFormatCreateLensMakersList());
  for (const QString& maker : makers) {
    const QString shown = Capitalised(maker);
    mUi->makeComboBox->addItem(shown, shown.toLower());
  }
  mUi->makeComboBox->setCurrentIndex(-1);
  mUi->lensComboBox->setCurrentIndex(-1);
  mUi->makeComboBox->setMaxVisibleItems(std::max(1, int(makers.size())));
  mUi->lensComboBox->setMaxVisibleItems(std::max(1, int(makers.size())));
  connect(mUi->makeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPaneLensCorrection::onLensMakerChanged);
  connect(mUi->lensComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPaneLensCorrection::onLensModelChanged);
  connect(mUi->matchLensButton, &QPushButton::clicked, this, &QVCoreStackPaneLensCorrection::onMatchLensButtonClicked);
}

int QVCoreStackPaneLensCorrection::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  setBundleClassID(kLensCorrectionKind);
  // The switch of the bundle it views is the tone pane's: here it would turn the whole develop off.
  setOnOffVisible(false);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  if (stackCtrlr() && stackCtrlr()->hasPixels()) initializeLensInfo();
  return 0;
}

int QVCoreStackPaneLensCorrection::reinitialize(_QVCoreStackPaneParams& params) {
  const int result = QVCoreStackPane::reinitialize(params);
  setBundleClassID(kLensCorrectionKind);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  if (bundle()) initializeLensInfo();
  mLensRefreshPending = true;
  return 0;
}

int QVCoreStackPaneLensCorrection::reload() {
  const int result = QVCoreStackPane::reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  updateLensDataControls();
  return 0;
}

void QVCoreStackPaneLensCorrection::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  mUi->manualWidget->setVisible(mUi->manualAdvWidget->isExpanded());
  if (mLensRefreshPending && bundle()) {
    mLensRefreshPending = false;
    initializeLensInfo();
    updateLensDataControls();
    updateManualAdvShowHideState();
  }
}

QString QVCoreStackPaneLensCorrection::lensInfoText() const { return mLensInfo; }

void QVCoreStackPaneLensCorrection::initializeLensInfo() {
  QVCoreStackCtrlr::LensData lens;
  const bool raw = stackCtrlr() && stackCtrlr()->originalLensData(lens) == 0;
  // The lens model alone when it begins with its make; else the make, a space and the model.
  QString info = lens.lensModel.startsWith(lens.lensMake)
                     ? lens.lensModel
                     : QCoreApplication::translate(kContext, "%1%2%3")
                           .arg(lens.lensMake, lens.lensMake.isEmpty() ? QString() : QStringLiteral(" "), lens.lensModel);
  const bool enable = raw && lens.focalLength > 0;
  if (!info.isEmpty()) {
    mPlaceholder = QCoreApplication::translate(kContext, "No Match");
  } else {
    info = QCoreApplication::translate(kContext, "No Info");
    mPlaceholder.clear();
  }
  mLensInfo = info;
  mUi->lensInfoLineEdit->setElidedText(info, Qt::ElideRight);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens info ") + info);
  mUi->makeComboBox->setPlaceholderText(mPlaceholder);
  mUi->lensComboBox->setPlaceholderText(mPlaceholder);
  mUi->makeComboBox->setEnabled(enable);
  mUi->lensComboBox->setEnabled(enable && mUi->lensComboBox->count() > 0);
  mUi->autoButton->setEnabled(enable && !lens.lensModel.isEmpty());
}

void QVCoreStackPaneLensCorrection::loadLensModels(const QString& maker) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(maker));
  const QStringList models = TextsOf(QVImageFormatCreateLensModelsList(name.get()));
  const QSignalBlocker block(mUi->lensComboBox);
  mUi->lensComboBox->clear();
  QString last;
  for (const QString& model : models) {
    if (model == last) continue;
    mUi->lensComboBox->addItem(model, model);
    last = model;
  }
  mUi->lensComboBox->setCurrentIndex(-1);
  mUi->lensComboBox->setEnabled(mUi->makeComboBox->isEnabled() && mUi->lensComboBox->count() > 0);
}

void QVCoreStackPaneLensCorrection::updateLensDataControls() {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle) return;
  const QString maker = bundle->lensMaker(), model = bundle->lensModel();
  if (maker.toLower() != mUi->makeComboBox->currentData().toString()) loadLensModels(maker);
  const QSignalBlocker blockMake(mUi->makeComboBox), blockLens(mUi->lensComboBox);
  mUi->makeComboBox->setCurrentIndex(maker.isEmpty() ? -1 : mUi->makeComboBox->findData(maker.toLower()));
  mUi->lensComboBox->setCurrentIndex(model.isEmpty() ? -1 : mUi->lensComboBox->findText(model, Qt::MatchExactly));
}

void QVCoreStackPaneLensCorrection::updateManualAdvShowHideState() {
  QVCoreStackBundleColorTone* bundle = tone();
  QVCoreStackItem* raw = bundle ? bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2")) : nullptr;
  bool manual = false;
  for (const char* key : kManualKeys)
    if (raw) manual |= raw->paramFloat(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(key))).get()) != 0;
  mUi->manualAdvWidget->setExpanded(manual || mUi->makeComboBox->currentIndex() < 0 ||
                                    mUi->lensComboBox->currentIndex() < 0);
}

void QVCoreStackPaneLensCorrection::onManualAdvWidgetExpanded(bool expanded) { mUi->manualWidget->setVisible(expanded); }

void QVCoreStackPaneLensCorrection::writeLens(const QString& maker, const QString& model, bool clearManual,
                                              const QString& text) {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle || !stackCtrlr()) return;
  QVCoreStackItem* raw = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
  const bool recorded = recordBundleStep(
      [&] {
        bool changed = bundle->setLensData(maker, model);
        if (clearManual && raw)
          for (const char* key : kManualKeys) {
            QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
            changed |= raw->resetKey(name.get());
          }
        return changed;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(text, model.isEmpty() ? maker : model); });
  if (!recorded) return;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens profile %1 %2").arg(maker, model));
  stackCtrlr()->stackChanged(false);
  reload();
}

void QVCoreStackPaneLensCorrection::onLensMakerChanged(int index) {
  const QString maker = mUi->makeComboBox->itemText(index);
  loadLensModels(maker);
  writeLens(maker, QString(), false, QCoreApplication::translate(kContext, "Lens Make"));
}

void QVCoreStackPaneLensCorrection::onLensModelChanged(int index) {
  if (index < 0) return;
  writeLens(mUi->makeComboBox->currentText(), mUi->lensComboBox->itemText(index), false,
            QCoreApplication::translate(kContext, "Lens Profile"));
}

void QVCoreStackPaneLensCorrection::onResetClicked() {
  // The photo's own lens as the database knows it, and no manual corrections.
  QString maker, model;
  if (stackCtrlr()) stackCtrlr()->matchedLensProfile(maker, model);
  writeLens(Capitalised(maker), model, true, QCoreApplication::translate(kContext, "Auto Lens Correction"));
  updateManualAdvShowHideState();
}

void QVCoreStackPaneLensCorrection::onMatchLensButtonClicked() {
  QVCoreStackCtrlr::LensData lens;
  if (!stackCtrlr() || stackCtrlr()->originalLensData(lens) != 0 || !QVImageFormatGetLensCorrectionLogging()) return;
  const auto line = [](const char* format, const QString& value) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(value));
    QVQtCF::Ref<CFStringRef> shape(QVQtCF::createString(QString::fromLatin1(format)));
    QVLogWithParams(3, CFSTR("LensCorrection"), 0, shape.get(), text.get());
  };
  const auto yesNo = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
  line("Lens Info: %@", lensInfoText());
  line("Lens Make: %@", mUi->makeComboBox->currentText());
  line("Lens Model: %@", mUi->lensComboBox->currentText());
  line("HMSettings applyLensCorrectionToRaw: %@", yesNo(HMSettings::sharedInstance()->applyLensCorrectionToRaw()));
  // The photo's lens record as the engine reads it (names as data).
  QVQtCF::Ref<CFStringRef> cameraMake(QVQtCF::createString(lens.cameraMake)), cameraModel(QVQtCF::createString(lens.cameraModel));
  QVQtCF::Ref<CFStringRef> lensMake(QVQtCF::createString(lens.lensMake)), lensModel(QVQtCF::createString(lens.lensModel));
  QVImageFormatDumpLensData(cameraMake.get(), cameraModel.get(), lensMake.get(), lensModel.get(), lens.focalLength,
                            tone() && !tone()->lensModel().isEmpty(), CFSTR("QVCoreStackPaneLensCorrection"));
}
