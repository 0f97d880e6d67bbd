// The widget set's choice of a brush mode.
#include "ZarvoBrushModeComboBox.h"

#include <QSignalBlocker>

// Keeps each mode as its entry's item data, so lookups go by mode and not by position.
// brushModeChosen hangs on activated, which Qt emits for user choices only.
ZarvoBrushModeComboBox::ZarvoBrushModeComboBox(QWidget* parent) : ZarvoComboBox(parent) {
  setMinimumHeight(22);
  connect(this, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { emit brushModeChosen(itemData(index).toInt()); });
}

ZarvoBrushModeComboBox::~ZarvoBrushModeComboBox() = default;

void ZarvoBrushModeComboBox::addBrushMode(const QString& text, int mode) { addItem(text, mode); }

int ZarvoBrushModeComboBox::brushMode() const { return currentIndex() < 0 ? -1 : currentData().toInt(); }

void ZarvoBrushModeComboBox::setBrushModeAndBlockSignals(int mode) {
  const int index = findData(mode);
  if (index < 0) return;
  // Placed after the lookup; it keeps currentIndexChanged from listeners until return.
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
}
