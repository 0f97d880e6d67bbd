// The resize stack's identifiers as the edit-stack model knows them (the layer, the group and the
// six bundle class ids of a resize group in their fixed order) and the descriptions of its bundles.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class GDModel {
 public:
  static inline const QString kLayerDoc = QStringLiteral("layer_doc_resize");
  static inline const QString kGroupResize = QStringLiteral("group_resize");
  static inline const QString kBundleDocumentSize = QStringLiteral("bundle_document_size_resize");
  static inline const QString kBundleAlgorithm = QStringLiteral("bundle_algorithm_resize");
  static inline const QString kBundleSharpening = QStringLiteral("bundle_sharpening_resize");
  static inline const QString kBundleFilmGrain = QStringLiteral("bundle_film_grain_resize");
  static inline const QString kBundleTiling = QStringLiteral("bundle_tiling_resize");
  static inline const QString kBundleGalleryWrap = QStringLiteral("bundle_gallery_wrap_resize");
  // No bundle: neither registered nor described.
  static inline const QString kBundleEmpty = QStringLiteral("bundle_empty_resize");
  static constexpr int kGroupResizeWeight = 1000;

  static QString layerClassID() { return kLayerDoc; }
  static QString groupClassID() { return kGroupResize; }
  // Document size, algorithm, sharpening, film grain, tiling, gallery wrap.
  static const QStringList& bundleClassIDs();
  // The resize group and the descriptions of its bundle kinds (display names translated), in the
  // edit-stack registry's JSON form: what the start-up registers.
  static QByteArray createResizeBundleInfoMgr();
  // What the start-up registered: the bundle ids in order, then the crop filter's class.
  static QStringList registered();
  static void setRegistered(const QStringList& ids);
};
