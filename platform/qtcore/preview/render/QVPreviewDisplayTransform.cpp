// Converting a preview to a display profile through the shared picture colour transform.
#include "QVPreviewDisplayTransform.h"

#include "QVColorProfile.h"
#include "QVImageColorTransform.h"
#include "QVQtCF.h"

int QVPreviewDisplayTransform::apply(const QString& profileName, QImage* picture) {
  if (profileName.isEmpty() || !picture || picture->isNull()) return 0;
  // The readers give sRGB: a display in sRGB, by its shown name or by its file's, takes the
  // picture as it is (no copies, no transform).
  for (CFStringRef srgb : {kQVColorProfileDisplayNameSRGB, kQVColorProfileNameSRGB})
    if (profileName.compare(QVQtCF::toQString(srgb), Qt::CaseInsensitive) == 0) return 0;
  QVColorProfileRef target = QVImageColorTransform::createProfileNamed(profileName);
  if (!target) return 1016;
  const int err = QVImageColorTransform::convert(nullptr, target, picture);
  QVColorProfileRelease(target);
  return err;
}
