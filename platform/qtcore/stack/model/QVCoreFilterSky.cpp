// The sky filter's choice of picture, its resets and its lighting colour.
#include "QVCoreFilterSky.h"

#include <QMutex>
#include <QMutexLocker>

#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "render/QVStackSky.h"

namespace {
// Keeps a sky item's picture choice, clears its settings in two separate sets and reads a lighting
// colour from the chosen picture. The item stores category, name and user flag but no path; choice
// works the path out each time through one shared finder, which setFinder installs under a lock.
// updateTextureImage builds on choice and then loads the picture found.
QMutex gSkyFinderLock;
QVCoreFilterSky::Finder& SkyFinder() {
  static QVCoreFilterSky::Finder finder;
  return finder;
}

void SkyResetKeys(QVCoreStackItem* item, std::initializer_list<const char*> keys) {
  // The null check here covers both resets.
  if (!item) return;
  for (const char* key : keys) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    item->resetKey(name.get());
  }
}
}  // namespace

void QVCoreFilterSky::setFinder(Finder finder) {
  QMutexLocker hold(&gSkyFinderLock);
  SkyFinder() = std::move(finder);
}

bool QVCoreFilterSky::find(const QString& category, const QString& name, bool user, QVCoreSkyChoice& out) {
  // Copied under the lock and called outside it, so a finder may take its time or call setFinder
  // without a deadlock.
  Finder finder;
  {
    QMutexLocker hold(&gSkyFinderLock);
    finder = SkyFinder();
  }
  return finder && finder(category, name, user, out);
}

QVCoreSkyChoice QVCoreFilterSky::choice(const QVCoreStackItem* item) {
  QVCoreSkyChoice sky;
  if (!item) return sky;
  sky.category = QVQtCF::toQString(item->paramCFString(CFSTR("SkyCategoryName")));
  sky.name = QVQtCF::toQString(item->paramCFString(CFSTR("SkyTextureName")));
  sky.user = item->paramBool(CFSTR("SkyUserTexture"));
  QVCoreSkyChoice found;
  // Only the path is taken from the finder's answer, so category, name and flag stay as the item
  // has them. A picture that is not found keeps its names with an empty path. An empty category
  // skips the search.
  if (!sky.category.isEmpty() && find(sky.category, sky.name, sky.user, found)) sky.path = found.path;
  return sky;
}

// sky.path is not written; choice looks it up again from these three values.
void QVCoreFilterSky::setChoice(QVCoreStackItem* item, const QVCoreSkyChoice& sky) {
  if (!item) return;
  QVQtCF::Ref<CFStringRef> category(QVQtCF::createString(sky.category));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(sky.name));
  item->setParamCFString(CFSTR("SkyCategoryName"), category.get());
  item->setParamCFString(CFSTR("SkyTextureName"), name.get());
  item->setParamBool(CFSTR("SkyUserTexture"), sky.user);
}

void QVCoreFilterSky::resetSky(QVCoreStackItem* item) {
  // The keys of the picture choice are not in this list, so the chosen sky stays.
  SkyResetKeys(item, {"SkyShiftHorizon", "SkyOpacity", "SkyScale", "SkyLevel", "SkyFlipHorizontal", "SkyWarmth",
                      "SkyBrightness", "SkyHaze", "SkyBlurAmount", "SkyBlurAngle"});
}

void QVCoreFilterSky::resetForeground(QVCoreStackItem* item) {
  SkyResetKeys(item, {"SkyLightingEnable", "SkyLightingMode", "SkyLightingColor", "SkyLightingAmount",
                      "SkyLightingEdges", "SkyLightingDistance", "SkyReflectionEnable", "SkyReflectionMode",
                      "SkyReflectionAmount", "SkyReflectionShift"});
}

bool QVCoreFilterSky::updateTextureImage(const QVCoreStackItem* item, _QVVec3F& lighting) {
  const QVCoreSkyChoice sky = choice(item);
  // lighting is written only on success; with no path or no texture it keeps the caller's value.
  if (sky.path.isEmpty()) return false;
  const std::shared_ptr<const stacksky::Texture> texture = stacksky::LoadTexture(sky.path, 0.0f, 0);
  if (!texture) return false;
  lighting = {texture->lighting[0], texture->lighting[1], texture->lighting[2]};
  return true;
}
