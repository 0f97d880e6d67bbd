// The expander header: a flat tool button with the arrow beside its text.
#include "ZarvoAdvancedWidget.h"

#include <QHBoxLayout>
#include <QToolButton>

// Keeps the button's checked state, its arrow and fExpanded in step, with setExpanded as the one
// place that changes them: a click reaches it through toggled, code calls it directly.
ZarvoAdvancedWidget::ZarvoAdvancedWidget(QWidget* parent) : QWidget(parent), fHeader(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fHeader->setObjectName(QStringLiteral("advancedHeader"));
  fHeader->setAutoRaise(true);
  fHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fHeader->setArrowType(Qt::RightArrow);
  fHeader->setCheckable(true);
  layout->addWidget(fHeader);
  layout->addStretch(1);
  connect(fHeader, &QToolButton::toggled, this, &ZarvoAdvancedWidget::setExpanded);
}

ZarvoAdvancedWidget::~ZarvoAdvancedWidget() = default;

QString ZarvoAdvancedWidget::text() const { return fHeader->text(); }
void ZarvoAdvancedWidget::setText(const QString& text) { fHeader->setText(text); }

void ZarvoAdvancedWidget::setExpanded(bool expanded) {
  fHeader->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  // After a click the button already matches. Otherwise its signals are blocked, since toggled
  // would call this method again.
  if (fHeader->isChecked() != expanded) {
    const bool blocked = fHeader->blockSignals(true);
    fHeader->setChecked(expanded);
    fHeader->blockSignals(blocked);
  }
  // The state is stored before the signal, so a slot that asks isExpanded() gets the new value.
  if (fExpanded == expanded) return;
  fExpanded = expanded;
  emit expandedChanged(expanded);
}
