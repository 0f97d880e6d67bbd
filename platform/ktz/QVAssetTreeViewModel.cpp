// The asset picker's model.
#include "QVAssetTreeViewModel.h"

// Fixes the column count at four before any row exists.
QVAssetTreeViewModel::QVAssetTreeViewModel(QObject* parent) : QStandardItemModel(parent) {
  setColumnCount(kMaxNumberOfColumns);
}

QVAssetTreeViewModel::~QVAssetTreeViewModel() = default;
