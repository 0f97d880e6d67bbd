// The widget set's stacked widget: a Qt stack that can take the size of its current page
// instead of its largest one, so narrow tool wells and option bars do not reserve room.
#pragma once

#include <QStackedWidget>

class ZarvoStackedWidget : public QStackedWidget {
  Q_OBJECT
  Q_PROPERTY(bool resizeToCurrentPage READ resizeToCurrentPage WRITE setResizeToCurrentPage)

 public:
  explicit ZarvoStackedWidget(QWidget* parent = nullptr);
  ~ZarvoStackedWidget() override;

  bool resizeToCurrentPage() const { return fResizeToCurrent; }
  void setResizeToCurrentPage(bool on);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  void OnCurrentChanged(int index);

  bool fResizeToCurrent = false;
};
