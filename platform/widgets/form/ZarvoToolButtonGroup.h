// A row of tool buttons standing for values (a pane's styles), one of them selected, and its
// menu button; the group marks the selected button and whether the settings left its value.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QGridLayout;
class QResizeEvent;
class ZarvoToolButtonItem;

class ZarvoToolButtonGroup : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoToolButtonGroup(QWidget* parent = nullptr);
  ~ZarvoToolButtonGroup() override;

  // Adds a button of that text at the row's end (the group owns it).
  ZarvoToolButtonItem* addButton(const QString& text);
  QList<ZarvoToolButtonItem*> toolButtons() const { return fButtons; }
  // Checks the button of that value (none for an empty or unknown one) and marks it "*" while
  // modified; every other button is unchecked and unmarked.
  void setSelectedID(const QString& id, bool modified);
  const QString& selectedID() const { return fSelected; }

  // The buttons share the group's width in equal columns, as many as show every button's text
  // whole (its "*" and its menu's arrow included); when one row cannot, they wrap into rows
  // filled evenly, and the group is as high as its rows.
  int columnsForWidth(int width) const;
  int rows() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The buttons placed again in that many columns (nothing when they stand so).
  void arrange(int columns);
  int rowsFor(int columns) const;

  QGridLayout* fLayout;
  QList<ZarvoToolButtonItem*> fButtons;
  QString fSelected;
  int fColumns = 0;
};
