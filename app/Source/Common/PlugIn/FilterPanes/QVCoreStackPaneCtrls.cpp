// The filter pane's control table: parsing it, binding each entry's widget to its filter and key,
// setting up ranges, connecting the value handlers and building the keyboard order.
#include "QVCoreStackPane.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"

using namespace QVCoreStackPaneTable;

namespace {
// Half away from zero (the rounding of the stepped tables).
float RoundAwayF(float value) { return std::trunc(value < 0 ? value - 0.5f : value + 0.5f); }
}  // namespace

// Parses the table text and hands it to the overload below, which does the binding. A null text
// becomes an empty one, which Qt reports as a parse error, so both give 1005 before any widget is
// touched.
int QVCoreStackPane::initCtrls(QVCoreStackBundle* bundle, const char* jsonText) {
  const QByteArray bytes(jsonText ? jsonText : "");
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int result = initCtrls(bundle, doc);
  QV_LOG_EVENT(result);
  return result;
}

// Binds the table entry by entry: the item type, then the stack item, then the widget, and only
// then the signal connections. The order matters, because loadWidget reads the item type and the
// stack item to set up a slider. Returns 0 or the code of the first entry that fails; the entries
// before it stay bound and connected, and the rest are not read.
int QVCoreStackPane::initCtrls(QVCoreStackBundle* bundle, const QJsonDocument& doc) {
  // A document whose root is not an array gives an empty table here, not an error.
  QJsonArray table = doc.array();
  // The shared entries are added before the loop, so they pass the same checks as the pane's own
  // and come after them in fOrder and in the tab order.
  if (fBundle && fBundle->hasBlendingOptions()) {
    const int appended = appendMaskingAndBlendingOptions(table);
    if (appended != 0) {
      QV_LOG_EVENT(appended);
      return appended;
    }
  }
  QList<QWidget*> focus;
  for (const QJsonValue& value : table) {
    const QJsonObject entry = value.toObject();
    auto* desc = new QVCoreStackPaneItemDesc();
    int result = loadItemType(entry, desc);
    if (result == 0) result = loadStackItem(entry, bundle, desc);
    if (result == 0) result = loadWidget(entry, desc);
    // A second entry for the same widget is refused, since inserting it would replace the first
    // binding in fBindings while fOrder still held that one.
    if (result == 0 && fBindings.contains(desc->widget)) result = 1016;  // one binding per widget
    if (result != 0) {
      QV_LOG_EVENT(result);
      // The description is in neither fBindings nor fOrder yet, so nothing else would free it.
      delete desc;
      return result;
    }
    fBindings.insert(desc->widget, desc);
    fOrder.append(desc);
    connectBinding(desc, focus);
  }
  // Reached only when the whole table is bound, so a pane with a refused entry gets no tab order
  // and is not enabled here.
  setTabFocusList(focus);
  setEnabled(true);
  return 0;
}

// Connects the signals that suit the entry's item type and adds a slider's edit field to focus, so
// the tab order follows the table and holds sliders only. Ranges were set in loadWidget, before
// this runs, so changes made there do not reach the handlers connected here. A widget of another
// class than its item type asks for stays bound but unconnected.
void QVCoreStackPane::connectBinding(QVCoreStackPaneItemDesc* desc, QList<QWidget*>& focus) {
  QWidget* widget = desc->widget;
  bool slider = false;
  switch (desc->itemType) {
    case kQVPaneItemSliderSteppedDouble:
      if (auto* s = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget)) {
        connect(s, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanged, this, &QVCoreStackPane::slider_valueChangedDouble);
        connect(s, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanging, this, &QVCoreStackPane::slider_valueChangingDouble);
        focus.append(s->lineEdit());
        slider = true;
      }
      break;
    case kQVPaneItemSliderSteppedFloat:
      if (auto* s = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget)) {
        connect(s, &ZarvoSteppedHSliderEditWidgetBase::valueChanged, this, &QVCoreStackPane::slider_valueChanged);
        connect(s, &ZarvoSteppedHSliderEditWidgetBase::valueChanging, this, &QVCoreStackPane::slider_valueChanging);
        focus.append(s->lineEdit());
        slider = true;
      }
      break;
    case kQVPaneItemSliderFloat:
    // Both kinds share one widget class and the same handlers; they differ in setupRegularSlider,
    // where only the float kind is scaled.
    case kQVPaneItemSliderInt:
      if (auto* s = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget)) {
        connect(s, &ZarvoHSliderEditWidgetBase::valueChanged, this, &QVCoreStackPane::slider_valueChanged);
        connect(s, &ZarvoHSliderEditWidgetBase::valueChanging, this, &QVCoreStackPane::slider_valueChanging);
        focus.append(s->lineEdit());
        slider = true;
      }
      break;
    case kQVPaneItemCheckbox:
      if (auto* box = qobject_cast<QCheckBox*>(widget))
        connect(box, &QCheckBox::stateChanged, this, &QVCoreStackPane::checkbox_StateChanged);
      break;
    case kQVPaneItemCombo:
    case kQVPaneItemBlendModeCombo:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &QVCoreStackPane::comboBoxCurrentIndexChanged);
        connect(combo, qOverload<int>(&QComboBox::highlighted), this, &QVCoreStackPane::comboBoxHighlighted);
        // The popup's closing is a signal of ZarvoComboBoxBase, so a plain QComboBox gets the
        // other two connections only.
        if (auto* base = qobject_cast<ZarvoComboBoxBase*>(combo))
          connect(base, &ZarvoComboBoxBase::hidingPopup, this, &QVCoreStackPane::comboBoxHidePopup);
      }
      break;
    default:
      break;
  }
  // Caption gestures are for sliders: slider is true only if the cast above succeeded, so the
  // caption of a check box or combo box is left unconnected.
  if (slider && desc->label) {
    connect(desc->label, &ZarvoLabel::doubleClicked, this, &QVCoreStackPane::onLabelDoubleClicked);
    if (desc->labelPressHoldEnabled) desc->label->setPressHoldEnabled(true);
    connect(desc->label, &ZarvoLabel::holdLabelPressed, this, &QVCoreStackPane::onLabelHoldPressed);
    connect(desc->label, &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPane::onLabelHoldReleased);
  }
}

// Must run first, as loadWidget decides by the type whether a caption is required. A missing name
// and one that maps to kQVPaneItemNone both give 1016.
int QVCoreStackPane::loadItemType(const QJsonObject& entry, QVCoreStackPaneItemDesc* desc) {
  if (!entry.contains(kKeyItemType)) return 1016;
  const QVCoreStackPaneItemType type = QVCoreStackPaneItemDesc::stringToItemType(entry.value(kKeyItemType).toString());
  if (type == kQVPaneItemNone) return 1016;
  desc->itemType = type;
  return 0;
}

// Resolves the filter that the entry edits within the given bundle. A null bundle or an unknown id
// gives 1016, so an entry that passes has a stack item for setupRegularSlider to read. The key is
// optional, but when given it must name a parameter the item has.
int QVCoreStackPane::loadStackItem(const QJsonObject& entry, QVCoreStackBundle* bundle, QVCoreStackPaneItemDesc* desc) {
  if (!entry.contains(kKeyStackItem)) return 1016;
  desc->stackItemID = entry.value(kKeyStackItem).toString();
  desc->setStackItem(bundle ? bundle->stackItemWithClassID(desc->stackItemID) : nullptr);
  if (!desc->stackItem) return 1016;
  if (entry.contains(kKeyKey)) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(entry.value(kKeyKey).toString()));
    desc->setKey(key.get());
    if (!desc->stackItem->parameter(key.get())) return 1016;
  }
  return 0;
}

// Finds the widget and its caption among the pane's children by object name, then applies the
// optional settings. The child widgets must therefore exist and be named before the table is
// loaded.
int QVCoreStackPane::loadWidget(const QJsonObject& entry, QVCoreStackPaneItemDesc* desc) {
  if (!entry.contains(kKeyWidget)) return 1016;
  desc->widget = findChild<QWidget*>(entry.value(kKeyWidget).toString());
  // The empty name is refused separately because findChild can still return some child for it: a
  // null name matches every child.
  if (!desc->widget || entry.value(kKeyWidget).toString().isEmpty()) return 1016;
  // A range test on the enum, which relies on the slider kinds standing together between these two
  // values.
  const bool isSlider = desc->itemType >= kQVPaneItemSliderSteppedDouble && desc->itemType <= kQVPaneItemSliderInt;
  if (entry.contains(kKeyLabel)) {
    desc->label = findChild<ZarvoLabel*>(entry.value(kKeyLabel).toString());
    if (!desc->label) return 1016;
    if (entry.contains(kKeyLabelPressHoldEnabled)) desc->labelPressHoldEnabled = entry.value(kKeyLabelPressHoldEnabled).toBool(false);
  } else if (isSlider) {
    return 1016;  // a slider is named by its caption
  }
  if (entry.contains(kKeyKey)) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(entry.value(kKeyKey).toString()));
    if (!key.get() || CFStringGetLength(key.get()) == 0) return 1016;
    desc->setKey(key.get());
  }
  if (entry.contains(kKeyItemValueType)) desc->itemValueType = entry.value(kKeyItemValueType).toString();
  // The scale first: an automatic range is the parameter's bounds at the scale writes divide by.
  if (entry.contains(kKeyScale)) desc->scale = float(entry.value(kKeyScale).toDouble(0));
  // Only slider widgets may have a range. A known range that does not fit the widget's class
  // leaves the widget as it is, while an unknown range name gives 1016.
  if (entry.contains(kKeyRange)) {
    const QVCoreStackPaneRangeType range = QVCoreStackPaneItemDesc::stringToRangeType(entry.value(kKeyRange).toString());
    auto* stepped = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(desc->widget);
    auto* steppedDouble = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(desc->widget);
    auto* regular = qobject_cast<ZarvoHSliderEditWidgetBase*>(desc->widget);
    if (!stepped && !steppedDouble && !regular) return 1016;
    switch (range) {
      case kQVPaneRangeMinus100ToPlus100:
        if (stepped) stepped->initMinus100toPlus100SteppedValues();
        break;
      case kQVPaneRangeMinus400ToPlus400:
        if (stepped) stepped->initMinus400toPlus400SteppedValues();
        break;
      case kQVPaneRange0To100:
        if (stepped) stepped->init0to100SteppedValues();
        break;
      case kQVPaneRange0To200:
        if (stepped) stepped->init0to200SteppedValues();
        break;
      case kQVPaneRange0To64:
        if (stepped) stepped->init0to64SteppedValues();
        break;
      case kQVPaneRangePoint1To60:
        if (steppedDouble) steppedDouble->initPoint1to60SteppedValues();
        break;
      // Keeps the range the widget already has.
      case kQVPaneRangeActual:
        break;
      case kQVPaneRangeAutomatic:
        if (regular) setupRegularSlider(desc, regular);
        break;
      default:
        return 1016;
    }
  }
  if (entry.contains(kKeyGradientColors)) {
    const QJsonArray colors = entry.value(kKeyGradientColors).toArray();
    if (!colors.isEmpty()) {
      // The interface is reached by a cast across from QWidget, so a widget that does not
      // implement it is refused, though only when the list holds colours.
      auto* sliderInterface = dynamic_cast<IQVSliderWidget*>(desc->widget);
      if (!sliderInterface) return 1016;
      QList<QColor> stops;
      for (const QJsonValue& stop : colors) {
        const QJsonArray rgb = stop.toArray();
        // Each stop is an array of red, green and blue. Values are clamped and missing ones count
        // as 0, so [300, -5] becomes (255, 0, 0).
        stops.append(QColor(qBound(0, rgb.at(0).toInt(), 255), qBound(0, rgb.at(1).toInt(), 255), qBound(0, rgb.at(2).toInt(), 255)));
      }
      sliderInterface->setGradientColors(stops);
    }
  }
  return 0;
}

// Gives sliders their caption's object name and translated text. loadWidget looks captions up by
// object name, so names a table refers to must be set before that table is loaded. Sliders that
// are not found are skipped.
void QVCoreStackPane::nameCaptions(const Caption* captions, size_t count, const char* context) {
  for (size_t i = 0; i < count; ++i) {
    QWidget* widget = findChild<QWidget*>(QString::fromLatin1(captions[i].slider));
    auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget);
    // A stepped slider may sit in a frame that carries the object name; the slider to work on is
    // then the one inside it.
    if (auto* frame = qobject_cast<ZarvoSteppedSliderFrame*>(widget)) slider = frame->positions();
    if (!slider) continue;
    slider->setLabelObjectName(QString::fromLatin1(captions[i].label));
    slider->setLabelText(QCoreApplication::translate(context, captions[i].text));
  }
}

// Registers each slider's edit field with the trace under "pane: edit " and the slider's object
// name. Frames are resolved as in nameCaptions, and names without a slider are skipped.
void QVCoreStackPane::traceEditFields(const char* const* sliders, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    QWidget* widget = findChild<QWidget*>(QString::fromLatin1(sliders[i]));
    auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget);
    if (auto* frame = qobject_cast<ZarvoSteppedSliderFrame*>(widget)) slider = frame->positions();
    if (slider)
      HMPlaceTrace::watch(slider->lineEdit(), QStringLiteral("pane: edit %1").arg(QString::fromLatin1(sliders[i])));
  }
}

// Searches the filter's parameter list for the entry with this name; the first match wins and
// elements of another type are passed over. The result is borrowed from filterInfo, so the caller
// must not release it or use it after filterInfo is gone.
CFDictionaryRef QVCoreStackPane::findParamsForKey(CFDictionaryRef filterInfo, CFStringRef key) {
  if (!filterInfo || !key) return nullptr;
  auto params = static_cast<CFArrayRef>(CFDictionaryGetValue(filterInfo, CFSTR("FilterParams")));
  if (!params || CFGetTypeID(params) != CFArrayGetTypeID()) return nullptr;
  for (CFIndex i = 0; i < CFArrayGetCount(params); ++i) {
    auto param = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(params, i));
    if (!param || CFGetTypeID(param) != CFDictionaryGetTypeID()) continue;
    CFTypeRef name = CFDictionaryGetValue(param, CFSTR("FilterParameterName"));
    if (name && CFEqual(name, key)) return param;
  }
  return nullptr;
}

// Takes the slider's bounds from the filter's own parameter description. Other item types, and
// keys the filter does not describe, leave the slider's range unchanged.
void QVCoreStackPane::setupRegularSlider(QVCoreStackPaneItemDesc* desc, ZarvoHSliderEditWidgetBase* slider) {
  if (desc->itemType != kQVPaneItemSliderFloat && desc->itemType != kQVPaneItemSliderInt) return;
  CFDictionaryRef param = findParamsForKey(desc->stackItem ? desc->stackItem->filterInfo() : nullptr, desc->key);
  if (!param) return;
  float minimum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMinimum"));
  float maximum = QVUtilsCFDictionaryGetValueFloat(param, CFSTR("FilterParameterMaximum"));
  // A float slider works in whole positions of the scaled value: bounds of -1 and 1 at scale 100
  // give -100 to 100. An int slider takes the bounds unscaled.
  if (desc->itemType == kQVPaneItemSliderFloat) {
    minimum *= desc->scale;
    maximum *= desc->scale;
  }
  // Truncation toward zero.
  slider->setMinimum(int(minimum));
  slider->setMaximum(int(maximum));
}

// Appends the options widget's built-in table to the caller's array. A failure makes initCtrls
// return before it has bound a single entry.
int QVCoreStackPane::appendMaskingAndBlendingOptions(QJsonArray& table) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(QVCoreStackOptionsWidget::kCtrlsR), &error);
  if (error.error != QJsonParseError::NoError) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  for (const QJsonValue& entry : doc.array()) table.append(entry);
  return 0;
}

// Spreads evenly spaced values from min to max. The step only decides how many there are: 0 to 1
// by 0.25 gives 0, 0.25, 0.5, 0.75 and 1, while 0 to 1 by 0.3 rounds 3.33 to 3 intervals of a
// third each, so the range is still covered to its end.
void QVCoreStackPane::populateSliderRange(ZarvoSteppedHSliderDoubleEditWidgetBase* slider, float min, float max, double step) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!slider || !(step > 0)) return;
  const float range = max - min;
  const float quotient = float(double(range) / step);
  const int n = int(RoundAwayF(quotient));
  // An empty or reversed range leaves the slider as it was and keeps n from being a zero divisor
  // below.
  if (n <= 0) return;
  QList<double> values;
  values.reserve(n + 1);
  for (int i = 0; i <= n; ++i) values.append(double(float(i) * range / float(n) + min));
  int decimals = 0;
  double fraction = step - std::floor(step);
  // Counts the decimals needed to show the step: 0.25 becomes 2.5, then 5 from the remaining 0.5,
  // which makes two. A remainder below 1e-7 counts as zero, and the cap of 10 ends the loop for a
  // step such as 1/3.
  while (fraction >= 1e-7 && decimals < 10) {
    fraction *= 10.0;
    ++decimals;
    fraction -= std::floor(fraction);
  }
  slider->setSteppedValues(values.constData(), int(values.size()), decimals);
}

// Builds a scale whose step size changes from segment to segment. Stops 0, 10, 100 with 5 steps
// per segment give 0, 2, 4, 6, 8, then 10, 28, 46, 64, 82, and finally 100.
void QVCoreStackPane::populateSteppedSliderRanges(ZarvoSteppedHSliderEditWidgetBase* slider, const QList<int>& stops,
                                                  int stepsPerSegment) {
  if (!slider || stops.isEmpty()) return;
  // Replacing the stepped values may move the slider's value, which must not reach the handlers as
  // an edit.
  const QSignalBlocker blocker(slider);
  QList<int> values;
  for (int s = 0; s + 1 < stops.size(); ++s) {
    const float a = float(stops[s]);
    const float b = float(stops[s + 1]);
    // j stops short of the segment's end, because the next segment starts with that same stop; the
    // last stop is added after the loop.
    for (int j = 0; j < stepsPerSegment; ++j) values.append(int(RoundAwayF(a + float(j) * (b - a) / float(stepsPerSegment))));
  }
  values.append(stops.last());
  slider->setSteppedValues(values, 0);
}
