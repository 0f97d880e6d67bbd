// The quick mask's floating panel over the preview: Apply and Done, and a box that hides the
// panel for good (the tool's bar shows it again).
#pragma once

#include "ZarvoHUDFrame.h"

class QCheckBox;
class QPushButton;

class ZarvoQuickMaskHUD : public ZarvoHUDFrame {
  Q_OBJECT

 public:
  explicit ZarvoQuickMaskHUD(QWidget* parent = nullptr);
  ~ZarvoQuickMaskHUD() override;

  QPushButton* applyButton() const { return fApply; }
  QPushButton* doneButton() const { return fDone; }
  QCheckBox* dontShowHUDButton() const { return fDontShow; }

 private:
  QPushButton* fApply = nullptr;
  QPushButton* fDone = nullptr;
  QCheckBox* fDontShow = nullptr;
};
