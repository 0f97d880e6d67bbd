// The widget set's stacked widget.
#include "ZarvoStackedWidget.h"

// Answers size questions with the current page's hints while the option is on, and calls
// updateGeometry() at each page change so that the surrounding layout asks again.
ZarvoStackedWidget::ZarvoStackedWidget(QWidget* parent) : QStackedWidget(parent) {
  connect(this, &QStackedWidget::currentChanged, this, &ZarvoStackedWidget::OnCurrentChanged);
}

ZarvoStackedWidget::~ZarvoStackedWidget() = default;

void ZarvoStackedWidget::setResizeToCurrentPage(bool on) {
  fResizeToCurrent = on;
  updateGeometry();
}

QSize ZarvoStackedWidget::sizeHint() const {
  // An empty stack has no current page and uses Qt's own hint.
  if (fResizeToCurrent && currentWidget()) return currentWidget()->sizeHint();
  return QStackedWidget::sizeHint();
}

QSize ZarvoStackedWidget::minimumSizeHint() const {
  if (fResizeToCurrent && currentWidget()) return currentWidget()->minimumSizeHint();
  return QStackedWidget::minimumSizeHint();
}

void ZarvoStackedWidget::OnCurrentChanged(int) {
  if (fResizeToCurrent) updateGeometry();
}
