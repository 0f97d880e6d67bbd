// The sun flare filter's choice of picture and its centre on the photo.
#include "QVCoreFilterSunFlare.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "render/QVStackTexture.h"

std::shared_ptr<const QVStackTexture> QVCoreFilterSunFlare::loadFlare(const QVCoreStackItem* item) {
  return item ? QVCoreFilterTexturizer::loadPicture(QVCoreFilterTexturizer::kSunFlares,
                                                    QVCoreFilterTexturizer::category(item),
                                                    QVCoreFilterTexturizer::name(item),
                                                    QVCoreFilterTexturizer::user(item))
              : nullptr;
}

void QVCoreFilterSunFlare::center(const QVCoreStackItem* item, float& x, float& y) {
  x = y = 0.5f;
  if (!item) return;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("TexturizerCenter")));
  const _QVPointF at = item->paramQVPointF(key.get());
  if (std::isfinite(at.x)) x = std::clamp(at.x, 0.0f, 1.0f);
  if (std::isfinite(at.y)) y = std::clamp(at.y, 0.0f, 1.0f);
}
