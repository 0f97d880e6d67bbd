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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fBackground = QColor(38, 38, 38);
};
