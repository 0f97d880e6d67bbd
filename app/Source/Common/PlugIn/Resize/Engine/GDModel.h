// The resize stack's identifiers as the edit-stack model knows them: the layer and group kinds
// and the six bundle class ids of a resize group, in their fixed order.
#pragma once

#include <QString>
#include <QStringList>

class GDModel {
 public:
  static QString layerClassID() { return QStringLiteral("layer_doc_resize"); }
  static QString groupClassID() { return QStringLiteral("group_resize"); }
  // Document size, algorithm, sharpening, film grain, tiling, gallery wrap.
  static const QStringList& bundleClassIDs();
  // What the start-up registered: the bundle ids in order, then the crop filter's class.
  static QStringList registered();
  static void setRegistered(const QStringList& ids);
};
