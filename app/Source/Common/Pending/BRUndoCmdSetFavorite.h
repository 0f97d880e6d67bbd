// Stand-in for the undoable step that marks folders as favourites or unmarks them, until the
// favourites are stored: each redo and undo is written to a journal and nothing else changes.
#pragma once

#include <QStringList>
#include <QUndoCommand>

class BRController;
class BRSourcesPaneCtrlr;

class BRUndoCmdSetFavorite : public QUndoCommand {
 public:
  // favorite: mark (true) or unmark the folders of the catalogue GUIDs.
  BRUndoCmdSetFavorite(BRController* controller, BRSourcesPaneCtrlr* pane, bool favorite, const QStringList& guids);
  // Whether the step may run (the parent would show why not): true while there are folders.
  bool preflight(QWidget* parent) const;
  void redo() override;
  void undo() override;
  // "favorite <guid>" or "unfavorite <guid>" per folder and step, in order.
  static QStringList& journal();

 private:
  bool mFavorite;
  QStringList mGuids;
};
