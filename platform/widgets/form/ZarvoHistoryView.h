// The widget set's history tab: the steps of a module's undo stack, and going back to the
// start of them.
#pragma once

#include <QUndoView>

class QUndoStack;

class ZarvoHistoryView : public QUndoView {
  Q_OBJECT

 public:
  explicit ZarvoHistoryView(QWidget* parent = nullptr);
  ~ZarvoHistoryView() override;
  // The stack shown (null: none); not owned.
  void setStack(QUndoStack* stack);
  // Undoes every step of the stack shown; nothing without one.
  void revert();
};
