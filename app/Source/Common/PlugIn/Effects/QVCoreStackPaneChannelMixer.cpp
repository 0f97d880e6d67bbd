// The channel mixer pane: its form, style row, channel buttons and the four sliders it binds
// itself to the shown output channel's row of the mixture.
#include "QVCoreStackPaneChannelMixer.h"

#include <QButtonGroup>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoColorButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ui_QVCoreStackPaneChannelMixer.h"

const char* const QVCoreStackPaneChannelMixer::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterChannelMixer","item_type":"groupButtons"}
])";

namespace {
const char* const kChannelMixerContext = "QVCoreStackPaneChannelMixer";

using QVCoreStackPaneTable::Caption;
const Caption kChannelMixerCaptions[] = {
    {"mixtureRSlider", "mixtureRLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Red")},
    {"mixtureGSlider", "mixtureGLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Green")},
    {"mixtureBSlider", "mixtureBLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Blue")},
    {"constantSlider", "constantRLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Constant")},
};

// The style row: the program's channel mixer styles.
const QVCoreStackPaneStyleRow::Button kChannelMixerStyleButtons[] = {
    {"IRSwapButton", "IR Swap",
     QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer",
                       "Swaps the red and blue channel so your sky will be blue in color infrared photos")},
    {"BWInfraredButton", "BW Infrared", QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Simulates BW Infrared Film")},
    {"VividBlueButton", "Vivid Blue",
     QT_TRANSLATE_NOOP("QVCoreStackPaneChannelMixer", "Turns purple to blue and creates super blue skies")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kChannelMixerTracedSliders[] = {"mixtureRSlider", "mixtureGSlider", "mixtureBSlider",
                                                  "constantSlider"};

float ParamOf(const QVCoreStackItem* item, const QString& key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  return item->paramFloat(name.get());
}
bool SetParamOf(QVCoreStackItem* item, const QString& key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  return item->setParamFloat(name.get(), value);
}
// A stored value as its slider shows it: hundredths, truncated toward zero.
int SliderValue(float value) { return int(std::trunc(double(value) * 100.0 + (value >= 0 ? 1e-4 : -1e-4))); }
}  // namespace

QString QVCoreStackPaneChannelMixer::mixtureKey(int output, int input) {
  return QStringLiteral("ChannelMixerMixture%1%2").arg(output).arg(input);
}

QVCoreStackPaneChannelMixer::QVCoreStackPaneChannelMixer(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneChannelMixer) {
  mUi->setupUi(this);
  nameCaptions(kChannelMixerCaptions, std::size(kChannelMixerCaptions), kChannelMixerContext);
  QVCoreStackPaneStyleRow::add(this, kChannelMixerStyleButtons, std::size(kChannelMixerStyleButtons),
                               kChannelMixerContext);
  traceEditFields(kChannelMixerTracedSliders, std::size(kChannelMixerTracedSliders));
  mChannelButtons = {mUi->channelRButton, mUi->channelGButton, mUi->channelBButton};
  mSliders = {mUi->mixtureRSlider, mUi->mixtureGSlider, mUi->mixtureBSlider, mUi->constantSlider};
  const QColor checkedColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  mChannels = new QButtonGroup(this);
  mChannels->setExclusive(true);
  for (size_t c = 0; c < mChannelButtons.size(); ++c) {
    mChannelButtons[c]->setCheckable(true);
    static_cast<ZarvoColorButton*>(mChannelButtons[c])->setColor(checkedColours[c]);
    mChannels->addButton(mChannelButtons[c]);
    HMPlaceTrace::watch(mChannelButtons[c], QStringLiteral("pane: button ") + mChannelButtons[c]->objectName());
  }
  connect(mChannels, &QButtonGroup::buttonClicked, this, &QVCoreStackPaneChannelMixer::onChannelSelected);
  for (int i = 0; i < int(mSliders.size()); ++i) {
    ZarvoHSliderEditWidget* slider = mSliders[size_t(i)];
    slider->setRange(-200, 200);
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this, i](int v) { mixtureChanging(i, v, false); });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this, i](int v) { mixtureChanging(i, v, true); });
    // A double-click on the caption gives the identity mix back: 1.00 for the channel's own
    // input, 0 for the others and the constant.
    connect(slider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
            [this, i] { if (filter()) mixtureChanging(i, resetValue(i), true); });
  }
}

QVCoreStackPaneChannelMixer::~QVCoreStackPaneChannelMixer() { delete mUi; }

int QVCoreStackPaneChannelMixer::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

QVCoreStackItem* QVCoreStackPaneChannelMixer::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QStringLiteral("QVCoreFilterChannelMixer")) : nullptr;
}

int QVCoreStackPaneChannelMixer::channel() const {
  const QVCoreStackItem* item = filter();
  return item ? std::clamp(item->paramInt(CFSTR("ChannelMixerChannel")), 0, 2) : 0;
}

int QVCoreStackPaneChannelMixer::resetValue(int input) const { return input == channel() ? 100 : 0; }

int QVCoreStackPaneChannelMixer::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item) return result;
  const int c = channel();
  {
    const QSignalBlocker block(mChannels);
    mChannelButtons[size_t(c)]->setChecked(true);
  }
  for (int i = 0; i < int(mSliders.size()); ++i) {
    const QSignalBlocker block(mSliders[size_t(i)]);
    mSliders[size_t(i)]->setValueAndBlockSignals(SliderValue(ParamOf(item, mixtureKey(c, i))));
  }
  return result;
}

void QVCoreStackPaneChannelMixer::onChannelSelected(QAbstractButton* button) {
  QVCoreStackItem* item = filter();
  const auto found = std::find(mChannelButtons.begin(), mChannelButtons.end(), button);
  if (!item || found == mChannelButtons.end()) return;
  // Which row the pane shows is no change of the photo: no step, no render.
  item->setParamInt(CFSTR("ChannelMixerChannel"), int(found - mChannelButtons.begin()));
  reload();
}

void QVCoreStackPaneChannelMixer::mixtureChanging(int input, int value, bool finished) {
  QVCoreStackItem* item = filter();
  if (!item || input < 0 || input > 3) return;
  const int c = channel();
  if (!mPending) {
    for (int i = 0; i < 4; ++i) mStart[size_t(i)] = ParamOf(item, mixtureKey(c, i));
    mPending = true;
  }
  const QString key = mixtureKey(c, input);
  const float target = float(value) * 0.01f;
  if (!finished) {
    beginLiveUpdate();
    if (SetParamOf(item, key, target)) docModelChanged(true);
    return;
  }
  endLiveUpdate();
  mPending = false;
  // The gesture's one step runs from where it began to where it settled.
  std::array<float, 4> now{};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    now[size_t(i)] = i == input ? target : ParamOf(item, mixtureKey(c, i));
    if (now[size_t(i)] != mStart[size_t(i)]) changed = true;
  }
  if (changed) {
    for (int i = 0; i < 4; ++i) SetParamOf(item, mixtureKey(c, i), mStart[size_t(i)]);
    const QString name = tr("%1 in %2").arg(mSliders[size_t(input)]->labelText(), mChannelButtons[size_t(c)]->text());
    recordBundleStep(
        [&] {
          for (int i = 0; i < 4; ++i) SetParamOf(item, mixtureKey(c, i), now[size_t(i)]);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) { command.setValueText(name, QString::number(value)); });
  }
  docModelChanged(false);
  reload();
}
