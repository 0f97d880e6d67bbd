// The popup of the widget set's popup sliders: a small arrow button added to the control's row
// that opens, under the control, a frame holding the control's slider (taken out of the row).
#pragma once

#include <QObject>

class QBoxLayout;
class QFrame;
class QSlider;
class QToolButton;
class QWidget;

class ZarvoSliderPopup : public QObject {
  Q_OBJECT

 public:
  // host: the control (the popup's owner); slider: its slider, moved into the popup; row: the
  // layout the arrow button is appended to.
  ZarvoSliderPopup(QWidget* host, QSlider* slider, QBoxLayout* row);
  ~ZarvoSliderPopup() override;

  QToolButton* button() const { return fButton; }
  QFrame* frame() const { return fFrame; }
  // Opens the popup under the host (its slider as wide as the host, at least 160 px).
  void open();

 private:
  QWidget* fHost;
  QToolButton* fButton;
  QFrame* fFrame;
};
