// The pill that floats over the bottom of the browse grid while a search or filter limits what
// it shows: one line of text and a Close button that lifts the search or filter.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class IBRController;
class QLabel;
class QToolButton;

class BRResultsOverlay : public QWidget {
  Q_OBJECT

 public:
  // A frameless child of the controller's grid view, hidden, following the view's moves and resizes.
  explicit BRResultsOverlay(IBRController* controller);
  ~BRResultsOverlay() override;

  void setText(const QString& text);
  QString text() const;
  // The visibility asked for (the widget's own follows it).
  void setVisible(bool visible) override;
  bool requestedVisible() const { return mRequestedVisible; }
  QToolButton* closeButton() const { return mCloseButton; }

  void moveToCenterBottomPos();
  void moveToRightBottomPos();
  // Where the overlay goes for a view of geometry rect (its position and size used) and an
  // overlay of size: centred, or three quarters across, 100 pixels above the view's bottom.
  static QPoint calculateCenterBottomPos(const QRect& rect, const QSize& size);
  static QPoint calculateRightBottomPos(const QRect& rect, const QSize& size);
  // The grid view's geometry and size (empty without a grid view).
  QRect previewWidgetGeometry() const;
  QSize previewWidgetSize() const;

 signals:
  // The Close button was pressed.
  void resetButton();

 public slots:
  void updatePosition();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* gridView() const;

  IBRController* mController;
  QLabel* mText = nullptr;
  QToolButton* mCloseButton = nullptr;
  bool mRequestedVisible = false;
};
