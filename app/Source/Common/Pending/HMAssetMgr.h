// Stand-in of the extras (asset) manager until it is built: only the roots of the user and
// the factory extras of the layered-editor product, taken from the path service.
#pragma once

#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

class HMAssetMgr {
 public:
  static HMAssetMgr* sharedInstance() {
    static HMAssetMgr sInstance;
    return &sInstance;
  }

  // The root folder of the user extras (user true) or of the factory extras; nothing is
  // created. An empty path when the product is not known.
  QVQtPath extrasPath(bool user) const {
    QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);
    if (!layers) return QVQtPath();
    return user ? QVQtPathUtils::getUserExtrasFolderPath(false, layers)
                : QVQtPathUtils::getExtrasFolderPath(false, layers);
  }
};
