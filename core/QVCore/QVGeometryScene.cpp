// Layer placements and preview scenes of the geometry values: identities,
// comparisons, magnification changes and the pixel edges of a scene.
#include <cstdint>

#include "QVGeometry.h"
#include "QVLog.h"

namespace {

// t(product + 0.5): the product in single precision, the half added in double.
inline int32_t RoundEdge(float product) { return static_cast<int32_t>(static_cast<double>(product) + 0.5); }

}  // namespace

extern "C" {

QVOrientation QVOrientationIdentity(void) { return {0, 0, 1, 1, 0, 0, 0}; }
QVPreviewScene QVPreviewSceneIdentity(void) { return {0, 0, 0, 0, 1, 1}; }

bool QVOrientationEqual(const QVOrientation* a, const QVOrientation* b) {
  if (!a || !b) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return a->translationX == b->translationX && a->translationY == b->translationY && a->scaleX == b->scaleX &&
         a->scaleY == b->scaleY && a->centerX == b->centerX && a->centerY == b->centerY && a->angle == b->angle;
}

bool QVPreviewSceneIsEqual(const QVPreviewScene* a, const QVPreviewScene* b) {
  if (!a || !b) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height &&
         a->magnificationX == b->magnificationX && a->magnificationY == b->magnificationY;
}

void QVPreviewSceneSetMag(QVPreviewScene* scene, float magnification) {
  if (!scene) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  scene->magnificationX = magnification;
  scene->magnificationY = magnification;
}

void QVPreviewSceneNormalizeToMag(QVPreviewScene* scene, float magnificationX, float magnificationY) {
  if (!scene) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  const float fx = scene->magnificationX / magnificationX;
  const float fy = scene->magnificationY / magnificationY;
  scene->x *= fx;
  scene->width *= fx;
  scene->y *= fy;
  scene->height *= fy;
  scene->magnificationX = magnificationX;
  scene->magnificationY = magnificationY;
}

int32_t QVPreviewSceneGetLeftCol(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return RoundEdge(s->x * s->magnificationX);
}
int32_t QVPreviewSceneGetRightCol(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return RoundEdge((s->x + s->width) * s->magnificationX);
}
int32_t QVPreviewSceneGetTopRow(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return RoundEdge(s->y * s->magnificationY);
}
int32_t QVPreviewSceneGetBottomRow(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return RoundEdge((s->y + s->height) * s->magnificationY);
}
int32_t QVPreviewSceneGetNumCols(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return QVPreviewSceneGetRightCol(s) - QVPreviewSceneGetLeftCol(s);
}
int32_t QVPreviewSceneGetNumRows(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return QVPreviewSceneGetBottomRow(s) - QVPreviewSceneGetTopRow(s);
}
_QVRect QVPreviewSceneGetQVRect(const QVPreviewScene* s) {
  if (!s) {
    QV_LOG_EVENT(kQVResultBadParam);
    return {0, 0, 0, 0};
  }
  return {QVPreviewSceneGetLeftCol(s), QVPreviewSceneGetTopRow(s), QVPreviewSceneGetNumCols(s),
          QVPreviewSceneGetNumRows(s)};
}

}  // extern "C"
