// The undoable marking of catalogue folders as favourites (or unmarking them): redo sets the mark
// and remembers each folder's former one, undo puts the former marks back.
#pragma once

#include <QHash>
#include <QString>
#include <QUndoCommand>

#include <vector>

class BRController;
class BRSourcesPaneCtrlr;
class QWidget;

// Runs on the main thread. Folders that cannot be read, and items that are not folders, are
// skipped (logged); the loop goes on with the next GUID. No history text is set.
class BRUndoCmdSetFavorite : public QUndoCommand {
 public:
  // favorite: mark (true) or unmark the folders of the catalogue GUIDs, in this order.
  BRUndoCmdSetFavorite(BRController* controller, BRSourcesPaneCtrlr* pane, bool favorite,
                       const std::vector<QString>& guids);

  // Before the push: false (after a warning over parent naming it) when one of the folders is a
  // favourite already; the first such folder stops the check.
  bool preflight(QWidget* parent) const;

  void redo() override;
  void undo() override;

  // The marks the folders had before the last redo, by GUID.
  const QHash<QString, bool>& formerMarks() const { return mFormer; }

 private:
  // Sets each folder's mark: the given value on redo, the former one on undo.
  void apply(bool restore);

  BRSourcesPaneCtrlr* mPane;
  [[maybe_unused]] BRController* mController;  // kept for the browse commands that create this step
  std::vector<QString> mGuids;
  bool mFavorite;
  QHash<QString, bool> mFormer;
};
