// The channel mixer pane: its form, style row, channel buttons and the four sliders of the
// shown output channel's row of the mixture.
#include "QVCoreStackPaneChannelMixer.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoColorButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneChannelMixer.h"

// Edits a mixture of three output channels with four sliders, showing one output at a time. The
// constructor gives the row-slider base three buttons as rows and four sliders as settings; the
// base then asks this class for the filter key, the undo step's name and the reset value of a row
// and setting. The table holds just the style row, since bindRows connects everything else.
const char* const QVCoreStackPaneChannelMixer::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterChannelMixer","item_type":"groupButtons"}
])";

namespace {
// Has to match the context in the QT_TRANSLATE_NOOP entries, or the marked texts are not found
// when translated.
const char* const kChannelMixerContext = "QVCoreStackPaneChannelMixer";

using QVCoreStackPaneTable::Caption;
// One caption serves the constant for all three outputs, although its label is named
// constantRLabel.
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
}  // namespace

// The output comes first: output 1 and input 0, the red weight in the green channel, give
// ChannelMixerMixture10. Swapping the arguments would address a different weight.
QString QVCoreStackPaneChannelMixer::mixtureKey(int output, int input) {
  return QStringLiteral("ChannelMixerMixture%1%2").arg(output).arg(input);
}

QVCoreStackPaneChannelMixer::QVCoreStackPaneChannelMixer(QWidget* parent)
    : QVCoreStackPaneRowSliders(parent, "QVCoreFilterChannelMixer", "ChannelMixerChannel"),
      mUi(new Ui::QVCoreStackPaneChannelMixer) {
  mUi->setupUi(this);
  nameCaptions(kChannelMixerCaptions, std::size(kChannelMixerCaptions), kChannelMixerContext);
  QVCoreStackPaneStyleRow::add(this, kChannelMixerStyleButtons, std::size(kChannelMixerStyleButtons),
                               kChannelMixerContext);
  traceEditFields(kChannelMixerTracedSliders, std::size(kChannelMixerTracedSliders));
  mUi->channelRButton->setColor(QColor(255, 0, 0));
  mUi->channelGButton->setColor(QColor(0, 255, 0));
  mUi->channelBButton->setColor(QColor(0, 0, 255));
  for (ZarvoHSliderEditWidget* slider : {mUi->mixtureRSlider, mUi->mixtureGSlider, mUi->mixtureBSlider, mUi->constantSlider})
    slider->setRange(-200, 200);
  // The order fixes the indices used in the filter keys: buttons are rows 0 to 2, sliders are
  // settings 0 to 3. Reordering either list would make a slider edit another weight, and would
  // break resetValue, which takes row == setting as the channel's own input.
  bindRows({mUi->channelRButton, mUi->channelGButton, mUi->channelBButton},
           {{mUi->mixtureRSlider, 100.0f}, {mUi->mixtureGSlider, 100.0f}, {mUi->mixtureBSlider, 100.0f},
            {mUi->constantSlider, 100.0f}});
}

QVCoreStackPaneChannelMixer::~QVCoreStackPaneChannelMixer() { delete mUi; }

// Each stage runs only if the one before returned 0, so reload never works on controls that failed
// to bind. A result of 1007 goes back to the caller like any other but is not logged.
int QVCoreStackPaneChannelMixer::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// Both texts go into a single arg call, so a percent sign in a translated label is not taken for a
// placeholder.
QString QVCoreStackPaneChannelMixer::stepName(int row, int setting) const {
  return tr("%1 in %2").arg(settingSlider(setting)->labelText(), rowButton(row)->text());
}
