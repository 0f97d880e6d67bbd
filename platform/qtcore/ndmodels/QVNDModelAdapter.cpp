// The preset browser's model.
#include "QVNDModelAdapter.h"

#include <QImage>

QVNDModelAdapter::QVNDModelAdapter(QObject* parent) : ZarvoBrowserModel(parent) {}

QVNDModelAdapter::~QVNDModelAdapter() = default;

QImage QVNDModelAdapter::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                      bool quick) {
  (void)key;
  (void)context;
  (void)size;
  (void)quick;
  return QImage();
}
