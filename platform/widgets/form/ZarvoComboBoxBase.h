// The widget set's combo box base: a Qt combo box that the application's unit and option lists
// derive from, with its popup's showing and hiding reported and a quiet index setter.
#pragma once

#include <QComboBox>

class ZarvoComboBoxBase : public QComboBox {
  Q_OBJECT

 public:
  explicit ZarvoComboBoxBase(QWidget* parent = nullptr);
  ~ZarvoComboBoxBase() override;

  void setCurrentIndexAndBlockSignals(int index);
  // 0 the plain look, 1 the pane look (kept for the forms that set it).
  void setComboBoxStyle(int style) { fStyle = style; }
  int comboBoxStyle() const { return fStyle; }
  // Widens the popup list to its widest entry (icon and text), never narrower than the box.
  void adjustMinimumViewWidth();
  void showPopup() override;
  void hidePopup() override;

 signals:
  void aboutToShowPopup();
  void hidingPopup();

 private:
  int fStyle = 0;
};
