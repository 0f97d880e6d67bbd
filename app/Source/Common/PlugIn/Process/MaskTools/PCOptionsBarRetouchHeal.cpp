// The healing brush's option bar.
#include "PCOptionsBarRetouchHeal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "QVKeySequence.h"
#include "QVShortcutManager.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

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
  fMode->addItems({tr("Heal"), tr("Stamp"), tr("Copy"), tr("Move")});
  insertControl(label);
  insertControl(fMode);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fMode, QStringLiteral("edit: brush bar mHealModeComboBox"));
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
    slider->setMinimumWidth(146);
  insertControl(overlayLabel);
  insertControl(fOverlay);
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(fOverlay, QStringLiteral("edit: brush bar mComboBoxOverlay"));
  connect(fOverlay, &QComboBox::currentIndexChanged, this, [this](int index) { emit selectedOnlyChanged(index != 0); });
  // After the dust view: Source (its menu mirrors the selected heal's source or picks it afresh)
  // and Delete for the heal selected, Done for the pan and zoom tool.
  auto* row = static_cast<QHBoxLayout*>(layout());
  const int after = row->indexOf(visualizeDustBox()) + 1;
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
  fDelete->setMinimumSize(39, 20);
  fDone = new ZarvoButton(this);
  fDone->setText(tr("Done"));
  fDone->setObjectName(QStringLiteral("mDoneButton"));
  row->insertWidget(after, fSource);
  row->insertWidget(after + 1, fDelete);
  row->insertWidget(after + 2, fDone);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(fSource, QStringLiteral("edit: brush bar mHealSourceButton"));
    HMPlaceTrace::watch(fDelete, QStringLiteral("edit: brush bar mDeleteButton"));
    HMPlaceTrace::watch(fDone, QStringLiteral("edit: brush bar mDoneButton"));
  }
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
  sync();
}

PCOptionsBarRetouchHeal::~PCOptionsBarRetouchHeal() { orderOut(); }

void PCOptionsBarRetouchHeal::orderIn() {
  if (fOverlayKey || !fShortcutWindow) return;
  fOverlayKey = new QShortcut(QVKeySequence::kHealOverlayToggle(), fShortcutWindow);
  fOverlayKey->setContext(Qt::WindowShortcut);
  fOverlayKey->setObjectName(QStringLiteral("healOverlayKey"));
  connect(fOverlayKey, &QShortcut::activated, this, &PCOptionsBarRetouchHeal::toggleOverlay);
  QVShortcutManager::instance()->registerShortcuts({fOverlayKey.data()});
}

void PCOptionsBarRetouchHeal::orderOut() {
  if (!fOverlayKey) return;
  QVShortcutManager::instance()->unregisterShortcuts({fOverlayKey.data()});
  delete fOverlayKey.data();
}

void PCOptionsBarRetouchHeal::toggleOverlay() {
  // Through the list, so the choice is told as a pick in it would be.
  fOverlay->setCurrentIndex(fOverlay->currentIndex() == 0 ? 1 : 0);
}

void PCOptionsBarRetouchHeal::setSelectedOnly(bool selectedOnly) {
  const QSignalBlocker quiet(fOverlay);
  fOverlay->setCurrentIndex(selectedOnly ? 1 : 0);
}

void PCOptionsBarRetouchHeal::setDeleteEnabled(bool on) {
  if (fDelete) fDelete->setEnabled(on);
  if (fSource) fSource->setEnabled(on);
}

void PCOptionsBarRetouchHeal::sync() {
  PCMaskBrushOptionsBar::sync();
  if (!fMode || !fHealTools) return;
  const QSignalBlocker blocker(fMode);
  fMode->setCurrentIndex(fHealTools->healMode());
  setDeleteEnabled(fHealTools->canDeleteHeal());
}

void PCOptionsBarRetouchHeal::setHealMode(int index) {
  if (index >= 0 && index < fMode->count()) fMode->setCurrentIndex(index);
}

int PCOptionsBarRetouchHeal::healMode() const { return fMode->currentIndex(); }
