// The print window's watermark pane: on or off, the logo from the watermark folders, its size,
// inset and opacity, and one of nine places on the photo; each change handed to the print
// controller at once.
#pragma once

#include <QList>
#include <QWidget>

#include "HMWatermarkPreset2.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QVPrintController;

class QVPrintPaneWatermark : public QWidget {
  Q_OBJECT

 public:
  QVPrintPaneWatermark(QVPrintController* controller, QWidget* parent);

  // The preset the controls show (size 1 and opacity 0 of an old record read as 50 and 100).
  HMWatermarkPreset2 currentPreset() const;
  bool isOnOffChecked() const;
  void updateUI();

 signals:
  void watermarkChanged();

 private:
  void changed();

  QVPrintController* fController;
  QList<HMWatermarkImage> fImages;
  QCheckBox* fOnOff;
  QComboBox* fLogo;
  QSlider* fSize;
  QSlider* fInset;
  QSlider* fOpacity;
  QList<QPushButton*> fPlaces;
  HMWatermarkPreset2 fPreset;
  bool fFilling = false;
};
