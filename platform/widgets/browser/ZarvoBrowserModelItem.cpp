// One entry of a grid's scene.
#include "ZarvoBrowserModelItem.h"

ZarvoBrowserModelItem::~ZarvoBrowserModelItem() = default;
