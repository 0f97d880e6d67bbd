// A configuration of a layer's stack with or without a chroma rebuild.
#include "PCChromaRebuild.h"

#include "PCEditDocsLog.h"
#include "PCStackConfig.h"
#include "PCStackConfigOpRebuildChroma.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"

// Runs a fresh configuration on the stack; without rebuild it holds no operation at all. The
// configuration must keep its own hold on the operation, since ours is released before
// configureForEditing runs. 1007 still reaches the caller, though unlogged.
int PCChromaRebuild::apply(PCStackCtrlr* stack, bool rebuild) {
  if (!stack) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  PCStackConfig config;
  if (rebuild) {
    auto* op = new PCStackConfigOpRebuildChroma(stack);
    config.addOp(op);
    op->Release();
  }
  const int err = stack->configureForEditing(&config, 1.0f);
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

// A null stack or a missing retouch group counts as having no nodes.
bool PCChromaRebuild::retouchHasNodes(const QVCoreStackCtrlr* stack) {
  const QVCoreStackGroup* retouch = stack ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  return retouch && retouch->numBundles() > 0;
}
