// A row of tool buttons standing for values (a pane's styles), one of them selected, and its
// menu button; the group marks the selected button and whether the settings left its value.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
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

 private:
  QHBoxLayout* fLayout;
  QList<ZarvoToolButtonItem*> fButtons;
  QString fSelected;
};
