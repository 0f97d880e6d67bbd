// The metadata object of a photo (EXIF, IPTC and XMP fields): for now a reference-counted
// shell that documents own and hand around; the metadata framework fills it in.
#pragma once

#include "CBaseCore.h"

class MetaData : public CBaseCore {
 public:
  MetaData() = default;
  ~MetaData() override = default;
};
