// The widget set's modal backdrop: a dimmed, translucent cover over a window while one of its
// modal dialogs is up; it follows the window's size and keeps clicks from what it covers.
#pragma once

#include <QWidget>

class ZarvoModalBackground : public QWidget {
  Q_OBJECT

 public:
  // A hidden cover of window (its child; null: none is made visible).
  explicit ZarvoModalBackground(QWidget* window);
  ~ZarvoModalBackground() override;

  // Shown over the whole window, above its other children.
  void showOverWindow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
