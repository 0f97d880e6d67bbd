// Several metadata edits taken back and done again as one step of the browse history (photos
// that each get their own values, such as the places filled from their positions).
#include "BRUndoCmdEditMetaDataGroup.h"

#include "BRUndoCmdEditMetaData.h"

BRUndoCmdEditMetaDataGroup::BRUndoCmdEditMetaDataGroup(const QString& text) { setText(text); }

BRUndoCmdEditMetaDataGroup::~BRUndoCmdEditMetaDataGroup() { qDeleteAll(fCommands); }

void BRUndoCmdEditMetaDataGroup::add(BRUndoCmdEditMetaData* command) {
  if (command) fCommands.append(command);
}

int BRUndoCmdEditMetaDataGroup::result() const {
  for (BRUndoCmdEditMetaData* command : fCommands)
    if (command->result() != 0) return command->result();
  return 0;
}

void BRUndoCmdEditMetaDataGroup::redo() {
  if (fSkipNextRedo) {
    fSkipNextRedo = false;
    return;
  }
  for (BRUndoCmdEditMetaData* command : fCommands) command->redo();
}

void BRUndoCmdEditMetaDataGroup::undo() {
  for (auto it = fCommands.crbegin(); it != fCommands.crend(); ++it) (*it)->undo();
}
