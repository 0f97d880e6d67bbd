// The base of every brush tool: the brush's size, feather, opacity, flow, angle, spacing and tip,
// paint in, out or erase with Alt or a pen's eraser end swapping them, pen pressure, stroke samples.
#pragma once

#include <QPointF>
#include <QString>

#include <map>

#include "HMEmitterTypes.h"
#include "HMToolCtrlr2.h"

class QKeyEvent;
class QMouseEvent;
class QTabletEvent;

// The model's paint modes: 0 paints the mask out, 1 in, 2 erases.
using QVCorePaintMode = int;

class HMBrushToolCtrlr2 : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  // One sample of a stroke: a point of the photo (pixels at 100 %), the brush's inner (fully
  // painted) and outer radius there, its opacity 0..1 and the keyboard modifiers held.
  struct StrokeElement {
    QPointF position;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    float opacity = 1.0f;
    int modifiers = 0;
  };

  static constexpr int kSizeLimit = 2500;

  ~HMBrushToolCtrlr2() override;

  // The framework's Init, then a layer that carries the shown and enabled states (the tool
  // controller draws the brush's outline); the tool starts hidden and disabled.
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // The brush draws its own outline: the blank cursor.
  void UpdateCursor() override;

  void setPaintMode(QVCorePaintMode mode);
  QVCorePaintMode paintMode() const { return fPaintMode; }
  // A mode not in the map selects paint mode 0.
  void setBrushMode(QVBrushMode mode);
  // 0 for a paint mode without a brush mode.
  QVBrushMode brushMode() const;
  // The outline's drawing mode: 0 erase, 1 paint out, 2 paint in.
  int roundBrushMode() const;

  // Capped at the size ceiling (the stroke's starting size during a pressure stroke), no floor.
  void setBrushSize(int size);
  int brushSize() const { return fBrushSize; }
  int brushSizeMax() const { return fSizeCeiling; }
  virtual void setFeatherPercent(int feather);
  int featherPercent() const { return fFeather; }
  void setAngle(int angle);
  int angle() const { return fAngle; }
  void setOpacity(float opacity) { fOpacity = opacity; }
  float opacity() const { return fOpacity; }
  float brushOpacityMax() const { return fOpacityCeiling < 0.0f ? fOpacity : fOpacityCeiling; }
  void setFlow(int flow) { fFlow = flow; }
  int flow() const { return fFlow; }
  void setSpacingEnabled(bool on) { fSpacingEnabled = on; }
  bool spacingEnabled() const { return fSpacingEnabled; }
  void setSpacing(int spacing) { fSpacing = spacing; }
  int spacing() const { return fSpacing; }
  void setBrushIsUser(bool user);
  void setBrushCategory(const QString& category);
  void setBrushName(const QString& name);
  bool brushIsUser() const { return fBrushIsUser; }
  QString brushCategory() const { return fBrushCategory; }
  QString brushName() const { return fBrushName; }
  void setPressureSetsSize(bool on) { fPressureSetsSize = on; }
  void setPressureSetsOpacity(bool on) { fPressureSetsOpacity = on; }
  bool pressureSetsSize() const { return fPressureSetsSize; }
  bool pressureSetsOpacity() const { return fPressureSetsOpacity; }

  // The radii from the size and feather: outer half the size, inner less the feather's share.
  float innerRadius() const { return fInnerRadius; }
  float outerRadius() const { return fOuterRadius; }
  bool altSwapActive() const { return fAltSwap; }
  bool penSwapActive() const { return fPenSwap; }

  // A sample at a point of the view widget (the view controller's photo at 100 %; the photo's
  // centre point of the view when the tool has none).
  StrokeElement createStroke(QPointF viewPoint, Qt::KeyboardModifiers modifiers) const;
  // The radius a feathered dab is drawn at so that it reaches as far as an unfeathered one.
  static float resizeAsFeather(float radius, float feather);

  // The input the brush answers; the mouse handlers do nothing here.
  virtual void handleMouseDown(QMouseEvent* event);
  virtual void handleMouseMove(QMouseEvent* event);
  virtual void handleMouseUp(QMouseEvent* event);
  virtual void handleTabletPress(QTabletEvent* event);
  virtual void handleTabletMove(QTabletEvent* event);
  virtual void handleTabletRelease(QTabletEvent* event);
  virtual void handleKeyPress(QKeyEvent* event);
  virtual void handleKeyRelease(QKeyEvent* event);
  // The pen's part of the tablet handlers, for a pressure 0..1 (clamped) and whether the eraser
  // end is used.
  void penPressed(double pressure, bool eraserEnd);
  void penMoved(double pressure);
  void penReleased();

 signals:
  void incrementBrushSize();
  void decrementBrushSize();

 protected:
  HMBrushToolCtrlr2();
  // Whether Alt and the pen's eraser end may swap the paint mode (the masking brushes turn both on).
  void setSwapSwitches(bool alt, bool pen) {
    fAltSwitch = alt;
    fPenSwitch = pen;
  }
  virtual void updateBrushSize();
  virtual void updateBrushMode() {}
  virtual void updateBrushImage() {}

 private:
  void swapPaintMode();
  void restorePaintMode();

  std::map<QVCorePaintMode, QVBrushMode> fModeMap;
  QVCorePaintMode fPaintMode = 0;
  QVCorePaintMode fSavedPaintMode = 0;
  int fBrushSize = 150;
  int fFeather = 0;
  float fOpacity = 100.0f;
  int fFlow = 100;
  int fAngle = 0;
  bool fBrushIsUser = false;
  QString fBrushCategory;
  QString fBrushName;
  bool fSpacingEnabled = false;
  int fSpacing = 0;
  float fInnerRadius = 0.0f;
  float fOuterRadius = 0.0f;
  bool fAltSwap = false;
  bool fPenSwap = false;
  bool fAltSwitch = false;
  bool fPenSwitch = false;
  bool fPressureSetsSize = false;
  bool fPressureSetsOpacity = false;
  int fSizeCeiling = kSizeLimit;
  float fOpacityCeiling = -1.0f;
  int fStrokeStartSize = 0;
  float fStrokeStartOpacity = 100.0f;
};
