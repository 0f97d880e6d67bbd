// The full-screen preview's window: laid over the main window's whole central area, it holds the
// borrowed previewer in its contents area and, for the edit module, its toolbar strip above.
#pragma once

#include <QWidget>

class QVBoxLayout;

class BRFullscreenPreview : public QWidget {
  Q_OBJECT

 public:
  explicit BRFullscreenPreview(QWidget* parent);
  ~BRFullscreenPreview() override;

  // The previewer (or toolbar) is parented to its area and added to the area's layout; removing
  // takes it out of the layout only, its parent is left to the caller.
  void setPreviewer(QWidget* previewer);
  void removePreviewer(QWidget* previewer);
  void setToolbarContents(QWidget* toolbar);
  void removeToolbarContents(QWidget* toolbar);
  void setToolbarVisible(bool visible);

  QWidget* toolbarArea() const { return mToolbar; }
  QWidget* contentsArea() const { return mFullscreenPreviewContents; }
  // The parent's size (it covers the parent), else a plain widget's.
  QSize sizeHint() const override;
  // The left edge of the available area of the window's screen in logical pixels (0 without one).
  int findDesktopXPos() const;
  void dumpScreenInfo() const {}

 signals:
  // The window took its parent's new size.
  void placed();

 protected:
  // Follows the parent's size (the main window reaches full screen after the window is made).
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window is opaque: it fills itself with the pane background.
  void paintEvent(QPaintEvent* event) override;

 private:
  void setupLayout();
  QVBoxLayout* mVerticalLayout = nullptr;
  QWidget* mToolbar = nullptr;
  QWidget* mFullscreenPreviewContents = nullptr;
};
