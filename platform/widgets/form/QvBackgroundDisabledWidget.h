// The widget set's overlay that dims a window while a modal greeting runs over it: a
// translucent widget covering its parent and following its size.
#pragma once

#include <QWidget>

class QvBackgroundDisabledWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QvBackgroundDisabledWidget(QWidget* parent = nullptr);
  ~QvBackgroundDisabledWidget() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
