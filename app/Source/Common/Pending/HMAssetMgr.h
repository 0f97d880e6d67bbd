// Stand-in of the extras (asset) manager until it is built: the roots of the user and the
// factory extras of the layered-editor product, taken from the path service, and the listeners
// registered on its message bus (the bus itself comes later: registrations are only kept).
#pragma once

#include <QList>

#include <memory>
#include <vector>

#include "KTZAssetMgr.h"
#include "QVStandInJournal.h"

#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

// Takes the asset messages of the bus in batches: none arrive until the bus exists.
class HMAssetMgrListener {};

class HMAssetMgr : public KTZAssetMgr {
 public:
  static HMAssetMgr* sharedInstance() {
    static HMAssetMgr sInstance;
    return &sInstance;
  }

  // Registers listener on the asset messages' bus, delivered at most once every intervalMs
  // (journalled). User-interface thread.
  void addListener(std::unique_ptr<HMAssetMgrListener> listener, int intervalMs) {
    QVStandInJournal::started(QStringLiteral("HMAssetMgrListener"), QStringLiteral("HMAssetMgr::addListener"));
    fListeners.push_back(std::move(listener));
    fIntervals.append(intervalMs);
  }
  // The delivery intervals of the registrations so far, oldest first.
  const QList<int>& listenerIntervals() const { return fIntervals; }

  // The root folder of the user extras (user true) or of the factory extras; nothing is
  // created. An empty path when the product is not known.
  QVQtPath extrasPath(bool user) const {
    QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);
    if (!layers) return QVQtPath();
    return user ? QVQtPathUtils::getUserExtrasFolderPath(false, layers)
                : QVQtPathUtils::getExtrasFolderPath(false, layers);
  }

 private:
  std::vector<std::unique_ptr<HMAssetMgrListener>> fListeners;
  QList<int> fIntervals;
};
