// The details pane: its form, control table and reset.
#include "QVCoreStackPaneDetails.h"

#include <QSlider>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>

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
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneDetails.h"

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

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kDetailsCaptions[] = {
    {"lumaNoiseSlider", "lumaNoiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Luminance")},
    {"lumaNoiseRadiusSlider", "lumaNoiseRadiusLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Detail")},
    {"chromaNoiseSlider", "chromaNoiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Color")},
    {"chromaNoiseRadiusSlider", "chromaNoiseRadiusLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Detail")},
    {"sharpnessSlider", "sharpnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Amount")},
    {"thresholdSlider", "thresholdLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDetails", "Threshold")},
};
}  // namespace

QVCoreStackPaneDetails::QVCoreStackPaneDetails(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneDetails) {
  mUi->setupUi(this);
  nameCaptions(kDetailsCaptions, std::size(kDetailsCaptions), "QVCoreStackPaneDetails");
  for (ZarvoHSliderEditWidgetBase* slider :
       {mUi->sharpnessSlider, mUi->thresholdSlider, mUi->lumaNoiseSlider, mUi->lumaNoiseRadiusSlider,
        mUi->chromaNoiseSlider, mUi->chromaNoiseRadiusSlider})
    connect(slider, &ZarvoHSliderEditWidgetBase::sliderReleased, this, &QVCoreStackPaneDetails::onSliderReleased);
  // Where the sliders' handles are on the screen, as the column scrolls and values change (test
  // tooling): "pane: track NAME X Y W H handle DX DY" with the handle's centre in the track.
  watchSliderTracks({mUi->sharpnessSlider, mUi->thresholdSlider, mUi->lumaNoiseSlider, mUi->chromaNoiseSlider});
  HMPlaceTrace::watch(mUi->cbRemoveHotPixels, QStringLiteral("pane: check cbRemoveHotPixels"));
  // The version's choices read whole ("2017", "2020") however narrow the column is.
  mUi->versionComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  mUi->versionComboBox->setMinimumWidth(mUi->versionComboBox->minimumSizeHint().width());
  makeDenoiseChecks();
}

QVCoreStackPaneDetails::~QVCoreStackPaneDetails() {
  endDenoiseAI(false);
  delete mUi;
}

void QVCoreStackPaneDetails::makeDenoiseChecks() {
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("denoiseAIWidget"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  fDenoiseAI = new QCheckBox(QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName, row);
  fDenoiseAI->setObjectName(QStringLiteral("cbDenoiseAI"));
  fDeblurAI = new QCheckBox(QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName, row);
  fDeblurAI->setObjectName(QStringLiteral("cbDeblurAI"));
  layout->addWidget(fDenoiseAI);
  layout->addWidget(fDeblurAI);
  layout->addStretch(1);
  mUi->verticalLayout->insertWidget(0, row);
  for (QCheckBox* check : {fDenoiseAI, fDeblurAI}) {
    connect(check, &QCheckBox::toggled, this, [this] { runDenoiseAI(); });
    HMPlaceTrace::watch(check, QStringLiteral("pane: check ") + check->objectName());
  }
}

QVCoreStackBundle* QVCoreStackPaneDetails::denoiseAIBundle() const {
  return stackCtrlr() ? stackCtrlr()->bundleForPath(QVCoreStackBundleDenoiseAIInfo::kClassID,
                                                    QVCoreStackBundleDenoiseAIInfo::kClassID)
                      : nullptr;
}

int QVCoreStackPaneDetails::reload() {
  const int result = QVCoreStackPane::reload();
  showDenoiseChecks();
  return result;
}

void QVCoreStackPaneDetails::watchUndo() {
  disconnect(fUndoWatch);
  // An undo or redo of a run (or of anything else) shows the AI checks as the layer holds them.
  if (KTZUndoStack* stack = undoStack())
    fUndoWatch = connect(stack, &QUndoStack::indexChanged, this, [this] { showDenoiseChecks(); });
}

void QVCoreStackPaneDetails::showDenoiseChecks() {
  QVCoreStackBundle* denoise = denoiseAIBundle();
  const bool on = denoise && denoise->enabled();
  const QSignalBlocker quietDenoise(fDenoiseAI), quietDeblur(fDeblurAI);
  fDenoiseAI->setChecked(on && QVCoreStackBundleDenoiseAIInfo::denoiseModelID(denoise) != 0);
  fDeblurAI->setChecked(on && QVCoreStackBundleDenoiseAIInfo::deblurModelID(denoise) != 0);
  // A run needs the photo's pixels.
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  const bool runs = stack && stack->hasPixels();
  fDenoiseAI->setEnabled(runs);
  fDeblurAI->setEnabled(runs);
}

void QVCoreStackPaneDetails::beginDenoiseAI(QVCoreStackBundle* denoise) {
  if (fDenoiseRun || !denoise || !stackCtrlr()) return;
  fDenoiseRun = new PCUndoCmdDenoiseAI(stackCtrlr(), denoise->group(), denoise, bundle());
  fDenoiseRun->setSkipFirstRedo(true);
  if (fDenoiseRun->loadOrigInfoFromBundles(denoise, bundle()) != 0) {
    delete fDenoiseRun;
    fDenoiseRun = nullptr;
    return;
  }
  fDenoiseRunBundle = denoise;
  denoise->AddRef();
}

void QVCoreStackPaneDetails::endDenoiseAI(bool accepted) {
  if (!fDenoiseRun) return;
  PCUndoCmdDenoiseAI* run = fDenoiseRun;
  QVCoreStackBundle* denoise = fDenoiseRunBundle;
  fDenoiseRun = nullptr;
  fDenoiseRunBundle = nullptr;
  if (accepted && run->loadInfoFromBundles(denoise, bundle()) == 0 && undoStack()) {
    undoStack()->pushCommand(run);
  } else {
    if (run->origInfo() && stackCtrlr()) stackCtrlr()->reloadBundle(denoise, run->origInfo());
    delete run;
  }
  denoise->Release();
}

void QVCoreStackPaneDetails::runDenoiseAI() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  if (!stack || !undoStack() || fDenoiseRun) return;
  QVCoreStackBundle* denoise = denoiseAIBundle();
  if (!denoise) {
    QVCoreStackGroup* group = nullptr;
    QVCoreStackBundle* made = nullptr;
    if (int err = stack->makeGroup(QVCoreStackBundleDenoiseAIInfo::kClassID, group)) {
      QV_LOG_EVENT(err);
      return;
    }
    if (int err = stack->createBundleInstance(QVCoreStackBundleDenoiseAIInfo::kClassID, made)) {
      QV_LOG_EVENT(err);
      return;
    }
    const int err = stack->insertBundleAtIndex(group, made, -1);
    denoise = err == 0 ? made : nullptr;
    made->Release();
    if (!denoise) {
      QV_LOG_EVENT(err);
      return;
    }
  }
  beginDenoiseAI(denoise);
  if (!fDenoiseRun) return;
  QVCoreStackItem* item = denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
  const int style = std::clamp(QVCoreStackBundleDenoiseAI::sDefaultStyle.load(), 0, 1);
  const int denoiseModel = fDenoiseAI->isChecked() ? 1 + style : 0, deblurModel = fDeblurAI->isChecked() ? 1 : 0;
  if (item) {
    item->setParamInt(CFSTR("DenoiseAIModel"), denoiseModel);
    item->setParamInt(CFSTR("DeblurAIModel"), deblurModel);
  }
  denoise->setEnabled(denoiseModel != 0 || deblurModel != 0);
  // The run: the layer's chroma data made for the new noise reduction, under progress.
  const bool accepted = PCChromaRebuild::apply(stack, true) == 0;
  endDenoiseAI(accepted);
  stack->stackChanged(true);
  reload();
}

namespace {
// The pane's own kind: the bundle it views is the tone and colour bundle.
const QString kDetailsKind = QStringLiteral("details");
}  // namespace

int QVCoreStackPaneDetails::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  setBundleClassID(kDetailsKind);
  // The switch of the bundle it views is the tone pane's: here it would turn the whole develop off.
  setOnOffVisible(false);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // Both radius sliders read "Detail": their history names tell them apart.
  if (QVCoreStackPaneItemDesc* luma = itemForKey(QStringLiteral("lumaNoiseRadiusSlider")))
    luma->historyName = tr("Lumniance Detail");
  if (QVCoreStackPaneItemDesc* chroma = itemForKey(QStringLiteral("chromaNoiseRadiusSlider")))
    chroma->historyName = tr("Color Detail");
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
  if (result == 0) showHotPixels();
  watchUndo();
  return result;
}

void QVCoreStackPaneDetails::showHotPixels() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  mUi->cbRemoveHotPixels->setVisible(stack && stack->hotPixelFlag());
}

void QVCoreStackPaneDetails::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPane::itemDescChanged(desc);
  if (!desc || desc->widget != mUi->cbRemoveHotPixels) return;
  if (auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr())) {
    auto* config = new PCStackConfig();
    stack->hotPixelsChanged(config);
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
  for (const QString& name : QVCoreStackBundleColorTone::detailKeys()) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(name));
    changes |= probe->resetKey(key.get());
  }
  probe->Release();
  // The layer's AI noise reduction goes back with them.
  QVCoreStackBundle* denoise =
      stackCtrlr()->bundleForPath(QVCoreStackBundleDenoiseAIInfo::kClassID, QVCoreStackBundleDenoiseAIInfo::kClassID);
  changes |= denoise && !denoise->isDefault();
  if (!changes) return;
  auto* command = new PCStackCmdResetDetails(stackCtrlr(), tone, denoise);
  command->setDetailsName(tone->bundleName());
  undoStack()->pushCommand(command);
  reload();
}

void QVCoreStackPaneDetails::sliderValueChanging(QVCoreStackPaneItemDesc* desc) {
  auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  if (!desc || !tone) return;
  const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
  bool changed = false;
  if (desc->widget == mUi->sharpnessSlider || desc->widget == mUi->lumaNoiseSlider ||
      desc->widget == mUi->lumaNoiseRadiusSlider)
    changed = tone->setShowLumaOnly(alt);
  else if (desc->widget == mUi->chromaNoiseSlider || desc->widget == mUi->chromaNoiseRadiusSlider)
    changed = tone->setShowChromaOnly(alt);
  else if (desc->widget == mUi->thresholdSlider)
    changed = tone->setShowEdgesOnly(alt);
  if (changed) docModelChanged(true);
}

void QVCoreStackPaneDetails::onSliderReleased() {
  auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
  if (!tone) return;
  const bool changed = tone->setShowLumaOnly(false) || tone->setShowChromaOnly(false) || tone->setShowEdgesOnly(false);
  if (changed && stackCtrlr()) stackCtrlr()->stackChanged(false);
}
