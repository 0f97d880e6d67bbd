// The picker's category box.
#include "PCAIQuickMaskCategoryCheckBox.h"

#include <QEnterEvent>

#include "PCAIQuickMaskCategoryViewCtrlr.h"

PCAIQuickMaskCategoryCheckBox::PCAIQuickMaskCategoryCheckBox(QWidget* parent) : ZarvoCheckBox(parent) {}

void PCAIQuickMaskCategoryCheckBox::setup(const QString& text, PCAIQuickMaskCategoryViewCtrlr* picker,
                                          uint32_t category) {
  setText(text);
  fPicker = picker;
  fCategory = category;
}

// A plain QCheckBox counts just its indicator and label as clickable; without this, a click in the
// blank space beside them would not tick the box.
bool PCAIQuickMaskCategoryCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void PCAIQuickMaskCategoryCheckBox::enterEvent(QEnterEvent* event) {
  ZarvoCheckBox::enterEvent(event);
  // fPicker is null before setup() and again after clearPicker(), so a box that outlives its
  // picker stays quiet.
  if (fPicker) fPicker->categoryHovered(fCategory, true);
}

void PCAIQuickMaskCategoryCheckBox::leaveEvent(QEvent* event) {
  ZarvoCheckBox::leaveEvent(event);
  if (fPicker) fPicker->categoryHovered(fCategory, false);
}
