// Placeholder for the sync connection's photo proxies until catalogue items and rendering land:
// there is no proxy to make.
#include "HMUtils.h"
#include "QVExploreKey.h"

int HMUtils::createProxyForDevivIzuvara(const QVExploreKey&, int, __QVProgress*, const __CFData*& outData) {
  outData = nullptr;
  return kQVResultUnsupported;
}
