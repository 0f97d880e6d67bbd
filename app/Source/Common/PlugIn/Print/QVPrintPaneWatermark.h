// The print window's watermark pane: on or off, the logo from the watermark folders, its size,
// inset and opacity, and one of nine places on the photo; each change handed to the print
// controller at once.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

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
  // Takes a logo into the user's watermark folder under a name no logo has ("logo 2.png"), never
  // over a file: a PNG or JPEG that decodes, at most 100 MB and 20,000 pixels a side, not a link
  // or a FIFO. 0 and the name stored; 1005 for a file that is no such picture, 1002 for one too
  // large; the copy's code.
  static int importLogo(const QString& path, QString& storedName);
  // The Choose... button's work: the open question, the import, the new logo chosen.
  void chooseLogo();
  // Tests: answers the open question instead of a person (empty cancels).
  static inline std::function<QString()> sOpenQuestionForTesting;

 signals:
  void watermarkChanged();

 private:
  void changed();

  QVPrintController* fController;
  QList<HMWatermarkImage> fImages;
  QCheckBox* fOnOff;
  QComboBox* fLogo;
  QPushButton* fChoose;
  QSlider* fSize;
  QSlider* fInset;
  QSlider* fOpacity;
  QList<QPushButton*> fPlaces;
  HMWatermarkPreset2 fPreset;
  bool fFilling = false;
};
