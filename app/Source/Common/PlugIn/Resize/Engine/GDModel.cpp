// The resize stack's fixed identifiers, its bundles' descriptions and the record of what the
// start-up registered.
#include "GDModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace {
QMutex gLock;
QStringList gRegistered;

// One description: its display name, class id, the filters it holds, its category and whether
// the user may switch it off; the six bundles of a resize group are permanent (a reset keeps them).
QJsonObject ResizeBundleDescription(const char* name, const QString& classID, const QStringList& items,
                                    const char* category, const char* categoryTitle, bool canDisable,
                                    bool permanent = true) {
  QJsonObject bundle;
  bundle.insert("id", classID);
  bundle.insert("group", GDModel::kGroupResize);
  bundle.insert("name", QCoreApplication::translate("GDModel", name));
  bundle.insert("items", QJsonArray::fromStringList(items));
  bundle.insert("canDisable", canDisable);
  // What can be switched off starts off, and a reset switches it off again.
  bundle.insert("enabled", !canDisable);
  bundle.insert("permanent", permanent);
  bundle.insert("hidden", true);
  bundle.insert("styleCategoryID", QString::fromLatin1(category));
  bundle.insert("styleCategoryName", QCoreApplication::translate("GDModel", categoryTitle));
  return bundle;
}
}  // namespace

const QStringList& GDModel::bundleClassIDs() {
  static const QStringList ids = {kBundleDocumentSize, kBundleAlgorithm, kBundleSharpening,
                                  kBundleFilmGrain,    kBundleTiling,    kBundleGalleryWrap};
  return ids;
}

QByteArray GDModel::createResizeBundleInfoMgr() {
  QJsonArray bundles;
  bundles.append(
      ResizeBundleDescription("Photo Size", kBundleDocumentSize,
                              {QStringLiteral("QVCoreFilterRotationTransform"), QStringLiteral("GDFilterCrop")},
                              "resizing", "Resizing", false));
  bundles.append(ResizeBundleDescription(
      "Sharpening", kBundleSharpening,
      {QStringLiteral("QVCoreFilterSharpenHighPass"), QStringLiteral("QVCoreFilterSharpenProgressive"),
       QStringLiteral("QVCoreFilterUnsharpMask"), QStringLiteral("QVCoreFilterProtectColors")},
      "sharpening", "Sharpening", true));
  bundles.append(ResizeBundleDescription("Film Grain", kBundleFilmGrain, {QStringLiteral("QVCoreFilterFilmGrain")},
                                         "film_grain", "Film Grain", true));
  bundles.append(ResizeBundleDescription("Tiling", kBundleTiling, {}, "resizing", "Resizing", true));
  bundles.append(ResizeBundleDescription("Gallery Wrap", kBundleGalleryWrap, {}, "resizing", "Resizing", true));
  bundles.append(ResizeBundleDescription("Settings", kBundleAlgorithm, {}, "resizing", "Resizing", false));
  bundles.append(ResizeBundleDescription("Pixel Dimensions", QStringLiteral("bundle_pixel_dimensions_resize"), {},
                                         "resizing", "Resizing", true, false));
  QJsonObject group;
  group.insert("id", kGroupResize);
  group.insert("weight", kGroupResizeWeight);
  group.insert("permanent", true);
  QJsonObject root;
  root.insert("groups", QJsonArray{group});
  root.insert("bundles", bundles);
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QStringList GDModel::registered() {
  QMutexLocker hold(&gLock);
  return gRegistered;
}

void GDModel::setRegistered(const QStringList& ids) {
  QMutexLocker hold(&gLock);
  gRegistered = ids;
}
