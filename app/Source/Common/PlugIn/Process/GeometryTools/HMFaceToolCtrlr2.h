// The face tool: the user drags a box around a face on the preview, adjusts it by its corners or
// moves it, and Done (or Return) hands the box over in photo pixels at 100 % for the face it was
// given (a portrait bundle's skin).
// Given a face's eye or mouth enhancer instead, the eye centres or mouth corners are points on
// the face that a press places and a drag moves, each committed edit one undo step.
// The tool manager makes it under 'P2fc' and holds it.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "QVCoreTypes.h"

class KTZCursorChanger;
class QVCoreStackBundle;
class QVCoreStackCmdBundleChange;
class QVCoreStackItem;
class QVCoreViewController;
class QVCoreViewOverlayPortrait;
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
  // The panel's Done (and Return or Enter on the preview): with a face's box to adjust it asks
  // for the tool to be left (doneAsked); with eyes of which one is placed, that one eye is added
  // as a step and the tool is left; otherwise nothing.
  void onDoneButton();
  // Return or Enter: Done; true where the key was the tool's.
  bool keyPress(int key);
  // The face being marked: the portrait bundle's skin enhancer and the bundle (references held).
  void setFace(QVCoreStackItem* skin);
  void setTargetBundle(QVCoreStackBundle* bundle);
  QVCoreStackItem* face() const { return fFace; }
  // The feature to place on the target bundle's face, references held; each replaces the other
  // and the face. Eyes: a press on the face left of its middle on the photo puts the centre of the
  // left eye ("EyeEnhancerLeftCenter") there, right of it the right eye's; once both are placed
  // they are added ("EyeEnhancerLeftEnabled", "EyeEnhancerRightEnabled") as the step "Place
  // Eyes". Mouth: the first press places the left corner ("MouthEnhancerLeft"), the next the
  // right one; both placed, the mouth is added ("MouthEnhancerMouthEnabled", the corners stored
  // left to right) as "Place Mouth". A press on a placed point picks it and a drag moves it.
  void setEyes(QVCoreStackItem* eyes);
  void setMouth(QVCoreStackItem* mouth);
  QVCoreStackItem* feature() const { return fFeature; }
  QVCoreStackBundle* targetBundle() const { return fTarget; }
  // Lets the face and its bundle go and forgets a drag; points placed but not added go back to
  // what they were (no trace of an unfinished edit); the panel's place is kept in the settings
  // and the panel goes.
  void Clear();

  // The parts of the face under a view point: the placed points of the feature being placed, or
  // the face box's corners and the middles of its sides, within kPointRadius view points, its
  // inside, and the photo around it (where a press draws the box anew); -1 for none.
  static constexpr int kPartNone = -1;
  static constexpr int kPartBoxTop = 1;
  static constexpr int kPartBoxBottom = 2;
  static constexpr int kPartBoxLeft = 3;
  static constexpr int kPartBoxRight = 4;
  static constexpr int kPartRightEye = 17;
  static constexpr int kPartLeftEye = 18;
  static constexpr int kPartLeftMouth = 19;
  static constexpr int kPartRightMouth = 20;
  static constexpr int kPartBoxTopLeft = 21;
  static constexpr int kPartBoxTopRight = 22;
  static constexpr int kPartBoxBottomRight = 23;
  static constexpr int kPartBoxBottomLeft = 24;
  static constexpr int kPartBoxInside = 25;
  static constexpr int kPartBoxOutside = 26;
  // Whether a press on the part adjusts the box (a corner, a side or its inside).
  static bool isBoxGrip(int part);
  static constexpr double kPointRadius = 9.0;
  int hitTest(QPointF local) const;
  // The part under the pointer or being dragged.
  int currentPart() const { return fPart; }
  // The cursor over a part: the eye and mouth cursors over their points, the diagonal arrows over
  // the box's corners, the up-down and the sideways arrows over its sides, the pointing hand
  // inside it, the arrow elsewhere.
  static void setCursorForPart(KTZCursorChanger* changer, int part);
  // The filter key of a point part's position (null for another part).
  static const char* pointKey(int part);

  // The mouse on the preview (view points); true where the tool took the event. The release of a
  // drag of both sides at least kShortestSide leaves the part on the photo as the face's box;
  // a press on its corner or inside it adjusts or moves it; Done announces faceAdded with it.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool dragging() const { return fDragging; }
  // The face's box being adjusted (photo pixels at 100 %; empty before one is drawn), kept as the
  // face's bounds in the skin enhancer it was given; a skin holding bounds already starts with them.
  QRectF box() const { return fBox; }
  // The box after its part is dragged by (photo pixels): a corner resizes it (turning over past
  // the opposite one), a side moves that side only, the inside moves it; kept on the photo and at
  // least a pixel on each side.
  static QRectF boxDragged(const QRectF& box, int part, QPointF by, QSizeF photo);
  // The rectangle a drag from a to b marks, in photo pixels at 100 % inside a photo of size;
  // empty when the drag is a click or lies off the photo.
  static QRectF photoRect(QPointF a, QPointF b, QSizeF size);
  // The part a press at point (photo pixels at 100 %) places on a face of rectangle face, given
  // which mouth corners are placed already: -1 when the press lies off the face.
  static int partToPlaceAt(bool eyes, QPointF point, const QRectF& face, bool leftMouthPlaced);

 signals:
  void faceAdded(const _QVRectF& rect);
  // A feature was placed (its switch is set in the enhancer).
  void featuresAdded();
  // Done on the panel while a face's box is being adjusted: the tool's work is over.
  void doneAsked();

 private:
  void redraw() const;
  void setFeature(QVCoreStackItem* item, bool eyes);
  // The panel's text, Done and Enhance Teeth for what the tool was given and the part at hand.
  void updateHUD();
  // Hover: the part under the pointer, the panel and the cursor for it.
  void updateCursorAtPoint(QPointF local);
  bool placed(int part) const;
  QPointF pointOf(int part) const;
  void setPointOf(int part, QPointF at);
  bool paramFlag(const char* key) const;
  void setParamFlag(const char* key, bool on);
  // The eyes placed as the eye enhancer's: both, or with allowOne the one placed.
  bool addEyes(bool allowOne);
  // Both corners placed: the mouth added, its corners left to right.
  bool addMouth();
  // The edit begun at the first press is one undo step named text on the module's history.
  void pushUndo(const QString& text);
  void discardPending(bool restore);
  void traceBox() const;
  void setBox(const QRectF& box);

  QVRef<QVCoreViewOverlayPortrait> fLayer;
  QPointer<QVCoreViewController> fController;
  QPointer<ZarvoPortraitHUD> fHUD;
  QVCoreStackItem* fFace = nullptr;      // one reference
  QVCoreStackBundle* fTarget = nullptr;  // one reference
  QVCoreStackItem* fFeature = nullptr;   // one reference: the eye or mouth enhancer to place
  QVCoreStackCmdBundleChange* fPending = nullptr;  // the edit since its first press, not pushed yet
  int fPart = kPartNone;
  bool fEyes = false;
  bool fPlacing = false;  // a press on a feature's point, dragging it until the release
  bool fDragging = false;
  QPointF fFrom, fTo;  // the drag, view points
  QRectF fBox;         // the face's box, photo pixels at 100 %
  QRectF fBoxAtPress;
  QRectF fBoundsAtStart;  // the skin's bounds when it was given, or as marked by Done
  QPointF fGrab;       // where a box's part was pressed, photo pixels at 100 %
  int fBoxPart = kPartNone;  // the box's part being dragged
};
