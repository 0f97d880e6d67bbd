// The details pane: its form, its two control tables, the AI method row and page, and its reset.
#include "QVCoreStackPaneDetails.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <functional>

#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "KTZUndoStack.h"
#include "PCChromaRebuild.h"
#include "PCStackCmdResetDetails.h"
#include "PCStackConfig.h"
#include "PCStackCtrlr.h"
#include "PCUndoCmdDenoiseAI.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVWidgets.h"
#include "QVWidgetsStyle.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneDetails.h"

// Runs the noise reduction, sharpening and deblur controls of a photo from two bundles: the tone
// and colour bundle the pane views, and the layer's AI bundle, which is made on demand. The
// classic controls are bound once in initialize, the AI sliders when an AI bundle is first met. A
// method click opens a run, rebuilds the chroma data and closes the run as one undo step or puts
// the old state back; smaller AI changes compare a snapshot with the result and push a step only
// on a difference. The layer holds the truth: reload redraws the method row and AI page from it,
// also after each change of the undo index.
const char* const QVCoreStackPaneDetails::kCtrlsR = R"([
{"widget":"sharpnessSlider","label":"sharpnessLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeSharpnessKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"thresholdSlider","label":"thresholdLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeMaskingKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"versionComboBox","label":"versionLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseVersionKey","item_type":"combo"},
{"widget":"lumaNoiseSlider","label":"lumaNoiseLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseLuminanceKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"lumaNoiseRadiusSlider","label":"lumaNoiseRadiusLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseLumaRadiusKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"chromaNoiseSlider","label":"chromaNoiseLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseChromaKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"chromaNoiseRadiusSlider","label":"chromaNoiseRadiusLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDenoiseChromaRadiusKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbRemoveHotPixels","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeRemoveHotPixelsKey","item_type":"checkbox"}
])";

// Kept apart from the first table because the AI bundle may not exist when the pane is
// initialized. bindDenoiseAI hands this table to initCtrls for the first AI bundle only; later
// bundles reuse the same records.
const char* const QVCoreStackPaneDetails::kCtrlsAI = R"([
{"widget":"aiDenoiseLumaSlider","label":"aiDenoiseLumaLabel","stack_item":"QVCoreFilterDenoiseAI","key":"LumaAmount","item_type":"sliderFloat","range":"Automatic","label_press_hold_enabled":false},
{"widget":"aiDenoiseDetailSlider","label":"aiDenoiseDetailLabel","stack_item":"QVCoreFilterDenoiseAI","key":"DetailAmount","item_type":"sliderFloat","range":"Automatic","label_press_hold_enabled":false},
{"widget":"aiDenoiseColorSlider","label":"aiDenoiseColorLabel","stack_item":"QVCoreFilterDenoiseAI","key":"ColorAmount","item_type":"sliderFloat","range":"Automatic","label_press_hold_enabled":false},
{"widget":"aiDeblurSlider","label":"aiDeblurLabel","stack_item":"QVCoreFilterDenoiseAI","key":"DeblurAmount","item_type":"sliderFloat","range":"Automatic","label_press_hold_enabled":false},
{"widget":"aiDeblurMicroSlider","label":"aiDeblurMicroLabel","stack_item":"QVCoreFilterDenoiseAI","key":"MicroSharpenAmount","item_type":"sliderFloat","range":"Automatic","label_press_hold_enabled":false}
])";

namespace {
using QVCoreStackPaneTable::Caption;
// Each row ties a slider and its label to one caption. QT_TRANSLATE_NOOP only marks the text for
// translation, so its context must stay the same as the one given to nameCaptions in the
// constructor.
const Caption kDetailsCaptions[] = {
    {"lumaNoiseSlider", "lumaNoiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Luminance")},
    {"lumaNoiseRadiusSlider", "lumaNoiseRadiusLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Detail")},
    {"chromaNoiseSlider", "chromaNoiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Color")},
    {"chromaNoiseRadiusSlider", "chromaNoiseRadiusLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Detail")},
    {"sharpnessSlider", "sharpnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Amount")},
    {"thresholdSlider", "thresholdLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Threshold")},
    {"aiDenoiseLumaSlider", "aiDenoiseLumaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Luminance")},
    {"aiDenoiseDetailSlider", "aiDenoiseDetailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Enhance Detail")},
    {"aiDenoiseColorSlider", "aiDenoiseColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Color")},
    {"aiDeblurSlider", "aiDeblurLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Deblur")},
    {"aiDeblurMicroSlider", "aiDeblurMicroLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Micro Sharpening ")},
};

// A model value of 0 means this half of the AI work is off. The two model keys together decide the
// method: denoise 2 with deblur 0 reads as method 1, denoise 0 with deblur 1 as method 2, both
// non-zero as method 3.
const CFStringRef kDenoiseModelKey = CFSTR("DenoiseAIModel");
const CFStringRef kDeblurModelKey = CFSTR("DeblurAIModel");
// While this is false the AI sliders and the model list are shown but disabled, and a click on the
// automatic luminance button is undone by a reload.
const CFStringRef kAdjustableKey = CFSTR("Adjustable");
const CFStringRef kAutoLumaKey = CFSTR("AutoLuma");
// The same key as the first AI slider's, so what the automatic luminance writes here is also what
// that slider shows.
const CFStringRef kLumaKey = CFSTR("LumaAmount");

// Null for a null bundle as well as for a bundle without the filter, so callers need to test only
// the filter to know that both exist.
QVCoreStackItem* DenoiseAIFilter(QVCoreStackBundle* bundle) {
  return bundle ? bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI")) : nullptr;
}

// The pane's own kind: the bundle it views is the tone and colour bundle.
const QString kDetailsKind = QStringLiteral("details");
}  // namespace

QVCoreStackPaneDetails::QVCoreStackPaneDetails(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneDetails) {
  mUi->setupUi(this);
  nameCaptions(kDetailsCaptions, std::size(kDetailsCaptions), "QVCoreStackPaneDetails");
  // These ids are the method numbers used by onDetailsMethodClicked and showDenoiseAI: 0 classic,
  // 1 denoise, 2 deblur, 3 both. Changing one here means changing the tests there.
  mUi->detailsMethodButtonGroup->setId(mUi->classicButton, 0);
  mUi->detailsMethodButtonGroup->setId(mUi->highNoiseButton, 1);
  mUi->detailsMethodButtonGroup->setId(mUi->deblurButton, 2);
  mUi->detailsMethodButtonGroup->setId(mUi->highNoiseDeblurButton, 3);
  mUi->highNoiseButton->setText(QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName);
  mUi->deblurButton->setText(QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName);
  mUi->highNoiseDeblurButton->setToolTip(tr("Combines %1 and %2 together. Only use this for photos that are both "
                                            "noisy and blurry")
                                             .arg(QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName,
                                                  QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName));
  QPixmap warning = QVWidgetsLoadPixmap(QStringLiteral(":/QVWidgets/Warning.png"));
  // A missing resource falls back to the style's own warning icon at 16 by 16, so the warning row
  // is never left without a picture.
  if (warning.isNull()) warning = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
  mUi->aiDenoiseWarningIcon->setPixmap(warning);
  mUi->aiDenoiseModelLabel->setText(tr("%1 Model").arg(QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName));
  // The item's data, not its position, is the model number written to the filter. The first item
  // added becomes the current one, so model 2 is the choice until a layer says otherwise.
  mUi->aiDenoiseModelCombo->addItem(tr("High Detail"), 2);
  mUi->aiDenoiseModelCombo->addItem(tr("Original"), 1);
  // The deblur's display name already says what the slider does ("AI Deblur"): it is the label.
  mUi->aiDeblurSlider->setLabelText(QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName);
  // The method in force and the automatic luminance when on read in the accent colour; the
  // method buttons keep to their captions' width in the narrow column.
  for (QPushButton* button : {mUi->classicButton, mUi->highNoiseButton, mUi->deblurButton, mUi->highNoiseDeblurButton,
                              mUi->aiDenoiseAuto}) {
    button->setStyleSheet(
        QVWidgetsReplaceThemedProperties(QStringLiteral("ZarvoButton { padding-left: 2px; padding-right: 2px; } "
                                                        "ZarvoButton:checked { color: THEME_ACCENT_COLOR; }")));
  }
  // The deblur has no automatic mode or choice of model in this pane: its model is just 0 or 1,
  // set by the method buttons.
  mUi->aiDeblurAuto->hide();
  mUi->aiDeblurModelLabel->hide();
  mUi->aiDeblurModelCombo->hide();
  mUi->aiDenoiseWarning->hide();
  // idClicked comes from a click and not from setChecked, so showDenoiseAI can check the button of
  // the method in force without starting that method again.
  connect(mUi->detailsMethodButtonGroup, &QButtonGroup::idClicked, this,
          &QVCoreStackPaneDetails::onDetailsMethodClicked);
  connect(mUi->aiDetailsLockButton, &QAbstractButton::clicked, this, &QVCoreStackPaneDetails::onDetailsAIAdjustClicked);
  connect(mUi->aiDenoiseAuto, &QAbstractButton::clicked, this, &QVCoreStackPaneDetails::onDenoiseAutoClicked);
  // Connected after the items are added, since adding the first one already changes the current
  // index.
  connect(mUi->aiDenoiseModelCombo, &QComboBox::currentIndexChanged, this,
          &QVCoreStackPaneDetails::onDenoiseModelChanged);
  for (ZarvoHSliderEditWidgetBase* slider :
       {mUi->sharpnessSlider, mUi->thresholdSlider, mUi->lumaNoiseSlider, mUi->lumaNoiseRadiusSlider,
        mUi->chromaNoiseSlider, mUi->chromaNoiseRadiusSlider, mUi->aiDenoiseLumaSlider, mUi->aiDenoiseDetailSlider,
        mUi->aiDenoiseColorSlider, mUi->aiDeblurSlider, mUi->aiDeblurMicroSlider})
    connect(slider, &ZarvoHSliderEditWidgetBase::sliderReleased, this, &QVCoreStackPaneDetails::onSliderReleased);
  // Where the sliders' handles are on the screen, as the column scrolls and values change (test
  // tooling): "pane: track NAME X Y W H handle DX DY" with the handle's centre in the track.
  watchSliderTracks({mUi->sharpnessSlider, mUi->thresholdSlider, mUi->lumaNoiseSlider, mUi->chromaNoiseSlider,
                     mUi->aiDenoiseLumaSlider, mUi->aiDeblurSlider});
  HMPlaceTrace::watch(mUi->cbRemoveHotPixels, QStringLiteral("pane: check cbRemoveHotPixels"));
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(mUi->classicButton),
                                  static_cast<QAbstractButton*>(mUi->highNoiseButton),
                                  static_cast<QAbstractButton*>(mUi->deblurButton),
                                  static_cast<QAbstractButton*>(mUi->highNoiseDeblurButton),
                                  static_cast<QAbstractButton*>(mUi->aiDetailsLockButton),
                                  static_cast<QAbstractButton*>(mUi->aiDenoiseAuto)})
    HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + button->objectName());
  // The version's choices read whole ("2017", "2020") however narrow the column is.
  mUi->versionComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  mUi->versionComboBox->setMinimumWidth(mUi->versionComboBox->minimumSizeHint().width());
  mUi->noiseMethodStackedWidget->setCurrentIndex(0);
  // The edition's noise reductions: AI alone has no Classic button, classic alone no method row.
  const HMHostConfig* edition = HMHostConfig::sharedInstance();
  // Only an edition with exactly one of the two kinds changes the form. With both, the method row
  // stays whole.
  const bool ai = edition->supportsDenoise(), classic = edition->supportsClassicDenoise();
  if (ai && !classic) {
    mUi->classicButton->hide();
    mUi->highNoiseButton->setButtonStyle(1);
  } else if (classic && !ai) {
    mUi->noiseMethodWidget->hide();
    // Hiding alone would leave the row's item in the layout; taking it out as well leaves the
    // layout nothing to place there.
    mUi->verticalLayout->removeWidget(mUi->noiseMethodWidget);
    mUi->aiDenoiseModelCombo->hide();
    mUi->aiDenoiseModelLabel->hide();
  }
}

void QVCoreStackPaneDetails::fitButtons() {
  // Each caption whole in the font the buttons are drawn with ("Auto Off" the longer of the two).
  for (QPushButton* button : {mUi->classicButton, mUi->highNoiseButton, mUi->deblurButton, mUi->highNoiseDeblurButton,
                              mUi->aiDenoiseAuto}) {
    // The font metrics are right only once the style sheet has been applied, which may not have
    // happened before the first show.
    button->ensurePolished();
    // The automatic button swaps its caption with its state, so it is measured by the longer one
    // and keeps its width when toggled.
    const QString text = button == mUi->aiDenoiseAuto ? tr("Auto Off") : button->text();
    const QFontMetrics metrics = button->fontMetrics();
    // Room for the text, one average character on each side and 8 pixels more: a 50 pixel caption
    // with an average character of 7 gives 50 + 14 + 8 = 72.
    button->setMinimumWidth(metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth() + 8);
  }
}

void QVCoreStackPaneDetails::showEvent(QShowEvent* event) {
  fitButtons();
  QVCoreStackPane::showEvent(event);
}

void QVCoreStackPaneDetails::changeEvent(QEvent* event) {
  // A new font or style makes the widths from the last show stale, so they are measured again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitButtons();
  QVCoreStackPane::changeEvent(event);
}

QVCoreStackPaneDetails::~QVCoreStackPaneDetails() {
  // Must come first: an open run still needs the controller and its bundle to put the layer back,
  // and it holds a reference that has to be released.
  endDenoiseAI(false);
  if (fBoundDenoise) fBoundDenoise->Release();
  delete mUi;
}

// Looked up anew on each call instead of being remembered, because undo, redo or another layer can
// change which bundle is there. Null without a controller.
QVCoreStackBundle* QVCoreStackPaneDetails::denoiseAIBundle() const {
  return stackCtrlr() ? stackCtrlr()->bundleForPath(QVCoreStackBundleDenoiseAIInfo::kClassID,
                                                    QVCoreStackBundleDenoiseAIInfo::kClassID)
                      : nullptr;
}

// Answers for the AI bundle alone, which this pane edits besides the one it views. A null bundle
// never matches, even when the layer has no AI bundle.
bool QVCoreStackPaneDetails::containsBundle(QVCoreStackBundle* bundle) {
  return bundle && bundle == denoiseAIBundle();
}

// Sorts the control records by bundle: those of the AI filter take their snapshot and undo step
// from the AI bundle, the others go the base pane's way.
bool QVCoreStackPaneDetails::isDenoiseAIRecord(const QVCoreStackPaneItemDesc* desc) const {
  return desc && desc->stackItemID == QLatin1String("QVCoreFilterDenoiseAI");
}

void QVCoreStackPaneDetails::bindDenoiseAI(QVCoreStackBundle* denoise) {
  // The reference held on the bound bundle keeps its address from being reused, so equal pointers
  // really mean the same bundle and there is nothing to bind.
  if (!denoise || denoise == fBoundDenoise) return;
  const bool bound = fBoundDenoise != nullptr;
  if (fBoundDenoise) fBoundDenoise->Release();
  fBoundDenoise = denoise;
  denoise->AddRef();
  // The first bundle creates the records from the table; a later one only takes the place of the
  // old bundle in them. Running initCtrls again would set the same widgets up twice.
  const int result = bound ? updateItemsBundle(denoise) : initCtrls(denoise, kCtrlsAI);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
}

// Gives the layer's AI bundle, adding one when there is none, and binds the sliders to it. On a
// failure at any stage the error is logged and the result is null, with no slider bound.
QVCoreStackBundle* QVCoreStackPaneDetails::makeDenoiseAIBundle() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  if (!stack) return nullptr;
  QVCoreStackBundle* denoise = denoiseAIBundle();
  if (!denoise) {
    QVCoreStackGroup* group = nullptr;
    QVCoreStackBundle* made = nullptr;
    if (int err = stack->makeGroup(QVCoreStackBundleDenoiseAIInfo::kClassID, group)) {
      QV_LOG_EVENT(err);
      return nullptr;
    }
    if (int err = stack->createBundleInstance(QVCoreStackBundleDenoiseAIInfo::kClassID, made)) {
      QV_LOG_EVENT(err);
      return nullptr;
    }
    const int err = stack->insertBundleAtIndex(group, made, -1);
    // The result is set before the creation reference is released below. After a successful insert
    // the layer keeps the bundle alive; after a failed one the pointer must not be used again,
    // hence the null.
    denoise = err == 0 ? made : nullptr;
    made->Release();
    if (!denoise) {
      QV_LOG_EVENT(err);
      return nullptr;
    }
  }
  bindDenoiseAI(denoise);
  return denoise;
}

int QVCoreStackPaneDetails::reload() {
  // Bound before the base reload so that the AI sliders already point at the layer's present
  // bundle when their values are read. With no AI bundle the earlier binding stays, and
  // showDenoiseAI turns to the classic page.
  if (QVCoreStackBundle* denoise = denoiseAIBundle()) bindDenoiseAI(denoise);
  const int result = QVCoreStackPane::reload();
  showDenoiseAI();
  return result;
}

void QVCoreStackPaneDetails::watchUndo() {
  // Called from initialize and reinitialize, where the undo stack may be another one. Without
  // dropping the old connection each call would add one more reload per undo step, or keep
  // listening to the former stack.
  disconnect(fUndoWatch);
  // An undo or redo of a step (or of anything else) shows the AI method as the layer holds it.
  if (KTZUndoStack* stack = undoStack())
    fUndoWatch = connect(stack, &QUndoStack::indexChanged, this, [this] { reload(); });
}

void QVCoreStackPaneDetails::showDenoiseAI() {
  QVCoreStackBundle* denoise = denoiseAIBundle();
  QVCoreStackItem* filter = DenoiseAIFilter(denoise);
  const int denoiseModel = QVCoreStackBundleDenoiseAIInfo::denoiseModelID(denoise);
  const int deblurModel = QVCoreStackBundleDenoiseAIInfo::deblurModelID(denoise);
  // Classic is not stored as a method of its own: it is what remains when the AI bundle is absent,
  // disabled or has both models at 0.
  const bool on = denoise && denoise->enabled() && filter && (denoiseModel != 0 || deblurModel != 0);
  // The AI methods need the photo's pixels.
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  const bool runs = stack && stack->hasPixels();
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(mUi->highNoiseButton),
                                  static_cast<QAbstractButton*>(mUi->deblurButton),
                                  static_cast<QAbstractButton*>(mUi->highNoiseDeblurButton)})
    button->setEnabled(runs);
  if (!on) {
    mUi->noiseMethodStackedWidget->setCurrentIndex(0);
    mUi->classicButton->setChecked(true);
    // The controls of the hidden AI page are left as they are. Past this point the bundle and the
    // filter are both known to exist.
    return;
  }
  mUi->noiseMethodStackedWidget->setCurrentIndex(1);
  // The reverse of what a method click writes: models 2 and 1 give method 3, 2 and 0 give 1, 0 and
  // 1 give 2.
  const int method = denoiseModel != 0 && deblurModel != 0 ? 3 : denoiseModel != 0 ? 1 : 2;
  if (QAbstractButton* button = mUi->detailsMethodButtonGroup->button(method)) button->setChecked(true);
  mUi->aiDenoiseControls->setVisible(method != 2);
  mUi->aiDeblurSlider->setVisible(method != 1);
  const bool adjustable = filter->paramBool(kAdjustableKey);
  mUi->aiDetailsLockButton->setButtonStyle(adjustable ? 12 : 13);
  mUi->aiDetailsLockButton->setText(adjustable ? tr("Apply") : tr("Adjust"));
  mUi->aiDetailsLockButton->setIcon(QVWidgetsLoadPixmap(adjustable ? QStringLiteral(":/QVWidgets/Buttons/LockOff.png")
                                                                   : QStringLiteral(":/QVWidgets/Buttons/LockOn.png")));
  // Shown only while the settings are open for adjusting and the layer has retouch nodes.
  mUi->aiDenoiseWarning->setVisible(adjustable && PCChromaRebuild::retouchHasNodes(stack));
  mUi->aiDenoiseControls->setEnabled(adjustable);
  mUi->aiDeblurControls->setEnabled(adjustable);
  const bool automatic = filter->paramBool(kAutoLumaKey);
  mUi->aiDenoiseAuto->setChecked(automatic);
  mUi->aiDenoiseAuto->setText(automatic ? tr("Auto On") : tr("Auto Off"));
  // With deblur alone the denoise model is 0 and matches no item, so the list keeps its last
  // choice, which the next method click then uses.
  for (int i = 0; i < mUi->aiDenoiseModelCombo->count(); ++i)
    if (mUi->aiDenoiseModelCombo->itemData(i).toInt() == denoiseModel) {
      // Signals are blocked because this only shows the layer's state; otherwise
      // onDenoiseModelChanged would take it for a choice by the user.
      mUi->aiDenoiseModelCombo->setCurrentIndexAndBlockSignals(i);
      break;
    }
}

void QVCoreStackPaneDetails::beginDenoiseAI(QVCoreStackBundle* denoise) {
  // One run at a time: a second begin leaves the open run and its first snapshot alone.
  if (fDenoiseRun || !denoise || !stackCtrlr()) return;
  fDenoiseRun = new PCUndoCmdDenoiseAI(stackCtrlr(), denoise->group(), denoise, bundle());
  // The method is applied to the bundles before the command is pushed, so the redo that comes with
  // the push must not apply it a second time.
  fDenoiseRun->setSkipFirstRedo(true);
  // Without the state of before there is nothing to undo to, so the run is dropped. The caller
  // sees this from fDenoiseRun being null.
  if (fDenoiseRun->loadOrigInfoFromBundles(denoise, bundle()) != 0) {
    delete fDenoiseRun;
    fDenoiseRun = nullptr;
    return;
  }
  fDenoiseRunBundle = denoise;
  denoise->AddRef();
}

// Closes the run in one of three ways: pushed as a step when accepted and something differs,
// deleted quietly when accepted without a difference, or deleted after the AI bundle is put back
// when not accepted.
void QVCoreStackPaneDetails::endDenoiseAI(bool accepted) {
  if (!fDenoiseRun) return;
  PCUndoCmdDenoiseAI* run = fDenoiseRun;
  QVCoreStackBundle* denoise = fDenoiseRunBundle;
  // Cleared before the push, which moves the undo index and so calls reload: whatever runs from
  // there finds no open run.
  fDenoiseRun = nullptr;
  fDenoiseRunBundle = nullptr;
  // A missing snapshot of the AI bundle counts as a change. The viewed bundle is compared too,
  // since the rebuild is given the whole stack and the command records both.
  const bool changed = !run->origInfo() || !denoise->compareInfo(run->origInfo()) ||
                       (bundle() && run->origInfoDetails() && !bundle()->compareInfo(run->origInfoDetails()));
  if (accepted && changed && run->loadInfoFromBundles(denoise, bundle()) == 0 && undoStack()) {
    undoStack()->pushCommand(run);
  } else {
    // The old state belongs to the run, so it has to be loaded back before the run is deleted.
    if (!accepted && run->origInfo() && stackCtrlr()) stackCtrlr()->reloadBundle(denoise, run->origInfo());
    delete run;
  }
  denoise->Release();
}

void QVCoreStackPaneDetails::onDetailsMethodClicked(int id) {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  if (!stack || !undoStack() || fDenoiseRun) return;
  // Going back to classic never creates an AI bundle. If the layer has none there is no filter
  // either, and the reload only sets the buttons right.
  QVCoreStackBundle* denoise = id == 0 ? denoiseAIBundle() : makeDenoiseAIBundle();
  QVCoreStackItem* filter = DenoiseAIFilter(denoise);
  if (!filter) {
    reload();
    return;
  }
  beginDenoiseAI(denoise);
  if (!fDenoiseRun) return;
  if (id == 0) {
    // Only switched off: the models and amounts stay in the bundle, and showDenoiseAI reads the
    // disabled bundle as classic.
    denoise->setEnabled(false);
    filter->setParamBool(kAdjustableKey, false);
  } else {
    // The method's defaults, with the model the combo shows, open for adjusting.
    const int model = mUi->aiDenoiseModelCombo->currentData().toInt();
    // Comes first, because a reset after the lines below would wipe the models they choose.
    filter->reset();
    // Method 2 switches the denoise off; otherwise the list's model is used, or 2 when the list
    // has no current item. Method 3 with "Original" selected thus writes denoise 1 here and deblur
    // 1 on the next line.
    filter->setParamInt(kDenoiseModelKey, id == 2 ? 0 : (model != 0 ? model : 2));
    filter->setParamInt(kDeblurModelKey, id == 1 ? 0 : 1);
    filter->setParamBool(kAdjustableKey, true);
    // Tested after the reset, so it is the default of the automatic luminance that decides whether
    // the amount is replaced.
    if (filter->paramBool(kAutoLumaKey)) filter->setParamFloat(kLumaKey, kAutoLumaAmount);
    denoise->setEnabled(true);
  }
  // The layer's chroma data made for the new noise reduction, under progress.
  const bool accepted = PCChromaRebuild::apply(stack, true) == 0;
  endDenoiseAI(accepted);
  stack->stackChanged(true);
  reload();
}

// The result tells whether the bundle differs from the snapshot, not whether a step was stored:
// without an undo stack the command is deleted and the answer is still true. An equal bundle gives
// false, and no empty step appears in the history.
bool QVCoreStackPaneDetails::pushDenoiseAIStep(CFDictionaryRef before, const QString& name, const QString& value) {
  QVCoreStackBundle* denoise = denoiseAIBundle();
  if (!before || !denoise || !stackCtrlr() || denoise->compareInfo(before)) return false;
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(denoise), denoise);
  // The change is already in the bundle; the command only records the states before and after it.
  command->setAlreadyApplied(true);
  command->setOrigInfo(before);
  command->loadInfoFromBundle(denoise);
  command->setValueText(name, value);
  if (KTZUndoStack* stack = undoStack())
    stack->pushCommand(command);
  else
    delete command;
  return true;
}

void QVCoreStackPaneDetails::recordDenoiseAIChange(const std::function<void(QVCoreStackBundle*)>& change,
                                                   const QString& name, const QString& value) {
  QVCoreStackBundle* denoise = denoiseAIBundle();
  // The change functions use the filter without a test of their own, so its presence has to be
  // settled here.
  if (!DenoiseAIFilter(denoise) || !stackCtrlr()) return;
  CFDictionaryRef before = nullptr;
  denoise->createInfoUndo(before);
  change(denoise);
  if (pushDenoiseAIStep(before, name, value)) docModelChanged(false);
  if (before) CFRelease(before);
  // Runs with or without a step, so a control that was clicked to no effect shows the layer's
  // value again.
  reload();
}

void QVCoreStackPaneDetails::onDetailsAIAdjustClicked() {
  QVCoreStackItem* filter = DenoiseAIFilter(denoiseAIBundle());
  if (!filter) return;
  const bool adjust = !filter->paramBool(kAdjustableKey);
  recordDenoiseAIChange([adjust](QVCoreStackBundle* denoise) { DenoiseAIFilter(denoise)->setParamBool(kAdjustableKey, adjust); },
                        QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName, adjust ? tr("Adjust") : tr("Apply"));
}

void QVCoreStackPaneDetails::onDenoiseAutoClicked() {
  QVCoreStackItem* filter = DenoiseAIFilter(denoiseAIBundle());
  if (!filter || !filter->paramBool(kAdjustableKey)) {
    // The click has already toggled the button, so the reload is needed to put its check mark
    // back.
    reload();
    return;
  }
  const bool automatic = mUi->aiDenoiseAuto->isChecked();
  recordDenoiseAIChange(
      [this, automatic](QVCoreStackBundle* denoise) {
        QVCoreStackItem* item = DenoiseAIFilter(denoise);
        if (automatic) {
          // The amount set by hand is kept in the pane, not in the bundle. From 0.3, switching on
          // stores 0.3 and writes the automatic amount, and switching off writes 0.3 back; with
          // nothing stored, switching off leaves the amount as it is.
          fSavedLumaValid = true;
          fSavedLuma = item->paramFloat(kLumaKey);
          item->setParamFloat(kLumaKey, kAutoLumaAmount);
        } else if (fSavedLumaValid) {
          item->setParamFloat(kLumaKey, fSavedLuma);
        }
        item->setParamBool(kAutoLumaKey, automatic);
      },
      tr("Luminance"), automatic ? tr("Auto On") : tr("Auto Off"));
}

void QVCoreStackPaneDetails::onDenoiseModelChanged(int index) {
  const int model = mUi->aiDenoiseModelCombo->itemData(index).toInt();
  QVCoreStackItem* filter = DenoiseAIFilter(denoiseAIBundle());
  // A denoise model of 0 means deblur alone is in force. Writing a model then would turn the
  // denoise on from the list and change the method.
  if (!filter || model == 0 || filter->paramInt(kDenoiseModelKey) == 0) return;
  recordDenoiseAIChange([model](QVCoreStackBundle* denoise) { DenoiseAIFilter(denoise)->setParamInt(kDenoiseModelKey, model); },
                        mUi->aiDenoiseModelLabel->text(), mUi->aiDenoiseModelCombo->itemText(index));
}

void QVCoreStackPaneDetails::itemDescSetupInfo(QVCoreStackPaneItemDesc* desc) {
  if (!isDenoiseAIRecord(desc)) {
    QVCoreStackPane::itemDescSetupInfo(desc);
    return;
  }
  QVCoreStackBundle* denoise = denoiseAIBundle();
  // A snapshot already held is kept, so the many values of one drag are all measured against the
  // state before its first move and make one step.
  if (!desc || desc->info || !denoise) return;
  CFDictionaryRef info = nullptr;
  denoise->createInfoUndo(info);
  desc->setInfo(info);
  if (info) CFRelease(info);
}

void QVCoreStackPaneDetails::handleUndoRedo(QVCoreStackPaneItemDesc* desc) {
  if (!isDenoiseAIRecord(desc)) {
    QVCoreStackPane::handleUndoRedo(desc);
    return;
  }
  QVCoreStackBundle* denoise = denoiseAIBundle();
  if (!desc->info || !denoise || !stackCtrlr()) return;
  // The luminance moved by hand: the automatic luminance ends in the same step.
  QVCoreStackItem* filter = DenoiseAIFilter(denoise);
  // The snapshot was taken with the automatic luminance still on, so ending it now puts it in the
  // same step: one undo brings back both the amount and the automatic state.
  if (desc->widget == mUi->aiDenoiseLumaSlider && filter && filter->paramBool(kAutoLumaKey))
    filter->setParamBool(kAutoLumaKey, false);
  QString name;
  QString value;
  desc->itemText(name, value);
  const bool changed = pushDenoiseAIStep(desc->info, name, value);
  // Cleared even when nothing changed, or the next drag would be compared with this old state.
  desc->setInfo(nullptr);
  if (!changed) return;
  itemDescChanged(desc);
  emit modelChanged(desc);
  reload();
}

int QVCoreStackPaneDetails::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  setBundleClassID(kDetailsKind);
  // The switch of the bundle it views is the tone pane's: here it would turn the whole develop off.
  setOnOffVisible(false);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // On a failure the pane stops here, with no undo watch and no reload. Code 1007 is passed on
  // like the others but not logged.
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // Both radius sliders read "Detail": their history names tell them apart.
  if (QVCoreStackPaneItemDesc* luma = itemForKey(QStringLiteral("lumaNoiseRadiusSlider")))
    luma->historyName = tr("Lumniance Detail");
  if (QVCoreStackPaneItemDesc* chroma = itemForKey(QStringLiteral("chromaNoiseRadiusSlider")))
    chroma->historyName = tr("Color Detail");
  // The checkbox depends on the photo, not on a stored setting, so it is looked at again in
  // reinitialize.
  showHotPixels();
  watchUndo();
  result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneDetails::reinitialize(_QVCoreStackPaneParams& params) {
  const int result = QVCoreStackPane::reinitialize(params);
  setBundleClassID(kDetailsKind);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  if (result == 0) {
    // The records made in initialize are kept; only their AI bundle may need changing. A layer
    // without one is left to the next method click.
    if (QVCoreStackBundle* denoise = denoiseAIBundle()) bindDenoiseAI(denoise);
    showHotPixels();
  }
  // Done even after a failed base call, so the pane does not go on listening to the former undo
  // stack.
  watchUndo();
  return result;
}

void QVCoreStackPaneDetails::showHotPixels() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  mUi->cbRemoveHotPixels->setVisible(stack && stack->hotPixelFlag());
}

void QVCoreStackPaneDetails::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPane::itemDescChanged(desc);
  // Removing hot pixels needs more than the new parameter value: the stack is told separately. The
  // other controls end with the base class.
  if (!desc || desc->widget != mUi->cbRemoveHotPixels) return;
  if (auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr())) {
    auto* config = new PCStackConfig();
    stack->hotPixelsChanged(config);
    // Deleted once control is back in the event loop, not while the notice may still be in use.
    config->deleteLater();
  }
}

void QVCoreStackPaneDetails::onResetClicked() {
  // A run still going ends as cancelled.
  endDenoiseAI(false);
  QVCoreStackBundle* tone = bundle();
  QVCoreStackItem* raw = tone ? tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2")) : nullptr;
  if (!raw || !stackCtrlr() || !undoStack()) return;
  // Nothing to put back (tried on a copy of the filter): no step.
  QVCoreStackItem* probe = raw->createCopy();
  bool changes = false;
  // Every key is tried with no early exit. The copy takes the resets, so the photo stays untouched
  // while it is found out whether any value would move.
  for (const QString& name : QVCoreStackBundleColorTone::detailKeys()) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(name));
    changes |= probe->resetKey(key.get());
  }
  probe->Release();
  // The layer's AI noise reduction goes back with them.
  QVCoreStackBundle* denoise =
      stackCtrlr()->bundleForPath(QVCoreStackBundleDenoiseAIInfo::kClassID, QVCoreStackBundleDenoiseAIInfo::kClassID);
  // An AI bundle that is present but at its defaults does not count, so it alone gives no step.
  changes |= denoise && !denoise->isDefault();
  if (!changes) return;
  // Unlike the AI steps, nothing has been changed yet: the live values are reset by the command
  // when it is pushed. The AI bundle handed over may be null.
  auto* command = new PCStackCmdResetDetails(stackCtrlr(), tone, denoise);
  command->setDetailsName(tone->bundleName());
  undoStack()->pushCommand(command);
  reload();
}

void QVCoreStackPaneDetails::sliderValueChanging(QVCoreStackPaneItemDesc* desc) {
  auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  if (!desc || !tone) return;
  // Read again on every move, so pressing or letting go of Alt in the middle of a drag switches
  // the special view on or off at once.
  const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
  bool changed = false;
  // The views are flags of the tone bundle, also for the AI sliders: luminance, sharpening and
  // deblur show luma only, the colour sliders chroma only, the threshold edges only.
  if (desc->widget == mUi->sharpnessSlider || desc->widget == mUi->lumaNoiseSlider ||
      desc->widget == mUi->lumaNoiseRadiusSlider || desc->widget == mUi->aiDenoiseLumaSlider ||
      desc->widget == mUi->aiDenoiseDetailSlider || desc->widget == mUi->aiDeblurSlider ||
      desc->widget == mUi->aiDeblurMicroSlider)
    changed = tone->setShowLumaOnly(alt);
  else if (desc->widget == mUi->chromaNoiseSlider || desc->widget == mUi->chromaNoiseRadiusSlider ||
           desc->widget == mUi->aiDenoiseColorSlider)
    changed = tone->setShowChromaOnly(alt);
  else if (desc->widget == mUi->thresholdSlider)
    changed = tone->setShowEdgesOnly(alt);
  // The setters report whether the flag really moved, so an ordinary drag without Alt asks for no
  // extra update here.
  if (changed) docModelChanged(true);
}

void QVCoreStackPaneDetails::onSliderReleased() {
  auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  if (!tone) return;
  const bool changed = tone->setShowLumaOnly(false) || tone->setShowChromaOnly(false) || tone->setShowEdgesOnly(false);
  // The stack is told only when a view was switched off; the release of a plain drag passes
  // without a notice.
  if (changed && stackCtrlr()) stackCtrlr()->stackChanged(false);
}
