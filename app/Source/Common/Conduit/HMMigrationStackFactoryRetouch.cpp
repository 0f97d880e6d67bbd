// The migration's spots: the host's heal and clone spots as retouch strokes, kept like the
// retouch tools' strokes in the photo as stored.
#include "HMMigrationStackFactory.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVLog.h"

namespace {
// Turns the host's list of retouch areas into strokes in the stack's retouch group. Each area
// gives the kind, opacity, feather and source point, and each of its masks gives one stroke,
// either a single spot or a brushed path of dabs. Positions arrive as fractions of the photo and
// are scaled to pixels before a stroke is built. Entries that cannot be read are passed over,
// while a failing stack call ends the run with its code.
double SpotNumber(const QVariantMap& map, const char* key) {
  const double v = map.value(QLatin1String(key)).toString().toDouble();
  return std::isfinite(v) ? v : 0.0;
}

int SpotStepFailed(int code, const char* what) {
  if (code != 0 && code != 1007) {
    QVLogUTF8("HMMigrationStackFactory: %s failed (%d)\n", what, code);
    QV_LOG_EVENT(code);
  }
  return code;
}

// One stroke over the points (pixels of the photo as stored) at the end of the retouch group.
int AddSpotStroke(PCStackCtrlr* stack, const QString& kind, const std::vector<float>& points, float radius,
                  float feather, float opacity, _QVPointF offset) {
  // The points are a flat x, y list, so fewer than two values hold no point and there is nothing
  // to draw.
  if (points.size() < 2) return 0;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeRetouchGroup(group)) return SpotStepFailed(err, "retouch group");
  QVCoreStackBundle* made = nullptr;
  if (int err = stack->createBundleInstance(kind, made)) return SpotStepFailed(err, "retouch stroke");
  QVRef<QVCoreStackBundle> bundle(made);
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  // A path the model cannot hold is left out; the other spots still come over.
  if (!item || !item->setParamPath(CFSTR("RetouchPath"), points)) return 0;
  // The values are set before the insertion below, so the stroke enters the group complete.
  item->setParamFloat(CFSTR("RetouchRadius"), radius);
  item->setParamFloat(CFSTR("RetouchFeather"), std::clamp(feather, 0.0f, 1.0f));
  item->setParamFloat(CFSTR("RetouchOpacity"), std::clamp(opacity, 0.0f, 1.0f));
  item->setParamQVPointF(CFSTR("RetouchSourceOffset"), offset);
  if (int err = stack->insertBundleAtIndex(group, bundle.get(), -1)) return SpotStepFailed(err, "retouch stroke");
  return 0;
}
}  // namespace

int HMMigrationStackFactory::applyRetouchCorrections(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const QVariant list = payload.crs.value(QStringLiteral("RetouchAreas"));
  if (list.metaType().id() != QMetaType::QVariantList) return 0;
  // The photo's size is the scale for the fractions below; without it no spot can be placed and
  // none is made.
  const QSize size = hostPhotoSize(payload);
  if (size.isEmpty()) return 0;
  // Radii scale with the longer side whatever the orientation: at 6000 by 4000 a radius of 0.01 is
  // 60 pixels.
  const double w = size.width(), h = size.height(), longer = std::max(w, h);
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  for (const QVariant& entry : list.toList().mid(0, kMaxCorrections)) {
    const QVariantMap area = entry.toMap();
    QString type = area.value(QStringLiteral("SpotType")).toString();
    // A missing opacity counts as full, but one that is there and unreadable counts as 0. A heal
    // at 0.5 becomes a clone that keeps 0.5; a heal at 0.95 stays a heal and is drawn at 1.
    const float opacity = area.contains(QStringLiteral("Opacity")) ? float(SpotNumber(area, "Opacity")) : 1.0f;
    // A heal of reduced opacity copies, as a clone does.
    if (type == QLatin1String("heal") && opacity < 0.9f) type = QStringLiteral("clone");
    const bool clone = type == QLatin1String("clone");
    if (!clone && type != QLatin1String("heal")) continue;
    const QString kind = clone ? PCModel::kBundleRetouchClone : PCModel::kBundleRetouchErase;
    const float feather = float(SpotNumber(area, "Feather"));
    // An absolute position, made relative to the stroke's first point further down. With the
    // source at x 3000 and the first point at 1500, the stroke's offset in x is 1500.
    const QPointF source(SpotNumber(area, "SourceX") * w, SpotNumber(area, "OffsetY") * h);
    for (const QVariant& m : area.value(QStringLiteral("Masks")).toList().mid(0, kMaxCorrections)) {
      const QVariantMap spot = m.toMap();
      std::vector<float> points;
      double radius = 0;
      if (spot.contains(QStringLiteral("Dabs"))) {
        radius = std::clamp(SpotNumber(spot, "Radius"), 0.0, 1.0) * longer;
        for (const QVariant& dab : spot.value(QStringLiteral("Dabs")).toList().mid(0, kMaxDabs)) {
          QStringList tokens = dab.toString().split(kBlanks, Qt::SkipEmptyParts);
          // A dab reads "d x y"; other entries are skipped and further tokens are ignored. On a
          // photo of 6000 by 4000, "d 0.25 0.5" becomes the point 1500, 2000.
          if (tokens.size() < 3 || tokens.first() != QLatin1String("d")) continue;
          bool okX = false, okY = false;
          const double x = tokens[1].toDouble(&okX), y = tokens[2].toDouble(&okY);
          if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) continue;
          // The range -1..2 lets a centre lie outside the photo by up to its own width or height,
          // yet bounds wild values.
          points.push_back(float(std::clamp(x, -1.0, 2.0) * w));
          points.push_back(float(std::clamp(y, -1.0, 2.0) * h));
        }
      } else {
        radius = std::clamp(SpotNumber(spot, "SizeY"), 0.0, 1.0) * longer;
        points = {float(std::clamp(SpotNumber(spot, "X"), -1.0, 2.0) * w),
                  float(std::clamp(SpotNumber(spot, "Y"), -1.0, 2.0) * h)};
      }
      // Leaves out a mask without a readable point and one with a radius under half a pixel. At a
      // longer side of 6000, a size of 0.00005 is 0.3 pixels and is dropped.
      if (points.empty() || !(radius >= 0.5)) continue;
      // A clone copies from the host's source point; a heal fills from around the spot.
      const _QVPointF offset = clone ? _QVPointF{float(source.x() - points[0]), float(source.y() - points[1])}
                                     : _QVPointF{0.0f, 0.0f};
      if (int err = AddSpotStroke(stack, kind, points, float(radius), feather, clone ? opacity : 1.0f, offset))
        return err;
    }
  }
  return 0;
}
