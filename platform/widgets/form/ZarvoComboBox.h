// The widget set's plain combo box of the panes and dialogs, over the widget set's combo box
// base; long entries (folder paths) may be shown elided, in the box and in its list.
#pragma once

#include "ZarvoComboBoxBase.h"

class ZarvoComboBox : public ZarvoComboBoxBase {
  Q_OBJECT

 public:
  explicit ZarvoComboBox(QWidget* parent = nullptr);
  ~ZarvoComboBox() override;

  // How an entry wider than the box is cut, in the box and in its list (none: clipped, the
  // default).
  void setTextElideMode(Qt::TextElideMode mode);
  Qt::TextElideMode textElideMode() const { return fElide; }
  // The current entry's text as the box shows it (elided to its room).
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::TextElideMode fElide = Qt::ElideNone;
};
