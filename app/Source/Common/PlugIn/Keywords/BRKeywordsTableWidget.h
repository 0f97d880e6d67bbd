// The keywords pane's tree: it drags its rows as keyword paths, takes only keyword drags, tells
// the pane of drops and right presses, and leaves wheel scrolling to the panel around it.
#pragma once

#include <QTreeWidget>

class BRKeywordsTableItemDelegate;
class ZarvoScrollArea;

class BRKeywordsTableWidget : public QTreeWidget {
  Q_OBJECT

 public:
  // The role of column 0 that holds a row's keyword path.
  static constexpr int kKeywordPathRole = 1036;

  explicit BRKeywordsTableWidget(QWidget* parent = nullptr);
  ~BRKeywordsTableWidget() override;

  // The panel's scroll area, scrolled while a keyword drag nears its edge (not owned).
  void setEnclosingScrollArea(ZarvoScrollArea* area) { fScrollArea = area; }
  int calculateItemHeight(QTreeWidgetItem* item) const;
  // Where a row's check mark is drawn, in the viewport's coordinates (empty for a row not shown).
  QRect checkRect(QTreeWidgetItem* item) const;
  BRKeywordsTableItemDelegate* keywordDelegate() const { return fDelegate; }

  QStringList mimeTypes() const override;

 signals:
  void rightClick(QTreeWidgetItem* item, const QPoint& position);
  // 1 dropped above a row, 2 below one, 0 onto a row or anywhere else.
  void dropKeyword(QDropEvent* event, int kind);

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions actions) override;

 private:
  ZarvoScrollArea* fScrollArea = nullptr;
  BRKeywordsTableItemDelegate* fDelegate;
};
