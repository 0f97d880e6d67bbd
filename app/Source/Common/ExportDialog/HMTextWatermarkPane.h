// A text watermark's entry in the watermark pane: the words (naming fields allowed), font, bold,
// italic, text colour, the box behind it, alignment, and the shared size, inset, opacity and place.
#pragma once

#include "HMWatermarkPaneBase.h"

class QLineEdit;
class ZarvoCheckBox;
class ZarvoColorButton;
class ZarvoComboBox;

class HMTextWatermarkPane : public HMWatermarkPaneBase {
  Q_OBJECT

 public:
  // The longest text kept, as the export stamps it.
  static constexpr int kMaxText = 1000;

  explicit HMTextWatermarkPane(QWidget* parent = nullptr);
  ~HMTextWatermarkPane() override;

  int type() const override;
  void fillParams(HMExportWatermarkEntry* entry) override;
  void getParams(HMExportWatermarkEntry* entry) override;

  // The family the entry names as it was typed (a list or one not installed kept so).
  QString fontFamily() const;

  QLineEdit* textEdit() const { return fText; }
  ZarvoComboBox* fontBox() const { return fFont; }
  ZarvoCheckBox* boldBox() const { return fBold; }
  ZarvoCheckBox* italicBox() const { return fItalic; }
  ZarvoColorButton* textColorButton() const { return fColor; }
  ZarvoCheckBox* fillBox() const { return fFill; }
  ZarvoColorButton* fillColorButton() const { return fFillColor; }
  ZarvoComboBox* alignmentBox() const { return fAlignment; }

 private:
  // The family shown for what the entry names: the first installed of its list, else the
  // default family with a row "(missing) NAME" carrying the name as typed.
  void showFamily(const QString& family);
  // A colour button asks for its colour.
  void chooseColor(ZarvoColorButton* button);

  QLineEdit* fText;
  ZarvoComboBox* fFont;
  ZarvoCheckBox* fBold;
  ZarvoCheckBox* fItalic;
  ZarvoColorButton* fColor;
  ZarvoCheckBox* fFill;
  ZarvoColorButton* fFillColor;
  ZarvoComboBox* fAlignment;
};
