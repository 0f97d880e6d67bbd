// The edit handed back to the system photo library's editing extension: the flattened edit in
// the document's profile (a ProPhoto 2.2 document takes the profile the edit options name) into
// the target layer.
#include "HMSettings.h"
#include "KTZDoc.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImageColorTransform.h"
#include "QVQtCF.h"

int PCPlugin::burnApplePhotosConduit(KTZDoc* doc) {
  if (!doc || !doc->nativeDoc()) return 1005;
  if (!fDocCtrlr) return 1026;
  // The library hands over ProPhoto 2.2, which it does not take back: the profile the stored
  // edit options name, else the working space, becomes the document's.
  QVColorProfileRef profile = doc->colorProfile();
  QVColorProfileRef chosen = nullptr;
  if (profile && QVQtCF::toQString(QVColorProfileGetICCName(profile))
                         .compare(QVQtCF::toQString(kQVColorProfileNameProPhoto22), Qt::CaseInsensitive) == 0) {
    const HMSettings* settings = HMSettings::sharedInstance();
    QString name = settings->docEditOptions().colorProfile;
    if (name.isEmpty()) name = settings->workingColorSpace();
    chosen = QVImageColorTransform::createProfileNamed(name);
    if (chosen) {
      QVDocSetColorProfile(doc->nativeDoc(), chosen);
      profile = chosen;
    }
  }
  QVImageRef image = nullptr;
  int err = createQVImage100(profile, 0, 0, image);
  if (chosen) QVColorProfileRelease(chosen);
  if (err) return err;
  const int target = doc->targetLayer();
  if (target == -1) {
    int made = -1;
    err = doc->makeNewLayer(QStringLiteral("temp"), 0, 0, image, nullptr, made);
    if (err == 0) doc->setTargetLayer(made);
  } else {
    err = doc->updateLayerWithNewImage(target, image, QVImageGetBounds(image));
  }
  QVImageRelease(image);
  if (err == 0) doc->setDocDirty(true);
  return err;
}
