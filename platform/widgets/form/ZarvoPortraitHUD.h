// The face tool's floating panel over the preview: what to do next, Done, and whether the mouth
// placed shows its teeth (Enhance Teeth).
#pragma once

#include "ZarvoHUDFrame.h"

class QCheckBox;
class QLabel;
class QPushButton;

class ZarvoPortraitHUD : public ZarvoHUDFrame {
  Q_OBJECT

 public:
  explicit ZarvoPortraitHUD(QWidget* parent = nullptr);
  ~ZarvoPortraitHUD() override;

  void setText(const QString& text);
  QString text() const;
  QPushButton* doneButton() const { return fDone; }
  QCheckBox* enhanceTeethBox() const { return fTeeth; }

 private:
  QLabel* fText = nullptr;
  QPushButton* fDone = nullptr;
  QCheckBox* fTeeth = nullptr;
};
