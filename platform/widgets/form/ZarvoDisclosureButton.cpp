// The disclosure button: its arrow and tool tip follow its checked state, set by a click or in code.
#include "ZarvoDisclosureButton.h"

ZarvoDisclosureButton::ZarvoDisclosureButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  followState(false);
}

ZarvoDisclosureButton::~ZarvoDisclosureButton() = default;

void ZarvoDisclosureButton::checkStateSet() {
  QToolButton::checkStateSet();
  followState(isChecked());
}

void ZarvoDisclosureButton::nextCheckState() {
  QToolButton::nextCheckState();
  followState(isChecked());
}

void ZarvoDisclosureButton::followState(bool expanded) {
  setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  setToolTip(expanded ? tr("Hide") : tr("Show"));
}
