// The super select tool's option bar.
#include "PCSuperSelectOptionsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoFlowLayout.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

// Builds the super select bar and passes state and clicks between it and its owner, without
// keeping the tool's state itself. Clicks, mode choices and feather moves leave as signals; the
// owner sends state back through updateSuperSelectControls, setDiagnostics and setApplyText. Those
// setters fill the mode and feather controls with signals blocked, so a refresh is not mistaken
// for a user's choice. The filter button owns the popup position: both it and Apply open the one
// menu given to setFilterMenu.
PCSuperSelectOptionsBar::PCSuperSelectOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("P2ss"));
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(8);
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("superSelectNote"));
  // "Apply" is a button of its own: a click opens the menu of what Add puts on the parts picked,
  // as the filter button beside it does.
  auto* apply = makeButton(QStringLiteral("superSelectApply"), tr("Apply"));
  // makeButton has already used the caption as the tooltip, so the longer text has to be set after
  // it.
  apply->setToolTip(tr("Choose what to apply to the parts picked: a local adjustment, or an effect and its style"));
  apply->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fFilter = makeButton(QStringLiteral("superSelectFilter"), tr("Local Adjustment"));
  fFilter->setToolTip(tr("What Add puts on the parts picked: a local adjustment, or an effect and its style"));
  fFilter->setPopupMode(QToolButton::InstantPopup);
  fFilter->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fAdd = makeButton(QStringLiteral("superSelectAdd"), tr("Add"));
  fAdd->setToolTip(tr("Add a local adjustment masked to the parts picked"));
  fDone = makeButton(QStringLiteral("superSelectDone"), tr("Done"));
  auto* modeLabel = new QLabel(tr("Mode"), this);
  fMode = new ZarvoComboBox(this);
  fMode->setObjectName(QStringLiteral("superSelectMode"));
  // The order of the items is a code: index 0 is Paint In and 1 is Paint Out, both in the
  // activated handler below and in updateSuperSelectControls. Moving or inserting an item means
  // changing both.
  fMode->addItem(tr("Paint In"));
  fMode->addItem(tr("Paint Out"));
  fMode->setToolTip(tr("Paint In: the adjustment on the parts picked. Paint Out: on all but them."));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fMode, QStringLiteral("edit: super select bar superSelectMode"));
  fFeather = new ZarvoHSliderEditWidget(this);
  fFeather->setObjectName(QStringLiteral("superSelectFeather"));
  fFeather->setLabelText(tr("Feather"));
  fFeather->setRange(0, 1000);
  fFeather->setMinimumWidth(160);
  fFeather->setToolTip(tr("The softness of the mask of the adjustment last added"));
  // A value typed and entered gives the keys back to the module.
  connect(fFeather->lineEdit(), &QLineEdit::editingFinished, fFeather->lineEdit(), &QWidget::clearFocus);
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(fFeather, QStringLiteral("edit: super select bar superSelectFeather"));
    HMPlaceTrace::watch(static_cast<QWidget*>(fFeather->lineEdit()),
                        QStringLiteral("edit: super select bar superSelectFeatherEdit"));
  }
  row->addWidget(fNote);
  row->addWidget(apply);
  row->addWidget(fFilter);
  row->addWidget(modeLabel);
  row->addWidget(fMode);
  row->addWidget(fFeather);
  row->addWidget(fAdd);
  row->addWidget(fDone);
  // The developer's controls, hidden unless the segment-info switch is on.
  fRebuildMask = makeButton(QStringLiteral("superSelectRebuildMask"), tr("Rebuild Mask"));
  fRebuildMask->setToolTip(tr("Build the photo's segments anew"));
  fDumpSegments = makeButton(QStringLiteral("superSelectDumpSegs"), tr("Dump Segs"));
  fDumpSegments->setToolTip(tr("Dump the entire segment map as a data file"));
  fDumpMask = makeButton(QStringLiteral("superSelectDumpRefine"), tr("Dump Refine"));
  fDumpMask->setToolTip(tr("Dump the mask pixels the parts picked give"));
  fSegment = new QLabel(this);
  fSegment->setObjectName(QStringLiteral("superSelectSegmentInfo"));
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fSegment, QStringLiteral("edit: super select bar superSelectSegmentInfo"));
  row->addWidget(fRebuildMask);
  row->addWidget(fDumpSegments);
  row->addWidget(fDumpMask);
  row->addWidget(fSegment);
  // Needs the three developer buttons and the segment label to exist, since it uses them
  // unchecked. It hides them before the bar is first shown.
  setDiagnostics(false, false, QString(), QString());
  connect(fDumpSegments, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::dumpSegmentsClicked);
  connect(fDumpMask, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::dumpMaskClicked);
  connect(fRebuildMask, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::rebuildMaskClicked);
  row->addStretch(1);
  // The menu hangs on the filter button, so it opens there even when Apply is clicked. showMenu
  // does nothing while no menu is set, and otherwise returns only once the menu has closed.
  connect(apply, &ZarvoToolButton::clicked, fFilter, &QToolButton::showMenu);
  connect(fAdd, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::addClicked);
  connect(fDone, &ZarvoToolButton::clicked, this, &PCSuperSelectOptionsBar::doneClicked);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanging, this, &PCSuperSelectOptionsBar::featherChanging);
  connect(fFeather, &ZarvoHSliderEditWidget::valueChanged, this, &PCSuperSelectOptionsBar::featherChanged);
  // activated comes from a user's choice and not from setCurrentIndex, and it also comes when the
  // current item is chosen again, so paintOutChosen can repeat the same value.
  connect(fMode, &QComboBox::activated, this, [this](int index) { emit paintOutChosen(index == 1); });
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
}

PCSuperSelectOptionsBar::~PCSuperSelectOptionsBar() = default;

// The bar is the button's parent and deletes it, so a caller such as the one for Apply need not
// keep the pointer.
ZarvoToolButton* PCSuperSelectOptionsBar::makeButton(const QString& name, const QString& text) {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(text);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(button, QStringLiteral("edit: super select bar %1").arg(name));
  return button;
}

void PCSuperSelectOptionsBar::setFilterMenu(QMenu* menu) { fFilter->setMenu(menu); }

void PCSuperSelectOptionsBar::setDiagnostics(bool shown, bool canDumpMask, const QString& segment, const QString& note) {
  fRebuildMask->setVisible(shown);
  fDumpSegments->setVisible(shown);
  fDumpMask->setVisible(shown);
  // Visibility follows the switch alone; a mask that cannot be dumped greys this button but leaves
  // it in place.
  fDumpMask->setEnabled(canDumpMask);
  fSegment->setVisible(shown);
  // The outcome first: the segment's line is long and the bar may cut it.
  const QString text = note.isEmpty() ? segment : segment.isEmpty() ? note : note + QStringLiteral(" | ") + segment;
  // When hidden, the text is emptied too, so no old line is left for the next time. When shown, a
  // note "done" and a segment "sky" read "done | sky"; if either is empty, the other stands
  // without the separator.
  fSegment->setText(shown ? text : QString());
  fSegment->setToolTip(shown ? text : QString());
}

void PCSuperSelectOptionsBar::setApplyText(const QString& text) {
  // The fallback is the caption the constructor gave the button, so an empty text restores the
  // starting state.
  fFilter->setText(text.isEmpty() ? tr("Local Adjustment") : text);
}

void PCSuperSelectOptionsBar::updateSuperSelectControls(bool running, bool canAdd, int picked, bool paintOut,
                                                        int feather, const QString& note) {
  fAdd->setEnabled(canAdd);
  // A negative feather means there is none to edit: -1 disables the slider and shows 0, while 0 is
  // a real value and leaves it enabled, as 250 does.
  fFeather->setEnabled(feather >= 0);
  fFeather->setValueAndBlockSignals(std::max(0, feather));
  {
    // Keeps currentIndexChanged from reaching anyone who listens through modeCombo(); the scope
    // ends the block right after the index is set.
    const QSignalBlocker quiet(fMode);
    fMode->setCurrentIndex(paintOut ? 1 : 0);
  }
  fDone->setEnabled(true);
  // A note wins over everything, even when the tool is not running. Without one, a stopped tool
  // shows a blank line, and a running one shows the hint at 0 parts picked or the count, as with
  // 3.
  if (!note.isEmpty())
    fNote->setText(note);
  else if (!running)
    fNote->clear();
  else
    fNote->setText(picked == 0 ? tr("Click the parts of the photo to select") : tr("%n part(s) selected", nullptr, picked));
}
