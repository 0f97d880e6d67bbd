// The drag data of the preset models: the dragged rows kept as persistent indexes.
#pragma once

#include <QList>
#include <QMimeData>
#include <QPersistentModelIndex>

class QVAssetModelMimeData : public QMimeData {
  Q_OBJECT

 public:
  QList<QPersistentModelIndex> indexes;
};
