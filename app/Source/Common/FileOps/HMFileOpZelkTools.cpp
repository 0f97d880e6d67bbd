// A settings sidecar found beside its photo under the photo's stem and the settings extension.
#include "HMFileOpZelkTools.h"

#include <QFileInfo>
#include <QSet>

#include "HMFileOpItemGroup.h"
#include "HMFileUtils.h"
#include "QVNDService.h"

// Finds a photo's settings sidecar on disk by name and adds it to an operation's groups as a
// companion item. sidecarOf builds the path from the photo's stem and returns it when something
// lies there; takeAlong asks it about a group's leading photo and derives the target from the
// other end of that photo's move, with fromFinal choosing the direction. No file is moved here,
// the groups just grow.
QString HMFileOpZelkTools::sidecarOf(const QString& photoPath) {
  const QFileInfo photo(photoPath);
  const QString settings = photo.absolutePath() + QLatin1Char('/') + HMFileUtils::stemOf(photo.fileName()) +
                           QVNDService::kSidecarExtension;
  return settings != photoPath && HMFileUtils::taken(settings) ? settings : QString();
}

void HMFileOpZelkTools::takeAlong(QList<HMFileOpItemGroup>& groups, bool fromFinal) {
  // What the groups carry already, a twin's group included (a raw and its JPEG share one sidecar).
  QSet<QString> carried;
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items) carried.insert(fromFinal ? item.finalPath : item.sourcePath);
  for (HMFileOpItemGroup& group : groups) {
    if (group.items.isEmpty() || group.items.first().role != 1 || group.items.first().folder) continue;
    const HMFileOpItem& photo = group.items.first();
    const QString here = fromFinal ? photo.finalPath : photo.sourcePath;
    const QString there = fromFinal ? photo.sourcePath : photo.finalPath;
    if (here.isEmpty() || there.isEmpty()) continue;
    const QString sidecar = sidecarOf(here);
    if (sidecar.isEmpty() || carried.contains(sidecar)) continue;
    const QFileInfo landing(there);
    // With fromFinal, a photo renamed from A.jpg to B.jpg has its sidecar B.zelk bound for A.zelk.
    const QString target = landing.absolutePath() + QLatin1Char('/') + HMFileUtils::stemOf(landing.fileName()) +
                           QVNDService::kSidecarExtension;
    if (HMFileUtils::taken(target)) continue;
    HMFileOpItem item;
    item.role = 2;
    (fromFinal ? item.finalPath : item.sourcePath) = sidecar;
    (fromFinal ? item.sourcePath : item.finalPath) = target;
    // Recorded at once, so that a later group whose photo has the same stem does not take the
    // sidecar a second time.
    carried.insert(sidecar);
    group.items.append(item);
  }
}
