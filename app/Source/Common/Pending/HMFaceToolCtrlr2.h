// The face tool: the user drags a rectangle around a face on the preview; let go, it hands the
// rectangle over in photo pixels at 100 % for the face it was given (a portrait bundle's skin).
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class QPainter;
class QVCoreStackBundle;
class QVCoreStackItem;
class QVCoreViewController;
class QVCoreViewOverlayTool;

class HMFaceToolCtrlr2 : public QObject {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  // A drag shorter than this many view points on either side is a click: it marks no face.
  static constexpr double kShortestSide = 4.0;

  HMFaceToolCtrlr2();
  ~HMFaceToolCtrlr2() override;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller);
  // The face being marked: the portrait bundle's skin enhancer and the bundle (references held).
  void setFace(QVCoreStackItem* skin);
  void setTargetBundle(QVCoreStackBundle* bundle);
  QVCoreStackItem* face() const { return fFace; }
  QVCoreStackBundle* targetBundle() const { return fTarget; }
  // Lets the face and its bundle go and forgets a drag.
  void Clear();

  // The mouse on the preview (view points); true where the tool took the event. The release of a
  // drag of both sides at least kShortestSide announces faceAdded with the part on the photo.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool dragging() const { return fDragging; }
  // The rectangle a drag from a to b marks, in photo pixels at 100 % inside a photo of size;
  // empty when the drag is a click or lies off the photo.
  static QRectF photoRect(QPointF a, QPointF b, QSizeF size);

 signals:
  void faceAdded(const _QVRectF& rect);

 private:
  void draw(QPainter& painter) const;
  void redraw() const;

  QVRef<QVCoreViewOverlayTool> fLayer;
  QPointer<QVCoreViewController> fController;
  QVCoreStackItem* fFace = nullptr;      // one reference
  QVCoreStackBundle* fTarget = nullptr;  // one reference
  bool fDragging = false;
  QPointF fFrom, fTo;  // the drag, view points
};
