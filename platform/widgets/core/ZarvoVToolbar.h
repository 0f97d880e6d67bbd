// The vertical tool bar of module buttons: buttons stacked from the top in the order added.
#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

class ZarvoVToolbar : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoVToolbar(QWidget* parent = nullptr);
  ~ZarvoVToolbar() override;

  // Appends the button below the others; the tool bar becomes its parent.
  void addButton(QAbstractButton* button);
  // Inserts the button at a position among the buttons (appends when out of range).
  void insertButtonAt(int position, QAbstractButton* button);
  // Takes the button out of the tool bar (it keeps existing, without a parent); false when it
  // was not in it.
  bool removeButton(QAbstractButton* button);
  // The same under the tool wells' name.
  void removeItem(QAbstractButton* button) { removeButton(button); }
  int count() const { return int(fButtons.size()); }
  QList<QAbstractButton*> buttons() const { return fButtons; }

  // While set (the default), every change of buttons makes the tool bar's minimum height the
  // sum of its buttons' minimum heights. An owner that sizes the tool bar itself clears it.
  void setFitsButtons(bool fits);
  bool fitsButtons() const { return fFitsButtons; }

 private:
  void fitToButtons();

  QVBoxLayout* fLayout;
  QList<QAbstractButton*> fButtons;
  bool fFitsButtons = true;
};
