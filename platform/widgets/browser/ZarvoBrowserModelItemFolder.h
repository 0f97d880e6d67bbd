// A folder of a grid's scene: a container whose cell shows the photo that stands for it.
#pragma once

#include "ZarvoBrowserModelItem.h"

class ZarvoBrowserModelItemFolder : public ZarvoBrowserModelItem {
 public:
  ZarvoBrowserModelItemFolder();

 protected:
  ~ZarvoBrowserModelItemFolder() override;
};
