// Anchor of the document framework library: the version its callers can ask for.
// The framework's classes join this folder, its C interface the QVDocument folder.
#include "QVDocumentTypes.h"

extern "C" QV_EXPORT int QVDocumentGetVersion(void) { return 17; }
