// The "Format Options" dialog of a JPEG written outside the export dialog: the quality (0-100) on a
// slider with its number, starting at the remembered quality and remembering every value moved to;
// run answers the chosen quality, or -1 when the user cancels.
#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QSlider;

class HMFormatOptions : public QDialog {
  Q_OBJECT

 public:
  // Starts at quality, or at the remembered one ("LastQuickExportJpegQuality", 80 on a fresh
  // home) when quality is below 0.
  explicit HMFormatOptions(QWidget* parent, int quality = -1);

  // Shows the dialog modally: the chosen quality, or -1 when cancelled or closed.
  int run();
  int quality() const;
  QSlider* slider() const { return fSlider; }
  QLabel* valueLabel() const { return fValue; }

  // Tests answer the dialog here (the proposed quality in, the answer out; an answer of 0 or
  // more is the slider moved there and OK, below 0 Cancel); empty shows it.
  static void setResponderForTesting(std::function<int(int)> responder);

 private slots:
  // The number follows and the value is remembered at once (a cancel keeps it remembered).
  void onQualityChanged(int quality);

 private:
  QSlider* fSlider = nullptr;
  QLabel* fValue = nullptr;
};
