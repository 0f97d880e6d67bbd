// The widget set's wrapping row: a box row of controls that goes on in further rows when its width
// is short, so an option bar keeps every control whole at any width down to its widest control.
#pragma once

#include <QHBoxLayout>

class ZarvoFlowLayout : public QHBoxLayout {
  Q_OBJECT

 public:
  ZarvoFlowLayout();
  explicit ZarvoFlowLayout(QWidget* parent);
  ~ZarvoFlowLayout() override;

  // Built as a box row is (addWidget, insertWidget, addSpacing, addStretch) and laid out so:
  // left to right, a row after another when the next control does not fit at its least width; a
  // label stays in the row of the control after it; what follows a stretch keeps to the right end
  // of its row, and starts a row of its own rather than being split. As in a box, a row's room goes
  // first to bring its controls toward their preferred widths, then to its stretched controls and
  // stretches by their factors. Rows are centred on each other's middle and lie `spacing()` apart.
  QSize sizeHint() const override;
  // As wide as the widest control's least width, and as high as the rows are at the width last laid
  // out in (one row before the first), so the layouts around give the rows their height.
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override { return false; }
  void setGeometry(const QRect& rect) override;

  // The height the rows take at width, margins included.
  int heightForRows(int width) const;

 private:
  int Place(const QRect& rect, bool apply) const;

  int fWidth = -1;  // the width last laid out in
};
