// The widget set's button that swaps a width and a height: a flat tool button with a
// two-way arrow, placed beside the pair of fields it swaps.
#pragma once

#include <QToolButton>

class ZarvoSwapDimensionsButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoSwapDimensionsButton(QWidget* parent = nullptr);
  ~ZarvoSwapDimensionsButton() override;
};
