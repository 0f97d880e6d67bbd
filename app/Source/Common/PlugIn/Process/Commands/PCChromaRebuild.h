// The noise-reduction commands' road to a layer's chroma data: a configuration of the layer's
// stack, run by the edit module's configuration runner, with or without a chroma rebuild.
#pragma once

class PCStackCtrlr;
class QVCoreStackCtrlr;

class PCChromaRebuild {
 public:
  // Applies a configuration (configureForEditing at scale 1) holding a chroma-rebuild operation
  // when rebuild is set, none otherwise: 0 or the code (logged, 1007 excepted).
  static int apply(PCStackCtrlr* stack, bool rebuild);
  // Whether the layer's retouch group holds a stroke or fill (their pixels need the chroma data).
  static bool retouchHasNodes(const QVCoreStackCtrlr* stack);
};
