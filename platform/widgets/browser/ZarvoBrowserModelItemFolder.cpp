// A folder of a grid's scene.
#include "ZarvoBrowserModelItemFolder.h"

ZarvoBrowserModelItemFolder::ZarvoBrowserModelItemFolder() : ZarvoBrowserModelItem(kFolder) {}

ZarvoBrowserModelItemFolder::~ZarvoBrowserModelItemFolder() = default;
