// The clean-up brushes' bar of the widget set.
#include "ZarvoCleanupToolsOptionsBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ZarvoFlowLayout.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMaskingBrushOptionsBar.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

// Builds a wrapping row of mode, size, amount and reset controls and passes their signals on as
// the bar's own. The box knows a mode by position and callers know it by code; fModeCodes links
// the two through modeToIndex and indexToMode. The prefix starts every control's object name, so
// bars built with different prefixes can be told apart.
ZarvoCleanupToolsOptionsBar::ZarvoCleanupToolsOptionsBar(const QList<QPair<QString, quint32>>& modes,
                                                         const QString& prefix, QWidget* parent)
    : ZarvoToolOptionsBar(parent),
      fMode(new QComboBox(this)),
      fSize(new ZarvoSteppedPopupSliderEditWidget(this)),
      fAmount(new ZarvoPopupSliderEditWidget(this)),
      fReset(new ZarvoToolButton(this)) {
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(6);
  fMode->setObjectName(prefix + QStringLiteral("Mode"));
  fMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Text and code are added in the same pass, so entry i of the box always has its code at
  // fModeCodes[i]. Anything that adds or removes an entry must change both.
  for (const auto& mode : modes) {
    fMode->addItem(mode.first);
    fModeCodes.append(mode.second);
  }
  row->addWidget(fMode);
  fSize->setObjectName(prefix + QStringLiteral("Size"));
  fSize->lineEdit()->setObjectName(prefix + QStringLiteral("SizeEdit"));
  fSize->lineEdit()->setMaximumWidth(44);
  fSize->setSliderLabelText(tr("Size"));
  fSize->setSteppedValues(ZarvoMaskingBrushOptionsBar::brushSizeSteps(), 0);
  row->addWidget(fSize);
  fAmount->setObjectName(prefix + QStringLiteral("Amount"));
  fAmount->lineEdit()->setObjectName(prefix + QStringLiteral("AmountEdit"));
  fAmount->lineEdit()->setMaximumWidth(40);
  fAmount->setLabelText(tr("Amount"));
  fAmount->setRange(0, 100);
  row->addWidget(fAmount);
  fReset->setObjectName(prefix + QStringLiteral("Reset"));
  fReset->setText(tr("Reset"));
  row->addWidget(fReset);
  row->addStretch(1);
  // Connected after the box is filled, so the jump from no entry to the first one isn't reported
  // as a change of mode.
  connect(fMode, &QComboBox::currentIndexChanged, this, &ZarvoCleanupToolsOptionsBar::modeChanged);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanging, this, &ZarvoCleanupToolsOptionsBar::brushSizeChanging);
  connect(fSize, &ZarvoSteppedHSliderEditWidgetBase::valueChanged, this, &ZarvoCleanupToolsOptionsBar::brushSizeChanged);
  connect(fAmount, &ZarvoHSliderEditWidgetBase::valueChanging, this, &ZarvoCleanupToolsOptionsBar::amountChanging);
  connect(fAmount, &ZarvoHSliderEditWidgetBase::valueChanged, this, &ZarvoCleanupToolsOptionsBar::amountChanged);
  connect(fReset, &ZarvoToolButton::clicked, this, &ZarvoCleanupToolsOptionsBar::resetClicked);
}

ZarvoCleanupToolsOptionsBar::~ZarvoCleanupToolsOptionsBar() = default;

// An unknown code falls back to the first entry: with codes 5 and 9, 9 gives 1 and 7 gives 0. A
// result of 0 therefore doesn't prove that the code was found.
int ZarvoCleanupToolsOptionsBar::modeToIndex(quint32 mode) const {
  const qsizetype index = fModeCodes.indexOf(mode);
  return index < 0 ? 0 : int(index);
}

// An index outside the list, such as the -1 of a box without a selection, gives the first code; a
// bar without modes gives 0.
quint32 ZarvoCleanupToolsOptionsBar::indexToMode(int index) const {
  if (fModeCodes.isEmpty()) return 0;
  return index >= 0 && index < fModeCodes.size() ? fModeCodes[index] : fModeCodes.front();
}

// Takes a position, not a code, so pass a code through modeToIndex first. Blocking the box alone
// is enough to keep modeChanged quiet, because that signal is driven by the box.
void ZarvoCleanupToolsOptionsBar::setBrushModeIndexAndBlockSignals(int index) {
  const QSignalBlocker blocker(fMode);
  fMode->setCurrentIndex(index);
}

void ZarvoCleanupToolsOptionsBar::setBrushSizeAndBlockSignals(int value) { fSize->setValueAndBlockSignals(value); }
void ZarvoCleanupToolsOptionsBar::setAmountAndBlockSignals(int value) { fAmount->setValueAndBlockSignals(value); }
void ZarvoCleanupToolsOptionsBar::setResetVisible(bool visible) { fReset->setVisible(visible); }
