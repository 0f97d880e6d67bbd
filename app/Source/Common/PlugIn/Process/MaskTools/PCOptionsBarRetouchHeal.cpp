// The healing brush's option bar.
#include "PCOptionsBarRetouchHeal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidgetAction>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "QVKeySequence.h"
#include "QVShortcutManager.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoLabel.h"

// Adds to the mask brush bar what healing needs: a mode, an overlay choice, a pen switch and
// actions on the selected heal. Most controls call fHealTools from small lambdas that do nothing
// without it, while the overlay choice goes out as selectedOnlyChanged. sync() brings the
// controller's state back with signals blocked. orderIn() makes the overlay key in the window
// given by setShortcutWindow(), which must come first, and orderOut() deletes it.
PCOptionsBarRetouchHeal::PCOptionsBarRetouchHeal(IQVModuleToolCtrlr* tools, QWidget* parent)
    : PCMaskBrushOptionsBar(tools, parent, IQVModuleToolCtrlr::kToolHealingBrush,
                            QStringLiteral("PCOptionsBarRetouchHeal")),
      fHealTools(tools) {
  auto* label = new ZarvoLabel(this);
  label->setObjectName(QStringLiteral("mHealModeLabel"));
  label->setText(tr("Mode"));
  label->setToolTip(tr("Set the healing stroke mode"));
  fMode = new ZarvoComboBox(this);
  fMode->setObjectName(QStringLiteral("mHealModeComboBox"));
  fMode->setToolTip(tr("Set the healing stroke mode"));
  fMode->setMinimumHeight(22);
  // The order matters, because the index itself is sent as the mode: Heal 0, Stamp 1, Copy 2, Move
  // 3.
  fMode->addItems({tr("Heal"), tr("Stamp"), tr("Copy"), tr("Move")});
  insertControl(label);
  insertControl(fMode);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fMode, QStringLiteral("edit: brush bar mHealModeComboBox"));
  // Connected after addItems(): filling an empty list selects entry 0, which would otherwise reach
  // the controller as setHealMode(0) and replace its mode.
  connect(fMode, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (fHealTools) fHealTools->setHealMode(index);
  });
  auto* overlayLabel = new ZarvoLabel(this);
  overlayLabel->setObjectName(QStringLiteral("mLabel"));
  overlayLabel->setText(tr("Overlay"));
  fOverlay = new ZarvoComboBox(this);
  fOverlay->setObjectName(QStringLiteral("mComboBoxOverlay"));
  fOverlay->setMinimumHeight(22);
  fOverlay->addItems({tr("Auto"), tr("Selected")});
  fOverlay->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The bar holds more than the other retouch brushes' in the same width: its sliders give way.
  for (QWidget* slider : {static_cast<QWidget*>(sizeSlider()), static_cast<QWidget*>(featherSlider()),
                          static_cast<QWidget*>(opacitySlider())})
    slider->setMinimumWidth(136);
  insertControl(overlayLabel);
  insertControl(fOverlay);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fOverlay, QStringLiteral("edit: brush bar mComboBoxOverlay"));
  connect(fOverlay, &QComboBox::currentIndexChanged, this, [this](int index) { emit selectedOnlyChanged(index != 0); });
  // After the dust view: Source (its menu mirrors the selected heal's source or picks it afresh)
  // and Delete for the heal selected, Done for the pan and zoom tool.
  auto* row = static_cast<QHBoxLayout*>(layout());
  // Read after the insertControl() calls, which may shift the dust box. With that box at index 5,
  // after is 6, and the overflow button, Source, Delete and Done take 6, 7, 8 and 9. If the box
  // were not in the row, indexOf() would give -1 and the buttons would start at 0.
  const int after = row->indexOf(visualizeDustBox()) + 1;
  // The pen's switch in the pop-up of a small button beside the dust view (the bar has no room
  // for it in the row).
  fOverflow = new QToolButton(this);
  fOverflow->setObjectName(QStringLiteral("mOverflowToolButton"));
  fOverflow->setText(QStringLiteral("\u00bb"));
  fOverflow->setToolTip(tr("More brush settings"));
  fOverflow->setPopupMode(QToolButton::InstantPopup);
  fOverflow->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* more = new QMenu(fOverflow);
  more->setObjectName(QStringLiteral("mOverflowMenu"));
  fPressureSize = new ZarvoCheckBox(more);
  fPressureSize->setObjectName(QStringLiteral("mBrushSizeWacomCheckBox"));
  fPressureSize->setText(tr("Pressure Adjusts Size"));
  fPressureSize->setMinimumHeight(22);
  fPressureSize->setLayoutDirection(Qt::RightToLeft);
  // A menu takes actions, so the checkbox is wrapped in one. The action owns the box, the menu
  // owns the action and the button owns the menu, so all of them are deleted with fOverflow.
  auto* holder = new QWidgetAction(more);
  holder->setDefaultWidget(fPressureSize);
  more->addAction(holder);
  fOverflow->setMenu(more);
  row->insertWidget(after, fOverflow);
  connect(fPressureSize, &QCheckBox::stateChanged, this, [this](int state) {
    if (fHealTools)
      fHealTools->setToolWacomPressureBrushSize(IQVModuleToolCtrlr::kToolHealingBrush, state == Qt::Checked);
    tracePressureSize();
  });
  fSource = new QToolButton(this);
  fSource->setText(tr("Source"));
  fSource->setToolTip(tr("Mirror the selected heal's source, or pick it afresh"));
  fSource->setObjectName(QStringLiteral("mHealSourceButton"));
  fSource->setPopupMode(QToolButton::InstantPopup);
  fSource->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* menu = new QMenu(fSource);
  menu->setObjectName(QStringLiteral("mHealSourceMenu"));
  fFlipHorizontal = menu->addAction(tr("Flip Horizontal"));
  fFlipVertical = menu->addAction(tr("Flip Vertical"));
  fRestart = menu->addAction(tr("Restart"));
  fSource->setMenu(menu);
  fDelete = new ZarvoButton(this);
  fDelete->setText(tr("Delete"));
  fDelete->setObjectName(QStringLiteral("mDeleteButton"));
  // Never narrower than its text, however crowded the bar: a width of its own below that is cut.
  fDelete->setMinimumHeight(20);
  fDone = new ZarvoButton(this);
  fDone->setText(tr("Done"));
  fDone->setObjectName(QStringLiteral("mDoneButton"));
  row->insertWidget(after + 1, fSource);
  row->insertWidget(after + 2, fDelete);
  row->insertWidget(after + 3, fDone);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(fOverflow, QStringLiteral("edit: brush bar mOverflowToolButton"));
    HMPlaceTrace::watch(fPressureSize, QStringLiteral("edit: brush bar mBrushSizeWacomCheckBox"));
    HMPlaceTrace::watch(fSource, QStringLiteral("edit: brush bar mHealSourceButton"));
    HMPlaceTrace::watch(fDelete, QStringLiteral("edit: brush bar mDeleteButton"));
    HMPlaceTrace::watch(fDone, QStringLiteral("edit: brush bar mDoneButton"));
  }
  // The flag picks the direction: true for Flip Horizontal, false for Flip Vertical.
  connect(fFlipHorizontal, &QAction::triggered, this, [this] {
    if (fHealTools) fHealTools->flipHeal(true);
  });
  connect(fFlipVertical, &QAction::triggered, this, [this] {
    if (fHealTools) fHealTools->flipHeal(false);
  });
  connect(fRestart, &QAction::triggered, this, [this] {
    if (fHealTools) fHealTools->restartHeal();
  });
  connect(fDelete, &QPushButton::clicked, this, [this] {
    if (fHealTools) fHealTools->deleteHeal();
  });
  connect(fDone, &QPushButton::clicked, this, [this] {
    if (fHealTools) fHealTools->selectPanZoomTool();
  });
  // The feather and opacity reach the heal selected too: shown as the slider moves, one step as it
  // settles (the brush then takes the value as well, for the strokes painted next).
  for (const bool opacity : {false, true}) {
    ZarvoPopupSliderEditWidget* slider = opacity ? opacitySlider() : featherSlider();
    // opacity is captured by value, as the loop variable is gone when the lambda runs. The last
    // argument is false during a move and true at its end: a feather dragged to 40 sends (false,
    // 40, false), then (false, 40, true).
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this, opacity](int value) {
      if (fHealTools) fHealTools->changeHealBrush(opacity, value, false);
    });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this, opacity](int value) {
      if (fHealTools) fHealTools->changeHealBrush(opacity, value, true);
    });
  }
  // Comes last, when the controls exist. The base constructor could not do this, since a virtual
  // call made there does not reach this class's sync().
  sync();
}

// The shortcut is a child of the window, not of the bar, so it would outlive the bar if it were
// not removed here.
PCOptionsBarRetouchHeal::~PCOptionsBarRetouchHeal() { orderOut(); }

void PCOptionsBarRetouchHeal::orderIn() {
  // A second call makes no second key, and without a window there is none. Both members are
  // QPointers, so they read null once the window and its shortcut are destroyed.
  if (fOverlayKey || !fShortcutWindow) return;
  fOverlayKey = new QShortcut(QVKeySequence::kHealOverlayToggle(), fShortcutWindow);
  fOverlayKey->setContext(Qt::WindowShortcut);
  fOverlayKey->setObjectName(QStringLiteral("healOverlayKey"));
  connect(fOverlayKey, &QShortcut::activated, this, &PCOptionsBarRetouchHeal::toggleOverlay);
  QVShortcutManager::instance()->registerShortcuts({fOverlayKey.data()});
}

void PCOptionsBarRetouchHeal::orderOut() {
  if (!fOverlayKey) return;
  // Unregistered while the shortcut still exists, so the manager is not handed a deleted object.
  // The delete then sets fOverlayKey to null, which lets the next orderIn() make a new key.
  QVShortcutManager::instance()->unregisterShortcuts({fOverlayKey.data()});
  delete fOverlayKey.data();
}

void PCOptionsBarRetouchHeal::toggleOverlay() {
  // Through the list, so the choice is told as a pick in it would be.
  fOverlay->setCurrentIndex(fOverlay->currentIndex() == 0 ? 1 : 0);
}

// The blocker stops currentIndexChanged, and with it selectedOnlyChanged. toggleOverlay() uses no
// blocker because its change has to be told.
void PCOptionsBarRetouchHeal::setSelectedOnly(bool selectedOnly) {
  const QSignalBlocker quiet(fOverlay);
  fOverlay->setCurrentIndex(selectedOnly ? 1 : 0);
}

// Source shares Delete's state because its menu acts on the selected heal too.
void PCOptionsBarRetouchHeal::setDeleteEnabled(bool on) {
  if (fDelete) fDelete->setEnabled(on);
  if (fSource) fSource->setEnabled(on);
}

void PCOptionsBarRetouchHeal::sync() {
  PCMaskBrushOptionsBar::sync();
  // The base part has run by now; the rest needs both the mode list and a controller.
  if (!fMode || !fHealTools) return;
  const QSignalBlocker blocker(fMode);
  fMode->setCurrentIndex(fHealTools->healMode());
  if (fPressureSize) {
    const QSignalBlocker quiet(fPressureSize);
    fPressureSize->setChecked(fHealTools->toolWacomPressureBrushSize(IQVModuleToolCtrlr::kToolHealingBrush));
    // Called directly because the blocked stateChanged does not run the lambda that would trace
    // the new state.
    tracePressureSize();
  }
  setDeleteEnabled(fHealTools->canDeleteHeal());
}

// Signals are left on here, unlike in sync(), so a new mode reaches the controller as a pick in
// the list would. An index outside 0 to 3 is ignored, and the mode already shown sends nothing.
void PCOptionsBarRetouchHeal::setHealMode(int index) {
  if (index >= 0 && index < fMode->count()) fMode->setCurrentIndex(index);
}

int PCOptionsBarRetouchHeal::healMode() const { return fMode->currentIndex(); }

void PCOptionsBarRetouchHeal::tracePressureSize() {
  if (!fPressureSize || !HMUtils::startupTraceEnabled()) return;
  const QString line =
      QStringLiteral("edit: heal bar pressure size %1").arg(fPressureSize->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
  // A click and sync() both lead here, so a repeated state is dropped. fPressureLine starts empty,
  // so the first state is logged.
  if (line != fPressureLine) HMUtils::extraLoggingForStartupCrash(line);
  fPressureLine = line;
}
