// One re-editable filter of a smart layer: the plug-in that made it, its settings as
// data and extended data, and whether it is shown.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"

class CImageLayerSmartItem : public CBaseCore {
 public:
  CImageLayerSmartItem() = default;
  ~CImageLayerSmartItem() override;

  void SetPluginID(CFStringRef identifier);
  CFStringRef GetPluginID() const { return fPluginID; }
  void SetData(CFDataRef data);
  CFDataRef GetData() const { return fData; }
  void SetDataExtended(CFDataRef data);
  CFDataRef GetDataExtended() const { return fDataExtended; }

  // A new item (one reference) with the same plug-in identifier and visibility; the data
  // blobs are shared when shallow and duplicated otherwise.
  CImageLayerSmartItem* CreateCopy(bool shallow) const;
  // Logs the plug-in identifier and the settings read as UTF-8 text.
  void Dump() const;

  bool fVisible = true;

 private:
  CFStringRef fPluginID = nullptr;
  CFDataRef fData = nullptr;
  CFDataRef fDataExtended = nullptr;
};
