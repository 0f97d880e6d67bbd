// The masking brush's example dialog: a page on how the brush paints a mask, and a box for not
// showing it again.
#pragma once

#include <QDialog>

class QCheckBox;

class ZarvoDovraBrushHelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ZarvoDovraBrushHelpDialog(QWidget* parent = nullptr);

  // Whether the user ticked "Don't show this again".
  bool dontShowThisAgainChecked() const;
  QCheckBox* dontShowThisAgainBox() const { return fDontShow; }

 private:
  QCheckBox* fDontShow = nullptr;
};
