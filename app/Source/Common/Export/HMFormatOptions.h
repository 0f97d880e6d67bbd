// The format-options dialog of a save: the JPEG quality (0-100) on a slider with its number;
// run answers the chosen quality, or -1 when the user cancels.
#pragma once

#include <functional>

#include <QDialog>

class QSlider;
class QSpinBox;

class HMFormatOptions : public QDialog {
  Q_OBJECT

 public:
  explicit HMFormatOptions(QWidget* parent, int quality = 100);

  // Shows the dialog modally: the chosen quality, or -1 when cancelled.
  int run();
  int quality() const;

  // Tests answer the dialog here (the proposed quality in, the answer out); empty shows it.
  static void setResponderForTesting(std::function<int(int)> responder);

 private:
  QSlider* fSlider = nullptr;
  QSpinBox* fNumber = nullptr;
};
