// The browse history's step of a file operation: undo and redo go to the file-operation service.
#include "BRFileOpUndoCmdProxy.h"

#include "PendingFileOpService.h"

void BRFileOpUndoCmdProxy::undo() { HMFileOpService::sharedInstance()->undo(); }

void BRFileOpUndoCmdProxy::redo() { HMFileOpService::sharedInstance()->redo(); }
