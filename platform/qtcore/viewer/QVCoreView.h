// The framework's image view: a raster widget that paints its background colour (documents are
// drawn into it by the renderer once it exists), and the views' process-wide set-up.
#pragma once

#include <QColor>
#include <QWidget>

class QVCoreView : public QWidget {
  Q_OBJECT

 public:
  explicit QVCoreView(QWidget* parent = nullptr);
  ~QVCoreView() override;

  // 0. Made once before the application object exists; the views keep no process-wide state yet.
  static int setup();

  QColor backgroundColor() const { return fBackground; }
  void setBackgroundColor(const QColor& color);
  // Makes the view's drawing context the current one: a raster view has none to switch, so the
  // calls are counted.
  void makeCurrent() { ++fMakeCurrentCount; }
  int makeCurrentCount() const { return fMakeCurrentCount; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fBackground = QColor(38, 38, 38);
  int fMakeCurrentCount = 0;
};
