// The masking brush's option bar.
#include "PCMaskingBrushOptionsBar.h"

#include <QLineEdit>
#include <QShowEvent>

#include "HMEmitterTypes.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "ZarvoCheckBox.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

static_assert(ZarvoMaskingBrushOptionsBar::kModePaintIn == kQVBrushModePaintIn, "the bar's paint-in code");
static_assert(ZarvoMaskingBrushOptionsBar::kModePaintOut == kQVBrushModePaintOut, "the bar's paint-out code");

namespace {
Qt::CheckState Checked(bool on) { return on ? Qt::Checked : Qt::Unchecked; }
}  // namespace

PCMaskingBrushOptionsBar::PCMaskingBrushOptionsBar(IQVModuleCtrlr* module, IQVModuleToolCtrlr* tools, QWidget* parent)
    : ZarvoMaskingBrushOptionsBar(parent, true), fModule(module), fTools(tools) {
  setObjectName(QStringLiteral("PTm2"));
  setResetButtonToolTip(tr("Reset the mask"));
  // Custom tips and brush styles have no menus yet: their buttons stay hidden until they do.
  customBrushToolButton()->hide();
  styleMenuPopup()->hide();
  setInvertButtonToolTip(tr("Invert the mask"));
  using Bar = ZarvoMaskingBrushOptionsBar;
  using Set = void (IQVModuleToolCtrlr::*)(IQVModuleToolCtrlr::toolEnumerations, int);
  auto number = [this](void (Bar::*signal)(int), Set set) {
    connect(this, signal, this, [this, set](int value) {
      if (fTools) (fTools->*set)(tool(), value);
    });
  };
  number(&Bar::brushSizeChanging, &IQVModuleToolCtrlr::setToolBrushSize);
  number(&Bar::brushSizeChanged, &IQVModuleToolCtrlr::setToolBrushSize);
  number(&Bar::brushFeatherChanging, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  number(&Bar::brushFeatherChanged, &IQVModuleToolCtrlr::setToolBrushFeatherSize);
  number(&Bar::brushOpacityChanged, &IQVModuleToolCtrlr::setToolBrushOpacity);
  number(&Bar::brushFlowChanged, &IQVModuleToolCtrlr::setToolBrushFlow);
  number(&Bar::brushAngleChanging, &IQVModuleToolCtrlr::setToolBrushAngle);
  number(&Bar::brushAngleChanged, &IQVModuleToolCtrlr::setToolBrushAngle);
  number(&Bar::brushSpacingChanged, &IQVModuleToolCtrlr::setToolBrushSpacing);
  connect(this, &Bar::brushSpacingEnabledChanged, this, [this](int state) {
    if (fTools) fTools->setToolBrushSpacingEnabled(tool(), state == Qt::Checked);
    setBrushSpacingEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::brushSizeWacomStateChanged, this, [this](int state) {
    if (fTools) fTools->setToolWacomPressureBrushSize(tool(), state == Qt::Checked);
  });
  connect(this, &Bar::brushOpacityWacomStateChanged, this, [this](int state) {
    if (fTools) fTools->setToolWacomPressureBrushOpacity(tool(), state == Qt::Checked);
  });
  connect(this, &Bar::brushModeChanged, this, [this](quint32 mode) {
    if (fTools) fTools->setToolBrushMode(tool(), QVBrushMode(mode));
  });
  connect(this, &Bar::dovraBrushStateChanged, this, [this](int state) {
    if (fTools) fTools->setSmartBrushEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::dovraBrushTransitionChanged, this, [this](int value) {
    if (fTools) fTools->setSmartBrushTransition(value);
  });
  connect(this, &Bar::dovraBrushThresholdChanged, this, [this](int value) {
    if (fTools) fTools->setSmartBrushThreshold(value);
  });
  connect(this, &Bar::eraseModeStateChanged, this, [this](int state) {
    if (fTools) fTools->setEraseModeEnabled(state == Qt::Checked);
  });
  connect(this, &Bar::invertClicked, this, [this] {
    if (fModule) fModule->invertMask();
  });
  connect(this, &Bar::resetClicked, this, [this] {
    if (fModule) fModule->resetAllMasks();
  });
  const struct {
    ZarvoPopupSliderEditWidget* slider;
    int value;
  } doubleClicks[] = {{dovraBrushTransitionWidget(), kTransitionOnDoubleClick},
                      {dovraBrushThresholdWidget(), kThresholdOnDoubleClick},
                      {brushSpacingWidget(), kSpacingOnDoubleClick}};
  for (const auto& d : doubleClicks) d.slider->setDefaultValue(d.value);

  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  QList<QLineEdit*> edits{brushSizeWidget()->lineEdit()};
  for (ZarvoPopupSliderEditWidget* slider : {brushFeatherWidget(), brushOpacityWidget(), brushFlowWidget(),
                                             brushAngleWidget(), brushSpacingWidget(), dovraBrushTransitionWidget(),
                                             dovraBrushThresholdWidget()})
    edits.append(slider->lineEdit());
  for (QLineEdit* edit : edits) connect(edit, &QLineEdit::editingFinished, edit, &QWidget::clearFocus);
  if (HMUtils::startupTraceEnabled()) {
    QList<QWidget*> watched{paintInButton(), paintOutButton(), brushSpacingCheckBox(), brushSizeWacomCheckBox(),
                            brushOpacityWacomCheckBox(), dovraBrushCheckBox(), moreButton(), invertButton(),
                            resetButton(), customBrushToolButton(), styleMenuPopup()};
    for (QLineEdit* edit : edits) watched.append(edit);
    for (QWidget* widget : watched) HMPlaceTrace::watch(widget, QStringLiteral("edit: brush bar %1").arg(widget->objectName()));
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
  }
  setupBrushSizes();
  updateControls();
}

PCMaskingBrushOptionsBar::~PCMaskingBrushOptionsBar() = default;

IQVModuleToolCtrlr::toolEnumerations PCMaskingBrushOptionsBar::tool() const {
  const IQVModuleToolCtrlr::toolEnumerations current = fTools ? fTools->currentTool() : 3;
  return current == 1 || current == 3 || current == 34 ? current : 3;
}

void PCMaskingBrushOptionsBar::setupBrushSizes() {
  ZarvoMaskingBrushOptionsBar::setupBrushSizes();
  brushSizeWidget()->setDefaultValue(kDefaultSize);
  brushFeatherWidget()->setDefaultValue(kDefaultFeather);
  brushOpacityWidget()->setDefaultValue(kDefaultOpacity);
  brushFlowWidget()->setDefaultValue(kDefaultFlow);
  brushAngleWidget()->setDefaultValue(kDefaultAngle);
}

void PCMaskingBrushOptionsBar::showEvent(QShowEvent* event) {
  ZarvoMaskingBrushOptionsBar::showEvent(event);
  updateControls();
}

void PCMaskingBrushOptionsBar::updateControls() {
  if (!fTools) return;
  const IQVModuleToolCtrlr::toolEnumerations brush = tool();
  setBrushSizeAndBlockSignals(fTools->toolBrushSize(brush));
  setBrushFeatherAndBlockSignals(fTools->toolBrushFeatherSize(brush));
  setBrushOpacityAndBlockSignals(fTools->toolBrushOpacity(brush));
  setBrushFlowAndBlockSignals(fTools->toolBrushFlow(brush));
  setBrushAngleAndBlockSignals(fTools->toolBrushAngle(brush));
  const bool spacing = fTools->toolBrushSpacingEnabled(brush);
  setBrushSpacingCheckBoxAndBlockSignals(Checked(spacing));
  setBrushSpacingEnabled(spacing);
  setBrushSpacingAndBlockSignals(fTools->toolBrushSpacing(brush));
  // Erase keeps the last paint mode shown.
  const QVBrushMode mode = fTools->brushMode(brush);
  if (mode != kQVBrushModeErase) setBrushModeAndBlockSignals(quint32(mode));
  setDovraBrushStateAndBlockSignals(Checked(fTools->smartBrushEnabled()));
  setDovraBrushTransitionAndBlockSignals(fTools->smartBrushTransition());
  setDovraBrushThresholdAndBlockSignals(fTools->smartBrushThreshold());
  setBrushSizeWacomStateAndBlockSignals(Checked(fTools->toolWacomPressureBrushSize(brush)));
  setBrushOpacityWacomStateAndBlockSignals(Checked(fTools->toolWacomPressureBrushOpacity(brush)));
  setEraseModeCheckBoxEnabled(false);
}
