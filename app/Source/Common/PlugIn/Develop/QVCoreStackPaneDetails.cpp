// The details pane: its form, control table and reset.
#include "QVCoreStackPaneDetails.h"

#include <QSlider>

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>

#include "HMPlaceTrace.h"
#include "KTZUndoStack.h"
#include "PCStackCmdResetDetails.h"
#include "PCStackConfig.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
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
}

QVCoreStackPaneDetails::~QVCoreStackPaneDetails() { delete mUi; }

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
  result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneDetails::reinitialize(_QVCoreStackPaneParams& params) {
  const int result = QVCoreStackPane::reinitialize(params);
  setBundleClassID(kDetailsKind);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  if (result == 0) showHotPixels();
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
