// The preset browser's model over the presets of the settings-and-presets service. The service's
// categories are not offered yet: the model has no items and no pictures.
#pragma once

#include "ZarvoBrowserModel.h"

class QVNDModelAdapter : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  explicit QVNDModelAdapter(QObject* parent = nullptr);
  ~QVNDModelAdapter() override;

  // The number of preset categories offered (none yet).
  int categoryCount() const { return 0; }

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
};
