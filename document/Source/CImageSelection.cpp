// Copies of selections.
#include "CImageSelection.h"

// Leaves the whole copy, with its depth flag and error code, to DocCreateGroupCopy.
int CImageSelection::CreateCopy(CImageSelection** outCopy, bool shallow) {
  return DocCreateGroupCopy(this, outCopy, shallow);
}
