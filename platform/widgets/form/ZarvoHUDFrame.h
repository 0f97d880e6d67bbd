// The base of the tools' floating panels over the preview: a framed panel the user drags by its
// background, kept inside its parent.
#pragma once

#include <QFrame>
#include <QPoint>

class ZarvoHUDFrame : public QFrame {
  Q_OBJECT

 public:
  explicit ZarvoHUDFrame(QWidget* parent = nullptr);
  ~ZarvoHUDFrame() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPoint fGrab;
};
