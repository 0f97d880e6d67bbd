// The widget set's header of the navigator pane.
#include "ZarvoNavigatorLoupeHeader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

// Builds a row of tab buttons keyed by mode and keeps their labels fitted to the width. A click
// and a call from code both end in selectTab, which checks the button, stores the mode and then
// emits tabSelected. Resizing the header or hiding a button runs FitLabels again, which gives the
// buttons one common type size.
ZarvoNavigatorLoupeHeader::ZarvoNavigatorLoupeHeader(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  const struct {
    int mode;
    const char* text;
  } tabs[] = {{1, QT_TR_NOOP("Navigator")},
              {3, QT_TR_NOOP("Histogram")},
              {4, QT_TR_NOOP("Info")},
              {5, QT_TR_NOOP("History")},
              {6, QT_TR_NOOP("Snapshots")}};
  for (const auto& tab : tabs) {
    auto* button = new QToolButton(this);
    button->setText(tr(tab.text));
    button->setCheckable(true);
    // Buttons of the same parent exclude each other, so checking one unchecks the rest. None is
    // checked at the start, when fSelected is 0.
    button->setAutoExclusive(true);
    layout->addWidget(button);
    fButtons.insert(tab.mode, button);
    const int mode = tab.mode;
    // clicked, unlike toggled, is not emitted by setChecked, so selectTab can check the button
    // without calling itself again.
    connect(button, &QToolButton::clicked, this, [this, mode] { selectTab(mode); });
  }
}

ZarvoNavigatorLoupeHeader::~ZarvoNavigatorLoupeHeader() = default;

namespace {
constexpr int kLabelPadding = 6;  // each side of a label, and between two buttons
}  // namespace

void ZarvoNavigatorLoupeHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitLabels();
}

qreal ZarvoNavigatorLoupeHeader::labelPointSize() const {
  // FitLabels sets one size on all the buttons, so the first speaks for the rest.
  const QToolButton* any = fButtons.isEmpty() ? nullptr : fButtons.first();
  return any ? any->font().pointSizeF() : font().pointSizeF();
}

void ZarvoNavigatorLoupeHeader::FitLabels() {
  if (fButtons.isEmpty() || width() <= 0) return;
  // pointSizeF is -1 for a font sized in pixels; 9 points then serve as the start.
  const qreal largest = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;
  qreal size = largest;
  // From 9.0 the sizes measured are 9.0, 8.5 and so on to 6.5; if none fits, the loop ends at 6.0
  // without measuring it. Starting from the header's own font each time lets labels grow back when
  // the header widens.
  for (; size > 6.0; size -= 0.5) {
    QFont type = font();
    type.setPointSizeF(size);
    const QFontMetrics metrics(type);
    int needed = 0;
    // Each shown button costs its text plus 18 pixels. Five labels of 40 pixels need 5 * 58 = 290,
    // which fits a width of 300 but not 280.
    for (QToolButton* button : fButtons)
      if (!button->isHidden()) needed += metrics.horizontalAdvance(button->text()) + 3 * kLabelPadding;
    if (needed <= width()) break;
  }
  for (QToolButton* button : fButtons) {
    QFont type = button->font();
    if (type.pointSizeF() == size) continue;
    type.setPointSizeF(size);
    button->setFont(type);
  }
}

void ZarvoNavigatorLoupeHeader::HideButton(int mode, bool hide) {
  if (QToolButton* button = fButtons.value(mode)) button->setHidden(hide);
  // Hiding a button doesn't resize the header, so no resizeEvent would refit the labels that
  // remain.
  FitLabels();
}

void ZarvoNavigatorLoupeHeader::hideNavigatorPaneButton(bool hide) { HideButton(1, hide); }
void ZarvoNavigatorLoupeHeader::hideHistogramPaneButton(bool hide) { HideButton(3, hide); }
void ZarvoNavigatorLoupeHeader::hideInfoPaneButton(bool hide) { HideButton(4, hide); }
void ZarvoNavigatorLoupeHeader::hideHistoryPaneButton(bool hide) { HideButton(5, hide); }
void ZarvoNavigatorLoupeHeader::hideSnapshotsPaneButton(bool hide) { HideButton(6, hide); }

bool ZarvoNavigatorLoupeHeader::isTabHidden(int mode) const {
  QToolButton* button = fButtons.value(mode);
  // An unknown mode counts as hidden.
  return !button || button->isHidden();
}

void ZarvoNavigatorLoupeHeader::setButtonsEnabled(bool enabled) {
  for (QToolButton* button : fButtons) button->setEnabled(enabled);
}

void ZarvoNavigatorLoupeHeader::selectTab(int mode) {
  QToolButton* button = fButtons.value(mode);
  if (!button) return;
  button->setChecked(true);
  fSelected = mode;
  // Emitted even when the tab was already selected, and after fSelected is set, so a receiver
  // reads the new mode from selectedTab.
  emit tabSelected(mode);
}
