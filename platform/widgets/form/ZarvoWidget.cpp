// The widget set's base of panels with a keyboard order.
#include "ZarvoWidget.h"

#include <atomic>

namespace {
std::atomic<int> sNextWidgetID{1};
}

ZarvoWidget::ZarvoWidget(QWidget* parent) : QWidget(parent), fWidgetID(sNextWidgetID++) {}
ZarvoWidget::~ZarvoWidget() = default;

void ZarvoWidget::setTabFocusList(const QList<QWidget*>& widgets) {
  fTabFocus.clear();
  for (QWidget* widget : widgets)
    if (widget) fTabFocus.append(widget);
  for (int i = 1; i < fTabFocus.size(); ++i) QWidget::setTabOrder(fTabFocus[i - 1], fTabFocus[i]);
}

QList<QWidget*> ZarvoWidget::tabFocusList() const {
  QList<QWidget*> widgets;
  for (const QPointer<QWidget>& widget : fTabFocus)
    if (widget) widgets.append(widget);
  return widgets;
}
