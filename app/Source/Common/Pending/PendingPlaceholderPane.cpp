// Placeholder for a filter pane.
#include "PendingPlaceholderPane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "QVTheme.h"

PendingPlaceholderPane::PendingPlaceholderPane(const QString& bundleClassID, const QString& title, QWidget* parent)
    : QFrame(parent), fClassID(bundleClassID), fTitle(title) {
  setObjectName(QStringLiteral("pane_") + bundleClassID);
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  fLabel = new QLabel(title, this);
  QFont font = fLabel->font();
  font.setBold(true);
  fLabel->setFont(font);
  layout->addWidget(fLabel);
  setMinimumHeight(34);
  setTargeted(false);
}

void PendingPlaceholderPane::setTargeted(bool targeted) {
  fTargeted = targeted;
  const QString border = targeted ? QVTheme::toString(QVTheme::ACCENT_COLOR) : QStringLiteral("transparent");
  setStyleSheet(QStringLiteral("PendingPlaceholderPane { border: 1px solid %1; }").arg(border));
}
