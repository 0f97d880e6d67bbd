// Option bars laid out narrow: every shown control of a bar lies whole inside it, no narrower than
// it asks, over no other; the cut, covered or squeezed ones are named.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace apptest {

// The least width of the window's middle above the preview, where the option bars show.
constexpr int kBarLeastMiddleWidth = 400;

inline bool BarControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QLineEdit*>(w) ||
         (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// The bar shown on its own at width (its least width when 0) and as high as its rows ask; what is
// wrong with its controls, one line each ("" when nothing). The bar is hidden again afterwards.
inline QString BarLayoutFaults(QWidget* bar, int width = 0) {
  bar->ensurePolished();
  bar->show();
  for (int i = 0; i < 4; ++i) {
    const int w = width > 0 ? width : bar->minimumSizeHint().width();
    bar->resize(w, std::max(bar->minimumSizeHint().height(), 24));
    QApplication::processEvents();
    if (bar->layout()) bar->layout()->activate();
  }
  QStringList faults;
  const QString at = QStringLiteral(" at width %1").arg(bar->width());
  std::vector<std::pair<const QWidget*, QRect>> controls;
  for (const QWidget* w : bar->findChildren<QWidget*>()) {
    if (!BarControl(w) || !w->isVisibleTo(bar)) continue;
    // A control's own parts (a spin box's field, a combo box's arrow) count with it.
    bool part = false;
    for (const QWidget* up = w->parentWidget(); up && up != bar; up = up->parentWidget()) part = part || BarControl(up);
    if (part) continue;
    const QRect box(w->mapTo(bar, QPoint(0, 0)), w->size());
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QAbstractButton* button = qobject_cast<const QAbstractButton*>(w);
    const QString text = button ? button->text() : QString();
    const QString label = name + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
    if (!bar->rect().contains(box))
      faults << QStringLiteral("%1 cut: %2,%3 %4x%5 outside the bar %6x%7%8")
                    .arg(label)
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height())
                    .arg(bar->width())
                    .arg(bar->height())
                    .arg(at);
    const int least = (button || qobject_cast<const QLabel*>(w)) ? w->sizeHint().width() : w->minimumSizeHint().width();
    if (box.width() < std::min(least, w->maximumWidth()))
      faults << QStringLiteral("%1 squeezed to %2 of %3%4").arg(label).arg(box.width()).arg(least).arg(at);
    for (const auto& other : controls)
      if (other.second.intersects(box))
        faults << QStringLiteral("%1 over %2%3").arg(label, other.first->objectName(), at);
    controls.emplace_back(w, box);
  }
  bar->hide();
  return faults.join(QLatin1Char('\n'));
}

}  // namespace apptest
