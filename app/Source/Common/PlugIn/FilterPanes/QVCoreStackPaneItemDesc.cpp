// The binding record of one pane control.
#include "QVCoreStackPaneItemDesc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTable.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"

// Ties one pane control to the model parameter it edits and words that control for the history.
// The stack item, key and info are counted references; construction, assignment and destruction
// all go through the three setters, which keep the counts balanced. The remaining functions read
// the control's caption and shown value, or map the words of a control table to enum values.
QVCoreStackPaneItemDesc::QVCoreStackPaneItemDesc() = default;

// The setters release whatever was held before, so the pointer members must already be null when
// this body runs.
QVCoreStackPaneItemDesc::QVCoreStackPaneItemDesc(QVCoreStackItem* item, CFStringRef key_, QVCoreStackPaneItemType type) {
  setStackItem(item);
  setKey(key_);
  itemType = type;
}

QVCoreStackPaneItemDesc::QVCoreStackPaneItemDesc(const QVCoreStackPaneItemDesc& other) { *this = other; }

QVCoreStackPaneItemDesc& QVCoreStackPaneItemDesc::operator=(const QVCoreStackPaneItemDesc& other) {
  if (this == &other) return *this;
  stackItemID = other.stackItemID;
  // The copy takes references of its own, so either record can be destroyed first.
  setStackItem(other.stackItem);
  setKey(other.key);
  itemType = other.itemType;
  widget = other.widget;
  setInfo(other.info);
  scale = other.scale;
  return *this;
}

QVCoreStackPaneItemDesc::~QVCoreStackPaneItemDesc() {
  // Passing null to a setter gives the held reference back and takes no new one.
  setStackItem(nullptr);
  setKey(nullptr);
  setInfo(nullptr);
}

void QVCoreStackPaneItemDesc::setStackItem(QVCoreStackItem* item) {
  // The new item is retained before the old one is released. Setting the same item again while
  // this record holds its last reference goes 1, 2, 1; the other order would reach 0 and destroy
  // it.
  if (item) item->AddRef();
  if (stackItem) stackItem->Release();
  stackItem = item;
}

void QVCoreStackPaneItemDesc::setKey(CFStringRef key_) {
  // Retains first for the same reason as setStackItem; the null checks are needed because CFRetain
  // and CFRelease do not accept null.
  if (key_) CFRetain(key_);
  if (key) CFRelease(key);
  key = key_;
}

void QVCoreStackPaneItemDesc::setInfo(CFDictionaryRef info_) {
  if (info_) CFRetain(info_);
  if (info) CFRelease(info);
  info = info_;
}

QString QVCoreStackPaneItemDesc::historyText() const {
  // An explicit history name goes before the label's caption; a colon in either is left in and
  // removed by itemText.
  if (!historyName.isEmpty()) return historyName;
  if (label) return label->text();
  return QString();
}

void QVCoreStackPaneItemDesc::itemText(QString& name, QString& value) const {
  // Cleared up front, so a widget of an unexpected class leaves the value empty: a slider entry
  // still gets its name, a combo entry gets neither.
  name.clear();
  value.clear();
  switch (itemType) {
    case kQVPaneItemSliderSteppedDouble:
      name = historyText();
      // Takes the text of the edit field, so the history shows the number just as the pane
      // displays it.
      if (auto* slider = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget)) value = slider->lineEdit()->text();
      break;
    case kQVPaneItemSliderSteppedFloat:
      name = historyText();
      if (auto* slider = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget)) value = slider->lineEdit()->text();
      break;
    case kQVPaneItemSliderFloat:
    case kQVPaneItemSliderInt:
      name = historyText();
      if (auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget)) value = slider->lineEdit()->text();
      break;
    case kQVPaneItemCheckbox:
      if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // A box without a separate label is named by its own text; a combo below falls back to its
        // window title.
        name = label ? label->text() : box->text();
        value = box->isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
      }
      name.remove(QLatin1Char(':'));
      break;
    case kQVPaneItemCombo:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        name = label ? label->text().remove(QLatin1Char(':')) : combo->windowTitle();
        value = combo->currentText();
      }
      break;
    // Blend-mode combos, button groups and unbound kinds end here with both texts empty.
    default:
      break;
  }
  // A caption's colon is no part of the control's name.
  name.remove(QLatin1Char(':'));
  // Qt captions write a literal ampersand as two, so "Black && White:" comes out as "Black &
  // White".
  name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QVCoreStackPaneItemType QVCoreStackPaneItemDesc::stringToItemType(const QString& text) {
  using namespace QVCoreStackPaneTable;
  // The whole word must match, case included; anything unknown becomes kQVPaneItemNone, for which
  // itemText gives empty texts.
  if (text == kSliderSteppedDouble) return kQVPaneItemSliderSteppedDouble;
  if (text == kSliderSteppedFloat) return kQVPaneItemSliderSteppedFloat;
  if (text == kSliderFloat) return kQVPaneItemSliderFloat;
  if (text == kSliderInt) return kQVPaneItemSliderInt;
  if (text == kSliderCheckbox) return kQVPaneItemCheckbox;
  if (text == kCombo) return kQVPaneItemCombo;
  if (text == kBlendModeCombo) return kQVPaneItemBlendModeCombo;
  if (text == kGroupButtons) return kQVPaneItemGroupButtons;
  return kQVPaneItemNone;
}

QVCoreStackPaneRangeType QVCoreStackPaneItemDesc::stringToRangeType(const QString& text) {
  using namespace QVCoreStackPaneTable;
  // A new range word needs a line here too, or it falls through to kQVPaneRangeNone without any
  // message.
  if (text == kMinus100ToPlus100) return kQVPaneRangeMinus100ToPlus100;
  if (text == kMinus400ToPlus400) return kQVPaneRangeMinus400ToPlus400;
  if (text == k0To100) return kQVPaneRange0To100;
  if (text == k0To200) return kQVPaneRange0To200;
  if (text == k0To64) return kQVPaneRange0To64;
  if (text == kPoint1To60) return kQVPaneRangePoint1To60;
  if (text == kActual) return kQVPaneRangeActual;
  if (text == kAutomatic) return kQVPaneRangeAutomatic;
  return kQVPaneRangeNone;
}
