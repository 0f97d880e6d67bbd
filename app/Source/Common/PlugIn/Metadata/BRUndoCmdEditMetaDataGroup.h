// Several metadata edits taken back and done again as one step of the browse history (photos
// that each get their own values, such as the places filled from their positions).
#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

class BRUndoCmdEditMetaData;

class BRUndoCmdEditMetaDataGroup : public QUndoCommand {
 public:
  explicit BRUndoCmdEditMetaDataGroup(const QString& text);
  ~BRUndoCmdEditMetaDataGroup() override;

  // Takes the command (preflighted); it runs after those added before it.
  void add(BRUndoCmdEditMetaData* command);
  int count() const { return int(fCommands.size()); }
  // 0, or the first code a member's last run stopped with.
  int result() const;
  // The next redo (the one the history's push runs) does nothing: the creator ran it already.
  void skipNextRedo() { fSkipNextRedo = true; }

  void redo() override;
  void undo() override;

 private:
  QList<BRUndoCmdEditMetaData*> fCommands;
  bool fSkipNextRedo = false;
};
