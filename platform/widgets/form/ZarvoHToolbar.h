// The widget set's horizontal tool well: a row of tool buttons in the footers, optionally an
// exclusive group (one checked at a time).
#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

class ZarvoHToolbar : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoHToolbar(QWidget* parent = nullptr);
  ~ZarvoHToolbar() override;

  // Appends a button (the well becomes its parent); inserts it at index (appends when out of range).
  void addButton(QAbstractButton* button);
  void insertButton(int index, QAbstractButton* button);
  void insertButtonAt(int index, QAbstractButton* button) { insertButton(index, button); }
  // Takes the button out of the well (it is hidden and keeps no parent of the well's).
  void removeButton(QAbstractButton* button);
  void removeItem(QAbstractButton* button) { removeButton(button); }
  QList<QAbstractButton*> buttons() const { return fButtons; }

  // Whether checking one button unchecks the others; on by default.
  bool isExclusive() const;
  void setExclusive(bool exclusive);

 private:
  QHBoxLayout* fLayout = nullptr;
  QButtonGroup* fGroup = nullptr;
  QList<QAbstractButton*> fButtons;
};
