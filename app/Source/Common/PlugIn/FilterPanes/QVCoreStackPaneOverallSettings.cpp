// The overall-settings pane: its form, the buttons' logic, the master opacity's binding and undo.
#include "QVCoreStackPaneOverallSettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVLog.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoToolButton.h"

namespace {
// The button belongs to parent, and the layout only positions it. Each call appends to the row, so
// the order of the calls is the order of the buttons on screen.
QToolButton* RowButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& text, const QString& tip,
                       bool checkable) {
  auto* button = new ZarvoToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setCheckable(checkable);
  row->addWidget(button);
  return button;
}
}  // namespace

// Builds the fixed parts only. The options widget with its opacity slider does not exist until a
// bundle binds, so code that looks for either has to allow for null.
QVCoreStackPaneOverallSettings::QVCoreStackPaneOverallSettings(QWidget* parent) : QVCoreStackPane(parent) {
  setObjectName(QStringLiteral("overallSettingsPane"));
  setWindowTitle(tr("Overall Settings"));
  fLayout = new QVBoxLayout(this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(0);
  // 1. The opacity row: the options widget's opacity slider comes into it once a bundle binds.
  fOpacityRow = new QWidget(this);
  fOpacityRow->setObjectName(QStringLiteral("boOpacityWidget"));
  fOpacityLayout = new QHBoxLayout(fOpacityRow);
  fOpacityLayout->setContentsMargins(8, 4, 8, 0);
  fLayout->addWidget(fOpacityRow);
  // 2. The buttons.
  fButtonRow = new QWidget(this);
  fButtonRow->setObjectName(QStringLiteral("addWidget"));
  auto* row = new QHBoxLayout(fButtonRow);
  row->setContentsMargins(8, 4, 8, 4);
  fSavePresetButton = RowButton(fButtonRow, row, "savePresetButton", QStringLiteral("..."), tr("Save Preset"), false);
  fMaskingButton = RowButton(fButtonRow, row, "maskingOptionsButton", tr("Mask"), tr("Masking options"), true);
  // This stretch and the one after the Filters button take equal shares of the spare width, which
  // keeps the adding buttons between the left and right groups.
  row->addStretch(1);
  fAddButton = RowButton(fButtonRow, row, "addButton", tr("Add"), tr("Add"), false);
  fFilterButton = RowButton(fButtonRow, row, "filterButton", tr("Filters"), QString(), false);
  row->addStretch(1);
  fBlendingButton = RowButton(fButtonRow, row, "blendingOptionsButton", tr("Blend"), tr("Blending Options"), true);
  fResetButton = new ZarvoResetToolButton(fButtonRow);
  fResetButton->setObjectName(QStringLiteral("resetButton"));
  fResetButton->setCheckable(false);
  fResetButton->setToolTip(tr("Reset All"));
  row->addWidget(fResetButton);
  fLayout->addWidget(fButtonRow);

  // One slot serves all four buttons and tells them apart by sender(). In filters mode the Filters
  // button gets a second slot later, in initialize(); Qt calls slots in connection order, so the
  // shared one runs first.
  for (QToolButton* button : {fAddButton, fFilterButton, fMaskingButton, fBlendingButton})
    connect(button, &QToolButton::clicked, this,
            &QVCoreStackPaneOverallSettings::onAddOrMaskingOrBlendingButtonClicked);
  connect(fSavePresetButton, &QToolButton::clicked, this, &QVCoreStackPaneOverallSettings::onSavePresetButtonClicked);
  connect(fResetButton, &QToolButton::clicked, this, &QVCoreStackPaneOverallSettings::onResetButtonClicked);
  // No registry is set yet, so the pane starts with everything but the add and Filters buttons
  // disabled.
  enableDisableControls();
}

QVCoreStackPaneOverallSettings::~QVCoreStackPaneOverallSettings() {
  // The opacity slider the base binds goes before the base's bindings, as its options widget does.
  delete fOpacityRow;
}

// Carries over the four members the base pane binds with; the others in the base struct keep their
// defaults.
_QVCoreStackPaneParams QVCoreStackPaneOverallSettings::baseParams(
    const _QVCoreStackPaneOverallSettingsParams& params) const {
  _QVCoreStackPaneParams base;
  base.bundle = params.bundle;
  base.stackCtrlr = params.stackCtrlr;
  base.undoStack = params.undoStack;
  base.moduleCtrlr = params.moduleCtrlr;
  return base;
}

// The flags are stored even when no registry is given, because firstShow() and the button slots
// read them later. Binding, button setup and the extra widget all wait for a registry.
int QVCoreStackPaneOverallSettings::initialize(const _QVCoreStackPaneOverallSettingsParams& params) {
  fFiltersMode = params.filtersMode;
  fSavePresetShown = params.savePresetShown;
  fMaskingButtonShown = params.maskingButtonShown;
  fOwnBundle = params.ownBundle;
  fFilterButtonShown = params.filterButtonShown;
  fModule = params.moduleCtrlr;
  if (params.paneRegistry) {
    fRegistry = params.paneRegistry;
    if (fOwnBundle && params.bundle) {
      _QVCoreStackPaneParams base = baseParams(params);
      // The argument is a non-const _QVCoreStackPaneParams, so this picks the other overload,
      // which does the binding, the placing of the options widget and its own error logging.
      initialize(base);
    }
    QFont large = fFilterButton->font();
    // Both adding buttons get text 15 percent larger than the Filters button's font, for example
    // 10 pt becomes 11.5 pt.
    large.setPointSizeF(large.pointSizeF() * 1.15);
    fAddButton->setFont(large);
    fFilterButton->setFont(large);
    fFilterButton->setText(tr("Add Filter"));
    // Exactly one of the two adds: the Filters dialog in filters mode, else the add button.
    if (fFiltersMode) {
      // The unique connection matters when initialize() runs again: a plain connect would add the
      // slot a second time, and one click would call it twice.
      connect(fFilterButton, &QToolButton::clicked, this, &QVCoreStackPaneOverallSettings::onFiltersButtonClicked,
              Qt::UniqueConnection);
      fFilterButton->setVisible(fFilterButtonShown);
      fAddButton->hide();
    } else {
      fFilterButton->hide();
      fAddButton->show();
    }
    // The pane's own rows are hidden, not deleted, so the pointers to their buttons stay valid for
    // the getters and for enableDisableControls().
    if (params.extraWidget) {
      for (QWidget* block : {fButtonRow, fOpacityRow}) block->hide();
      setBlendingOptionsVisible(false);
      setMaskingOptionsVisible(false);
      fExtraWidget = params.extraWidget;
      params.extraWidget->setParent(this);
      fLayout->addWidget(params.extraWidget);
      // setParent() leaves a widget hidden even if it was visible before, so it has to be shown
      // again.
      params.extraWidget->show();
    }
    if (HMUtils::startupTraceEnabled()) {
      HMPlaceTrace::watch(fResetButton, QStringLiteral("edit: overall reset"));
      if (auto* slider = findChild<ZarvoHSliderEditWidget*>(QStringLiteral("blendingOptionsOpacitySlider")))
        HMPlaceTrace::watch(slider, QStringLiteral("edit: overall opacity"));
    }
  }
  enableDisableControls();
  return 0;
}

// The base has to bind first, since optionsWidget() is looked at right after it. The options
// widget is then placed before the controls are bound and the values loaded. An error skips the
// remaining steps, and 1007 is returned without being logged.
int QVCoreStackPaneOverallSettings::initialize(_QVCoreStackPaneParams& params) {
  int err = QVCoreStackPane::initialize(params);
  if (err == 0) {
    placeOptionsWidget();
    // The seven blending controls are the options widget's table, which the base appends for a
    // bundle with blending options; the pane adds none of its own.
    err = initCtrls(bundle(), "[]");
  }
  if (err == 0) err = reload();
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// Runs its body once per pane. fOptionsPlaced is set only when an options widget was there, so
// reinitialize() also reads it as the sign that the pane has been bound before.
void QVCoreStackPaneOverallSettings::placeOptionsWidget() {
  QVCoreStackOptionsWidget* options = optionsWidget();
  if (!options || fOptionsPlaced) return;
  fOptionsPlaced = true;
  options->moveOpacityInto(fOpacityLayout);
  if (auto* slider = findChild<ZarvoHSliderEditWidget*>(QStringLiteral("blendingOptionsOpacitySlider")))
    slider->setToolTip(tr("Adjusts the opacity of the combined filter stack"));
  // Below the buttons (the base puts it above the pane's controls).
  fLayout->removeWidget(options);
  // A layout appends at its end, so taking the widget out and adding it again moves it below the
  // button row.
  fLayout->addWidget(options);
}

// Only the registry, the module and the bundle are replaced; the mode and the button flags stay as
// initialize() stored them. Without a registry in params, nothing but the enabled state is
// refreshed.
int QVCoreStackPaneOverallSettings::reinitialize(const _QVCoreStackPaneOverallSettingsParams& params) {
  if (params.paneRegistry) {
    fRegistry = params.paneRegistry;
    fModule = params.moduleCtrlr;
    if (fOwnBundle && params.bundle) {
      _QVCoreStackPaneParams base = baseParams(params);
      // A pane that had no bundle yet binds its controls now.
      if (fOptionsPlaced) {
        // Rebinding does not load values here, so reload() follows it. The other branch needs no
        // such call, because initialize() ends with its own reload().
        reinitialize(base);
        reload();
      } else {
        initialize(base);
      }
    }
  }
  enableDisableControls();
  return 0;
}

// The overload taking the overall-settings struct would hide the base method of the same name, so
// this one is declared beside it and just forwards.
int QVCoreStackPaneOverallSettings::reinitialize(_QVCoreStackPaneParams& params) {
  return QVCoreStackPane::reinitialize(params);
}

// After a successful load the options widget is handed the apply-to combo's item, so it can follow
// the loaded value. When the load fails it is left as it was.
int QVCoreStackPaneOverallSettings::reload() {
  const int err = QVCoreStackPane::reload();
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (err == 0)
    if (QVCoreStackOptionsWidget* options = optionsWidget())
      if (QVCoreStackPaneItemDesc* desc = itemForKey(QStringLiteral("blendingOptionsApplyToComboBox")))
        options->updateItem(desc);
  // The value shown, for the program's scripts.
  if (HMUtils::startupTraceEnabled())
    if (auto* slider = findChild<ZarvoHSliderEditWidget*>(QStringLiteral("blendingOptionsOpacitySlider")))
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: master opacity %1").arg(slider->value()));
  return err;
}

// The base handles the change first, then the options widget gets the same item, whichever control
// it belongs to.
void QVCoreStackPaneOverallSettings::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPane::itemDescChanged(desc);
  if (QVCoreStackOptionsWidget* options = optionsWidget()) options->updateItem(desc);
}

void QVCoreStackPaneOverallSettings::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  // The flag is cleared after the first show, so hiding and showing the pane later keeps the
  // blocks and toggles as the user left them.
  if (fFirstShow) firstShow();
  fFirstShow = false;
}

void QVCoreStackPaneOverallSettings::firstShow() {
  setBlendingOptionsVisible(false);
  setMaskingOptionsVisible(false);
  // The flag alone is not enough: with own bundle requested but no options widget made, there is
  // nothing to blend or mask, and the opacity row, the blend toggle and the mask toggle are
  // hidden.
  const bool own = fOwnBundle && optionsWidget();
  if (!own) {
    fOpacityRow->hide();
    fLayout->removeWidget(fOpacityRow);
  }
  fSavePresetButton->setVisible(fSavePresetShown);
  fBlendingButton->setVisible(own);
  // The mask toggle needs a bundle that holds a mask.
  fMaskingButton->setVisible(fMaskingButtonShown && own && bundle() && bundle()->supportsMask());
}

// Keeps the blend and mask toggles exclusive. A checkable button has already flipped when clicked
// arrives: with Blend on, a click on Mask finds both checked, unchecks Blend, targets this pane's
// bundle, hides the blending block and shows the masking one. Unchecking by code emits no clicked
// signal, so the slot does not call itself. The Filters button matches no branch and leaves both
// toggles alone.
void QVCoreStackPaneOverallSettings::onAddOrMaskingOrBlendingButtonClicked() {
  QObject* from = sender();
  if (from == fAddButton) {
    fBlendingButton->setChecked(false);
    fMaskingButton->setChecked(false);
  } else if (from == fMaskingButton) {
    fBlendingButton->setChecked(false);
  } else if (from == fBlendingButton) {
    fMaskingButton->setChecked(false);
  }
  if (fModule) {
    if (fMaskingButton->isChecked() || fBlendingButton->isChecked()) {
      fModule->setTargetBundle(bundle());
    } else {
      // With both toggles off the target goes back to the selected pane's bundle, or to null when
      // no pane is selected or there is no registry.
      QVCoreStackPane* selected = fRegistry ? fRegistry->getSelectedPane() : nullptr;
      fModule->setTargetBundle(selected ? selected->bundle() : nullptr);
    }
  }
  setBlendingOptionsVisible(fBlendingButton->isChecked());
  setMaskingOptionsVisible(fMaskingButton->isChecked());
  // Testing the sender as well limits this to the click that turns the mask toggle on; turning it
  // off or clicking another button makes no mask.
  if (from == fMaskingButton && fMaskingButton->isChecked()) makeMask(bundle());
  if (optionsWidget()) enableDisablePasteButton();
}

void QVCoreStackPaneOverallSettings::onFiltersButtonClicked() {
  // An empty action has to be caught here, as calling an empty std::function throws. fDialogOpen
  // stays set while the action runs, so a click delivered from inside the dialog's event loop
  // returns at once.
  if (!fModule || fDialogOpen || !fFiltersAction) return;
  fDialogOpen = true;
  fFiltersAction();
  fDialogOpen = false;
}

void QVCoreStackPaneOverallSettings::onSavePresetButtonClicked() {
  if (fModule) fModule->savePhotoSettingsAsPreset();
}

void QVCoreStackPaneOverallSettings::onResetButtonClicked() {
  if (!fModule) return;
  // Filters mode resets everything through the module; otherwise only the adjustment is reset.
  if (fFiltersMode)
    fModule->reset();
  else
    fModule->resetAdjustment();
}

void QVCoreStackPaneOverallSettings::setResetButtonTooltip(const QString& text) {
  // The word stays untranslated: the button reads "Reset " and the part.
  fResetButton->setToolTip(QStringLiteral("Reset ") + text);
}

QString QVCoreStackPaneOverallSettings::resetButtonTooltip() const { return fResetButton->toolTip(); }

void QVCoreStackPaneOverallSettings::enableDisableControls() {
  // A missing registry counts as one without panes. The state is worked out only when this is
  // called, so it has to be called again after panes are added or removed.
  const bool enabled = fRegistry && fRegistry->panesCount() > 0;
  for (QWidget* control :
       std::initializer_list<QWidget*>{fResetButton, fSavePresetButton, fBlendingButton, fMaskingButton, fOpacityRow})
    control->setEnabled(enabled);
  if (QVCoreStackOptionsWidget* options = optionsWidget()) options->setEnabled(enabled);
  fAddButton->setEnabled(true);
  fFilterButton->setEnabled(true);
}

void QVCoreStackPaneOverallSettings::setBlendingOptionsVisible(bool visible) {
  if (QVCoreStackOptionsWidget* options = optionsWidget()) options->setBlendingOptionsVisible(visible);
}

// Hiding the block also releases the mask toggle, with its signals blocked so that listeners see
// no toggle. Showing the block does not press the button.
void QVCoreStackPaneOverallSettings::setMaskingOptionsVisible(bool visible) {
  if (QVCoreStackOptionsWidget* options = optionsWidget()) options->setMaskingOptionsVisible(visible);
  if (!visible && fMaskingButton->isChecked()) {
    const QSignalBlocker quiet(fMaskingButton);
    fMaskingButton->setChecked(false);
  }
}

// Does nothing unless the slider, its control item and the bundle's "blending_options" item all
// exist, so an unbound pane records no step.
void QVCoreStackPaneOverallSettings::newMasterOpacityUndo(float oldOpacity, float newOpacity) {
  auto* slider = findChild<ZarvoHSliderEditWidget*>(QStringLiteral("blendingOptionsOpacitySlider"));
  QVCoreStackPaneItemDesc* desc = slider ? itemForWidget(slider) : nullptr;
  QVCoreStackItem* item = bundle() ? bundle()->stackItemWithClassID(QStringLiteral("blending_options")) : nullptr;
  if (!desc || !item) return;
  // The old value has to be in the bundle before the slider moves; otherwise the step would start
  // from whatever the bundle held.
  item->setParamFloat(CFSTR("BlendingOptionsOpacity"), oldOpacity);
  // The bundle, holding the old value, is the step's start; the slider's settled change writes the
  // new value and pushes the one step.
  itemDescSetupInfo(desc);
  // Opacity is a fraction and the slider takes whole percent, cut rather than rounded: 0.375 gives
  // 37.5 and so 37.
  slider->setValue(int(std::trunc(newOpacity * 100.0f)));
}
