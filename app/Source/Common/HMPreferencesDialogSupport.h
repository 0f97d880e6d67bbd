// Helpers the preferences dialog's sources share: a path label shortened in the middle that
// keeps its full text as tool tip (the dialog reads cache folders back from the tool tips).
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

inline void HMPreferencesSetElidedText(QLabel* label, const QString& text) {
  const int width = std::max(label->width(), label->minimumWidth());
  label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideMiddle, std::max(width, 40)));
  label->setToolTip(text);
}
