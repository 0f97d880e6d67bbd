// The migration's radial and graduated filters: each correction an adjustment layer of its local
// develop values, masked by bugs placed where the host's filter lies in the photo as displayed.
#include "HMMigrationStackFactory.h"

#include <QColor>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVColor.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleAdjustment.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVPreviewBugModel.h"

namespace {
// A side above this counts as unreadable, which sends hostPhotoSize to its second source.
constexpr int kLongestGradientSide = 1000000;

// Hands the code back unchanged so that callers can log and return in one statement. Code 1007 is
// passed on without a log entry.
int GradientStepFailed(int code, const char* what) {
  if (code != 0 && code != 1007) {
    QVLogUTF8("HMMigrationStackFactory: %s failed (%d)\n", what, code);
    QV_LOG_EVENT(code);
  }
  return code;
}

// A correction that lacks a key reads as 0, as does text that is no finite number.
double GradientNumber(const QVariantMap& map, const char* key) {
  const double v = map.value(QLatin1String(key)).toString().toDouble();
  return std::isfinite(v) ? v : 0.0;
}

// Returns 0 for anything unusable. Trimming lets both halves of "6000 x 4000" parse after the
// split at the x.
int GradientSide(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  return ok && v > 0 && v <= kLongestGradientSide ? v : 0;
}

// The list of correction maps under a key, at most kMaxCorrections.
QVariantList GradientCorrectionList(const LRDataPayload& payload, const char* key) {
  const QVariant value = payload.crs.value(QLatin1String(key));
  // Only a true variant list is taken; a lone string or map under the key counts as no
  // corrections.
  if (value.metaType().id() != QMetaType::QVariantList) return {};
  QVariantList list = value.toList();
  if (list.size() > HMMigrationStackFactory::kMaxCorrections) list = list.mid(0, HMMigrationStackFactory::kMaxCorrections);
  return list;
}

QVariantList GradientMaskList(const QVariantMap& correction) {
  const QVariant value = correction.value(QStringLiteral("CorrectionMasks"));
  if (value.metaType().id() != QMetaType::QVariantList) return {};
  // Masks past the number of bugs a mask group may hold are dropped here, so the loops that build
  // bugs need no limit of their own.
  return value.toList().mid(0, QVCoreStackMaskGroup::kMaxBugs);
}

// Without bugs the mask group is left as it was created, and that counts as success. The size
// given must be that of the displayed photo, since the bugs are placed in its fractions.
int StoreBugs(QVCoreStackBundle* bundle, const std::vector<QVPreviewBugModelHolder>& bugs, QSizeF shown) {
  if (bugs.empty()) return 0;
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  if (!mask) return GradientStepFailed(1026, "an adjustment without a mask");
  mask->setBugs(bugs, QSize(qRound(shown.width()), qRound(shown.height())));
  return 0;
}
}  // namespace

// Gives the stored size, before orientation. If either side of the first source is unusable, both
// are read again from the second, so a width and a height from different sources are never paired.
// An empty size tells the callers to skip their work.
QSize HMMigrationStackFactory::hostPhotoSize(const LRDataPayload& payload) {
  const QStringList parts = payload.exif.value(QStringLiteral("dimensions")).toString().split(QLatin1Char('x'));
  int w = parts.size() >= 1 ? GradientSide(parts[0]) : 0, h = parts.size() >= 2 ? GradientSide(parts[1]) : 0;
  if (w == 0 || h == 0) {
    w = GradientSide(payload.text(QStringLiteral("pixelWidth")));
    h = GradientSide(payload.text(QStringLiteral("pixelHeight")));
  }
  return w > 0 && h > 0 ? QSize(w, h) : QSize();
}

// Any one of the three signs is enough. The answer decides whether makeAdjustmentsGroup takes the
// local temperature as it is or scales it down.
bool HMMigrationStackFactory::absoluteWhiteBalance(const LRDataPayload& payload) {
  return payload.has(QStringLiteral("Temperature")) || payload.has(QStringLiteral("Tint")) ||
         payload.flag(QStringLiteral("isRaw"));
}

// Builds a group, puts one raw adjustment layer in it and fills in the local values. The layer
// comes back through out, which stays null until the insertion has succeeded. The brush and both
// gradient functions call this first and then fill the layer's mask.
int HMMigrationStackFactory::makeAdjustmentsGroup(PCStackCtrlr* stack, const QVariantMap& correction, bool absolute,
                                                  QVCoreStackBundle*& out) {
  out = nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeAdjustmentGroup(group)) return GradientStepFailed(err, "adjustment group");
  QVCoreStackBundle* bundle = nullptr;
  if (int err = stack->createBundleInstance(PCModel::kBundleAdjustmentRaw, bundle))
    return GradientStepFailed(err, "adjustment layer");
  const int err = stack->insertBundleAtIndex(group, bundle, -1);
  // Our own reference is dropped whether or not the insertion worked, so no path leaks it. After
  // success the group keeps the layer alive, and callers must not release the pointer they get.
  bundle->Release();
  if (err) return GradientStepFailed(err, "adjustment layer");
  out = bundle;
  // The host's local exposure is in stops, as ours; the others are on -1..1 in both.
  const struct {
    const char* host;
    const char* ours;
  } values[] = {{"LocalExposure2012", "AdjustmentRawExposure"}, {"LocalContrast2012", "AdjustmentRawContrast"},
                {"LocalHighlights2012", "AdjustmentRawHilites"}, {"LocalShadows2012", "AdjustmentRawShadows"},
                {"LocalWhites2012", "AdjustmentRawWhites"},      {"LocalBlacks2012", "AdjustmentRawBlacks"},
                {"LocalClarity2012", "AdjustmentRawStructure"},  {"LocalDehaze", "AdjustmentRawDehaze"},
                {"LocalSaturation", "AdjustmentRawSaturation"},  {"LocalTint", "AdjustmentRawTint"}};
  const QString raw = QStringLiteral("QVCoreFilterAdjustmentRaw");
  // Each of the ten parameters is written, with 0 for a key the correction lacks, so none is left
  // at whatever the new layer started with.
  for (const auto& v : values) setFilterFloat(bundle, raw, QLatin1String(v.ours), float(GradientNumber(correction, v.host)));
  // A relative white balance moves further for the same value: the host's shift is scaled down.
  float temperature = float(GradientNumber(correction, "LocalTemperature"));
  // Warming and cooling shrink differently: -0.5 becomes -0.25, while 0.5 becomes 0.1.
  if (!absolute) temperature *= temperature < 0 ? 0.5f : 0.2f;
  setFilterFloat(bundle, raw, QStringLiteral("AdjustmentRawTemp"), temperature);
  // The toning colour: the hue at the saturation, full value, painted over the layer's area.
  const float hue = float(GradientNumber(correction, "LocalToningHue"));
  const float saturation = float(GradientNumber(correction, "LocalToningSaturation"));
  if (hue > 0 && saturation > 0) {
    if (auto* adjustment = dynamic_cast<QVCoreStackBundleAdjustment*>(bundle)) {
      // fromHsvF wants its parts within 0 to 1, so the hue is wrapped and the saturation capped. A
      // hue of 400 wraps to 40 degrees, about 0.111.
      const QColor colour = QColor::fromHsvF(std::fmod(hue, 360.0f) / 360.0f, std::min(saturation, 1.0f), 1.0f);
      adjustment->setPaintColor(QVColor(int(colour.redF() * 255), int(colour.greenF() * 255),
                                        int(colour.blueF() * 255), 255));
      if (QVCoreStackItem* item = bundle->stackItemWithClassID(raw)) {
        item->setParamInt(CFSTR("AdjustmentRawPaintMode"), 2);
        item->setParamBool(CFSTR("AdjustmentRawPaintOpacity"), true);
      }
    }
  }
  return 0;
}

// Makes one layer per correction and one radial bug per mask. Positions are worked out in stored
// pixels, mapped by the orientation and then divided by the displayed size. An error ends the run,
// and the layers made before it are not taken back here.
int HMMigrationStackFactory::applyRadialGradient(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const QVariantList corrections = GradientCorrectionList(payload, "CircularGradientBasedCorrections");
  if (corrections.isEmpty()) return 0;
  const QSize size = hostPhotoSize(payload);
  if (size.isEmpty()) return 0;  // nowhere to place them
  const int orientation = xmpOrientation(payload);
  const QSizeF shown = orientedSize(QSizeF(size), orientation);
  for (const QVariant& entry : corrections) {
    const QVariantMap correction = entry.toMap();
    QVCoreStackBundle* bundle = nullptr;
    if (int err = makeAdjustmentsGroup(stack, correction, absoluteWhiteBalance(payload), bundle)) return err;
    std::vector<QVPreviewBugModelHolder> bugs;
    for (const QVariant& m : GradientMaskList(correction)) {
      const QVariantMap mask = m.toMap();
      // Edges may lie up to a whole photo outside the frame on either side; the clamp only bounds
      // wild values.
      const double left = std::clamp(GradientNumber(mask, "Left"), -1.0, 2.0);
      const double top = std::clamp(GradientNumber(mask, "Top"), -1.0, 2.0);
      const double right = std::clamp(GradientNumber(mask, "Right"), -1.0, 2.0);
      const double bottom = std::clamp(GradientNumber(mask, "Bottom"), -1.0, 2.0);
      const float angle = float(GradientNumber(mask, "Angle"));
      float f = std::clamp(float(GradientNumber(mask, "Feather")) / 100.0f, 0.0f, 1.0f);
      // The ellipse's box, turned about its own centre, in the displayed photo (not held to it:
      // an ellipse may reach past the edges).
      const double w0 = (right - left) * size.width(), h0 = (bottom - top) * size.height();
      const QPointF centreStored((left + right) / 2 * size.width(), (top + bottom) / 2 * size.height());
      const QPointF c = orientedPoint(centreStored, QSizeF(size), orientation);
      const bool turned = orientation >= 5 && orientation <= 8;
      // A quarter turn is handled by swapping the box's sides, which is why no 90 degrees are
      // added to the angle further down. The absolute value covers boxes whose edges come in
      // reverse order.
      const double w = std::fabs(turned ? h0 : w0), h = std::fabs(turned ? w0 : h0);
      const float wN = float(w / shown.width()), hN = float(h / shown.height());
      // Taken before the branches below reduce f; both extents depend on the full feather.
      const float fd = f / 3.5f;
      float k1 = 1, k2 = 1;
      // An ellipse more than 1.65 times as long as it is wide loses more of its short side and
      // gets less feather. With w 1000, h 2000 and f 0.5, the ratio is 0.5, k1 becomes 2 and f
      // 0.25. The width then shrinks to about 0.714 of itself and the height to about 0.857.
      if (h > 1.65 * w && h > 0) {
        const float ratio = float(w / h);
        k1 = ratio + 1 + f;
        f -= f * ratio;
      } else if (w > 1.65 * h && w > 0) {
        const float ratio = float(h / w);
        k2 = ratio + 1 + f;
        f -= ratio * f;
      }
      QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
      QVPreviewBugModelSetVertExtentPercent(bug.get(), std::max(0.0f, hN - k2 * hN * fd));
      QVPreviewBugModelSetHorzRadiusPercent(bug.get(), std::max(0.0f, wN - k1 * fd * wN));
      QVPreviewBugModelSetBugCenterRI(bug.get(), {float(c.x() / shown.width()), float(c.y() / shown.height())});
      QVPreviewBugModelSetBugShape(bug.get(), kQVPreviewBugShapeRadial);
      QVPreviewBugModelSetFeatherAmountPercent(bug.get(), f * 0.25f);
      // The host's filter works outside the ellipse unless it is flipped.
      QVPreviewBugModelSetInverted(bug.get(), mask.value(QStringLiteral("Flipped")).toString() != QLatin1String("true"));
      // The sign is turned once for the host's sense of rotation and once more by a mirrored
      // orientation: 30 degrees gives about -0.524 radians in orientation 1 and +0.524 in
      // orientation 2.
      QVPreviewBugModelSetRotationAngle(bug.get(), float(qDegreesToRadians(orientedAngle(-angle, orientation))));
      bugs.push_back(bug);
    }
    // Stored once, after the loop, so that all the ellipses of a correction end up in the same
    // mask.
    if (int err = StoreBugs(bundle, bugs, shown)) return err;
  }
  return 0;
}

// Follows the same path as applyRadialGradient, but each mask becomes a linear bug described by a
// centre, two extents and a rotation.
int HMMigrationStackFactory::applyHorizontalGradient(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const QVariantList corrections = GradientCorrectionList(payload, "GradientBasedCorrections");
  if (corrections.isEmpty()) return 0;
  const QSize size = hostPhotoSize(payload);
  if (size.isEmpty()) return 0;
  const int orientation = xmpOrientation(payload);
  const QSizeF shown = orientedSize(QSizeF(size), orientation);
  for (const QVariant& entry : corrections) {
    const QVariantMap correction = entry.toMap();
    QVCoreStackBundle* bundle = nullptr;
    if (int err = makeAdjustmentsGroup(stack, correction, absoluteWhiteBalance(payload), bundle)) return err;
    std::vector<QVPreviewBugModelHolder> bugs;
    for (const QVariant& m : GradientMaskList(correction)) {
      const QVariantMap mask = m.toMap();
      auto fraction = [&mask](const char* key) { return std::clamp(GradientNumber(mask, key), -1.0, 2.0); };
      // The two ends in fractions of the displayed photo.
      const QPointF z = orientedPoint(QPointF(fraction("ZeroX"), fraction("ZeroY")), QSizeF(1, 1), orientation);
      const QPointF full = orientedPoint(QPointF(fraction("FullX"), fraction("FullY")), QSizeF(1, 1), orientation);
      // The line runs through the middle of the two ends, its band as wide as they lie apart: no
      // effect at the zero end, all of it at the full end and past it. The bug's full side is
      // (sin r, -cos r) of its rotation r.
      const double vx = (full.x() - z.x()) * shown.width(), vy = (full.y() - z.y()) * shown.height();
      // Both extents are fractions of the displayed height. At 6000 x 4000, ends at (0.5, 0.25)
      // and (0.5, 0.75) lie 2000 pixels apart, so each half is 0.25 around the centre (0.5, 0.5).
      const double half = 0.5 * std::hypot(vx, vy) / shown.height();
      const QPointF c = (z + full) / 2;
      QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
      QVPreviewBugModelSetBugCenterRI(bug.get(), {float(c.x()), float(c.y())});
      QVPreviewBugModelSetBugShape(bug.get(), kQVPreviewBugShapeLinear);
      QVPreviewBugModelSetVertTopExtentPercent(bug.get(), float(half));
      QVPreviewBugModelSetVertBotExtentPercent(bug.get(), float(half));
      // Solves (sin r, -cos r) for the direction from the zero end to the full end. Straight down
      // gives r = pi, whose full side is (0, 1).
      QVPreviewBugModelSetRotationAngle(bug.get(), float(std::atan2(vx, -vy)));
      bugs.push_back(bug);
    }
    if (int err = StoreBugs(bundle, bugs, shown)) return err;
  }
  return 0;
}
