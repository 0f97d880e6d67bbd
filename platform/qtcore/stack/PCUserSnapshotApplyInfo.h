// Which parts of a user snapshot replace the layer's when it is applied, or, from the preflight,
// which of them differ from the layer's.
#pragma once

struct PCUserSnapshotApplyInfo {
  bool orientation = true;
  bool canvas = true;
  bool crop = true;
  bool text = true;
};
