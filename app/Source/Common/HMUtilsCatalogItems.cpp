// Questions about catalogued photos that the cloud connection asks back: the editable proxy of
// a photo and the scale it is made at.
#include "HMUtils.h"
#include "QVExploreKey.h"

double HMUtils::proxyScale(int longSide) {
  // Unknown dimensions (an album, a folder, no metadata): half the size.
  if (longSide <= 0) return 0.5;
  double scale = 0.5;
  if (longSide <= 3999)
    scale = 2000.0 / longSide;
  else if (longSide >= 8002)
    scale = 4000.0 / longSide;
  return scale < 1.0 ? scale : 1.0;
}

int HMUtils::createProxyForDevivIzuvara(const QVExploreKey&, int, __QVProgress*, const __CFData*& outData) {
  // The stack's document saver renders the proxy; until it is built there is no proxy to make.
  outData = nullptr;
  return kQVResultUnsupported;
}
