// Keeps a widget at least as wide as its layout needs and never narrower than a floor: a form's
// fixed least width would otherwise let the layout around squeeze the widget's controls.
#pragma once

#include <QObject>

class QWidget;

class ZarvoWidthFloor : public QObject {
  Q_OBJECT

 public:
  // Owned by the widget; follows its layout from now on (a control shown, hidden or relabelled).
  ZarvoWidthFloor(QWidget* widget, int floor);
  ~ZarvoWidthFloor() override;

  // The least width now: the floor, or what the layout needs when that is more.
  int leastWidth() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow();

  QWidget* fWidget;
  int fFloor;
};
