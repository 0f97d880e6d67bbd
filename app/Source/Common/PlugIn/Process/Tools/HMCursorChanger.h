// Sets the preview widget's cursor for the tools: each named cursor is an image of the widget
// set's resources or one of Qt's shapes; an image that does not load gives the arrow.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "KTZCursorChanger.h"
#include "KTZPreviewerToolName.h"

class HMCursorChanger : public QObject, public KTZCursorChanger {
  Q_OBJECT

 public:
  HMCursorChanger() = default;
  ~HMCursorChanger() override;

  // The widget whose cursor is set (the preview's view; null: none): 0. Until then the changer
  // only keeps the cursor.
  int init(QWidget* widget);
  QWidget* parentWidget() const { return fWidget.data(); }

  void setCursor(const QCursor& cursor) override;
  void setCursorImage(const QString& path, int hotX, int hotY) override;
  QCursor cursor() const override { return fCursor; }
  void setPanCursor() override;
  void setZoomInCursor() override;
  void setZoomOutCursor() override;
  void setCropCursor() override;
  void setQuickMaskBoxCursor() override;
  void setTrimCursor() override;
  void setBlankCursor() override;
  void setArrowCursor() override;
  void setCrossCursor() override;
  void setArrows0Cursor() override;
  void setArrows45Cursor() override;
  void setArrows90Cursor() override;
  void setArrows135Cursor() override;
  void setHandPointingCursor() override;
  void setMaskingBugAddCursor() override;
  void setRightMouthCursor() override;
  void setLeftMouthCursor() override;
  void setRightEyeCursor() override;
  void setLeftEyeCursor() override;
  void setLineMaskCursor() override;
  void setLineMaskCursorClosePath() override;
  void setLineMaskCursorFillPathAdd() override;
  void setLineMaskCursorFillPathRemove() override;
  void setLineMaskCursorAddPoint() override;

 signals:
  void cursorChangedSignal(KTZPreviewerToolName tool);

 private:
  void setImage(const char* name, int hotX = -1, int hotY = -1);

  QCursor fCursor;
  QPointer<QWidget> fWidget;
  QString fTracedName;  // the kind last written to the start-up trace
};
