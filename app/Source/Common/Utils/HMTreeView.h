// The plain tree view of the module panes: no header, no focus, grey row bands (top-level rows
// darker) separated by a one-pixel line, and its grey style sheet.
#pragma once

#include <QTreeView>

class HMTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit HMTreeView(QWidget* parent = nullptr);

  // The view's style sheet: grey background, 25-pixel rows and the slim vertical scroll bar;
  // bordered adds a five-pixel grey border.
  void installStyleSheet(bool bordered);
  // The style sheet installStyleSheet sets.
  static QString styleSheetText(bool bordered);

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
