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
  // A bar that needs more than the width it is given is cut by the area it shows in.
  if (width > 0 && bar->minimumSizeHint().width() > width)
    faults << QStringLiteral("the bar needs %1 pixels, more than %2").arg(bar->minimumSizeHint().width()).arg(width);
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
    const QString shown = button ? button->text() : QString();
    const QString label = name + (shown.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(shown));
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
    // A button or a one-line label needs its whole text; a wrapping label its lines' height; any
    // other control the least its layout gives it (its own least width when one is set).
    const auto* text = qobject_cast<const QLabel*>(w);
    const bool wraps = text && text->wordWrap();
    const int least = (button || (text && !wraps)) ? w->sizeHint().width()
                      : w->minimumWidth() > 0    ? w->minimumWidth()
                                                 : w->minimumSizeHint().width();
    if (box.width() < std::min(least, w->maximumWidth()))
      faults << QStringLiteral("%1 squeezed to %2 of %3%4").arg(label).arg(box.width()).arg(least).arg(at);
    if (wraps && box.height() < w->heightForWidth(box.width()))
      faults << QStringLiteral("%1's lines cut: %2 of %3 high%4")
                    .arg(label)
                    .arg(box.height())
                    .arg(w->heightForWidth(box.width()))
                    .arg(at);
    for (const auto& other : controls)
      if (other.second.intersects(box))
        faults << QStringLiteral("%1 over %2%3").arg(label, other.first->objectName(), at);
    controls.emplace_back(w, box);
  }
  bar->hide();
  return faults.join(QLatin1Char('\n'));
}

}  // namespace apptest
