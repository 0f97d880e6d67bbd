// The edit module's document controller: the automatic snapshot of each layer, the photo as it was
// opened, kept once the visit has changed the layer's settings.
#include <QCoreApplication>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "QVCoreStackLayer.h"
#include "QVQtCF.h"

namespace {
// Whether the layer holds a snapshot of the photo as opened.
bool HoldsOriginalSnapshot(const PCStackUserSnapshotMgr& snapshots) {
  for (int i = 0; i < snapshots.count(); ++i)
    if (snapshots.snapshotAtIndex(i)->original()) return true;
  return false;
}

// The original's name, moved on by a number while a snapshot of the user has it.
QString FreeOriginalName(const PCStackUserSnapshotMgr& snapshots) {
  const QString base = QCoreApplication::translate("PCStackDocCtrlr", "Original");
  QString name = base;
  for (int n = 2; snapshots.snapshotWithName(name); ++n) name = QStringLiteral("%1 %2").arg(base).arg(n);
  return name;
}
}  // namespace

int PCStackDocCtrlr::saveAutoSnapshotReferences() {
  if (!fAutoReferences.empty()) return 0;
  std::vector<AutoReference> recorded;
  for (int i = 0; i < numLayers(); ++i) {
    QVCoreStackLayer* layer = layerAtIndex(i);
    if (!layer || !layer->stackCtrlr()) continue;
    CFDataRef archive = nullptr;
    if (int err = layer->stackCtrlr()->createArchive(archive)) return err;
    QVQtCF::Ref<CFDataRef> keep(archive);
    recorded.push_back({QVRef<QVCoreStackLayer>::Retain(layer), QVQtCF::toByteArray(archive), canvasRect100()});
  }
  fAutoReferences = std::move(recorded);
  return 0;
}

int PCStackDocCtrlr::saveAutoSnapshots() {
  for (const AutoReference& reference : fAutoReferences) {
    QVCoreStackLayer* layer = reference.layer.get();
    // A layer taken out of the document since keeps nothing.
    int index = -1;
    for (int i = 0; i < numLayers() && index < 0; ++i)
      if (layerAtIndex(i) == layer) index = i;
    if (index < 0 || !layer->stackCtrlr() || HoldsOriginalSnapshot(layer->userSnapshotMgr())) continue;
    CFDataRef now = nullptr;
    if (int err = layer->stackCtrlr()->createArchive(now)) return err;
    QVQtCF::Ref<CFDataRef> keep(now);
    if (QVQtCF::toByteArray(now) == reference.archive) continue;
    QVQtCF::Ref<CFDataRef> before(QVQtCF::createData(reference.archive));
    QVRef<PCStackUserSnapshot> original(
        new PCStackUserSnapshot(FreeOriginalName(layer->userSnapshotMgr()), before.get(), reference.canvas, true));
    layer->userSnapshotMgr().insertFirst(original.get());
    announceUserSnapshot(0, layer, 0);
  }
  return 0;
}
