// An album of a grid's scene: a container whose cell shows the photo that stands for it.
#pragma once

#include "ZarvoBrowserModelItem.h"

class ZarvoBrowserModelItemAlbum : public ZarvoBrowserModelItem {
 public:
  ZarvoBrowserModelItemAlbum();

 protected:
  ~ZarvoBrowserModelItemAlbum() override;
};
