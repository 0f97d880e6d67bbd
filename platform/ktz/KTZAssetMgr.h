// The extras (asset) manager as modules see it: one object for the life of the process; its
// operations come with the extras service.
#pragma once

class KTZAssetMgr {
 public:
  virtual ~KTZAssetMgr() = default;
};
