// The drag data of the preset models.
#include "QVAssetModelMimeData.h"
