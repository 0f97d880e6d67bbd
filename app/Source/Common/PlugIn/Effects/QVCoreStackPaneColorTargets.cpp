// The colour targets' table, their buttons' colours, keys, step names and gradients, and the
// target adjustment's magic dropper session.
#include "QVCoreStackPaneColorTargets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "PCMagicDropperToolCtrlr.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "ZarvoColorButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {
// Ties eight colour buttons to one shared set of four sliders and lets a drag on the photo move
// one of those settings. The target index 0 to 7 is the common thread: it picks the row of the
// table, ends the parameter key and arrives as the band of the dropper's signals. The setting
// index 0 to 3 likewise picks both the key's middle part and the slider. A dropper session starts
// in targetAdjustmentClicked, previews through targetChanging, is settled by targetChanged and is
// taken down by targetAdjustmentEnded.
const char* const kColorTargetsContext = "QVCoreStackPaneColorTargets";
// The order is that of the sliders handed to bindRows, as one setting number serves for both the
// key and settingSlider.
const char* const kSettingNames[4] = {"Range", "Hue", "Sat", "Brightness"};
// What a drag adjusts: the list's entries and the setting each names.
const struct {
  const char* text;
  const char* key;
  int setting;
} kAdjusts[] = {
    {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Adjust Hue"), "ColorEnhancerHue", 1},
    {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Adjust Saturation"), "ColorEnhancerSat", 2},
    {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Adjust Brightness"), "ColorEnhancerBrightness", 3},
};
// The Ref keeps the temporary CFString alive until the value has been read.
float TargetParam(const QVCoreStackItem* item, const QString& key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  return item->paramFloat(name.get());
}
}  // namespace

// The order is part of the stored keys: moving a row would make existing parameters apply to
// another colour. Each row holds the name, its own colour and the neighbours below and above,
// running in a circle, so Red lies between Magenta and Orange. The table is built on the first
// call and shared afterwards.
const std::array<QVCoreStackPaneColorTargets::Target, 8>& QVCoreStackPaneColorTargets::targets() {
  static const std::array<Target, 8> table{{
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Red"), {255, 0, 0}, {255, 0, 255}, {255, 127, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Orange"), {255, 127, 0}, {255, 0, 0}, {255, 255, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Yellow"), {255, 255, 0}, {255, 127, 0}, {0, 255, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Green"), {0, 255, 0}, {255, 255, 0}, {0, 255, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Aqua"), {0, 255, 255}, {0, 255, 0}, {0, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Blue"), {0, 0, 255}, {0, 255, 255}, {127, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Purple"), {127, 0, 255}, {0, 0, 255}, {255, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Magenta"), {255, 0, 255}, {127, 0, 255}, {255, 0, 0}},
  }};
  return table;
}

QString QVCoreStackPaneColorTargets::targetKey(int target, int setting) {
  // Target 5 with setting 2 gives "ColorEnhancerSat5". The mask keeps the setting inside the four
  // names; the target is written as given, so callers pass 0 to 7.
  return QStringLiteral("ColorEnhancer%1%2").arg(QLatin1String(kSettingNames[setting & 3])).arg(target);
}

QVCoreStackPaneColorTargets::QVCoreStackPaneColorTargets(QWidget* parent)
    : QVCoreStackPaneRowSliders(parent, "QVCoreFilterColorEnhancer", "ColorEnhancerColorIndex") {}

// The pane owns the pending change, so a drag that was never settled is freed here; deleting null
// does nothing.
QVCoreStackPaneColorTargets::~QVCoreStackPaneColorTargets() { delete mTargetPending; }

// Call once per pane, as each call appends the three adjust entries to the combo again. The
// members that rowShown paints are set before the rows are bound.
void QVCoreStackPaneColorTargets::bindTargets(const std::array<ZarvoColorButton*, 8>& buttons, ZarvoLabel* name,
                                              ZarvoHSliderEditWidget* range, ZarvoGradientHSliderEditWidget* hue,
                                              ZarvoGradientHSliderEditWidget* saturation,
                                              ZarvoGradientHSliderEditWidget* brightness,
                                              QAbstractButton* dropper, QComboBox* adjusts) {
  mName = name;
  mDropper = dropper;
  mAdjusts = adjusts;
  for (const auto& a : kAdjusts)
    adjusts->addItem(QCoreApplication::translate(kColorTargetsContext, a.text), QString::fromLatin1(a.key));
  HMPlaceTrace::watch(dropper, QStringLiteral("pane: button ") + dropper->objectName());
  HMPlaceTrace::watch(adjusts, QStringLiteral("pane: combo ") + adjusts->objectName());
  connect(dropper, &QAbstractButton::clicked, this, &QVCoreStackPaneColorTargets::targetAdjustmentClicked);
  mHue = hue;
  mSaturation = saturation;
  mBrightness = brightness;
  std::vector<QAbstractButton*> rows;
  for (size_t t = 0; t < buttons.size(); ++t) {
    buttons[t]->setColor(targets()[t].colour);
    buttons[t]->setToolTip(QCoreApplication::translate(kColorTargetsContext, targets()[t].name));
    rows.push_back(buttons[t]);
  }
  // The casts bring the three gradient sliders to the base type, because the list needs a single
  // element type.
  for (ZarvoHSliderEditWidget* slider : {range, static_cast<ZarvoHSliderEditWidget*>(hue),
                                         static_cast<ZarvoHSliderEditWidget*>(saturation),
                                         static_cast<ZarvoHSliderEditWidget*>(brightness)})
    slider->setRange(-100, 100);
  // The position in this list is the setting number: range 0, hue 1, saturation 2, brightness 3.
  // The sliders run from -100 to 100 where the drag keeps the stored value within -1 to 1, hence
  // the factor 100.
  bindRows(rows, {{range, 100.0f}, {hue, 100.0f}, {saturation, 100.0f}, {brightness, 100.0f}});
}

QString QVCoreStackPaneColorTargets::stepName(int row, int setting) const {
  // The mask keeps any row inside the table of eight: 8 becomes 0, and -1 becomes 7.
  return tr("%1 %2").arg(QCoreApplication::translate(kColorTargetsContext, targets()[size_t(row & 7)].name),
                         settingSlider(setting)->labelText());
}

// Repaints the shared sliders for the current target. For Orange, hue runs from red to yellow,
// saturation from light grey to orange and brightness from black to orange. The null checks allow
// a call before bindTargets has set the widgets.
void QVCoreStackPaneColorTargets::rowShown() {
  const Target& t = targets()[size_t(row() & 7)];
  if (mName) mName->setText(tr("%1:").arg(QCoreApplication::translate(kColorTargetsContext, t.name)));
  if (mHue) mHue->setGradientColors({t.below, t.above});
  if (mSaturation) mSaturation->setGradientColors({QColor(223, 223, 223), t.colour});
  if (mBrightness) mBrightness->setGradientColors({QColor(0, 0, 0), t.colour});
}

int QVCoreStackPaneColorTargets::adjustedSetting() const {
  const QString key = mAdjusts ? mAdjusts->currentData().toString() : QString();
  for (const auto& a : kAdjusts)
    if (key == QLatin1String(a.key)) return a.setting;
  // Hue is the fallback when there is no list or its data matches no entry.
  return 1;
}

void QVCoreStackPaneColorTargets::targetAdjustmentClicked() {
  // A click has already toggled the button, so its checked state is the wanted state. Without a
  // hub there is no session to connect to.
  PCEmitter* hub = toggleToolSession(mDropper, mDropper->isChecked(), IQVModuleToolCtrlr::kToolMagicDropper);
  if (!hub) return;
  IQVModuleToolCtrlr* tools = moduleCtrlr()->toolController();
  PCMagicDropperToolCtrlr* magic = tools->magicDropperToolController();
  if (!magic) {
    // The session was already begun, so it is ended and the button released before leaving.
    tools->endOneShotToolSession();
    mDropper->setChecked(false);
    return;
  }
  magic->tuneColors = true;
  // The unique connections keep a repeated click from attaching a slot twice, which would apply
  // each drag move twice.
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
          &QVCoreStackPaneColorTargets::targetChanging, Qt::UniqueConnection);
  connect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
          &QVCoreStackPaneColorTargets::targetChanged, Qt::UniqueConnection);
  connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorTargets::targetAdjustmentEnded,
          Qt::UniqueConnection);
}

void QVCoreStackPaneColorTargets::targetChanging(QPointF current, int band, QPointF anchor) {
  QVCoreStackItem* item = filter();
  // A band outside the eight targets is dropped here, before it can become part of a parameter
  // key.
  if (!item || band < 0 || band >= int(targets().size())) return;
  const QString key = targetKey(band, adjustedSetting());
  const double step = (current.x() - anchor.x()) / kTargetDragPixels;
  // std::clamp passes NaN through, so a step that is not finite has to be stopped before it
  // reaches the item.
  if (!std::isfinite(step)) return;
  moveCenterPoint(
      [&] {
        QVQtCF::Ref<CFStringRef> rowKey(QVQtCF::createString(QStringLiteral("ColorEnhancerColorIndex")));
        // The dragged target also becomes the current row, which is why targetChanged can take its
        // name from row().
        item->setParamInt(rowKey.get(), band);
        // Horizontal distance decides the change: a move of kTargetDragPixels to the right adds
        // 1.0, to the left subtracts it. A value of 0.9 with a step of 0.3 is held at 1.0.
        const float value = float(std::clamp(double(TargetParam(item, key)) + step, -1.0, 1.0));
        QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
        item->setParamFloat(name.get(), value);
      },
      mTargetPending);
}

void QVCoreStackPaneColorTargets::targetChanged(int band) {
  Q_UNUSED(band);
  const int setting = adjustedSetting();
  QString name, value;
  // Without a pending change both texts stay empty. They are filled before settleCenterPoint,
  // while the pending change is still there to test.
  if (filter() && mTargetPending) {
    // The target the drag changed is the one shown now.
    const int r = row();
    name = stepName(r, setting);
    value = QString::number(settingSlider(setting)->value());
  }
  // The lambda takes name and value by reference, so both are declared outside the block above.
  settleCenterPoint(
      mTargetPending, [&](QVCoreStackCmdBundleChange& command) { command.setValueText(name, value); }, mDropper);
}

// Undoes what the click set up: button, tuneColors flag and connections. Module, tool controller,
// dropper controller and hub are each tested, so the button is released even when some of them are
// gone.
void QVCoreStackPaneColorTargets::targetAdjustmentEnded() {
  if (mDropper) mDropper->setChecked(false);
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  if (PCMagicDropperToolCtrlr* magic = tools ? tools->magicDropperToolController() : nullptr) {
    // The flag was set for this session only; left on, it would still be set when the dropper
    // controller is next used.
    magic->tuneColors = false;
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangingSignal, this,
               &QVCoreStackPaneColorTargets::targetChanging);
    disconnect(magic, &PCMagicDropperToolCtrlr::colorResponseChangedSignal, this,
               &QVCoreStackPaneColorTargets::targetChanged);
  }
  if (PCEmitter* hub = module ? module->emitter() : nullptr)
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneColorTargets::targetAdjustmentEnded);
}
