// The photo filter pane: its form and control table, the two colour wells, the swap, the type's
// groups and the position list.
#include "QVCoreStackPanePhotoFilter.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPanePhotoFilter.h"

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

const char* const QVCoreStackPanePhotoFilter::kCustomStr = "Custom";

namespace {
const char* const kPhotoFilterContext = "QVCoreStackPanePhotoFilter";

using QVCoreStackPaneTable::Caption;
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

// The keys of colour 0 and colour 1, red, green, blue.
const std::array<std::array<const char*, 3>, 2> kColorKeys = {{{"PhotoColor1Red", "PhotoColor1Green", "PhotoColor1Blue"},
                                                               {"PhotoColor2Red", "PhotoColor2Green", "PhotoColor2Blue"}}};

int IntOf(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramInt(name.get());
}
float FloatOf(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void SetInt(QVCoreStackItem* item, const char* key, int value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamInt(name.get(), value);
}
void SetFloat(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}
}  // namespace

QVCoreStackPanePhotoFilter::QVCoreStackPanePhotoFilter(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPanePhotoFilter) {
  mUi->setupUi(this);
  nameCaptions(kPhotoFilterCaptions, std::size(kPhotoFilterCaptions), kPhotoFilterContext);
  traceEditFields(kPhotoFilterTracedSliders, std::size(kPhotoFilterTracedSliders));
  populateComboBoxPositionData();
  for (QWidget* w : {static_cast<QWidget*>(mUi->filterTypeComboBox), static_cast<QWidget*>(mUi->modeComboBox),
                     static_cast<QWidget*>(mUi->positionCombo), static_cast<QWidget*>(mUi->inOutComboBox),
                     static_cast<QWidget*>(mUi->color1Button), static_cast<QWidget*>(mUi->color2Button),
                     static_cast<QWidget*>(mUi->swapColorsButton)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  connect(mUi->swapColorsButton, &QAbstractButton::clicked, this, [this] { onSwapColorsButtonClicked(); });
  const std::array<ZarvoColorPickerButton*, 2> wells = {mUi->color1Button, mUi->color2Button};
  for (int which = 0; which < 2; ++which) {
    ZarvoColorPickerButton* well = wells[size_t(which)];
    connect(well, &ZarvoColorPickerButton::colorChanging, this,
            [this, which](const QColor& c) { onColorChanging(which, c); });
    connect(well, &ZarvoColorPickerButton::colorChanged, this,
            [this, which](const QColor& c) { onColorChanged(which, c); });
    connect(well, &ZarvoColorPickerButton::colorPickerCanceled, this, [this, which] { onColorCanceled(which); });
  }
  connect(mUi->positionCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { onPositionComboBoxChanged(index); });
}

QVCoreStackPanePhotoFilter::~QVCoreStackPanePhotoFilter() {
  releaseComboBoxPositionData();
  delete mUi;
}

ZarvoComboBox* QVCoreStackPanePhotoFilter::positionComboBox() const { return mUi ? mUi->positionCombo : nullptr; }

QVCoreStackItem* QVCoreStackPanePhotoFilter::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QStringLiteral("QVCoreFilterPhoto")) : nullptr;
}

int QVCoreStackPanePhotoFilter::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPanePhotoFilter::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item) return result;
  mUi->color1Button->setColor(color(0));
  mUi->color2Button->setColor(color(1));
  showHideControls(IntOf(item, "PhotoGradientType"));
  updatePositionComboBox();
  return result;
}

QColor QVCoreStackPanePhotoFilter::color(int which) const {
  const QVCoreStackItem* item = filter();
  if (!item || which < 0 || which > 1) return QColor();
  const auto& keys = kColorKeys[size_t(which)];
  return QColor(std::clamp(IntOf(item, keys[0]), 0, 255), std::clamp(IntOf(item, keys[1]), 0, 255),
                std::clamp(IntOf(item, keys[2]), 0, 255));
}

void QVCoreStackPanePhotoFilter::writeColor(int which, const QColor& c) {
  QVCoreStackItem* item = filter();
  if (!item || !c.isValid()) return;
  const auto& keys = kColorKeys[size_t(which)];
  SetInt(item, keys[0], c.red());
  SetInt(item, keys[1], c.green());
  SetInt(item, keys[2], c.blue());
}

void QVCoreStackPanePhotoFilter::showHideControls(int type) {
  const bool gradient = type == 1 || type == 2;
  mUi->color2Widgets->setVisible(type == 2);
  mUi->positionWidget->setVisible(gradient);
  mUi->centerPosWidget->setVisible(type == 4);
  mUi->swapColorsButton->setVisible(type == 2);
  mUi->color1Label->setText(type == 2 ? tr("Color 1:") : tr("Color:"));
}

void QVCoreStackPanePhotoFilter::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  if (const QVCoreStackItem* item = filter()) showHideControls(IntOf(item, "PhotoGradientType"));
}

void QVCoreStackPanePhotoFilter::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  Q_UNUSED(desc);
  if (const QVCoreStackItem* item = filter()) showHideControls(IntOf(item, "PhotoGradientType"));
  updatePositionComboBox();
}

void QVCoreStackPanePhotoFilter::onColorChanging(int which, const QColor& c) {
  if (!filter() || !c.isValid()) return;
  if (!mColorPending) {
    mColorStart = color(which);
    mColorPending = true;
  }
  beginLiveUpdate();
  writeColor(which, c);
  docModelChanged(true);
}

void QVCoreStackPanePhotoFilter::onColorChanged(int which, const QColor& c) {
  if (!filter() || !c.isValid()) return;
  // A colour set with no live step before it (a typed value) is a gesture of its own.
  const QColor start = mColorPending ? mColorStart : color(which);
  if (mColorPending) endLiveUpdate();
  mColorPending = false;
  writeColor(which, start);
  if (start.rgb() != c.rgb())
    recordBundleStep(
        [&] {
          writeColor(which, c);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) {
          command.setValueText(which == 0 ? tr("Color") : tr("Color 2"), c.name());
        });
  docModelChanged(false);
  reload();
}

void QVCoreStackPanePhotoFilter::onColorCanceled(int which) {
  // The colour from before the dialog comes back; no step.
  if (!mColorPending) return;
  endLiveUpdate();
  mColorPending = false;
  writeColor(which, mColorStart);
  docModelChanged(false);
  reload();
}

void QVCoreStackPanePhotoFilter::onSwapColorsButtonClicked() {
  if (!filter()) return;
  const QColor a = color(0), b = color(1);
  if (a.rgb() == b.rgb()) return;
  recordBundleStep(
      [&] {
        writeColor(0, b);
        writeColor(1, a);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Swap Colors"), QString()); });
  docModelChanged(false);
  reload();
}

void QVCoreStackPanePhotoFilter::onPositionComboBoxChanged(int index) {
  QVCoreStackItem* item = filter();
  if (!item || index < 0) return;
  const QVariant value = mUi->positionCombo->itemData(index);
  if (!value.canConvert<PositionData>() || mUi->positionCombo->itemText(index) == QLatin1String(kCustomStr)) return;
  const PositionData data = value.value<PositionData>();
  const QString name = mUi->positionCombo->itemText(index);
  recordBundleStep(
      [&] {
        SetInt(item, "PhotoRotationAngle", data.angle);
        SetFloat(item, "PhotoDistance", data.distance);
        SetFloat(item, "PhotoTransitionAmount", data.transition);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Position"), name); });
  docModelChanged(false);
  reload();
}

void QVCoreStackPanePhotoFilter::updatePositionComboBox() {
  const QVCoreStackItem* item = filter();
  ZarvoComboBox* box = mUi->positionCombo;
  if (!item || !box) return;
  const QSignalBlocker quiet(box);
  const int last = box->count() - 1;
  if (last >= 0 && box->itemText(last) == QLatin1String(kCustomStr)) box->removeItem(last);
  PositionData now;
  now.angle = IntOf(item, "PhotoRotationAngle");
  now.distance = FloatOf(item, "PhotoDistance");
  now.transition = FloatOf(item, "PhotoTransitionAmount");
  int index = indexOfPositionData(now);
  if (index < 0) {
    box->addItem(QString::fromLatin1(kCustomStr), QVariant::fromValue(now));
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}
