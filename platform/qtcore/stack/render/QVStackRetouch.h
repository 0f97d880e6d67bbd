// The retouch strokes over the photo's own pixels: heal (a source's detail laid into the tone
// around the stroke), clone (a source's pixels copied) and erase (the area filled from about it).
#pragma once

#include <cstdint>
#include <vector>

#include "QVCoreTypes.h"
#include "QVImage.h"

namespace stackretouch {

struct Stroke {
  enum class Kind : int32_t { kHeal = 0, kClone = 1, kErase = 2 };
  // How a heal takes its source: blended into the tone about the stroke (heal, and copy, whose
  // painted area was the source), copied as it is (stamp), or blended and its own place filled
  // from about it (move).
  enum class Mode : int32_t { kHeal = 0, kStamp = 1, kCopy = 2, kMove = 3 };
  Kind kind = Kind::kHeal;
  Mode mode = Mode::kHeal;  // heal strokes only
  // An erase's fill: 0 the Navier-Stokes inpainting, 1 Telea's (without OpenCV: the membrane).
  int32_t inpaint = 1;
  // x, y pairs in the full sensor frame (continuous: a pixel's centre at +0.5), not turned.
  std::vector<float> path;
  float radius = 20.0f;  // full-frame pixels
  // A pen's stroke: the radius at each point of the path (full-frame pixels, each within radius);
  // empty: radius all along.
  std::vector<float> radii;
  float feather = 0.5f;  // 0: a hard edge, 1: soft from the path out
  float opacity = 1.0f;  // 0..1
  float dx = 0, dy = 0;  // heal and clone: a point's pixels come from the point plus this offset
  // Heal and clone: the source mirrored about the middle of the stroke's box, left to right (1),
  // top to bottom (2) or both (3).
  int32_t flip = 0;
  // Heal and clone: the source read through a scale (each side; above 1 a larger area is drawn
  // into the stroke) and a turn (degrees, clockwise on the photo) about the middle of the stroke's
  // box moved by the offset; 1, 1 and 0 read the source as it lies.
  float scaleX = 1.0f, scaleY = 1.0f;
  float angle = 0.0f;
  bool transformed() const { return kind != Kind::kErase && (scaleX != 1.0f || scaleY != 1.0f || angle != 0.0f); }
  bool operator==(const Stroke& o) const {
    return kind == o.kind && mode == o.mode && inpaint == o.inpaint && path == o.path && radius == o.radius && radii == o.radii && feather == o.feather && opacity == o.opacity &&
           dx == o.dx && dy == o.dy && flip == o.flip && scaleX == o.scaleX && scaleY == o.scaleY && angle == o.angle;
  }
};

// The part of the full frame a stroke reads or paints: its path's box grown by its radius,
// united with that box as its source reads it (moved, scaled and turned; heal and clone); empty
// without a path.
_QVRectF Area(const Stroke& stroke);

// How much of a stroke reaches a point at distance d from its path: 1 within the feather's inner
// radius, 0 from the radius out, a smooth step between; times the opacity.
float Coverage(const Stroke& stroke, double radius, double d);

// The strokes in order over a copy of a 16-bit level (kx, ky: its pixels per full-frame pixel):
// a heal solves the membrane of the difference between the pixels under the stroke and its source
// along the stroke's edge (so the source's detail takes the surrounding tone; a stamp leaves the
// difference out, a move then fills its source from about it), a clone copies the source over, an
// erase fills what it covers from the pixels about it (OpenCV's inpainting). out: a new image (one reference); 1005
// for a level that is not 16-bit, or the image library's code.
int Apply(QVImageRef level, double kx, double ky, const std::vector<Stroke>& strokes, QVImageRef& out);

// A source for a blemish or heal stroke: of the offsets 2.2 to 4 radii around the stroke (OpenCV's
// best template match of the ring about the stroke, and two rings of eight offsets), the one whose
// surroundings look most like the stroke's and whose inside is the most even and nearest their tone
// (never a neighbouring spot); dx, dy in full-frame pixels. 0; 1005 for a level that is not 16-bit or an empty path, or the library's code.
int ChooseSource(QVImageRef level, double kx, double ky, const std::vector<float>& path, float radius, float& dx,
                 float& dy);

}  // namespace stackretouch
