// The layer buttons.
#include "QVCoreStackPaneLayerButtonsWidget.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>

#include "HMHostConfig.h"
#include "PCController.h"
#include "QVCoreStackBlendModes.h"
#include "QVCoreStackPaneLayer.h"
#include "QVCoreStackPaneLayerCtrlr.h"
#include "ZarvoToolButton.h"

namespace {
// Lays out a centred row of layer buttons and a blend-mode menu. A click asks layersCtrlr for its
// edit controller at that moment, so a changed controller needs no new connections and a missing
// one makes the click do nothing. The host configuration decides in the constructor which optional
// buttons are connected or hidden, and updateControls asks it again before enabling them. The menu
// works on the selected pane, which commits the mode. updateControls has to be called whenever the
// layers or the target change.
QString ButtonsTr(const char* text) { return QCoreApplication::translate("QVCoreStackPaneLayerButtonsWidget", text); }

// The button joins the end of the row, so the order of the calls is the order on screen.
ZarvoToolButton* LayerButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text, const QString& tip) {
  auto* button = new ZarvoToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setMinimumSize(32, 32);
  row->addWidget(button);
  return button;
}
}  // namespace

QVCoreStackPaneLayerButtonsWidget::QVCoreStackPaneLayerButtonsWidget(QWidget* parent)
    : QWidget(parent), fMenu(new QMenu(this)) {
  setObjectName(QStringLiteral("QVCoreStackPaneLayerButtonsWidget"));
  setWindowTitle(ButtonsTr("Form"));
  auto* row = new QHBoxLayout(this);
  row->setObjectName(QStringLiteral("buttonsWidgetLayout"));
  row->setContentsMargins(0, 4, 0, 4);
  row->addStretch();
  fAdd = LayerButton(this, row, "addLayerButton", QStringLiteral("+"), ButtonsTr("Add layer"));
  fDuplicate = LayerButton(this, row, "duplicateLayerButton", ButtonsTr("Copy"), ButtonsTr("Duplicate layer"));
  fFill = LayerButton(this, row, "colorFillLayerButton", ButtonsTr("Fill"), ButtonsTr("Add Color Fill Layer"));
  fDelete = LayerButton(this, row, "deleteLayerButton", QStringLiteral("\u2212"), ButtonsTr("Delete layer (delete)"));
  fMerge = LayerButton(this, row, "mergeLayersButton", ButtonsTr("Merge"), ButtonsTr("Merge layer"));
  fBlending = LayerButton(this, row, "blendingOptionsButton", ButtonsTr("Mode"), ButtonsTr("Blending Options"));
  row->addStretch();
  fMenu->setObjectName(QStringLiteral("blendModeMenu"));
  // The group is exclusive by default, so ticking one mode unticks the one before.
  auto* modes = new QActionGroup(fMenu);
  for (int i = 0; i < QVCoreStackBlendModes::count(); ++i) {
    QAction* action = fMenu->addAction(QCoreApplication::translate("QVCoreStackOptionsWidget", QVCoreStackBlendModes::name(i)));
    action->setCheckable(true);
    action->setData(QVCoreStackBlendModes::code(i));
    modes->addAction(action);
    // triggered comes from a user's pick and not from setChecked, so updateBlendModeMenu can move
    // the tick without applying a mode.
    connect(action, &QAction::triggered, this, [this, action] {
      QVCoreStackPaneLayer* pane = layersCtrlr ? layersCtrlr->getSelectedPane() : nullptr;
      if (pane) pane->setBlendModeChanged(action->data().toInt());
      // The click has already ticked the entry; the tick is set again from the mode the pane
      // reports after the change.
      updateBlendModeMenu();
    });
  }
  // The tick is also brought up to date at each opening, for a mode changed elsewhere since the
  // last updateControls.
  connect(fMenu, &QMenu::aboutToShow, this, &QVCoreStackPaneLayerButtonsWidget::updateBlendModeMenu);
  fBlending->setMenu(fMenu);
  fBlending->setPopupMode(QToolButton::InstantPopup);
  // An edition without adding layers shows no add button and no gap for it.
  if (HMHostConfig::sharedInstance()->supportsAddLayers()) {
    connect(fAdd, &QToolButton::clicked, this, [this] {
      if (PCController* edit = controller()) edit->insertLayer();
    });
  } else {
    // Leaving the layout does not delete the button: it stays this widget's child, so addButton()
    // still returns a valid pointer.
    row->removeWidget(fAdd);
    fAdd->hide();
  }
  if (HMHostConfig::sharedInstance()->supportsMergeLayers()) {
    connect(fMerge, &QToolButton::clicked, this, [this] {
      if (PCController* edit = controller()) edit->mergeLayer();
    });
  } else {
    row->removeWidget(fMerge);
    fMerge->hide();
  }
  if (HMHostConfig::sharedInstance()->supportsColorFillLayers()) {
    connect(fFill, &QToolButton::clicked, this, [this] {
      if (PCController* edit = controller()) edit->insertColorFillLayer();
    });
  } else {
    row->removeWidget(fFill);
    fFill->hide();
  }
  connect(fDuplicate, &QToolButton::clicked, this, [this] {
    if (PCController* edit = controller()) edit->duplicateLayer();
  });
  connect(fDelete, &QToolButton::clicked, this, [this] {
    // The target layer is read at the click, so the button needs no update of its own when the
    // target moves.
    if (PCController* edit = controller()) edit->deleteLayer(edit->targetLayer());
  });
}

QVCoreStackPaneLayerButtonsWidget::~QVCoreStackPaneLayerButtonsWidget() = default;

PCController* QVCoreStackPaneLayerButtonsWidget::controller() const {
  return layersCtrlr ? layersCtrlr->editController() : nullptr;
}

void QVCoreStackPaneLayerButtonsWidget::updateControls() {
  updateBlendModeMenu();
  PCController* edit = controller();
  // Without an edit controller the tests are skipped and the buttons are disabled.
  fDuplicate->setEnabled(edit && edit->canDuplicateLayer());
  fDelete->setEnabled(edit && edit->canDeleteLayer());
  if (HMHostConfig::sharedInstance()->supportsAddLayers()) fAdd->setEnabled(edit && edit->canAddNewLayer());
  if (HMHostConfig::sharedInstance()->supportsMergeLayers()) fMerge->setEnabled(edit && edit->canMergeLayer());
  // A fill layer is a new layer too, so it shares the add button's test.
  if (HMHostConfig::sharedInstance()->supportsColorFillLayers()) fFill->setEnabled(edit && edit->canAddNewLayer());
  fBlending->setEnabled(edit && edit->canUseBlendingOptions());
}

void QVCoreStackPaneLayerButtonsWidget::updateBlendModeMenu() {
  QVCoreStackPaneLayer* pane = layersCtrlr ? layersCtrlr->getSelectedPane() : nullptr;
  // Without a selected pane the ticks stay as they were.
  if (!pane) return;
  const int mode = pane->blendMode();
  // A mode that has no entry in the menu leaves every entry unticked.
  for (QAction* action : fMenu->actions()) action->setChecked(action->data().toInt() == mode);
}
