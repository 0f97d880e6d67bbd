// Group copies into an open document's layer.
#include "PCGroupInsert.h"

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"

// Walks the source group in order and inserts one copy per filter, stopping at the first error
// with the earlier copies left in place. The layer is checked before the null group, so a bad
// index gives 1005 either way.
int PCInsertGroupCopies(PCStackDocCtrlr* doc, int layerIndex, const QVCoreStackGroup* from, int position) {
  PCStackCtrlr* stack = doc ? doc->localImageStackCtrlr(layerIndex) : nullptr;
  if (!stack) return 1005;
  if (!from) return 0;
  QVCoreStackGroup* into = nullptr;
  if (int err = stack->makeGroup(from->classID(), into)) return err;
  for (int i = 0; i < from->numBundles(); ++i) {
    const QVCoreStackBundle* bundle = from->bundleAtIndex(i);
    if (!bundle || bundle->classID() == PCModel::kBundleEmpty) continue;
    QVRef<QVCoreStackBundle> copy(bundle->createCopy());
    if (!copy) return 1016;
    // With position 1 in a group of three, two copies land at 1 and 2; position 7 becomes -1,
    // which appends.
    const int at = position >= 0 && position <= into->numBundles() ? position : -1;
    if (int err = stack->insertBundleAtIndex(into, copy.get(), at)) return err;
    if (at >= 0) ++position;
  }
  return 0;
}
