// The toning panes' preset list: filled from the presets, matched against the filter's toning
// (or "Custom"), and a chosen preset's values written as one step.
#include "QVCoreStackPaneToning.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "ZarvoComboBox.h"

// Keeps a combo box of presets and a filter's toning values in step, in both directions. Towards
// the list, updateTonerList reads the filter through toning() and looks for a matching preset;
// towards the filter, onTonerChosen writes the chosen entry's record inside recordBundleStep.
// Derived panes supply the filter ID and key names, and have to call bindTonerList first: until
// then mList is null and updateTonerList returns without doing anything.
const char* const QVCoreStackPaneToning::kCustomStr = "Custom";

namespace {
// A stored amount as the presets keep it: whole hundredths.
float Hundredths(float v) { return float(std::lround(double(v) * 100.0)) / 100.0f; }
}  // namespace

// Copying the keys copies pointers for the balance and amount names, so those strings must outlive
// the pane; literals do.
QVCoreStackPaneToning::QVCoreStackPaneToning(QWidget* parent, const char* filterID, const ToningKeys& keys,
                                             const QString& stepFormat)
    : QVCoreStackPaneColorWells(parent, filterID), mKeys(keys), mStepFormat(stepFormat) {}

QVCoreStackPaneToning::~QVCoreStackPaneToning() = default;

void QVCoreStackPaneToning::bindTonerList(ZarvoComboBox* list) {
  // colorComboBox() returns this field, so it is set before the list is filled.
  mList = list;
  populateComboBoxColorData();
  // activated comes from a user's choice and not from setCurrentIndex, so showing a match in
  // updateTonerList never writes to the filter.
  connect(list, &QComboBox::activated, this, [this](int index) { onTonerChosen(index); });
}

QColor QVCoreStackPaneToning::colourOf(const Keys& keys) const {
  const QVCoreStackItem* item = filter();
  if (!item) return QColor();
  // QColor is invalid when a component is out of range, so a stored 300 is read as 255 instead of
  // losing the whole colour.
  return QColor(std::clamp(intParam(item, keys[0]), 0, 255), std::clamp(intParam(item, keys[1]), 0, 255),
                std::clamp(intParam(item, keys[2]), 0, 255));
}

void QVCoreStackPaneToning::writeColour(const Keys& keys, const QColor& c) {
  QVCoreStackItem* item = filter();
  if (!item) return;
  setIntParam(item, keys[0], c.red());
  setIntParam(item, keys[1], c.green());
  setIntParam(item, keys[2], c.blue());
}

QVCoreStackPaneColorData::ColorData QVCoreStackPaneToning::toning() const {
  ColorData now;
  const QVCoreStackItem* item = filter();
  if (!item) return now;
  // Rounding lets a stored value meet its preset: 0.3521 becomes 35.21, then 35, then 0.35.
  now.balance = Hundredths(floatParam(item, mKeys.balance));
  now.highlightAmount = Hundredths(floatParam(item, mKeys.hiliteAmount));
  now.shadowAmount = Hundredths(floatParam(item, mKeys.shadowAmount));
  const QColor hilite = colourOf(mKeys.hiliteColour), shadow = colourOf(mKeys.shadowColour);
  now.highlightColor = QVColor(hilite.red(), hilite.green(), hilite.blue(), 255);
  now.shadowColor = QVColor(shadow.red(), shadow.green(), shadow.blue(), 255);
  return now;
}

void QVCoreStackPaneToning::updateTonerList() {
  ZarvoComboBox* box = mList;
  if (!filter() || !box) return;
  const QSignalBlocker quiet(box);
  const int custom = box->findText(QString::fromLatin1(kCustomStr), Qt::MatchExactly);
  const int index = indexOfColorData(toning());
  if (index >= 0) {
    // "Custom" was appended after the presets, so removing it does not shift the index found.
    if (custom >= 0) box->removeItem(custom);
    box->setCurrentIndex(index);
    return;
  }
  if (custom < 0) box->addItem(QString::fromLatin1(kCustomStr));
  // Looked up again because custom is still -1 when the entry has just been added.
  box->setCurrentIndex(box->findText(QString::fromLatin1(kCustomStr), Qt::MatchExactly));
}

void QVCoreStackPaneToning::onTonerChosen(int index) {
  QVCoreStackItem* item = filter();
  ZarvoComboBox* box = mList;
  if (!item || !box || index < 0 || index >= box->count()) return;
  const QVariant value = box->itemData(index);
  if (value.metaType() != QMetaType::fromType<ColorData>()) return;  // "Custom" holds no preset
  const ColorData preset = value.value<ColorData>();
  // Choosing the preset already in effect records no step.
  if (preset == toning()) return;
  const QString name = box->itemText(index);
  recordBundleStep(
      [&] {
        setFloatParam(item, mKeys.balance, preset.balance);
        setFloatParam(item, mKeys.hiliteAmount, preset.highlightAmount);
        setFloatParam(item, mKeys.shadowAmount, preset.shadowAmount);
        const QVColor& h = preset.highlightColor;
        const QVColor& s = preset.shadowColor;
        writeColour(mKeys.hiliteColour, QColor(h.red(), h.green(), h.blue()));
        writeColour(mKeys.shadowColour, QColor(s.red(), s.green(), s.blue()));
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(mStepFormat.arg(name), QString()); });
  docModelChanged(false);
  reload();
}
