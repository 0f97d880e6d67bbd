// The preset browser's model over the presets of the settings-and-presets service: one cell per
// stored preset, in name order, named by the preset's name. The service's categories are not
// offered yet (every stored preset is listed at the top) and the cells have no pictures.
#pragma once

#include <QHash>
#include <QString>

#include "ZarvoBrowserModel.h"

class QVNDModelAdapter : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  explicit QVNDModelAdapter(QObject* parent = nullptr);
  ~QVNDModelAdapter() override;

  // The number of preset categories offered (none yet).
  int categoryCount() const { return 0; }

  // The stored presets as read now, whatever the container: a cell's key is the preset's id as a
  // remote identifier of the sync origin (QVExploreKey::remoteIdentifier gives the id back). 0,
  // or the service's code (an empty scene then). The caller owns the reference it is given.
  int createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene) override;
  // The preset's name, for every label of its cell and its tool tip (empty for another key).
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QString getTooltipByID(const QVExploreKey& key) override;

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;

 private:
  QHash<QString, QString> fNames;  // by preset id, of the last scene made
};
