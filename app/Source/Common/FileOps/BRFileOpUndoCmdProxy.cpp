// The browse history's step of a file operation: undo and redo go to the file-operation service,
// which acts only while this step's operation is its last one.
#include "BRFileOpUndoCmdProxy.h"

#include "HMFileOpService.h"

BRFileOpUndoCmdProxy::BRFileOpUndoCmdProxy() : fOperation(HMFileOpService::sharedInstance()->lastOperation()) {}

void BRFileOpUndoCmdProxy::undo() { HMFileOpService::sharedInstance()->undo(fOperation); }

void BRFileOpUndoCmdProxy::redo() { HMFileOpService::sharedInstance()->redo(fOperation); }
