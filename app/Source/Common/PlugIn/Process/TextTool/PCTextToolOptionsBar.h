// The text tool's bar: font, size, colour, bold, italics, underline, alignment, text opacity,
// background fill, colour and opacity, line and letter spacing, and Add, Delete and Done.
#pragma once

#include <QColor>
#include <QPointer>

#include "QVTextToolUiProperties.h"
#include "ZarvoToolOptionsBar.h"

class HMTextToolCtrlr2;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

class PCTextToolOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The colours the colour buttons' menus offer before "Other...".
  struct Swatch {
    const char* name;
    QRgb rgb;
  };
  static const Swatch kSwatches[];
  static const int kSwatchCount;

  explicit PCTextToolOptionsBar(HMTextToolCtrlr2* tool);
  ~PCTextToolOptionsBar() override;

  // Shows the tool's values and which controls it takes now.
  void updateControls() override;

 private:
  QToolButton* makeColorButton(const QString& name, const QString& tip, void (HMTextToolCtrlr2::*set)(const QColor&));
  static void showColor(QToolButton* button, const QColor& color);

  QPointer<HMTextToolCtrlr2> fTool;
  QPointer<QWidget> fControls;
  QPointer<QFontComboBox> fFamily;
  QPointer<QDoubleSpinBox> fSize;
  QPointer<QToolButton> fColor;
  QPointer<QToolButton> fBold;
  QPointer<QToolButton> fItalic;
  QPointer<QToolButton> fUnderline;
  QPointer<QComboBox> fAlign;
  QPointer<QSpinBox> fOpacity;
  QPointer<QCheckBox> fFill;
  QPointer<QToolButton> fFillColor;
  QPointer<QToolButton> fDropper;
  QPointer<QSpinBox> fFillOpacity;
  QPointer<QDoubleSpinBox> fLineSpacing;
  QPointer<QSpinBox> fLetterSpacing;
  QPointer<QPushButton> fAdd;
  QPointer<QPushButton> fDelete;
  QPointer<QPushButton> fDone;
  bool fFilling = false;
};
