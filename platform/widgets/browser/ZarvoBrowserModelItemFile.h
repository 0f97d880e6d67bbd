// A photo or video of a grid's scene, with the cell settings it is laid out with.
#pragma once

#include "ZarvoBrowserModelItem.h"

// How a file's cell is laid out: the columns it spans and the aspect ratio of its picture box.
struct ZarvoBrowserItemSettings {
  int columns = 1;
  double aspectRatio = 1.0;
};

class ZarvoBrowserModelItemFile : public ZarvoBrowserModelItem {
 public:
  // The kit's default item settings: one column, aspect ratio 1.0.
  static ZarvoBrowserItemSettings defaultSettings() { return {}; }

  explicit ZarvoBrowserModelItemFile(const ZarvoBrowserItemSettings& settings = defaultSettings());

  const ZarvoBrowserItemSettings& settings() const { return fSettings; }

 protected:
  ~ZarvoBrowserModelItemFile() override;

 private:
  ZarvoBrowserItemSettings fSettings;
};
