// The migration's brushes: each host brush correction an adjustment layer whose mask is painted
// with the correction's dabs.
#include "HMMigrationStackFactory.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackMaskGroup.h"
#include "QVLog.h"

namespace {
// The centre weights at which the feather is 0, 0.1 ... 1.
constexpr float kCenterWeights[11] = {1.0f,     0.700028f, 0.509608f, 0.344164f, 0.243546f, 0.162438f,
                                      0.106068f, 0.070304f, 0.035858f, 0.014927f, 0.0f};

double BrushNumber(const QVariantMap& map, const char* key) {
  const double v = map.value(QLatin1String(key)).toString().toDouble();
  return std::isfinite(v) ? v : 0.0;
}

// One dab into the grey mask: full strength inside the inner radius, falling to nothing at the
// outer; painting in raises pixels to it, painting out lowers them by it.
void PaintDab(QImage& mask, QPointF at, float inner, float outer, float strength, bool paintIn) {
  // The negated test also turns away a NaN radius, which a plain outer <= 0 would let through.
  if (!(outer > 0.0f)) return;
  // The dab's box is clipped to the mask, which keeps every write below inside the scan line. A
  // dab wholly outside leaves an empty range and paints nothing.
  const int x0 = std::max(0, int(std::floor(at.x() - outer))), x1 = std::min(mask.width() - 1, int(std::ceil(at.x() + outer)));
  const int y0 = std::max(0, int(std::floor(at.y() - outer))), y1 = std::min(mask.height() - 1, int(std::ceil(at.y() + outer)));
  for (int y = y0; y <= y1; ++y) {
    uchar* line = mask.scanLine(y);
    for (int x = x0; x <= x1; ++x) {
      const float d = float(std::hypot(x + 0.5 - at.x(), y + 0.5 - at.y()));
      if (d >= outer) continue;
      // With inner 10 and outer 20, a pixel 15 away gets weight 0.5; at strength 0.8 that is an
      // amount of 102.
      const float w = d <= inner ? 1.0f : (outer - d) / std::max(1e-6f, outer - inner);
      const int amount = int(std::lround(255.0f * std::clamp(w * strength, 0.0f, 1.0f)));
      // Painting in takes the larger value, so overlapping dabs of one stroke do not build up.
      // Painting out subtracts, so overlapping dabs there do add up.
      line[x] = uchar(paintIn ? std::max(int(line[x]), amount) : std::max(0, int(line[x]) - amount));
    }
  }
}
}  // namespace

// Inverts the falling weight table by linear interpolation. For 0.5 the search stops at k = 3
// (0.344164), and the result lies between 0.3 and 0.2, at about 0.206.
float HMMigrationStackFactory::lrBrushCenterweightToFeather(float x) {
  x = std::clamp(std::isfinite(x) ? x : 0.0f, 0.0f, 1.0f);
  int k = 0;
  while (k < 10 && x < kCenterWeights[k]) ++k;
  // Only a weight of 1 stops at the first entry; leaving here also keeps k - 1 inside the table.
  if (k == 0) return 0.0f;
  const float ek = k / 10.0f, eBefore = (k - 1) / 10.0f;
  return ek + (eBefore - ek) * (x - kCenterWeights[k]) / (kCenterWeights[k - 1] - kCenterWeights[k]);
}

int HMMigrationStackFactory::applyPaintBasedCorrections(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const QVariant list = payload.crs.value(QStringLiteral("PaintBasedCorrections"));
  if (list.metaType().id() != QMetaType::QVariantList) return 0;
  const QVariantList corrections = list.toList().mid(0, kMaxCorrections);
  const QSize size = hostPhotoSize(payload);
  if (corrections.isEmpty() || size.isEmpty()) return 0;
  const int orientation = xmpOrientation(payload);
  const QSizeF shown = orientedSize(QSizeF(size), orientation);
  const QSize maskSize = QVCoreStackMaskGroup::pixelsSizeFor(shown.toSize());
  if (maskSize.isEmpty()) return 0;
  // One scale serves both axes and the radii, so dabs stay round in the mask.
  const double scale = maskSize.width() / shown.width();
  // Radii are fractions of the longer side, which is the same before and after orientation.
  const double longer = std::max(size.width(), size.height());
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  for (const QVariant& entry : corrections) {
    const QVariantMap correction = entry.toMap();
    QVCoreStackBundle* bundle = nullptr;
    if (int err = makeAdjustmentsGroup(stack, correction, absoluteWhiteBalance(payload), bundle)) return err;
    QVCoreStackMaskGroup* maskGroup = bundle->maskGroup();
    if (!maskGroup) return 1026;
    QImage mask(maskSize, QImage::Format_Grayscale8);
    // A QImage made from a size holds undefined pixels, and the dabs only raise or lower what is
    // there.
    mask.fill(0);
    const QVariant masks = correction.value(QStringLiteral("CorrectionMasks"));
    for (const QVariant& m : masks.toList()) {
      const QVariantMap brush = m.toMap();
      const QVariant dabs = brush.value(QStringLiteral("Dabs"));
      if (dabs.metaType().id() != QMetaType::QStringList && dabs.metaType().id() != QMetaType::QVariantList) continue;
      const double radius = std::clamp(BrushNumber(brush, "Radius"), 0.0, 1.0) * longer;
      const float feather = lrBrushCenterweightToFeather(float(BrushNumber(brush, "CenterWeight")));
      const float value = float(BrushNumber(brush, "MaskValue"));
      // A value of 0 marks an erasing brush, which works at full strength; a positive value is the
      // strength of painting in.
      const bool paintIn = value != 0.0f;
      const float strength = value > 0.0f ? std::min(value, 1.0f) : 1.0f;
      const QVariantList dabList = dabs.toList().mid(0, kMaxDabs);
      for (const QVariant& dab : dabList) {
        // A dab is three tokens, the last two being its position as fractions of the stored photo.
        // At 6000 x 4000, "0.5 0.25" is (3000, 1000) before orientation.
        const QStringList tokens = dab.toString().split(kBlanks, Qt::SkipEmptyParts);
        if (tokens.size() != 3) continue;
        bool okX = false, okY = false;
        const double x = tokens[1].toDouble(&okX), y = tokens[2].toDouble(&okY);
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) continue;
        const QPointF at = orientedPoint(QPointF(x * size.width(), y * size.height()), QSizeF(size), orientation);
        PaintDab(mask, at * scale, float((1.0 - feather) * radius * scale), float(radius * scale), strength, paintIn);
      }
    }
    // The brushes of a correction share one mask and are painted in list order, so an eraser only
    // affects what came before it.
    maskGroup->setPixels(mask);
  }
  return 0;
}
