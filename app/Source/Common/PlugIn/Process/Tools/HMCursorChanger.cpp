// The named cursors: the widget set's cursor images (":/QVWidgets/Cursors/"), Qt's shapes.
#include "HMCursorChanger.h"

#include <QDebug>
#include <QPixmap>

#include "HMUtils.h"

namespace {
// The start-up trace's name of a cursor: Qt's shape, "image" for a picture.
QString CursorName(const QCursor& cursor) {
  // Pictures all share the name "image", so a change from one picture to another looks like no
  // change to the trace. Shapes not listed appear as Qt's number, for example "3" for the wait
  // cursor.
  switch (cursor.shape()) {
    case Qt::ArrowCursor:
      return QStringLiteral("arrow");
    case Qt::CrossCursor:
      return QStringLiteral("cross");
    case Qt::BlankCursor:
      return QStringLiteral("blank");
    case Qt::BitmapCursor:
      return QStringLiteral("image");
    default:
      return QString::number(int(cursor.shape()));
  }
}
}  // namespace

HMCursorChanger::~HMCursorChanger() = default;

int HMCursorChanger::init(QWidget* widget) {
  // Only the widget is stored. A cursor set earlier is not applied here; it takes the next
  // setCursor call to reach the widget.
  fWidget = widget;
  return 0;
}

void HMCursorChanger::setCursor(const QCursor& cursor) {
  // Remembered even when there is no widget to show it on.
  fCursor = cursor;
  if (!fWidget) return;
  fWidget->setCursor(cursor);
  // "tools: cursor NAME" each time the preview's cursor becomes another kind.
  if (!HMUtils::startupTraceEnabled() || CursorName(cursor) == fTracedName) return;
  // Updated before logging, so that the next cursor of the same kind is skipped by the comparison
  // above.
  fTracedName = CursorName(cursor);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: cursor ") + fTracedName);
}

void HMCursorChanger::setCursorImage(const QString& path, int hotX, int hotY) {
  QPixmap image;
  // An empty path gives the arrow without a warning; a path that fails to load gives a warning as
  // well.
  if (!path.isEmpty() && !image.load(path)) qWarning().noquote() << "cursors: no image" << path;
  // Falling back to the arrow keeps the pointer visible and avoids leaving the previous tool's
  // cursor in place.
  if (image.isNull()) {
    setCursor(QCursor(Qt::ArrowCursor));
    return;
  }
  // QCursor takes a negative hot spot as the picture's centre: −1, −1 on a 32 × 32 picture puts it
  // at 16, 16.
  setCursor(QCursor(image, hotX, hotY));
}

void HMCursorChanger::setImage(const char* name, int hotX, int hotY) {
  // The name is a file name with its suffix, looked up among the built-in resources and not on
  // disk.
  setCursorImage(QStringLiteral(":/QVWidgets/Cursors/") + QLatin1String(name), hotX, hotY);
}

void HMCursorChanger::setPanCursor() { setImage("Pan_Cursor.png"); }
void HMCursorChanger::setZoomInCursor() { setImage("ZoomIn_Cursor.png"); }
void HMCursorChanger::setZoomOutCursor() { setImage("ZoomOut_Cursor.png"); }
void HMCursorChanger::setCropCursor() { setImage("Crop_Cursor.png"); }
void HMCursorChanger::setQuickMaskBoxCursor() { setImage("Transform_Cursor.png"); }
void HMCursorChanger::setTrimCursor() { setImage("Trim_Cursor.png"); }
// This and the next two are Qt's own shapes, so they need no picture and cannot fall back to the
// arrow.
void HMCursorChanger::setBlankCursor() { setCursor(QCursor(Qt::BlankCursor)); }
void HMCursorChanger::setArrowCursor() { setCursor(QCursor(Qt::ArrowCursor)); }
void HMCursorChanger::setCrossCursor() { setCursor(QCursor(Qt::CrossCursor)); }
void HMCursorChanger::setArrows0Cursor() { setImage("Arrows0.png"); }
void HMCursorChanger::setArrows45Cursor() { setImage("Arrows45.png"); }
void HMCursorChanger::setArrows90Cursor() { setImage("Arrows90.png"); }
void HMCursorChanger::setArrows135Cursor() { setImage("Arrows135.png"); }
// The hot spot is given outright, 6 pixels from the picture's left and 3 from its top, so clicks
// register there.
void HMCursorChanger::setHandPointingCursor() { setImage("HandPointing.png", 6, 3); }
void HMCursorChanger::setMaskingBugAddCursor() { setImage("MaskingBug_Cursor.png"); }
void HMCursorChanger::setRightMouthCursor() { setImage("RightMouth.png"); }
void HMCursorChanger::setLeftMouthCursor() { setImage("LeftMouth.png"); }
void HMCursorChanger::setRightEyeCursor() { setImage("RightEye.png"); }
void HMCursorChanger::setLeftEyeCursor() { setImage("LeftEye.png"); }
void HMCursorChanger::setLineMaskCursor() { setImage("LineMaskCursor.png"); }
void HMCursorChanger::setLineMaskCursorClosePath() { setImage("LineMaskCursorClosePath.png"); }
void HMCursorChanger::setLineMaskCursorFillPathAdd() { setImage("LineMaskCursorFillPathAdd.png"); }
void HMCursorChanger::setLineMaskCursorFillPathRemove() { setImage("LineMaskCursorFillPathRemove.png"); }
void HMCursorChanger::setLineMaskCursorAddPoint() { setImage("LineMaskCursorAddPoint.png"); }
