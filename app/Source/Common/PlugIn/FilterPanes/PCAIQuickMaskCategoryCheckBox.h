// A category's box in the quick mask's picker: its whole row answers a click, and the pointer
// over it highlights the category in the overlay through the picker it reports to.
#pragma once

#include <cstdint>

#include "ZarvoCheckBox.h"

class PCAIQuickMaskCategoryViewCtrlr;

class PCAIQuickMaskCategoryCheckBox : public ZarvoCheckBox {
  Q_OBJECT

 public:
  explicit PCAIQuickMaskCategoryCheckBox(QWidget* parent = nullptr);
  // The box's text, the picker it reports to and the category it stands for.
  void setup(const QString& text, PCAIQuickMaskCategoryViewCtrlr* picker, uint32_t category);
  uint32_t category() const { return fCategory; }
  // The box no longer reports (the picker's controls ended).
  void clearPicker() { fPicker = nullptr; }

 protected:
  bool hitButton(const QPoint& pos) const override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  PCAIQuickMaskCategoryViewCtrlr* fPicker = nullptr;
  uint32_t fCategory = 0;
};
