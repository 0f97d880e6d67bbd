// The cursor changer as the preview tools see it: the named cursors a tool asks for in its
// UpdateCursor.
#pragma once

#include <QCursor>
#include <QString>

class KTZCursorChanger {
 public:
  virtual ~KTZCursorChanger() = default;
  virtual void setCursor(const QCursor& cursor) = 0;
  // A cursor from an image (hot spot (-1, -1): the image's centre); the arrow when it does not load.
  virtual void setCursorImage(const QString& path, int hotX, int hotY) = 0;
  virtual QCursor cursor() const = 0;
  virtual void setPanCursor() = 0;
  virtual void setZoomInCursor() = 0;
  virtual void setZoomOutCursor() = 0;
  virtual void setCropCursor() = 0;
  virtual void setQuickMaskBoxCursor() = 0;
  virtual void setTrimCursor() = 0;
  virtual void setBlankCursor() = 0;
  virtual void setArrowCursor() = 0;
  virtual void setCrossCursor() = 0;
  virtual void setArrows0Cursor() = 0;
  virtual void setArrows45Cursor() = 0;
  virtual void setArrows90Cursor() = 0;
  virtual void setArrows135Cursor() = 0;
  virtual void setHandPointingCursor() = 0;
  virtual void setMaskingBugAddCursor() = 0;
  virtual void setRightMouthCursor() = 0;
  virtual void setLeftMouthCursor() = 0;
  virtual void setRightEyeCursor() = 0;
  virtual void setLeftEyeCursor() = 0;
  virtual void setLineMaskCursor() = 0;
  virtual void setLineMaskCursorClosePath() = 0;
  virtual void setLineMaskCursorFillPathAdd() = 0;
  virtual void setLineMaskCursorFillPathRemove() = 0;
  virtual void setLineMaskCursorAddPoint() = 0;
};
