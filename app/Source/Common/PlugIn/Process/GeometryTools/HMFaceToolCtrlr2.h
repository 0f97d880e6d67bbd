// The face tool: the user drags a rectangle around a face on the preview; let go, it hands the
// rectangle over in photo pixels at 100 % for the face it was given (a portrait bundle's skin).
// Given a face's eye or mouth enhancer instead, a click on the face places that feature.
// The tool manager makes it under 'P2fc' and holds it.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "QVCoreTypes.h"

class QPainter;
class QVCoreStackBundle;
class QVCoreStackItem;
class QVCoreViewController;
class QVCoreViewOverlayTool;
class ZarvoPortraitHUD;

class HMFaceToolCtrlr2 : public HMAttachedToolCtrlr {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;
  // A drag shorter than this many view points on either side is a click: it marks no face.
  static constexpr double kShortestSide = 4.0;

  HMFaceToolCtrlr2();
  ~HMFaceToolCtrlr2() override;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller) override;
  QVCoreViewController* attachedController() const override;
  // Shown and enabled while it is the current tool (the rectangle is drawn only while dragged).
  bool IsEnabled() const override { return fEnabled; }
  bool IsVisible() const override { return fVisible; }
  void SetEnabled(bool enabled) override { fEnabled = enabled; }
  void SetVisible(bool visible) override { fVisible = visible; }
  // A one-shot tool of the panes that hand it a face; it has no modal state of its own yet.
  bool HasModalState() const override { return true; }
  bool IsInModalState() const override { return false; }
  // The arrow.
  void UpdateCursor() override;
  // Current: its panel over the preview (made at the first, at the place it was left, see
  // "PortraitHUDPosition"), telling what to do with what it was given. Left: the panel hidden.
  void OrderIn() override;
  void OrderOut() override;
  // The panel while the tool is current (none before, nor after Clear).
  ZarvoPortraitHUD* hud() const;
  // The panel's Done: with a face's box to adjust it asks for the tool to be left (doneAsked);
  // otherwise nothing.
  void onDoneButton();
  // The face being marked: the portrait bundle's skin enhancer and the bundle (references held).
  void setFace(QVCoreStackItem* skin);
  void setTargetBundle(QVCoreStackBundle* bundle);
  QVCoreStackItem* face() const { return fFace; }
  // The feature to place on the target bundle's face: its eyes (a click left of the face's middle
  // on the photo places the eye of "EyeEnhancerLeftEnabled", right of it the other) or its mouth
  // ("MouthEnhancerMouthEnabled"); references held. Each replaces the other and the face.
  void setEyes(QVCoreStackItem* eyes);
  void setMouth(QVCoreStackItem* mouth);
  QVCoreStackItem* feature() const { return fFeature; }
  QVCoreStackBundle* targetBundle() const { return fTarget; }
  // Lets the face and its bundle go and forgets a drag; the panel's place is kept in the
  // settings and the panel goes.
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
  // The switch a click at point (photo pixels at 100 %) sets on a face of rectangle face: null
  // when the click lies off the face.
  static const char* featureKeyAt(bool eyes, QPointF point, const QRectF& face);

 signals:
  void faceAdded(const _QVRectF& rect);
  // A feature was placed (its switch is set in the enhancer).
  void featuresAdded();
  // Done on the panel while a face's box is being adjusted: the tool's work is over.
  void doneAsked();

 private:
  void draw(QPainter& painter) const;
  void redraw() const;
  void setFeature(QVCoreStackItem* item, bool eyes);
  bool placeFeature(QPointF local);
  // The panel's text, Done and Enhance Teeth for what the tool was given.
  void updateHUD();

  QVRef<QVCoreViewOverlayTool> fLayer;
  QPointer<QVCoreViewController> fController;
  QPointer<ZarvoPortraitHUD> fHUD;
  QVCoreStackItem* fFace = nullptr;      // one reference
  QVCoreStackBundle* fTarget = nullptr;  // one reference
  QVCoreStackItem* fFeature = nullptr;   // one reference: the eye or mouth enhancer to place
  bool fEyes = false;
  bool fPlacing = false;  // a press of a feature's click, waiting for its release
  bool fDragging = false;
  bool fEnabled = false;
  bool fVisible = false;
  QPointF fFrom, fTo;  // the drag, view points
};
