// The photo filter pane: its form and control table, the two colour wells, the swap, the type's
// groups and the position list.
#include "QVCoreStackPanePhotoFilter.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPanePhotoFilter.h"

// Joins the photo filter's parameters to its form in two ways. The table below ties sliders and
// lists to filter keys once initialize() has passed it to initCtrls(), while the colour wells, the
// swap button and the position list are wired by hand in the constructor. The position list has no
// key of its own: it is a view of angle, distance and transition, so choosing a preset writes all
// three, and every reload or table edit looks up the matching entry again. The filter's stored
// type then decides which groups are visible, so control state flows from the filter to the form.
const char* const QVCoreStackPanePhotoFilter::kCtrlsR = R"([
{"widget":"filterTypeComboBox","label":"mLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoGradientType","item_type":"combo"},
{"widget":"amount1Slider","label":"amount1Label","stack_item":"QVCoreFilterPhoto","key":"PhotoColor1Amount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"amount2Slider","label":"amount2Label","stack_item":"QVCoreFilterPhoto","key":"PhotoColor2Amount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoSaturationAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"modeComboBox","label":"modeLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoBlendMode","item_type":"combo"},
{"widget":"distanceSlider","label":"distanceLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoDistance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"rotationSlider","label":"rotationLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoRotationAngle","item_type":"sliderInt","range":"Automatic"},
{"widget":"transitionSlider","label":"transitionLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoTransitionAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"centerPosSizeSlider","label":"centerPosSizeLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoRadialSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"centerPosTransitionSlider","label":"centerPosTransitionLabel","stack_item":"QVCoreFilterPhoto","key":"PhotoTransitionAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"inOutComboBox","stack_item":"QVCoreFilterPhoto","key":"PhotoRadialDirection","item_type":"combo"}
])";

// Written and compared as this exact text and not passed through tr(), so the entry is recognised
// in every interface language. A preset with the same text would be mistaken for it.
const char* const QVCoreStackPanePhotoFilter::kCustomStr = "Custom";

namespace {
// Has to equal the context in the QT_TRANSLATE_NOOP marks below, because Qt finds a translation by
// context and source text together.
const char* const kPhotoFilterContext = "QVCoreStackPanePhotoFilter";

using QVCoreStackPaneTable::Caption;
// The marks only expose the texts to the translation tools and leave the literals as they are,
// which is why the context travels separately to nameCaptions().
const Caption kPhotoFilterCaptions[] = {
    {"amount1Slider", "amount1Label", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Amount")},
    {"amount2Slider", "amount2Label", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Amount")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Saturation")},
    {"distanceSlider", "distanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Distance")},
    {"rotationSlider", "rotationLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Rotation")},
    {"transitionSlider", "transitionLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Transition")},
    {"centerPosSizeSlider", "centerPosSizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Size")},
    {"centerPosTransitionSlider", "centerPosTransitionLabel",
     QT_TRANSLATE_NOOP("QVCoreStackPanePhotoFilter", "Transition")},
};

const char* const kPhotoFilterTracedSliders[] = {"amount1Slider", "amount2Slider", "saturationSlider",
                                                 "distanceSlider", "rotationSlider", "transitionSlider",
                                                 "centerPosSizeSlider", "centerPosTransitionSlider"};

}  // namespace

// setupUi() comes first because everything after it uses the form's widgets.
QVCoreStackPanePhotoFilter::QVCoreStackPanePhotoFilter(QWidget* parent)
    : QVCoreStackPaneColorWells(parent, "QVCoreFilterPhoto"), mUi(new Ui::QVCoreStackPanePhotoFilter) {
  mUi->setupUi(this);
  nameCaptions(kPhotoFilterCaptions, std::size(kPhotoFilterCaptions), kPhotoFilterContext);
  traceEditFields(kPhotoFilterTracedSliders, std::size(kPhotoFilterTracedSliders));
  // The list is filled before its signal is connected below, so filling it cannot be taken for a
  // user's choice and recorded as a step.
  populateComboBoxPositionData();
  // The casts give the braced list one element type; with the widgets' differing classes the
  // loop's type could not be deduced.
  for (QWidget* w : {static_cast<QWidget*>(mUi->filterTypeComboBox), static_cast<QWidget*>(mUi->modeComboBox),
                     static_cast<QWidget*>(mUi->positionCombo), static_cast<QWidget*>(mUi->inOutComboBox),
                     static_cast<QWidget*>(mUi->color1Button), static_cast<QWidget*>(mUi->color2Button),
                     static_cast<QWidget*>(mUi->swapColorsButton)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  connect(mUi->swapColorsButton, &QAbstractButton::clicked, this, [this] { onSwapColorsButtonClicked(); });
  bindColorWell(mUi->color1Button, {"PhotoColor1Red", "PhotoColor1Green", "PhotoColor1Blue"}, tr("Color"));
  bindColorWell(mUi->color2Button, {"PhotoColor2Red", "PhotoColor2Green", "PhotoColor2Blue"}, tr("Color 2"));
  // Connected by hand since one entry stands for three parameters, which a table row with its
  // single key cannot express.
  connect(mUi->positionCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { onPositionComboBoxChanged(index); });
}

// The position data is released while mUi still exists, because positionComboBox() reads the list
// through it. Nothing may ask for the list after the delete, as the pointer is not cleared.
QVCoreStackPanePhotoFilter::~QVCoreStackPanePhotoFilter() {
  releaseComboBoxPositionData();
  delete mUi;
}

ZarvoComboBox* QVCoreStackPanePhotoFilter::positionComboBox() const { return mUi ? mUi->positionCombo : nullptr; }

// Each stage runs only if the one before returned 0, and the first other result is handed back.
// 1007 is returned like the rest but leaves no log entry.
int QVCoreStackPanePhotoFilter::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The base's result is returned whether or not the filter is found. Without a filter the groups
// and the position list stay as they were.
int QVCoreStackPanePhotoFilter::reload() {
  const int result = QVCoreStackPaneColorWells::reload();
  const QVCoreStackItem* item = filter();
  if (!item) return result;
  showHideControls(intParam(item, "PhotoGradientType"));
  updatePositionComboBox();
  return result;
}

// Type 1 shows the position group alone, type 2 adds the second colour and the swap button, type 4
// shows the centre group, and another value such as 0 hides them all. The position and centre
// groups are never shown together, which matters because each has a transition slider on the same
// key, PhotoTransitionAmount.
void QVCoreStackPanePhotoFilter::showHideControls(int type) {
  const bool gradient = type == 1 || type == 2;
  mUi->color2Widgets->setVisible(type == 2);
  mUi->positionWidget->setVisible(gradient);
  mUi->centerPosWidget->setVisible(type == 4);
  mUi->swapColorsButton->setVisible(type == 2);
  mUi->color1Label->setText(type == 2 ? tr("Color 1:") : tr("Color:"));
}

void QVCoreStackPanePhotoFilter::showEvent(QShowEvent* event) {
  QVCoreStackPaneColorWells::showEvent(event);
  if (const QVCoreStackItem* item = filter()) showHideControls(intParam(item, "PhotoGradientType"));
}

// The descriptor is not looked at: an edit may have changed the type, which moves the groups, or
// one of the three position values, which can turn a preset into "Custom". Refreshing both covers
// each case.
void QVCoreStackPanePhotoFilter::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  Q_UNUSED(desc);
  if (const QVCoreStackItem* item = filter()) showHideControls(intParam(item, "PhotoGradientType"));
  updatePositionComboBox();
}

void QVCoreStackPanePhotoFilter::onSwapColorsButtonClicked() {
  swapColors(tr("Swap Colors"));
}

// A negative index means that no entry is current. "Custom" is refused although it carries data,
// since it only mirrors what the filter already holds and choosing it would record a step without
// a change.
void QVCoreStackPanePhotoFilter::onPositionComboBoxChanged(int index) {
  QVCoreStackItem* item = filter();
  if (!item || index < 0) return;
  const QVariant value = mUi->positionCombo->itemData(index);
  if (!value.canConvert<PositionData>() || mUi->positionCombo->itemText(index) == QLatin1String(kCustomStr)) return;
  const PositionData data = value.value<PositionData>();
  const QString name = mUi->positionCombo->itemText(index);
  // The three values are set inside one step, so a single undo brings back the whole former
  // position and not just its angle.
  recordBundleStep(
      [&] {
        setIntParam(item, "PhotoRotationAngle", data.angle);
        setFloatParam(item, "PhotoDistance", data.distance);
        setFloatParam(item, "PhotoTransitionAmount", data.transition);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Position"), name); });
  docModelChanged(false);
  // Brings the sliders in line with the preset, and drops a "Custom" entry left from before, now
  // that the position matches again.
  reload();
}

void QVCoreStackPanePhotoFilter::updatePositionComboBox() {
  const QVCoreStackItem* item = filter();
  ZarvoComboBox* box = mUi->positionCombo;
  if (!item || !box) return;
  // Held to the end of the method. Without it the removal, the insertion or setCurrentIndex()
  // could call onPositionComboBoxChanged(), which records a step and reloads, leading back here.
  const QSignalBlocker quiet(box);
  const int last = box->count() - 1;
  // The old "Custom" entry goes before the lookup, so stale values cannot match and repeated calls
  // cannot pile up entries.
  if (last >= 0 && box->itemText(last) == QLatin1String(kCustomStr)) box->removeItem(last);
  PositionData now;
  now.angle = intParam(item, "PhotoRotationAngle");
  now.distance = floatParam(item, "PhotoDistance");
  now.transition = floatParam(item, "PhotoTransitionAmount");
  int index = indexOfPositionData(now);
  // With six presets and no match, "Custom" is added as the seventh entry and index becomes 6.
  // With a match the list holds presets alone.
  if (index < 0) {
    box->addItem(QString::fromLatin1(kCustomStr), QVariant::fromValue(now));
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}
