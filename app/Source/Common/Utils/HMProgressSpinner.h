// A small translucent frameless window with an animated busy indicator over a half-transparent
// dark rounded square, shown and hidden on request.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;

class HMProgressSpinner : public QWidget {
  Q_OBJECT

 public:
  explicit HMProgressSpinner(QWidget* parent);
  ~HMProgressSpinner() override;

  // Shows the window at half opacity and starts the animation.
  void start();
  // Stops the animation and hides the window at opacity 0.
  void stop();

  QMovie* movie() const { return fMovie; }
  QLabel* label() const { return fLabel; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QMovie* fMovie;  // owned, no parent
  QLabel* fLabel;  // child
};
