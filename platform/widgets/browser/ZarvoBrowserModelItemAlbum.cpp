// An album of a grid's scene.
#include "ZarvoBrowserModelItemAlbum.h"

ZarvoBrowserModelItemAlbum::ZarvoBrowserModelItemAlbum() : ZarvoBrowserModelItem(kAlbum) {}

ZarvoBrowserModelItemAlbum::~ZarvoBrowserModelItemAlbum() = default;
