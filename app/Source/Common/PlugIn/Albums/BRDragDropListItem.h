// A row of the album-like drag-and-drop lists: sorted by the natural order of the rows' texts
// (runs of digits compare by value).
#pragma once

#include <QListWidgetItem>

class BRDragDropListItem : public QListWidgetItem {
 public:
  BRDragDropListItem(const QIcon& icon, const QString& text, QListWidget* list = nullptr, int type = Type);
  bool operator<(const QListWidgetItem& other) const override;
};
