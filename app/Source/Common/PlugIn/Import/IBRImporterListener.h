// The listener an import job registers with the source manager to hear of each item it asked
// for; called on the source manager's thread.
#pragma once

#include "BRImporterItemContext.h"
#include "CBaseCore.h"

class IBRImporterListener : public CBaseCore {
 public:
  virtual void importerListenerCallback(const BRImporterItemContext& context) = 0;

 protected:
  ~IBRImporterListener() override = default;
};
