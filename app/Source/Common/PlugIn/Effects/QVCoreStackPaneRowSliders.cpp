// The row-at-a-time panes' base: the row buttons, the sliders it binds to the shown row's keys,
// and a gesture made one undo step.
#include "QVCoreStackPaneRowSliders.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>
#include <cmath>

#include "HMPlaceTrace.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {
// The item must not be null; callers test filter() first.
float ParamOf(const QVCoreStackItem* item, const QString& key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  return item->paramFloat(name.get());
}
// Passes on the item's answer, which decides during a drag whether the document and the row are
// refreshed.
bool SetParamOf(QVCoreStackItem* item, const QString& key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  return item->setParamFloat(name.get(), value);
}
// A stored value as its slider shows it: truncated toward zero (a hair of rounding kept off).
int Shown(float value, float scale) {
  // The hair matters because a float often lies just under its decimal. 0.29 at scale 100 comes
  // out as about 28.999999, which plain truncation would show as 28; with 1e-4 added it shows 29.
  // Negative values are nudged the other way.
  const double v = double(value) * double(scale);
  return int(std::trunc(v + (v >= 0 ? 1e-4 : -1e-4)));
}
}  // namespace

// Both strings are kept as pointers and not copied, so they have to outlive the pane, as literals
// do.
QVCoreStackPaneRowSliders::QVCoreStackPaneRowSliders(QWidget* parent, const char* filterID, const char* rowKey)
    : QVCoreStackPane(parent), mFilterID(filterID), mRowKey(rowKey) {}

// To be called once: a second call would connect the sliders again and handle each gesture twice.
// Positions in the two vectors are the row and setting numbers used everywhere else, so their
// order must agree with settingKey().
void QVCoreStackPaneRowSliders::bindRows(const std::vector<QAbstractButton*>& rows, const std::vector<Setting>& settings) {
  mRows = rows;
  mSettings = settings;
  mRowGroup = new QButtonGroup(this);
  mRowGroup->setExclusive(true);
  for (QAbstractButton* button : mRows) {
    button->setCheckable(true);
    mRowGroup->addButton(button);
    HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + button->objectName());
  }
  // buttonClicked comes from clicks and not from setChecked(), so checking a button in reload()
  // does not select the row again.
  connect(mRowGroup, &QButtonGroup::buttonClicked, this, &QVCoreStackPaneRowSliders::onRowSelected);
  for (int s = 0; s < int(mSettings.size()); ++s) {
    ZarvoHSliderEditWidget* slider = mSettings[size_t(s)].slider;
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this, s](int v) { settingChanging(s, v, false); });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this, s](int v) { settingChanging(s, v, true); });
    connect(slider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this, s] { settingReset(s); });
    // Holding the caption shows the setting at its reset value until the press ends, no step.
    slider->label()->setPressHoldEnabled(true);
    connect(slider->label(), &ZarvoLabel::holdLabelPressed, this, [this, s] { settingHoldPressed(s); });
    connect(slider->label(), &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPaneRowSliders::onLabelHoldReleased);
  }
}

QVCoreStackItem* QVCoreStackPaneRowSliders::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(mFilterID)) : nullptr;
}

// With three buttons a stored 7 gives row 2 and a stored -1 gives row 0. The empty test comes
// first because std::clamp() needs an upper bound that is not below the lower.
int QVCoreStackPaneRowSliders::row() const {
  const QVCoreStackItem* item = filter();
  if (!item || mRows.empty()) return 0;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(mRowKey)));
  return std::clamp(item->paramInt(key.get()), 0, int(mRows.size()) - 1);
}

float QVCoreStackPaneRowSliders::resetValue(int row, int setting) const {
  Q_UNUSED(row);
  Q_UNUSED(setting);
  return 0.0f;
}

// The inverse of Shown() in whole slider units: 25 at scale 100 stores 0.25. A scale of 0 gives 0
// in place of a division by zero.
float QVCoreStackPaneRowSliders::stored(int setting, int value) const {
  const float scale = mSettings[size_t(setting)].scale;
  return scale != 0 ? float(value) / scale : 0.0f;
}

int QVCoreStackPaneRowSliders::reload() {
  const int result = QVCoreStackPane::reload();
  const QVCoreStackItem* item = filter();
  if (!item || mRows.empty()) return result;
  const int r = row();
  {
    const QSignalBlocker block(mRowGroup);
    mRows[size_t(r)]->setChecked(true);
  }
  // Signals are blocked while values are shown, as otherwise loading a row would look like a
  // gesture and record a step.
  for (int s = 0; s < int(mSettings.size()); ++s)
    mSettings[size_t(s)].slider->setValueAndBlockSignals(Shown(ParamOf(item, settingKey(r, s)), mSettings[size_t(s)].scale));
  rowShown();
  return result;
}

void QVCoreStackPaneRowSliders::onRowSelected(QAbstractButton* button) {
  QVCoreStackItem* item = filter();
  const auto found = std::find(mRows.begin(), mRows.end(), button);
  if (!item || found == mRows.end()) return;
  // Which row the pane shows is no change of the photo: no step, no render.
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(mRowKey)));
  // The row is stored in the filter itself, and reload() reads it back through row().
  item->setParamInt(key.get(), int(found - mRows.begin()));
  reload();
}

// Goes through the finished path of settingChanging(), so a reset is undone like a drag, and
// resetting a setting already at that value records nothing.
void QVCoreStackPaneRowSliders::settingReset(int setting) {
  if (!filter()) return;
  const int r = row();
  const float value = resetValue(r, setting);
  settingChanging(setting, Shown(value, mSettings[size_t(setting)].scale), true);
}

void QVCoreStackPaneRowSliders::settingHoldPressed(int setting) {
  QVCoreStackItem* item = filter();
  if (!item || !stackCtrlr() || setting < 0 || setting >= int(mSettings.size())) return;
  const int r = row();
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
  // The order matters: the original state is read before the reset value is written and the new
  // state after it. Marked as already applied, since the change is in the bundle by then.
  command->loadOrigInfoFromBundle(bundle());
  SetParamOf(item, settingKey(r, setting), resetValue(r, setting));
  command->loadInfoFromBundle(bundle());
  command->setAlreadyApplied(true);
  setHoldCommand(command);
  reload();
  docModelChanged(false);
}

void QVCoreStackPaneRowSliders::settingChanging(int setting, int value, bool finished) {
  QVCoreStackItem* item = filter();
  if (!item || setting < 0 || setting >= int(mSettings.size())) return;
  const int r = row();
  const int n = int(mSettings.size());
  // Only the first event of a gesture takes the start values. Later events must not, or the undo
  // step would begin at some point midway through the drag.
  if (!mPending) {
    mStart.assign(size_t(n), 0.0f);
    for (int s = 0; s < n; ++s) mStart[size_t(s)] = ParamOf(item, settingKey(r, s));
    mPending = true;
  }
  const float target = stored(setting, value);
  // The trace's input mark: the renders from now on carry it.
  traceInput(QString::fromLatin1(mFilterID), settingKey(r, setting), QString::number(value), !finished);
  if (!finished) {
    beginLiveUpdate();
    if (SetParamOf(item, settingKey(r, setting), target)) {
      docModelChanged(true);
      rowShown();
    }
    return;
  }
  // Also reached without any live step before it, as when a caption is double-clicked.
  endLiveUpdate();
  mPending = false;
  // The gesture's one step runs from where it began to where it settled.
  std::vector<float> now(size_t(n), 0.0f);
  bool changed = false;
  for (int s = 0; s < n; ++s) {
    // The edited setting takes the final target, because the filter may still hold the last live
    // value or none at all.
    now[size_t(s)] = s == setting ? target : ParamOf(item, settingKey(r, s));
    if (now[size_t(s)] != mStart[size_t(s)]) changed = true;
  }
  if (changed) {
    // Live steps have already moved the filter, so the start values go back first. For a drag from
    // 0.10 to 0.30 the recorded change then runs from 0.10 to 0.30, and not from the last live
    // value.
    for (int s = 0; s < n; ++s) SetParamOf(item, settingKey(r, s), mStart[size_t(s)]);
    const QString name = stepName(r, setting);
    recordBundleStep(
        [&] {
          for (int s = 0; s < n; ++s) SetParamOf(item, settingKey(r, s), now[size_t(s)]);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) { command.setValueText(name, QString::number(value)); });
  }
  // Runs even when the slider came back to its start, so the live updates are followed by a
  // settled one.
  docModelChanged(false);
  reload();
}
