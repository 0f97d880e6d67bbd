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
  // Widens the drop-down list to its longest entry (text and icon), never below the box.
  void adjustMinimumViewWidth();
  void showPopup() override;
  void hidePopup() override;
  // A box sized to its contents fits its widest entry beside the arrow, under a style sheet too
  // (whose hint leaves the arrow's room out of the text's).
  QSize sizeHint() const override;

 signals:
  void aboutToShowPopup();
  void hidingPopup();

 private:
  QSize fittedToEntries(QSize hint) const;

  int fStyle = 0;
};
