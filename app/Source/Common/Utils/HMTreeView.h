// The plain tree view of the module panes: no header, no focus, grey row bands (top-level rows
// darker) separated by a one-pixel line, and its grey style sheet.
#pragma once

#include <QTreeView>

class QScrollArea;

class HMTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit HMTreeView(QWidget* parent = nullptr);

  // The view's style sheet: grey background, 25-pixel rows and the slim vertical scroll bar;
  // bordered adds a five-pixel grey border.
  void installStyleSheet(bool bordered);
  // The style sheet installStyleSheet sets.
  static QString styleSheetText(bool bordered);

  // The panes' trees are as tall as their shown rows and never scroll: the side column's scroll
  // area around them does (HMTreeViewColumnScroll.cpp). The scroll area, null when none.
  QScrollArea* columnScrollArea() const;
  // The row's place among the shown rows (rows inside collapsed ones not counted); -1 for an
  // invalid index.
  int shownRowsAbove(const QModelIndex& index) const;
  // Whether every row above index's is expanded (true for an invalid index).
  bool isRowShown(const QModelIndex& index) const;
  // Whether the row lies inside the column's shown part (false without a scroll area).
  bool isRowInColumnView(const QModelIndex& index) const;
  // Scrolls the column so that the row is its top row; true when the column shows the row now
  // (then nothing moved) or after. False without a scroll area, for a row inside a collapsed one
  // and when the column cannot scroll that far yet (its panes still growing).
  bool scrollColumnToRow(const QModelIndex& index);

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
