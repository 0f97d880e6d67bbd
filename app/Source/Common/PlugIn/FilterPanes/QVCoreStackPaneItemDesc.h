// The binding record of one control of a filter pane: the widget and caption, the filter (stack
// item) and parameter key it edits, its kind and scale, and the undo snapshot of a gesture.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

class QVCoreStackItem;
class QWidget;
class ZarvoLabel;

// The kinds of control a pane's table names (the numbers are what the record stores).
enum QVCoreStackPaneItemType : int {
  kQVPaneItemNone = 0,
  kQVPaneItemSliderSteppedDouble = 1,
  kQVPaneItemSliderSteppedFloat = 2,
  kQVPaneItemSliderFloat = 3,
  kQVPaneItemSliderInt = 4,
  kQVPaneItemCheckbox = 5,
  kQVPaneItemCombo = 6,
  kQVPaneItemBlendModeCombo = 7,
  kQVPaneItemGroupButtons = 8
};

// How a slider's range is set up (the numbers stringToRangeType answers; 6 is never answered).
enum QVCoreStackPaneRangeType : int {
  kQVPaneRangeNone = 0,
  kQVPaneRangeMinus100ToPlus100 = 1,
  kQVPaneRangeMinus400ToPlus400 = 2,
  kQVPaneRange0To100 = 3,
  kQVPaneRange0To200 = 4,
  kQVPaneRange0To64 = 5,
  kQVPaneRangePoint1To60 = 7,
  kQVPaneRangeActual = 8,
  kQVPaneRangeAutomatic = 9
};

class QVCoreStackPaneItemDesc {
 public:
  QVCoreStackPaneItemDesc();
  QVCoreStackPaneItemDesc(QVCoreStackItem* item, CFStringRef key, QVCoreStackPaneItemType type);
  // Copies the item, key, kind, widget, snapshot and scale; the label, press-and-hold flag,
  // value type and history name keep their defaults (or, assigned, their previous values).
  QVCoreStackPaneItemDesc(const QVCoreStackPaneItemDesc& other);
  QVCoreStackPaneItemDesc& operator=(const QVCoreStackPaneItemDesc& other);
  virtual ~QVCoreStackPaneItemDesc();

  // Retain the new value before releasing the old one; null is allowed.
  void setStackItem(QVCoreStackItem* item);
  void setKey(CFStringRef key);
  void setInfo(CFDictionaryRef info);

  // The history name: the one a pane set, else the label's text, else empty.
  QString historyText() const;
  // The name and value text of the control for a history entry ("&&" shown as "&").
  void itemText(QString& name, QString& value) const;

  static QVCoreStackPaneItemType stringToItemType(const QString& text);
  static QVCoreStackPaneRangeType stringToRangeType(const QString& text);

  QString stackItemID;
  QVCoreStackItem* stackItem = nullptr;  // retained
  CFStringRef key = nullptr;             // retained
  QWidget* widget = nullptr;
  ZarvoLabel* label = nullptr;
  bool labelPressHoldEnabled = true;
  QVCoreStackPaneItemType itemType = kQVPaneItemNone;
  QString itemValueType;
  float scale = 100.0f;
  CFDictionaryRef info = nullptr;  // retained: the bundle before the gesture's first change
  QString historyName;
};
