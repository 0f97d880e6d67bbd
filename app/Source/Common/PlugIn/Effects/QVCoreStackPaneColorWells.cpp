// The colour wells' binding: the filter's three keys read and written, the live preview of a
// pick, its one step when accepted and the colour restored when cancelled; the wells' hue sliders.
#include "QVCoreStackPaneColorWells.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "QVColor.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

// Keeps picker buttons in step with colours stored as parameters of one filter in the bundle,
// found by its class ID. Picks, hue slider moves and dropper releases meet in onColorChanging and
// onColorChanged, which address a well by its index in mWells, so a well must be bound before its
// slider. Live colours go straight into the filter, with the colour from before the gesture kept
// in mColorStart. Settling writes that colour back first and the new one inside recordBundleStep,
// then reload shows what the filter holds.
int QVCoreStackPaneColorWells::intParam(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramInt(name.get());
}
float QVCoreStackPaneColorWells::floatParam(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramFloat(name.get());
}
void QVCoreStackPaneColorWells::setIntParam(QVCoreStackItem* item, const char* key, int value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamInt(name.get(), value);
}
void QVCoreStackPaneColorWells::setFloatParam(QVCoreStackItem* item, const char* key, float value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), value);
}

QVCoreStackPaneColorWells::QVCoreStackPaneColorWells(QWidget* parent, const char* filterID)
    : QVCoreStackPane(parent), mFilterID(filterID) {}

QVCoreStackPaneColorWells::~QVCoreStackPaneColorWells() {
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
}

QList<QColor> QVCoreStackPaneColorWells::hueTrack() {
  return {QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255),
          QColor(0, 0, 255),   QColor(255, 0, 255), QColor(255, 0, 0)};
}

// The pane keeps one dropper: its button, well and mode live in single fields that the session
// slots read when a colour arrives, not when the button is bound.
void QVCoreStackPaneColorWells::bindWellDropper(int which, QAbstractButton* dropper, bool composite) {
  mDropper = dropper;
  mDropperWell = which;
  mDropperComposite = composite;
  dropper->setCheckable(true);
  connect(dropper, &QAbstractButton::clicked, this, &QVCoreStackPaneColorWells::onDropperClicked);
}

void QVCoreStackPaneColorWells::onDropperClicked(bool checked) {
  // The session begins before the pane listens: beginning it ends any other one.
  PCEmitter* hub = toggleToolSession(
      mDropper, checked,
      mDropperComposite ? IQVModuleToolCtrlr::kToolCompositeEyedropper : IQVModuleToolCtrlr::kToolEyedropper);
  // Without a hub there is no session to listen to, so this takes the same way out as a session's
  // end: button unchecked, connections dropped.
  if (!hub) {
    onDropperCleared();
    return;
  }
  // A filled list means the pane is listening already; connecting again would deliver each sampled
  // colour twice and record a pick twice.
  if (mDropperConnections.isEmpty())
    mDropperConnections
        << connect(hub,
                   mDropperComposite ? &PCEmitter::compositeDropperColorChanging : &PCEmitter::dropperColorChanging,
                   this, &QVCoreStackPaneColorWells::onDropperColorChanging)
        << connect(hub, mDropperComposite ? &PCEmitter::compositeDropperColorChanged : &PCEmitter::dropperColorChanged,
                   this, &QVCoreStackPaneColorWells::onDropperColorChanged)
        << connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorWells::onDropperCleared);
}

namespace {
// A sampled colour as the well shows it; invalid when it is not an 8-bit colour.
QColor WellColor(const QVColor& c) {
  // QColor takes levels of 0 to 255, so a channel of 256 or more gives the invalid colour, which
  // both callers test for and skip.
  if (c.red() > 255 || c.green() > 255 || c.blue() > 255) return {};
  return QColor(c.red(), c.green(), c.blue());
}
}  // namespace

void QVCoreStackPaneColorWells::onDropperColorChanging(const QVColor& c) {
  // Only the button is painted here; the filter keeps its colour until the release. The checked
  // test ignores reports that arrive once the button is off.
  if (!mDropper || !mDropper->isChecked() || mDropperWell >= int(mWells.size())) return;
  if (const QColor shown = WellColor(c); shown.isValid()) mWells[size_t(mDropperWell)].button->setColor(shown);
}

void QVCoreStackPaneColorWells::onDropperColorChanged(const QVColor& c) {
  if (!mDropper || !mDropper->isChecked()) return;
  if (const QColor shown = WellColor(c); shown.isValid()) dropperPicked(mDropperWell, shown);
  IQVModuleCtrlr* module = moduleCtrlr();
  // The session is ended even when the sample was unusable, so a release uses it up either way.
  // The button is not unchecked here: that is left to onDropperCleared.
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
}

void QVCoreStackPaneColorWells::onDropperCleared() {
  if (mDropper) {
    // The button is set to match a session that is already over, so listeners to its toggled
    // signal must not take this for a user's action.
    const QSignalBlocker blocker(mDropper);
    mDropper->setChecked(false);
  }
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  // The empty list is what lets onDropperClicked connect afresh for the next session.
  mDropperConnections.clear();
}

void QVCoreStackPaneColorWells::dropperPicked(int which, const QColor& color) { onColorChanged(which, color); }

QVCoreStackItem* QVCoreStackPaneColorWells::filter() const {
  QVCoreStackBundle* b = bundle();
  return b ? b->stackItemWithClassID(QString::fromLatin1(mFilterID)) : nullptr;
}

void QVCoreStackPaneColorWells::bindColorWellShares(ZarvoColorPickerButton* well, const char* key,
                                                    const QString& step) {
  bindColorWell(well, {key, nullptr, nullptr}, step);
  // back() is the well that bindColorWell has just appended, so nothing may be bound between the
  // two lines. The two null keys are never read for such a well, and the reset loops skip them.
  mWells.back().shares = true;
}

void QVCoreStackPaneColorWells::bindColorWell(ZarvoColorPickerButton* well, const Keys& keys, const QString& step) {
  // The handlers capture the index rather than a pointer to the Well, because a later push_back
  // may move the vector's elements.
  const int which = int(mWells.size());
  mWells.push_back({well, keys, false, step});
  connect(well, &ZarvoColorPickerButton::colorChanging, this,
          [this, which](const QColor& c) { onColorChanging(which, c); });
  connect(well, &ZarvoColorPickerButton::colorChanged, this,
          [this, which](const QColor& c) { onColorChanged(which, c); });
  connect(well, &ZarvoColorPickerButton::colorPickerCanceled, this, [this, which] { onColorCanceled(which); });
}

// Gives the invalid colour for a missing filter or an index out of range, so callers need only the
// one isValid test.
QColor QVCoreStackPaneColorWells::color(int which) const {
  const QVCoreStackItem* item = filter();
  if (!item || which < 0 || which >= int(mWells.size())) return QColor();
  const Well& well = mWells[size_t(which)];
  const Keys& keys = well.keys;
  if (well.shares) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(keys[0])));
    const _QVVec3F c = item->paramQVVec3F(name.get());
    const auto level = [](float share) {
      // A share of 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 306, clamped to 255. NaN and
      // infinity are sorted out first because converting them to int is undefined.
      return std::isfinite(share) ? std::clamp(int(share * 255.0f + 0.5f), 0, 255) : 0;
    };
    return QColor(level(c.x), level(c.y), level(c.z));
  }
  // A key holding 300 would make the whole QColor invalid; clamped, it shows as 255.
  return QColor(std::clamp(intParam(item, keys[0]), 0, 255), std::clamp(intParam(item, keys[1]), 0, 255),
                std::clamp(intParam(item, keys[2]), 0, 255));
}

void QVCoreStackPaneColorWells::writeColor(int which, const QColor& c) {
  QVCoreStackItem* item = filter();
  // An invalid QColor reads as 0, 0, 0, so without the isValid test it would be stored as black.
  if (!item || !c.isValid() || which < 0 || which >= int(mWells.size())) return;
  const Well& well = mWells[size_t(which)];
  const Keys& keys = well.keys;
  if (well.shares) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(keys[0])));
    // Level 128 is stored as about 0.502, which color() turns back into int(128.0 + 0.5) = 128, so
    // writing and reading do not drift.
    item->setParamQVVec3F(name.get(), _QVVec3F{float(c.redF()), float(c.greenF()), float(c.blueF())});
    return;
  }
  setIntParam(item, keys[0], c.red());
  setIntParam(item, keys[1], c.green());
  setIntParam(item, keys[2], c.blue());
}

// The return value is the base's alone; a missing filter does not fail the reload, it leaves the
// wells with an invalid colour.
int QVCoreStackPaneColorWells::reload() {
  const int result = QVCoreStackPane::reload();
  for (int which = 0; which < int(mWells.size()); ++which) {
    const Well& well = mWells[size_t(which)];
    const QColor c = color(which);
    well.button->setColor(c);
    // A grey has no hue: the slider stays where it is.
    if (well.hue && mHueFollows && c.isValid() && c.hsvHue() >= 0) well.hue->setValueAndBlockSignals(c.hsvHue());
  }
  return result;
}

void QVCoreStackPaneColorWells::bindHueSlider(int which, ZarvoHSliderEditWidget* slider, const QString& step) {
  if (which < 0 || which >= int(mWells.size()) || !slider) return;
  mWells[size_t(which)].hue = slider;
  slider->setRange(0, 359);
  slider->setGradientColors(hueTrack());
  connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this,
          [this, which](int h) { onColorChanging(which, colorWithHue(which, h)); });
  connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this, which, step](int h) {
    // The hue read back from stored 8-bit levels can differ from the one chosen. At value 2 and
    // full saturation, hue 200 is stored as (0, 1, 2), which reads as hue 210, and the reload
    // inside onColorChanged would make the slider jump there. The flag must be on again
    // afterwards, so that undo and other reloads move the slider.
    mHueFollows = false;
    onColorChanged(which, colorWithHue(which, h), step, QString::number(h));
    mHueFollows = true;
  });
  connect(slider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this, [this, which] { resetColor(which); });
  slider->label()->setPressHoldEnabled(true);
  connect(slider->label(), &ZarvoLabel::holdLabelPressed, this, [this, which] { hueHoldPressed(which); });
  connect(slider->label(), &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPaneColorWells::onLabelHoldReleased);
}

QColor QVCoreStackPaneColorWells::colorWithHue(int which, int h) const {
  const QColor c = color(which);
  if (!c.isValid()) return c;
  // Saturation and value come from the filter's present colour, which during a drag is the last
  // live one. A grey has saturation 0 and comes back unchanged for any hue, so settling it records
  // no step.
  return QColor::fromHsv(std::clamp(h, 0, 359), c.hsvSaturation(), c.value());
}

void QVCoreStackPaneColorWells::resetColor(int which) {
  QVCoreStackItem* item = filter();
  if (!item || which < 0 || which >= int(mWells.size())) return;
  const Keys& keys = mWells[size_t(which)].keys;
  recordBundleStep(
      [&] {
        bool changed = false;
        for (const char* key : keys) {
          if (!key) continue;
          QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
          // resetKey stands before the || so that it runs for every key; the other way round, the
          // first changed key would leave the rest unreset.
          changed = item->resetKey(name.get()) || changed;
        }
        return changed;
      },
      [](QVCoreStackCmdBundleChange&) {});
  docModelChanged(false);
  reload();
}

// Builds the command by hand instead of calling recordBundleStep, since the default is only shown
// while the caption is held. The command goes to setHoldCommand, and the release is handled by
// onLabelHoldReleased.
void QVCoreStackPaneColorWells::hueHoldPressed(int which) {
  QVCoreStackItem* item = filter();
  if (!item || !stackCtrlr() || which < 0 || which >= int(mWells.size())) return;
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
  // Must come before the keys are reset, as it takes the state to return to; loadInfoFromBundle
  // below takes the state after.
  command->loadOrigInfoFromBundle(bundle());
  for (const char* key : mWells[size_t(which)].keys) {
    if (!key) continue;
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    item->resetKey(name.get());
  }
  command->loadInfoFromBundle(bundle());
  // The bundle holds the defaults by now, so the command is marked as applied.
  command->setAlreadyApplied(true);
  setHoldCommand(command);
  reload();
  docModelChanged(false);
}

void QVCoreStackPaneColorWells::onColorChanging(int which, const QColor& c) {
  if (!filter() || !c.isValid()) return;
  if (!mColorPending) {
    // Read before the first writeColor; later the filter holds a live colour and the starting one
    // would be lost.
    mColorStart = color(which);
    mColorPending = true;
  }
  beginLiveUpdate();
  writeColor(which, c);
  docModelChanged(true);
}

void QVCoreStackPaneColorWells::onColorChanged(int which, const QColor& c) {
  if (which < 0 || which >= int(mWells.size())) return;
  // The step's value text is the colour's name in the form #rrggbb, such as #0000ff for pure blue.
  onColorChanged(which, c, mWells[size_t(which)].step, c.name());
}

void QVCoreStackPaneColorWells::onColorChanged(int which, const QColor& c, const QString& step, const QString& value) {
  if (!filter() || !c.isValid()) return;
  // A colour set with no live step before it (a typed value) is a gesture of its own.
  const QColor start = mColorPending ? mColorStart : color(which);
  if (mColorPending) endLiveUpdate();
  mColorPending = false;
  // Puts the filter back to the start so that the step spans the whole gesture. For a well dragged
  // from red to blue, red is written here and blue inside the step; without this line the step
  // would begin from the last live colour.
  writeColor(which, start);
  // Compared as 8-bit levels. When they are equal the line above has already restored the filter,
  // and only the refresh below remains.
  if (start.rgb() != c.rgb())
    recordBundleStep(
        [&] {
          writeColor(which, c);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) { command.setValueText(step, value); });
  docModelChanged(false);
  reload();
}

// With no live colour before it a cancel has nothing to undo, as the filter was not written.
void QVCoreStackPaneColorWells::onColorCanceled(int which) {
  // The colour from before the dialog comes back; no step.
  if (!mColorPending) return;
  endLiveUpdate();
  mColorPending = false;
  writeColor(which, mColorStart);
  docModelChanged(false);
  reload();
}

void QVCoreStackPaneColorWells::swapColors(const QString& step) {
  if (!filter()) return;
  // Both colours are read before either is written; otherwise the second well would get its own
  // colour back.
  const QColor a = color(0), b = color(1);
  if (a.rgb() == b.rgb()) return;
  recordBundleStep(
      [&] {
        writeColor(0, b);
        writeColor(1, a);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(step, QString()); });
  docModelChanged(false);
  reload();
}
