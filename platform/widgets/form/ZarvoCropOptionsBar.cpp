// The widget set's crop option bar: its row of controls and their signals.
#include "ZarvoCropOptionsBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoWidthHeightWidget.h"

// Builds the whole row of crop controls once and passes on what the user does as the bar's own
// signals. It keeps no crop state beyond what the controls show: the owner listens to the signals
// and writes values back through the setters, which block the control's signals so that an update
// is not taken for user input. The controls sit in an inner widget that starts hidden and is shown
// by setControlsVisible. Presets live as actions in a menu the owner fills, and the preset methods
// address them by position with separators left out.
ZarvoCropOptionsBar::ZarvoCropOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // All the controls share this one inner widget, so they can be hidden together while the bar
  // itself stays in its host's layout.
  fControls = new QWidget(this);
  outer->addWidget(fControls);
  // The controls go on in further rows when the window's middle is narrow: none is cut or hidden.
  auto* row = new ZarvoFlowLayout(fControls);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(4);
  // The presets: a button naming the crop's, its menu the list.
  fPresets = new QToolButton(fControls);
  fPresets->setObjectName(QStringLiteral("cropPresetButton"));
  fPresets->setToolTip(tr("Crop preset"));
  fPresets->setPopupMode(QToolButton::InstantPopup);
  fPresets->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The button does not take ownership of a menu given to setMenu, so the menu is made its child
  // to be freed with it.
  fPresetMenu = new QMenu(fPresets);
  fPresetMenu->setObjectName(QStringLiteral("cropPresetMenu"));
  fPresets->setMenu(fPresetMenu);
  row->addWidget(fPresets);
  connect(fPresetMenu, &QMenu::triggered, this, [this](QAction* action) {
    if (action && !action->isSeparator()) emit presetChangedSignal(action);
  });
  auto* angleLabel = new QLabel(tr("Angle"), fControls);
  row->addWidget(angleLabel);
  fAngle = new QDoubleSpinBox(fControls);
  fAngle->setObjectName(QStringLiteral("cropAngleSpin"));
  fAngle->setToolTip(tr("Straighten: the crop's angle in degrees"));
  fAngle->setRange(-kLargestAngle, kLargestAngle);
  fAngle->setDecimals(1);
  fAngle->setSingleStep(0.1);
  fAngle->setSuffix(QStringLiteral("\u00b0"));
  // With tracking off, valueChanged waits for Return, loss of focus or a step. Typing 12.5
  // therefore commits one angleChangedSignal with 12.5, not one for each digit.
  fAngle->setKeyboardTracking(false);
  angleLabel->setBuddy(fAngle);
  row->addWidget(fAngle);
  connect(fAngle, &QDoubleSpinBox::valueChanged, this, &ZarvoCropOptionsBar::angleChangedSignal);
  // The spin box keeps its line edit accessor protected, so the field is looked up among its
  // children.
  if (auto* edit = fAngle->findChild<QLineEdit*>()) {
    // What is typed turns the crop as it goes; Return or leaving the field commits it.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
      // The field's text carries the degree suffix, which would not parse: "12.5°" has to become
      // "12.5" first. The spin box's own locale reads the number, so a decimal comma works where
      // the locale uses one.
      QString number = text;
      number.remove(fAngle->suffix());
      bool ok = false;
      const double degrees = fAngle->locale().toDouble(number.trimmed(), &ok);
      // Half-typed text such as a lone minus sign fails to parse and is passed over. So is a
      // number outside the range: 50 emits nothing here, as the field stops at 45.
      if (ok && degrees >= fAngle->minimum() && degrees <= fAngle->maximum()) emit angleChangingSignal(degrees);
    });
  }
  fSize = new ZarvoWidthHeightWidget(fControls);
  fSize->setObjectName(QStringLiteral("cropSizeFields"));
  row->addWidget(fSize);
  connect(fSize, &ZarvoWidthHeightWidget::widthChangedSignal, this, &ZarvoCropOptionsBar::widthChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::heightChangedSignal, this, &ZarvoCropOptionsBar::heightChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::flipWidthHeightClickedSignal, this,
          &ZarvoCropOptionsBar::flipWidthHeightClickedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::dimensionUnitsChangedSignal, this,
          &ZarvoCropOptionsBar::dimensionUnitsChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::resolutionChangedSignal, this,
          &ZarvoCropOptionsBar::resolutionChangedSignal);
  connect(fSize, &ZarvoWidthHeightWidget::resolutionUnitsChangedSignal, this,
          &ZarvoCropOptionsBar::resolutionUnitsChangedSignal);
  fCropLock = new QToolButton(fControls);
  fCropLock->setObjectName(QStringLiteral("cropLockButton"));
  fCropLock->setText(tr("Lock"));
  fCropLock->setToolTip(tr("Keep the crop's proportions while it is dragged"));
  fCropLock->setCheckable(true);
  row->addWidget(fCropLock);
  // The tool says whether the crop is locked: a click asks, the tool shows the answer.
  connect(fCropLock, &QToolButton::clicked, this, [this] { emit cropLockClickedSignal(); });
  fContentAware = new QCheckBox(tr("Fill"), fControls);
  fContentAware->setObjectName(QStringLiteral("cropContentAwareCheck"));
  fContentAware->setToolTip(tr("Content-aware fill: let the crop reach past the photo and fill what it uncovers"));
  row->addWidget(fContentAware);
  // The signal carries a Qt check state as an int, not a bool: 2 for checked and 0 for unchecked.
  connect(fContentAware, &QCheckBox::toggled, this,
          [this](bool on) { emit contentAwareStateChanged(on ? Qt::Checked : Qt::Unchecked); });
  fLevel = new QToolButton(fControls);
  fLevel->setObjectName(QStringLiteral("cropStraightenButton"));
  fLevel->setText(tr("Straighten"));
  fLevel->setToolTip(tr("Draw a line along what should be level or upright"));
  fLevel->setCheckable(true);
  row->addWidget(fLevel);
  // This listens to toggled, so a setChecked from code would emit too unless it is blocked, as
  // setLevelAndBlockSignals does. The signal carries no state; a receiver reads it from
  // isLevelChecked().
  connect(fLevel, &QToolButton::toggled, this, [this] { emit levelClickedSignal(); });
  // Quarter turns of the photo.
  fRotateCCW = new QToolButton(fControls);
  fRotateCCW->setObjectName(QStringLiteral("cropRotateLeftButton"));
  fRotateCCW->setText(QStringLiteral("\u21ba"));
  fRotateCCW->setToolTip(tr("Rotate left: turn the photo a quarter counter-clockwise"));
  row->addWidget(fRotateCCW);
  connect(fRotateCCW, &QToolButton::clicked, this, &ZarvoCropOptionsBar::rotateDocumentCCWClickedSignal);
  fRotateCW = new QToolButton(fControls);
  fRotateCW->setObjectName(QStringLiteral("cropRotateRightButton"));
  fRotateCW->setText(QStringLiteral("\u21bb"));
  fRotateCW->setToolTip(tr("Rotate right: turn the photo a quarter clockwise"));
  row->addWidget(fRotateCW);
  connect(fRotateCW, &QToolButton::clicked, this, &ZarvoCropOptionsBar::rotateDocumentCWClickedSignal);
  // The guides over the crop, in the order of their codes.
  fOverlay = new QComboBox(fControls);
  fOverlay->setObjectName(QStringLiteral("cropOverlayCombo"));
  fOverlay->setToolTip(tr("The guides drawn over the crop (O cycles them)"));
  // A position in this list is cast straight to KTZCropOverlayType, and
  // setOverlayTypeAndBlockSignals casts back, so the entries and the enum must be reordered
  // together. Thirds is 0 and None is 6.
  fOverlay->addItems({tr("Thirds"), tr("Grid"), tr("Diagonal"), tr("Triangle"), tr("Golden Ratio"),
                      tr("Golden Spiral"), tr("None")});
  row->addWidget(fOverlay);
  // Connected after the entries are added, because the first one moves the current index from -1
  // to 0 and would otherwise be signalled as a choice. A position of -1 means no current entry and
  // has no type to report.
  connect(fOverlay, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (position >= 0) emit overlayTypeChangedSignal(KTZCropOverlayType(position));
  });
  fOverlayOptions = new QToolButton(fControls);
  fOverlayOptions->setObjectName(QStringLiteral("cropOverlayOptionsButton"));
  fOverlayOptions->setText(QStringLiteral("\u25be"));
  fOverlayOptions->setToolTip(tr("Guide options: when the guides show, and which way they face"));
  fOverlayOptions->setPopupMode(QToolButton::InstantPopup);
  auto* options = new QMenu(fOverlayOptions);
  options->setObjectName(QStringLiteral("cropOverlayOptionsMenu"));
  // Each row ties a member pointer to the object name, text and signal of its menu entry. The loop
  // below creates the action, connects it and stores it through the member's address, so a further
  // option needs a row here, a member and a signal.
  const struct {
    QAction** action;
    const char* name;
    QString text;
    void (ZarvoCropOptionsBar::*signal)(bool);
  } choices[] = {
      {&fAutoHide, "cropOverlayAutoHideAction", tr("Show Only While Adjusting"),
       &ZarvoCropOptionsBar::overlayAutoHideChangedSignal},
      {&fFlipHorizontal, "cropOverlayFlipHorizontalAction", tr("Flip Horizontally"),
       &ZarvoCropOptionsBar::overlayFlipHorizontalChangedSignal},
      {&fFlipVertical, "cropOverlayFlipVerticalAction", tr("Flip Vertically"),
       &ZarvoCropOptionsBar::overlayFlipVerticalChangedSignal},
  };
  for (const auto& choice : choices) {
    QAction* action = options->addAction(choice.text);
    action->setObjectName(QLatin1String(choice.name));
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, choice.signal);
    *choice.action = action;
  }
  fOverlayOptions->setMenu(options);
  row->addWidget(fOverlayOptions);
  row->addStretch(1);
  fReset = new ZarvoButton(fControls);
  fReset->setObjectName(QStringLiteral("cropResetButton"));
  fReset->setText(tr("Reset"));
  fReset->setToolTip(tr("The whole photo again, upright and freeform"));
  row->addWidget(fReset);
  connect(fReset, &QPushButton::clicked, this, &ZarvoCropOptionsBar::resetClickedSignal);
  fCancel = new ZarvoButton(fControls);
  fCancel->setObjectName(QStringLiteral("cropCancelButton"));
  fCancel->setText(tr("Cancel"));
  row->addWidget(fCancel);
  fApply = new ZarvoButton(fControls);
  fApply->setObjectName(QStringLiteral("cropApplyButton"));
  fApply->setText(tr("Apply"));
  row->addWidget(fApply);
  connect(fCancel, &QPushButton::clicked, this, &ZarvoCropOptionsBar::cancelClickedSignal);
  connect(fApply, &QPushButton::clicked, this, &ZarvoCropOptionsBar::applyClickedSignal);
  // The keys work while the controls show.
  const struct {
    QKeySequence key;
    QWidget* on;
    void (ZarvoCropOptionsBar::*signal)();
  } keys[] = {{QKeySequence(Qt::Key_Return), fApply, &ZarvoCropOptionsBar::applyClickedSignal},
              {QKeySequence(Qt::Key_Enter), fApply, &ZarvoCropOptionsBar::applyClickedSignal},
              {QKeySequence(Qt::Key_Escape), fCancel, &ZarvoCropOptionsBar::cancelClickedSignal}};
  for (const auto& key : keys) {
    auto* shortcut = new QShortcut(key.key, key.on);
    connect(shortcut, &QShortcut::activated, this, key.signal);
    // When another active shortcut claims the same key, Qt emits this signal in place of
    // activated. Forwarding it keeps the key working, and the log line leaves a trace of the
    // clash. The row is captured by value because the array is gone once the constructor returns.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, key] {
      QVLogUTF8("ZarvoCropOptionsBar: the shortcut %s was activated ambiguously",
                key.key.toString(QKeySequence::PortableText).toUtf8().constData());
      emit(this->*key.signal)();
    });
  }
  // An explicit hide survives the bar being shown by its host, so the controls stay away until
  // setControlsVisible(true).
  fControls->hide();
}

ZarvoCropOptionsBar::~ZarvoCropOptionsBar() = default;

void ZarvoCropOptionsBar::setControlsVisible(bool visible) {
  if (fControls) fControls->setVisible(visible);
}

// Collects the entries afresh from the menu on each call, so the owner may refill it at any time.
// Positions skip separators: in a menu of A, a separator and B, B is at position 1 although it is
// the menu's third action.
QList<QAction*> ZarvoCropOptionsBar::presetEntries() const {
  QList<QAction*> entries;
  for (QAction* action : fPresetMenu->actions())
    if (!action->isSeparator()) entries << action;
  return entries;
}

// Walks through every entry, checking the one at position and unchecking the others, then names
// the button after it. With -1 nothing stays checked and the button's text is empty.
void ZarvoCropOptionsBar::setCurrentPresetAndBlockSignals(int position) {
  const QList<QAction*> entries = presetEntries();
  for (int i = 0; i < entries.size(); ++i) {
    const QSignalBlocker block(entries.at(i));
    // An entry that is not checkable can still be named on the button, but currentPresetText()
    // will not find it.
    if (entries.at(i)->isCheckable()) entries.at(i)->setChecked(i == position);
  }
  fPresets->setText(position >= 0 && position < entries.size() ? entries.at(position)->text() : QString());
}

int ZarvoCropOptionsBar::presetCount() const { return int(presetEntries().size()); }

// A position out of range gives an invalid QVariant, the same answer as for an entry that was
// given no data.
QVariant ZarvoCropOptionsBar::presetData(int position) const {
  const QList<QAction*> entries = presetEntries();
  return position >= 0 && position < entries.size() ? entries.at(position)->data() : QVariant();
}

QString ZarvoCropOptionsBar::presetText(int position) const {
  const QList<QAction*> entries = presetEntries();
  return position >= 0 && position < entries.size() ? entries.at(position)->text() : QString();
}

// Goes by the check marks, not by the button's text, and returns the first checked entry's text,
// or an empty string when none is checked.
QString ZarvoCropOptionsBar::currentPresetText() const {
  for (QAction* action : presetEntries())
    if (action->isChecked()) return action->text();
  return QString();
}

// The comparison is exact, including case, and the first of two entries with the same text wins.
int ZarvoCropOptionsBar::findPreset(const QString& name) const {
  const QList<QAction*> entries = presetEntries();
  for (int i = 0; i < entries.size(); ++i)
    if (entries.at(i)->text() == name) return i;
  return -1;
}

// The spin box clamps and rounds what it is given: 50 shows as 45, and 12.34 as 12.3. The owner is
// not told of the difference, so the field may show less than the angle it holds. The line edit
// needs no blocker, since textEdited comes only from typing.
void ZarvoCropOptionsBar::setAngleAndBlockSignals(double degrees) {
  const QSignalBlocker block(fAngle);
  fAngle->setValue(degrees);
}

void ZarvoCropOptionsBar::setLevelAndBlockSignals(bool on) {
  const QSignalBlocker block(fLevel);
  fLevel->setChecked(on);
}

void ZarvoCropOptionsBar::setContentAwareAndBlockSignals(bool on) {
  const QSignalBlocker block(fContentAware);
  fContentAware->setChecked(on);
}

void ZarvoCropOptionsBar::setOverlayTypeAndBlockSignals(KTZCropOverlayType type) {
  const QSignalBlocker block(fOverlay);
  fOverlay->setCurrentIndex(int(type));
}

// The action is blocked rather than the menu, because it is the action's toggled signal that the
// bar forwards.
void ZarvoCropOptionsBar::setOverlayAutoHideAndBlockSignals(bool on) {
  const QSignalBlocker block(fAutoHide);
  fAutoHide->setChecked(on);
}

void ZarvoCropOptionsBar::setOverlayFlipVerticalAndBlockSignals(bool on) {
  const QSignalBlocker block(fFlipVertical);
  fFlipVertical->setChecked(on);
}

void ZarvoCropOptionsBar::setOverlayFlipHorizontalAndBlockSignals(bool on) {
  const QSignalBlocker block(fFlipHorizontal);
  fFlipHorizontal->setChecked(on);
}

// A click has already flipped the button's check mark when cropLockClickedSignal goes out. The
// owner must therefore call this with the real state after every click, even when it refuses the
// change, or the button will show the wrong one.
void ZarvoCropOptionsBar::setCropLockAndBlockSignals(bool on) {
  const QSignalBlocker block(fCropLock);
  fCropLock->setChecked(on);
}

bool ZarvoCropOptionsBar::isLevelChecked() const { return fLevel->isChecked(); }

void ZarvoCropOptionsBar::setResolutionVisible(bool visible) { fSize->setResolutionVisible(visible); }

void ZarvoCropOptionsBar::setDimensionUnitsVisible(bool visible) { fSize->setUnitsVisible(visible); }

void ZarvoCropOptionsBar::enableWidthHeight(bool enabled) { fSize->setWidthHeightEnabled(enabled); }

// Also governs Return, Enter and Escape, whose shortcuts belong to Apply and Cancel.
void ZarvoCropOptionsBar::enableApplyCancelReset(bool enabled) {
  for (ZarvoButton* button : {fApply, fCancel, fReset}) button->setEnabled(enabled);
}

void ZarvoCropOptionsBar::enableDimensionUnits(bool enabled) { fSize->setUnitsEnabled(enabled); }

void ZarvoCropOptionsBar::enableResolution(bool enabled) { fSize->setResolutionEnabled(enabled); }

void ZarvoCropOptionsBar::enableFlipWidthHeight(bool enabled) { fSize->setSwapEnabled(enabled); }

void ZarvoCropOptionsBar::enableDocumentRotation(bool enabled) {
  fRotateCCW->setEnabled(enabled);
  fRotateCW->setEnabled(enabled);
}

// Only input is switched off; the check mark keeps its state.
void ZarvoCropOptionsBar::enableContentAwareFill(bool enabled) { fContentAware->setEnabled(enabled); }
