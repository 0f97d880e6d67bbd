// Placeholder for the rename presets' manager until rename and batch land: it has no
// translatable texts to set yet.
#pragma once

class HMRenameRulesStylesMgr {
 public:
  static void initializeStrings() {}
};
