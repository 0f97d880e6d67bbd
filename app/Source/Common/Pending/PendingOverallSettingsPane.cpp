// Placeholder for the overall-settings pane.
#include "PendingOverallSettingsPane.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

PendingOverallSettingsPane::PendingOverallSettingsPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("overallSettingsPane"));
  // A row of buttons, and under it the persona's extra widget when it has one.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* layout = new QHBoxLayout();
  column->addLayout(layout);
  layout->setContentsMargins(8, 4, 8, 4);
  fFiltersButton = new QToolButton(this);
  fFiltersButton->setObjectName(QStringLiteral("filtersButton"));
  fFiltersButton->setText(QCoreApplication::translate("QVCoreStackPaneOverallSettings", "Filters"));
  fFiltersButton->hide();
  layout->addWidget(fFiltersButton);
  connect(fFiltersButton, &QToolButton::clicked, this, [this] {
    if (!fFilters || fFiltersOpen) return;
    fFiltersOpen = true;
    fFilters();
    fFiltersOpen = false;
  });
  layout->addStretch(1);
  fResetButton = new QToolButton(this);
  fResetButton->setObjectName(QStringLiteral("resetButton"));
  fResetButton->setText(QCoreApplication::translate("QVCoreStackPaneOverallSettings", "Reset"));
  layout->addWidget(fResetButton);
  connect(fResetButton, &QToolButton::clicked, this, [this] {
    if (fReset) fReset();
  });
}

void PendingOverallSettingsPane::setResetButtonTooltip(const QString& text) {
  // The word stays untranslated: the button reads "Reset " and the part.
  fResetButton->setToolTip(QStringLiteral("Reset ") + text);
}

void PendingOverallSettingsPane::setExtraWidget(QWidget* widget) {
  if (!widget) return;
  widget->setParent(this);
  layout()->addWidget(widget);
  widget->show();
}

void PendingOverallSettingsPane::setFiltersAction(std::function<void()> action) {
  fFilters = std::move(action);
  fFiltersButton->setVisible(bool(fFilters));
}

QString PendingOverallSettingsPane::resetButtonTooltip() const { return fResetButton->toolTip(); }

void PendingOverallSettingsPane::enableDisableControls(int paneCount) { fResetButton->setEnabled(paneCount > 0); }
