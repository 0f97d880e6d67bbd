// The filter pane's header: its left and right widgets, the name (renamed as one undo step),
// the on/off switch, delete and reset.
#include "QVCoreStackPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleDelete.h"
#include "QVCoreStackCmdBundleReset.h"
#include "QVCoreStackPaneItemDesc.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoToolButton.h"

// Builds the widgets at both ends of the pane header and turns the header's actions into changes
// of the bound bundle. The two builders return a new container without a parent, which the caller
// has to place, or null when the pane offers nothing for that side. Renaming and switching change
// the bundle at once, with a snapshot before and after for the undo command, while delete and
// reset only push a command. Without a bundle these actions do nothing.
QWidget* QVCoreStackPane::leftWidget() {
  // The thumbnail and the mask button come with the masking options.
  if (!hasThumbnail() && !hasMaskingOptions()) return nullptr;
  auto* container = new QWidget();
  // The leading dot limits the rule to plain QWidget objects, so the label and button inside keep
  // their own look.
  container->setStyleSheet(QStringLiteral(".QWidget { background-color: %1; }").arg(QStringLiteral("transparent")));
  auto* layout = new QHBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (hasThumbnail()) {
    auto* picture = new QLabel(container);
    picture->setObjectName(QStringLiteral("paneThumbnailLabel"));
    layout->addWidget(picture);
    fThumbnailLabel = picture;
    // Shows a picture that was set before this label existed. The label has to be stored first, as
    // setThumbnail returns early without one.
    setThumbnail(fThumbnail);
  }
  if (hasMaskingOptions()) {
    auto* mask = new QToolButton(container);
    mask->setObjectName(QStringLiteral("paneMaskButton"));
    mask->setText(tr("Mask"));
    mask->setToolTip(tr("Masking options"));
    mask->setCheckable(true);
    mask->setAutoRaise(true);
    connect(mask, &QToolButton::clicked, this, &QVCoreStackPane::onMaskingOrBlendingOptionsClicked);
    layout->addWidget(mask);
    fMaskButton = mask;
    updateMaskingOptionsThumbnail();
  }
  return container;
}

QLabel* QVCoreStackPane::thumbnailLabel() const { return fThumbnailLabel.data(); }

void QVCoreStackPane::setThumbnail(const QPixmap& pixmap) {
  // Kept even when there is no label yet, so that leftWidget can show it later.
  fThumbnail = pixmap;
  if (!fThumbnailLabel) return;
  fThumbnailLabel->setPixmap(pixmap);
  fThumbnailLabel->setVisible(!pixmap.isNull());
}

QWidget* QVCoreStackPane::rightWidget() {
  if (!hasBlendingOptionsButton() && !hasResetButton() && !hasDeleteButton()) return nullptr;
  auto* container = new QWidget();
  container->setObjectName(QStringLiteral("paneHeaderRight"));
  container->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
  container->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Needs a bound bundle that has blending options, not just a pane that offers the button, so the
  // container can come back without it.
  if (hasBlendingOptionsButton() && fBundle && fBundle->hasBlendingOptions()) {
    auto* blend = new QToolButton(container);
    blend->setObjectName(QStringLiteral("paneBlendButton"));
    blend->setText(tr("Blend"));
    blend->setToolTip(tr("Blending options"));
    blend->setCheckable(true);
    blend->setAutoRaise(true);
    connect(blend, &QToolButton::clicked, this, &QVCoreStackPane::onMaskingOrBlendingOptionsClicked);
    layout->addWidget(blend);
    fBlendButton = blend;
  }
  if (hasResetButton() && fResetButton) {
    // The button is a member that moves into each new container, so this method may meet it again;
    // without the flag a second connection would make one click push two resets.
    if (!fResetConnected) {
      connect(fResetButton, &ZarvoResetToolButton::clicked, this, &QVCoreStackPane::onResetClicked);
      fResetConnected = true;
      // Where the pane's reset is on the screen (test tooling).
      HMPlaceTrace::watch(fResetButton, QStringLiteral("pane: reset ") + bundleClassID());
    }
    fResetButton->setParent(container);
    layout->addWidget(fResetButton);
    // QWidget::setParent hides the widget it moves, so it has to be shown again.
    fResetButton->show();
  }
  if (hasDeleteButton() && fDeleteButton) {
    fDeleteButton->setParent(container);
    layout->addWidget(fDeleteButton);
    // A pane standing unbound has nothing to delete.
    fDeleteButton->setVisible(fBundle && !fBundleFixed);
  }
  return container;
}

void QVCoreStackPane::setHeaderNameFromBundleInfo(const QString& displayName, bool namesEditable) {
  fDisplayName = displayName;
  fNamesEditable = namesEditable;
  setHeaderNameEditable(namesEditable);
  QString name = displayName;
  // The user's name wins only where names can be edited: with the kind "Film Grain" and the user
  // name "Soft", the header reads "Soft" if editable and "Film Grain" if not.
  if (namesEditable && fBundle && !fBundle->userName().isEmpty()) name = fBundle->userName();
  setHeaderName(name);
}

void QVCoreStackPane::updateHeaderName() {
  if (!headerNameEditable() || !fBundle) return;
  setHeaderName(fBundle->userName().isEmpty() ? fBundle->bundleName() : fBundle->userName());
}

void QVCoreStackPane::onHeaderNameChanged(const QString& name) {
  if (!headerNameEditable() || !fBundle) return;
  const QString shown = fBundle->userName().isEmpty() ? fBundle->bundleName() : fBundle->userName();
  // Confirming the name already shown leaves no undo step.
  if (name == shown) return;
  auto* command = new QVCoreStackCmdBundleChange(fStackCtrlr, fGroup, fBundle);
  command->setLabelText(tr("Name Changed from %1 to %2").arg(shown, name));
  // This snapshot must precede setUserName and the other must follow it, or the command would hold
  // the same state twice.
  command->loadOrigInfoFromBundle(fBundle);
  // Typing the bundle's own name clears the user name: going from "Soft" back to "Film Grain"
  // stores an empty string, and the header falls back to bundleName.
  fBundle->setUserName(name == fBundle->bundleName() ? QString() : name);
  command->loadInfoFromBundle(fBundle);
  // The bundle already holds the new name, so the command is marked as applied before it is
  // pushed.
  command->setAlreadyApplied(true);
  pushOrDrop(command);
  updateHeaderName();
  docModelChanged(false);
}

void QVCoreStackPane::onOffChangedSlot(bool on) {
  if (!fBundle) return;
  auto enableWidgets = [this](bool enabled) {
    for (QVCoreStackPaneItemDesc* desc : fOrder)
      if (desc->widget) desc->widget->setEnabled(enabled);
  };
  if (fUndoOnOffChanges) {
    auto* command = new QVCoreStackCmdBundleChange(fStackCtrlr, fGroup, fBundle);
    command->loadOrigInfoFromBundle(fBundle);
    fBundle->setEnabled(on);
    command->loadInfoFromBundle(fBundle);
    // Follows what the bundle now reports rather than the requested state, so the controls agree
    // with the model.
    enableWidgets(fBundle->enabled());
    command->setAlreadyApplied(true);
    command->setValueTextEnable(on);
    pushOrDrop(command);
  } else {
    fBundle->setEnabled(on);
    enableWidgets(fBundle->enabled());
  }
  docModelChanged(false);
}

void QVCoreStackPane::onDeleteClicked() {
  // A fixed bundle cannot be deleted, though onResetClicked still accepts it.
  if (!fBundle || fBundle->fixed() || !fUndoStack) return;
  fUndoStack->pushCommand(new QVCoreStackCmdBundleDelete(fStackCtrlr, fGroup, fBundle));
}

void QVCoreStackPane::onResetClicked() {
  if (!fBundle || !fUndoStack) return;
  fUndoStack->pushCommand(new QVCoreStackCmdBundleReset(fStackCtrlr, fGroup, fBundle));
}
