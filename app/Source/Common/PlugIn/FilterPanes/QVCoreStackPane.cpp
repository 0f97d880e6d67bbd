// The filter pane base: binding to a bundle, showing its values, the life the pane column drives.
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QTimer>

#include <cmath>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleView.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVTheme.h"
#include "QVWidgets.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButton.h"

// Shows one reference-counted bundle in a form of controls and keeps the two in step. The
// descriptors in fOrder are the shared state: each ties a widget to a stack item, a key and a
// scale, and reload, updateItemsBundle and traceWidgets all walk that list. initialize takes the
// bundle and controllers, reload copies the items' values into the widgets, and shutdown gives the
// bundle back. reinitialize points the descriptors at another bundle but does not reload, so the
// old values stay on screen until reload runs. The last functions write widget and slider handle
// positions to the startup trace.
QVCoreStackPane::QVCoreStackPane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  fDeleteButton = new ZarvoToolButton(this);
  fDeleteButton->setObjectName(QStringLiteral("paneDeleteButton"));
  const QPixmap remove = QPixmap::fromImage(QVWidgetsLoadImage(QStringLiteral(":/QVWidgets/ToolButtons/Remove.png")));
  // A null pixmap means the image did not load; the button then carries a multiplication sign, so
  // it never shows up blank.
  if (!remove.isNull())
    fDeleteButton->setIcon(QIcon(remove));
  else
    fDeleteButton->setText(QStringLiteral("\u00d7"));
  fDeleteButton->setIconSize(QSize(11, 11));
  fDeleteButton->setMaximumSize(16, 16);
  fDeleteButton->setAutoRaise(true);
  fDeleteButton->setToolTip(tr("Remove"));
  fDeleteButton->setCheckable(false);
  // Stays hidden while the pane itself is the parent. setBundle shows it only after the header has
  // taken it over, and only for a bundle that is not fixed.
  fDeleteButton->hide();
  connect(fDeleteButton, &ZarvoToolButton::clicked, this, &QVCoreStackPane::onDeleteClicked);
  // Made without a parent, so the destructor deletes it unless a container has adopted it by then.
  fResetButton = new ZarvoResetToolButton(nullptr);
}

QVCoreStackPane::~QVCoreStackPane() {
  // The widget's own destruction still hides and deletes the controls, and a combo box that
  // hides reports its popup closed: nothing they send may reach this half-destroyed pane.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  delete fHoldCommand;
  fHoldCommand = nullptr;
  delete fMaskCommand;
  fMaskCommand = nullptr;
  delete fBlendingCommand;
  fBlendingCommand = nullptr;
  delete fQuickMask;
  fQuickMask = nullptr;
  delete fOptionsWidget;
  fOptionsWidget = nullptr;
  releaseAssets();
  // fOrder owns the descriptors, so they are deleted here, after the options widget has gone.
  qDeleteAll(fOrder);
  fOrder.clear();
  fBindings.clear();
  // Gives back the reference setBundle took. After shutdown the pointer is already null, so the
  // reference is not released twice.
  if (fBundle) fBundle->Release();
  fBundle = nullptr;
  // The reset button is the header container's child once the frame took it.
  if (fResetButton && !fResetButton->parent()) delete fResetButton.data();
}

// Returns 0, or the error of startupNDService. On such an error the pane is already bound and its
// switch connected, but the modelChanged connection and the style buttons are left out.
int QVCoreStackPane::initialize(_QVCoreStackPaneParams& params) {
  QVCoreStackPaneAssertMainThread();
  // Comes first because the switch, the style category and the style buttons below all read
  // fBundle.
  setBundle(params.bundle);
  fUndoStack = params.undoStack;
  fStackCtrlr = params.stackCtrlr;
  fLiveRefreshAll = params.liveRefreshAll;
  fBundlePaneID = params.bundlePaneID;
  fStyleCategoryID = params.styleCategoryID;
  fStyleCategoryName = params.styleCategoryName;
  fMovable = params.movable;
  fPluginID = params.pluginID;
  // A null module controller in the parameters leaves the present one and its asset manager in
  // place.
  if (params.moduleCtrlr) {
    fModuleCtrlr = params.moduleCtrlr;
    setAssetMgr(fModuleCtrlr->assetMgr());
  }
  // The switch appears for a bundle that is not fixed, and for a fixed one that can still be
  // disabled. A fixed bundle that cannot be disabled skips this block.
  if (fBundle && (!fBundle->fixed() || fBundle->canDisable())) {
    setOnOffVisible(true);
    setOnOffCheckedAndBlockSignals(fBundle->enabled());
  }
  // The unique connection lets initialize run again without the slot being called twice for one
  // click.
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, &QVCoreStackPane::onOffChangedSlot, Qt::UniqueConnection);
  if (hasMaskingOptions() && !fOptionsWidget) insertMaskingAndBlendingOptionsWidget();
  // Runs after the options widget is inserted, so that its plain containers are coloured too.
  fillPlainContainers();
  // The kind's styles: its category made once, the modified state after every committed change.
  if (fBundle && !fStyleCategoryID.isEmpty())
    if (const int err = startupNDService(fStyleCategoryName, fStyleCategoryID)) {
      // Code 1007 is kept out of the log but is returned like any other error.
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  connect(this, &QVCoreStackPane::modelChanged, this, &QVCoreStackPane::onStyleUpdateButtonTextIfModified,
          Qt::UniqueConnection);
  if (fBundle && !fStyleCategoryID.isEmpty()) initializeStyleButtonsIfNecessary();
  return 0;
}

void QVCoreStackPane::fillPlainContainers() {
  // The form's plain containers (widgets of the class QWidget itself) take the pane colour through
  // their palettes. A style sheet on the pane would do the same but put every control of the form
  // under style-sheet styling, whose rule matching was most of the time a column took to build.
  const QColor colour = QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR);
  for (QWidget* child : findChildren<QWidget*>()) {
    // Comparing the meta object picks exact QWidgets; a qobject_cast would also match labels,
    // buttons and other subclasses. A subclass without Q_OBJECT shares QWidget's meta object and
    // so counts as plain. Containers that already fill their background are skipped, which makes a
    // second run harmless.
    if (child->metaObject() != &QWidget::staticMetaObject || child->autoFillBackground()) continue;
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, colour);
    child->setPalette(palette);
    // Without this flag Qt would not paint the palette's window colour behind a plain child
    // widget.
    child->setAutoFillBackground(true);
  }
}

// Takes over only the controllers and the bundle; the undo stack, pane ID and style category stay
// as initialize set them. A null bundle in the parameters keeps the current one.
int QVCoreStackPane::reinitialize(_QVCoreStackPaneParams& params) {
  fStackCtrlr = params.stackCtrlr;
  if (params.moduleCtrlr) {
    fModuleCtrlr = params.moduleCtrlr;
    setAssetMgr(fModuleCtrlr->assetMgr());
  }
  if (params.bundle) {
    setBundle(params.bundle);
    updateItemsBundle(fBundle);
    // The AI mask row follows the new bundle (it kept the one before).
    if (fQuickMask) fQuickMask->rebindBundle(fBundle);
  }
  return 0;
}

void QVCoreStackPane::setBundle(QVCoreStackBundle* bundle) {
  // The new reference is taken before the old one is dropped. If the same bundle comes in with a
  // count of 1, it goes 1, 2, 1; the other order would reach 0 and could destroy it.
  if (bundle) bundle->AddRef();
  if (fBundle) fBundle->Release();
  fBundle = bundle;
  if (bundle) {
    fGroup = QVCoreStackGroupFromBundle(bundle);
    fBundleClassID = bundle->classID();
    fBundleFixed = bundle->fixed();
  } else {
    // Only the group is cleared for a null bundle; fBundleClassID and fBundleFixed keep the last
    // bundle's values.
    fGroup = nullptr;
  }
  if (fOptionsWidget) enableDisablePasteButton();
  // Once the header holds the delete button it follows the binding.
  if (fDeleteButton && fDeleteButton->parentWidget() != this) fDeleteButton->setVisible(fBundle && !fBundleFixed);
}

// Matches by class ID, so each descriptor finds its counterpart whatever the order of the items in
// the bundle. Widgets are not touched here.
int QVCoreStackPane::updateItemsBundle(QVCoreStackBundle* bundle) {
  if (!bundle) return 0;
  for (QVCoreStackPaneItemDesc* desc : fOrder) {
    QVCoreStackItem* item = bundle->stackItemWithClassID(desc->stackItemID);
    if (item) desc->setStackItem(item);
  }
  return 0;
}

// The cast to int cuts towards zero, so half is added on the side of the sign first: 2.5 becomes
// 3, -2.5 becomes -3 and -2.4 becomes -2.
int QVCoreStackPane::roundAway(double value) { return int(value < 0 ? value - 0.5 : value + 0.5); }

// Values go one way here, from the bundle to the widgets, with signals blocked so that showing a
// value is not taken for an edit.
int QVCoreStackPane::reload() {
  QVCoreStackPaneAssertMainThread();
  using namespace QVCoreStackPaneTable;
  // The apply-to combo offers "Custom" exactly while the bundle's range is a custom colour (a
  // dropper's pick, its undo and redo, a photo's settings).
  if (fOptionsWidget && fBundle)
    if (QVCoreStackItem* blending = fBundle->stackItemWithClassID(QStringLiteral("blending_options"))) {
      // Adding or removing the entry can change the combo's current index, which must not be
      // reported. It is done before the loop so that the entry exists when the combo's stored
      // value is looked up.
      const QSignalBlocker quiet(fOptionsWidget->blendingOptionsApplyToComboBox());
      fOptionsWidget->setApplyToColorCustomEnabled(blending->paramInt(CFSTR("BlendingOptionsApplyType")) ==
                                                   QVCoreStackOptionsWidget::kApplyTypeCustomColor);
    }
  for (QVCoreStackPaneItemDesc* desc : fOrder) {
    QWidget* widget = desc->widget;
    QVCoreStackItem* item = desc->stackItem;
    if (!widget || !item) continue;
    // The earlier state is kept and restored below, so a widget the caller had already blocked
    // stays blocked.
    const bool wasBlocked = widget->blockSignals(true);
    switch (desc->itemType) {
      // This kind takes the stored number as it is, with neither scale nor rounding.
      case kQVPaneItemSliderSteppedDouble:
        if (auto* slider = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget))
          slider->setValueAndBlockSignals(item->paramFloat(desc->key));
        break;
      // The slider counts in whole steps, so the stored fraction is scaled and rounded. With a
      // scale of 100, a float 0.35 gives about 34.9999994, which shows as 35; cutting it off would
      // show 34.
      case kQVPaneItemSliderSteppedFloat:
        if (auto* slider = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget))
          slider->setValueAndBlockSignals(roundAway(double(item->paramFloat(desc->key)) * desc->scale));
        break;
      case kQVPaneItemSliderFloat:
        if (auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget))
          slider->setValueAndBlockSignals(roundAway(double(item->paramFloat(desc->key)) * desc->scale));
        break;
      case kQVPaneItemSliderInt:
        if (auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget))
          slider->setValueAndBlockSignals(item->paramInt(desc->key));
        break;
      case kQVPaneItemCheckbox:
        if (auto* box = qobject_cast<QCheckBox*>(widget))
          box->setCheckState(item->paramBool(desc->key) ? Qt::Checked : Qt::Unchecked);
        break;
      // The stored number is a blend mode value, not a row, so it has to be translated into the
      // combo's index.
      case kQVPaneItemBlendModeCombo:
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && desc->key)
          combo->setCurrentIndex(comboBoxValueToIndex(combo, item->paramInt(desc->key)));
        break;
      case kQVPaneItemCombo:
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && desc->key) {
          if (desc->itemValueType == QLatin1String(kItemValueTypeString)) {
            const QString text = QVQtCF::toQString(item->paramCFString(desc->key));
            // Item data is tried before the visible text, so an entry whose label differs from its
            // stored string is still found. Both searches are exact and mind the case.
            int index = combo->findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0) index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // When neither search matched, the index is -1 and the combo shows no choice instead
            // of keeping the previous one.
            combo->setCurrentIndex(index);
          } else {
            combo->setCurrentIndex(comboBoxValueToIndex(combo, item->paramInt(desc->key)));
          }
        }
        break;
      default:
        break;
    }
    widget->blockSignals(wasBlocked);
  }
  updateHeaderName();
  updateMaskingOptionsThumbnail();
  updateMaskingOptionsSliders();
  if (fBundle) {
    // Undo may have flipped the switch, so it is read back from the bundle. The descriptors'
    // widgets follow it: with the bundle off they are greyed but already show the right values.
    setOnOffCheckedAndBlockSignals(fBundle->enabled());
    for (QVCoreStackPaneItemDesc* desc : fOrder)
      if (desc->widget) desc->widget->setEnabled(fBundle->enabled());
  }
  // The options' rows that follow the apply-to choice, after the switch enabled the controls.
  if (fOptionsWidget)
    for (QVCoreStackPaneItemDesc* desc : fOrder) fOptionsWidget->updateItem(desc);
  // Undo, redo and a new photo may change the bundle's style or its distance from it; a style
  // preview shows the hovered style and keeps the state it had.
  if (!fBlendingCommand && fBundle && (!fBundle->presetStyleID().isEmpty() || !fStyleName.isEmpty()))
    updateStyleModifiedState();
  reloadQuickMaskPicker();
  return 0;
}

void QVCoreStackPane::shutdown() {
  fInLiveUpdate = false;
  // Also clears the group and hides a delete button that sits in the header. The controls
  // themselves live on until the destructor.
  setBundle(nullptr);
  fStackCtrlr = nullptr;
  fGroup = nullptr;
}

// Names match whatever their case, but both flags must agree: "Warm" and "warm" match with true
// and true, not with true and false.
bool QVCoreStackPane::styleNameCompare(const QString& a, const QString& b, bool x, bool y) const {
  return a.compare(b, Qt::CaseInsensitive) == 0 && x == y;
}

// The module controller takes precedence and the stack controller is told only when there is none,
// so one change is never reported to both. With neither, nothing happens.
void QVCoreStackPane::docModelChanged(bool live) {
  if (fModuleCtrlr)
    fModuleCtrlr->docModelChanged(live);
  else if (fStackCtrlr)
    fStackCtrlr->stackChanged(live);
}

void QVCoreStackPane::zoomFit() {
  if (fModuleCtrlr && fModuleCtrlr->view()) fModuleCtrlr->view()->zoomFitSlot();
}

void QVCoreStackPane::showEvent(QShowEvent* event) {
  ZarvoPaneControlsWidget::showEvent(event);
  if (fFirstShowPending) {
    // Cleared before the reload, so a show event arriving during it cannot run this block again.
    fFirstShowPending = false;
    if (fBundle && fBundle->autoAdjust()) reload();
    // Once the column has laid the pane out.
    if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceWidgets(); });
  }
  // Done at every show, not just the first.
  if (fBundle) updateMaskingOptionsThumbnail();
}

// The style option is filled by hand because QSlider's own initStyleOption is protected. The
// result is in the track's coordinates, so callers wanting screen positions must map it.
QPoint QVCoreStackPane::handleCentre(const QSlider* track) {
  // The handle's centre as the slider's style places it.
  QStyleOptionSlider option;
  // Supplies the rectangle and widget state; without the rectangle the style could not work out
  // where the handle lies.
  option.initFrom(track);
  option.subControls = QStyle::SC_None;
  option.activeSubControls = QStyle::SC_None;
  option.orientation = track->orientation();
  option.maximum = track->maximum();
  option.minimum = track->minimum();
  option.tickPosition = track->tickPosition();
  option.tickInterval = track->tickInterval();
  option.upsideDown = track->invertedAppearance();
  option.direction = track->layoutDirection();
  // With tracking off, the position runs ahead of the value during a drag, and it is the position
  // that places the handle.
  option.sliderPosition = track->sliderPosition();
  option.sliderValue = track->value();
  option.singleStep = track->singleStep();
  option.pageStep = track->pageStep();
  return track->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, track).center();
}

// Gives null for a null widget or one that is no slider, which callers test for. Stepped sliders
// keep their track one level deeper, in positions().
QSlider* QVCoreStackPane::sliderTrack(QWidget* widget) {
  if (auto* stepped = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget)) return stepped->positions()->slider();
  if (auto* steppedDouble = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget))
    return steppedDouble->positions()->slider();
  auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget);
  return slider ? slider->slider() : nullptr;
}

void QVCoreStackPane::watchSliderTracks(std::initializer_list<QWidget*> sliders) {
  for (QWidget* widget : sliders) {
    QSlider* track = sliderTrack(widget);
    if (!track) continue;
    // The function works out the handle anew each time it is called, so it gives the current place
    // and not the one at registration.
    HMPlaceTrace::watch(track, QStringLiteral("pane: track ") + widget->objectName(), [track] {
      const QPoint at = handleCentre(track);
      return QStringLiteral("handle %1 %2").arg(at.x()).arg(at.y());
    });
  }
}

// Positions are only meaningful after layout, which is why showEvent defers this call. A widget at
// 100, 200 sized 180 by 22 is logged as its name followed by 100 200 180 22; sliders add a line
// for their edit field and one for their handle.
void QVCoreStackPane::traceWidgets() const {
  for (QVCoreStackPaneItemDesc* desc : fOrder) {
    QWidget* widget = desc->widget;
    if (!widget) continue;
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: widget %1 %2 %3 %4 %5")
                                             .arg(widget->objectName())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(widget->width())
                                             .arg(widget->height()));
    auto* slider = qobject_cast<ZarvoHSliderEditWidgetBase*>(widget);
    QSlider* track = sliderTrack(widget);
    QWidget* edit = slider ? static_cast<QWidget*>(slider->lineEdit()) : nullptr;
    if (auto* stepped = qobject_cast<ZarvoSteppedHSliderEditWidgetBase*>(widget))
      edit = stepped->lineEdit();
    else if (auto* steppedDouble = qobject_cast<ZarvoSteppedHSliderDoubleEditWidgetBase*>(widget))
      edit = steppedDouble->lineEdit();
    // Checkboxes and combos end here, with just their widget line written.
    if (!track || !edit) continue;
    const QPoint editAt = edit->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: edit %1 %2 %3 %4 %5")
                                             .arg(widget->objectName())
                                             .arg(editAt.x())
                                             .arg(editAt.y())
                                             .arg(edit->width())
                                             .arg(edit->height()));
    // Mapped through the track, not the outer widget, because handleCentre answers in the track's
    // coordinates.
    const QPoint handle = track->mapToGlobal(handleCentre(track));
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("pane: handle %1 %2 %3").arg(widget->objectName()).arg(handle.x()).arg(handle.y()));
  }
  // The header's options buttons and the range dropper, where they show.
  const QList<QWidget*> buttons = {fMaskButton.data(), fBlendButton.data(),
                                   fOptionsWidget ? fOptionsWidget->rangeDropperButton() : nullptr};
  for (QWidget* button : buttons) {
    // Entries are null where a button was not made. isVisible is also false when a parent is
    // hidden, so buttons of a closed options area are left out.
    if (!button || !button->isVisible()) continue;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: widget %1 %2 %3 %4 %5")
                                             .arg(button->objectName())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(button->width())
                                             .arg(button->height()));
  }
}
