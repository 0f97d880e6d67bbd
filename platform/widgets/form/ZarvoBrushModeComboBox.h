// The widget set's choice of a brush mode: each entry carries the mode it stands for (the code its
// bar gives, a paint mode or a brush mode), the one chosen told as that mode, a mode shown
// without signals.
#pragma once

#include "ZarvoComboBox.h"

class ZarvoBrushModeComboBox : public ZarvoComboBox {
  Q_OBJECT

 public:
  explicit ZarvoBrushModeComboBox(QWidget* parent = nullptr);
  ~ZarvoBrushModeComboBox() override;

  void addBrushMode(const QString& text, int mode);
  // The mode of the entry shown; -1 with none.
  int brushMode() const;
  // The first entry of the mode shown, without signals; a mode no entry has leaves it as it is.
  void setBrushModeAndBlockSignals(int mode);

 signals:
  // An entry chosen by the user (a click or a key), as its mode.
  void brushModeChosen(int mode);
};
