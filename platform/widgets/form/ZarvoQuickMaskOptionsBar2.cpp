// The quick mask's bar of the widget set.
#include "ZarvoQuickMaskOptionsBar2.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalBlocker>

#include "ZarvoCheckBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoToolButton.h"

namespace {
// The text doubles as the tooltip, so both are translated together; the name is an untranslated
// Latin-1 identifier. The parent given owns the button.
ZarvoToolButton* MakeButton(QWidget* parent, const char* name, const QString& text, bool checkable) {
  auto* button = new ZarvoToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(text);
  button->setCheckable(checkable);
  return button;
}

// Leaves the range to the constructor: the size gets its own through setupBrushSizes, the overlay
// a fixed one.
ZarvoHSliderEditWidget* MakeSlider(QWidget* parent, const char* name, const QString& label) {
  auto* slider = new ZarvoHSliderEditWidget(parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setLabelText(label);
  slider->setMinimumWidth(110);
  return slider;
}
}  // namespace

// Makes the controls as children of the bar, puts them in the row in reading order and passes
// their signals on as the bar's own. The bar keeps no copy of a value: what is shown lives in the
// controls, and the setters below change it without telling listeners.
ZarvoQuickMaskOptionsBar2::ZarvoQuickMaskOptionsBar2(QWidget* parent)
    : ZarvoToolOptionsBar(parent),
      fRow(new ZarvoFlowLayout(this)),
      fModes(new QButtonGroup(this)),
      fKeep(MakeButton(this, "quickMaskKeep", tr("Keep"), true)),
      fDrop(MakeButton(this, "quickMaskDrop", tr("Drop"), true)),
      fSize(MakeSlider(this, "quickMaskSize", tr("Size"))),
      fWacomSize(new ZarvoCheckBox(this)),
      fReset(MakeButton(this, "quickMaskReset", tr("Reset"), false)),
      fApply(MakeButton(this, "quickMaskApply", tr("Apply"), false)),
      fDone(MakeButton(this, "quickMaskDone", tr("Done"), false)),
      fOpacity(MakeSlider(this, "quickMaskOpacity", tr("Overlay"))),
      fRefineEdge(new QCheckBox(tr("Refine Edge"), this)),
      fShowHUD(new QCheckBox(tr("Show Panel"), this)) {
  fRow->setContentsMargins(8, 2, 8, 2);
  fRow->setSpacing(6);
  // Keep and Drop are one control: the mode, one of the two at a time.
  fModes->setExclusive(true);
  for (const auto& [button, mode] : {std::pair{fKeep, kModeKeep}, std::pair{fDrop, kModeDrop}}) {
    fModes->addButton(button);
    fRow->addWidget(button);
    // A plain copy for the lambda: capturing a structured binding itself is not allowed before
    // C++20.
    const quint32 chosen = mode;
    // Clicking the button that is already checked leaves it checked but still emits, so listeners
    // can hear the same mode twice.
    connect(button, &ZarvoToolButton::clicked, this, [this, chosen] { emit brushModeChanged(chosen); });
  }
  fWacomSize->setObjectName(QStringLiteral("quickMaskWacomSize"));
  fWacomSize->setText(tr("Pressure Adjusts Size"));
  fWacomSize->setToolTip(tr("A pen's pressure sets the brush size along the stroke"));
  fOpacity->setRange(0, 100);
  fRefineEdge->setObjectName(QStringLiteral("quickMaskRefineEdge"));
  fShowHUD->setObjectName(QStringLiteral("quickMaskShowHUD"));
  fRow->addWidget(fSize, 1);
  fRow->addWidget(fWacomSize);
  for (QWidget* w : std::initializer_list<QWidget*>{fReset, fApply, fDone}) fRow->addWidget(w);
  fRow->addWidget(fOpacity, 1);
  fRow->addWidget(fRefineEdge);
  fRow->addWidget(fShowHUD);
  connect(fSize, &ZarvoHSliderEditWidget::valueChanging, this, &ZarvoQuickMaskOptionsBar2::brushSizeChanging);
  connect(fSize, &ZarvoHSliderEditWidget::valueChanged, this, &ZarvoQuickMaskOptionsBar2::brushSizeChanged);
  // The state travels as Qt's int: 0 for unchecked, 2 for checked.
  connect(fWacomSize, &QCheckBox::stateChanged, this, &ZarvoQuickMaskOptionsBar2::brushSizeWacomStateChanged);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanging, this, &ZarvoQuickMaskOptionsBar2::overlayOpacityChanging);
  connect(fOpacity, &ZarvoHSliderEditWidget::valueChanged, this, &ZarvoQuickMaskOptionsBar2::overlayOpacityChanged);
  connect(fRefineEdge, &QCheckBox::stateChanged, this, &ZarvoQuickMaskOptionsBar2::refineEdgeStateChanged);
  connect(fShowHUD, &QCheckBox::stateChanged, this, &ZarvoQuickMaskOptionsBar2::showHUDStateChanged);
  // Named with its class because virtual dispatch does not reach a derived class during
  // construction; a bar with its own sizes has to call its override from its own constructor.
  ZarvoQuickMaskOptionsBar2::setupBrushSizes();
}

ZarvoQuickMaskOptionsBar2::~ZarvoQuickMaskOptionsBar2() = default;

void ZarvoQuickMaskOptionsBar2::setupBrushSizes() { fSize->setRange(kSizeMin, kSizeMax); }

void ZarvoQuickMaskOptionsBar2::setBrushSizeAndBlockSignals(int value) { fSize->setValueAndBlockSignals(value); }

void ZarvoQuickMaskOptionsBar2::setBrushModeAndBlockSignals(quint32 mode) {
  // The buttons emit on clicks only; an exclusive group must let go to show neither.
  fModes->setExclusive(false);
  // A code matching neither, such as 0, unchecks both; with the group still exclusive, the checked
  // button would refuse to go off.
  fKeep->setChecked(mode == kModeKeep);
  fDrop->setChecked(mode == kModeDrop);
  // Restored after both are set, so the next click again checks one button and unchecks the other.
  fModes->setExclusive(true);
}

void ZarvoQuickMaskOptionsBar2::setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state) {
  const QSignalBlocker blocker(fWacomSize);
  // A partial state is shown as unchecked; passing it through would turn the box into a
  // three-state one that users could then click into the middle state.
  fWacomSize->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
}

void ZarvoQuickMaskOptionsBar2::setOverlayOpacityAndBlockSignals(int value) {
  fOpacity->setValueAndBlockSignals(value);
}

void ZarvoQuickMaskOptionsBar2::setRefineEdgeAndBlockSignals(bool on) {
  // Holds back the box's signals until the method returns, so refineEdgeStateChanged stays silent
  // while the box still shows the new state.
  const QSignalBlocker blocker(fRefineEdge);
  fRefineEdge->setChecked(on);
}

void ZarvoQuickMaskOptionsBar2::setShowHUDAndBlockSignals(bool on) {
  const QSignalBlocker blocker(fShowHUD);
  fShowHUD->setChecked(on);
}
