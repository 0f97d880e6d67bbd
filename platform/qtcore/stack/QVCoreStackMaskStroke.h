// One brush stroke painted into a layer mask of 8 or 16 bits: round or tip-shaped dabs along the
// pointer's path with spacing, flow and angle, painted out towards 0 or in towards full; or,
// chiselling, blurring or refining, towards the mask's edge eroded, dilated, blurred or fitted to the photo.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class QVCoreStackMaskStroke {
 public:
  // What a stroke moves the mask towards: full or 0 (painting), the mask eroded or dilated by a
  // disc of `amount` pixels (chisel: paint out removes edge pixels, paint in restores them), or
  // blurred by a Gaussian of sigma `amount` (blur: blurMode 0 only lowers the mask, 1 only raises
  // it, 2 takes the blur as it is), or fitted to the photo's colours under each dab (refine: a
  // pixel moves towards full where its colour in the guide is nearer the inside's of the dab's two
  // mean colours (the one mostly under the mask) than the outside's, towards 0 where it is nearer
  // the outside's, softly between; blurMode as for the blur; a dab with
  // no pixel on one side, or a stroke without a guide, changes nothing).
  enum Kind { kPaint = 0, kChisel = 1, kBlur = 2, kRefine = 3 };

  struct Brush {
    Brush() = default;
    Brush(float radius_, float hardness_, float opacity_, bool paintIn_)
        : radius(radius_), hardness(hardness_), opacity(opacity_), paintIn(paintIn_) {}
    float radius = 50.0f;   // in mask pixels (at least half a pixel)
    float hardness = 0.5f;  // 0: soft from the centre out, 1: a hard edge (round dabs only)
    float opacity = 1.0f;   // 0..1: how far the stroke moves the mask towards its end
    bool paintIn = false;   // towards full, else towards 0
    // 0..1: how far each dab moves a pixel's coverage towards the dab's own; overlapping dabs
    // build up to the opacity, never past it.
    float flow = 1.0f;
    // The distance between dabs as a share of the brush's diameter (0.01..1); 0: a quarter of
    // the radius.
    float spacing = 0.0f;
    // Degrees the tip is turned by (a round dab looks the same at any angle).
    float angle = 0.0f;
    // The tip's shape: grey, white painting fully, scaled to the brush's diameter. Null: round.
    QImage tip;
    // Smart (edge-aware) painting: each dab paints a pixel fully where its CIE Lab colour in the
    // guide lies within `threshold` of the colour under the dab's centre, not at all beyond
    // `threshold + transition`, linearly between. The guide is the photo at the mask's size
    // (any RGB format); a null guide or a guide of another size paints as a plain brush.
    bool smart = false;
    float threshold = 4.0f;
    float transition = 10.0f;
    QImage guide;
    Kind kind = kPaint;
    float amount = 0.0f;
    int blurMode = 2;
  };

  // The whole mask (8-bit grey) chiselled or blurred as the brush says (its kind, amount,
  // paintIn and blurMode); a painting brush gives the mask as it is; null for a null mask or when
  // the OpenCV module cannot be loaded.
  static QImage edgeTarget(const QImage& mask, const Brush& brush);

  // The stroke starts from before (a 16-bit grey mask stays 16-bit when painting, anything else
  // is made 8-bit grey), or, for a null mask, from an 8-bit one that shows the whole layer of
  // size. A mask that cannot be made (or chiselled or blurred) leaves the stroke empty (isNull).
  QVCoreStackMaskStroke(const QImage& before, const QSize& size, const Brush& brush);

  bool isNull() const { return fMask.isNull(); }
  // Dabs from the last point to this one, spaced by the brush's spacing (the first point is one
  // dab), in mask pixels; points off the mask paint only the part of their dab on it. sizeScale
  // and opacityScale (0..1, from a pen's pressure) scale the radius and opacity of the dabs up to
  // this point. The part of the mask that changed (empty when none did); dabRects() holds each
  // dab's changed part. Each pixel keeps the coverage the stroke's dabs built up, so a stroke
  // crossing itself never paints past its opacity.
  QRect addPoint(QPointF at, float sizeScale = 1.0f, float opacityScale = 1.0f);
  const std::vector<QRect>& dabRects() const { return fDabRects; }
  // The mask with the stroke so far, and the mask it started from.
  const QImage& mask() const { return fMask; }
  const QImage& before() const { return fBefore; }
  Kind kind() const { return fBrush.kind; }
  // The undo step's text of a stroke of the kind: "Mask Brush", "Chisel Brush", "Blur Brush",
  // "Refine Brush".
  static const char* stepText(Kind kind);
  bool sixteenBit() const { return fMask.format() == QImage::Format_Grayscale16; }
  // Whether any pixel differs from the mask it started from.
  bool changed() const { return fChanged; }

 private:
  void dab(QPointF centre, float radius, float opacity, QRect& dirty);
  // Refine: the Lab colours of the guide under a dab's disc that stand for inside and outside the
  // mask: the two means of its colours, the inside's the one whose pixels lie at half or more of
  // the mask it started from the more often; false when either side of the mask has no pixel or
  // the colours do not part.
  bool refineMeans(QPointF centre, double radius, int x0, int x1, int y0, int y1, double inside[3],
                   double outside[3]) const;
  // The tip's coverage 0..1 at an offset from the dab's centre, in dab radii, turned back by the
  // angle.
  double tipCoverage(double dx, double dy, double radius) const;

  Brush fBrush;
  QImage fBefore;
  QImage fMask;
  QImage fTip;                       // the brush's tip as 8-bit grey, null for a round brush
  QImage fTarget;                    // chisel and blur: the mask the dabs move towards
  std::vector<uint16_t> fCoverage;   // per mask pixel, the stroke's coverage 0..65535
  std::vector<QRect> fDabRects;
  double fCos = 1.0, fSin = 0.0;
  QPointF fLast;
  bool fHasLast = false;
  bool fChanged = false;
};
