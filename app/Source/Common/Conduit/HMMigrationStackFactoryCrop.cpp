// The migration's geometry: the orientation map of host positions and the host's crop with its
// straightening angle as the stack's crop record.
#include "HMMigrationStackFactory.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVLog.h"

namespace {
// A side longer than this is no photo's: the host's size is not used.
constexpr int kLongestHostSide = 1000000;

// Anything outside 1 to 8 counts as 1, the identity, so the callers need no error path.
int KnownOrientation(int orientation) { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

// These four orientations contain a reflection, which reverses the sense of a rotation; the others
// only turn the photo.
bool MirroredOrientation(int orientation) {
  const int o = KnownOrientation(orientation);
  return o == 2 || o == 4 || o == 5 || o == 7;
}

// Failure and a real 0 look alike to the callers: xmpOrientation turns either into 1, and
// applyCrop takes either as no usable size.
int HostInteger(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}
}  // namespace

int HMMigrationStackFactory::xmpOrientation(const LRDataPayload& payload) {
  const QVariant value = payload.xmp.value(QStringLiteral("orientation"));
  return KnownOrientation(HostInteger(value.toString()));
}

// The size is that of the stored photo, before any swap of sides. For orientation 6 at 6000 x
// 4000, (1000, 500) goes to (3500, 1000). The map also works on fractions when given a 1 x 1 size.
QPointF HMMigrationStackFactory::orientedPoint(QPointF p, QSizeF size, int orientation) {
  const double w = size.width(), h = size.height();
  switch (KnownOrientation(orientation)) {
    case 2: return {w - p.x(), p.y()};
    case 3: return {w - p.x(), h - p.y()};
    case 4: return {p.x(), h - p.y()};
    case 5: return {p.y(), p.x()};
    case 6: return {h - p.y(), p.x()};
    case 7: return {h - p.y(), w - p.x()};
    case 8: return {p.y(), w - p.x()};
    default: return p;
  }
}

QSizeF HMMigrationStackFactory::orientedSize(QSizeF size, int orientation) {
  return KnownOrientation(orientation) >= 5 ? size.transposed() : size;
}

float HMMigrationStackFactory::orientedAngle(float degrees, int orientation) {
  return MirroredOrientation(orientation) ? -degrees : degrees;
}

// Turns two opposite corners about the centre in stored pixels, then maps them to the displayed
// photo. At 6000 x 4000, orientation 6, no angle and edges 0.1 and 0.9, the corners land on (3600,
// 600) and (400, 5400), giving a 3200 x 4800 rectangle at (400, 600).
QRectF HMMigrationStackFactory::lrCropToZelkCrop(QSizeF size, int orientation, float left, float top, float right,
                                                 float bottom, float angle, QPointF centre) {
  const double w = size.width(), h = size.height();
  // The pivot is in pixels because a turn in fractions would shear any photo that is not square.
  const QPointF pivot(centre.x() * w, centre.y() * h);
  // QTransform applies the last call first: the pivot moves to the origin, the turn happens, and
  // the pivot moves back.
  QTransform turn;
  turn.translate(pivot.x(), pivot.y());
  turn.rotate(angle);
  turn.translate(-pivot.x(), -pivot.y());
  const QPointF a = orientedPoint(turn.map(QPointF(left * w, top * h)), size, orientation);
  const QPointF b = orientedPoint(turn.map(QPointF(right * w, bottom * h)), size, orientation);
  const QSizeF shown = orientedSize(size, orientation);
  const QRectF whole(QPointF(0, 0), shown);
  // Orientation can swap which corner is left or upper, so the corners are sorted again.
  const QRectF rect = QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  // A crop that misses the photo becomes an empty rectangle, which applyCrop then drops by its
  // size test.
  return rect.intersected(whole);
}

int HMMigrationStackFactory::applyCrop(PCStackCtrlr* stack, const LRDataPayload& payload) {
  if (!payload.flag(QStringLiteral("isCropped"))) return 0;
  if (!stack) return 1005;
  if (logLevel() > 0) QVLogUTF8("HMMigrationStackFactory::applyCrop - > Applying Crop\n");
  const int w = HostInteger(payload.text(QStringLiteral("pixelWidth")));
  const int h = HostInteger(payload.text(QStringLiteral("pixelHeight")));
  if (w <= 0 || h <= 0 || w > kLongestHostSide || h > kLongestHostSide) return 0;
  const int orientation = xmpOrientation(payload);
  const float angle = payload.number(QStringLiteral("CropAngle"));
  auto fraction = [&payload](const char* key) {
    return std::clamp(payload.number(QLatin1String(key)), 0.0f, 1.0f);
  };
  const QRectF rect = lrCropToZelkCrop(QSizeF(w, h), orientation, fraction("CropLeft"), fraction("CropTop"),
                                       fraction("CropRight"), fraction("CropBottom"), -angle, QPointF(0.5, 0.5));
  if (rect.width() < 1.0 || rect.height() < 1.0) return 0;
  QVCoreStackCropInfo info;
  // The current record is read first so that fields not set below keep their values.
  if (int err = stack->cropInfo(info)) return err;
  info.applied = true;
  // The rectangle and the stored angle both start from the negated host angle. If one sign
  // changes, the other must follow.
  info.angle = orientedAngle(-angle, orientation);
  info.rect = _QVRectF{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
  return stack->setCropInfo(info);
}
