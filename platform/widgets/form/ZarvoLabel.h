// The widget set's label: a Qt label in the theme's text colour (the application's name in
// the left panel's header, a pane control's caption with double-click and press-and-hold).
#pragma once

#include <QLabel>

class QTimer;

class ZarvoLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(int labelImage READ labelImage WRITE setLabelImage)
  Q_PROPERTY(int labelStyle READ labelStyle WRITE setLabelStyle)

 public:
  explicit ZarvoLabel(QWidget* parent = nullptr);
  ~ZarvoLabel() override;
  // One of the set's built-in pictures (1 a folder, 2 a catalogue, 3 a photo; another clears it).
  void setLabelImage(int image);
  int labelImage() const { return fLabelImage; }
  // The label's look: kSectionHeading (4) the bold heading over a group of a pane's controls;
  // any other value the plain caption.
  static constexpr int kSectionHeading = 4;
  void setLabelStyle(int style);
  int labelStyle() const { return fLabelStyle; }
  // Shows the text shortened in the middle to fit the label and keeps the full text as the
  // label's tool tip.
  void setElidedText(const QString& text, Qt::TextElideMode mode);

  // Press-and-hold: a press held for kHoldMs reports holdLabelPressed, its release
  // holdLabelReleased. Off unless switched on.
  static constexpr int kHoldMs = 300;
  void setPressHoldEnabled(bool enabled);
  bool pressHoldEnabled() const { return fPressHold; }
  bool isHeld() const { return fHeld; }

 signals:
  void doubleClicked();
  void holdLabelPressed();
  void holdLabelReleased();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int fLabelImage = 0;
  int fLabelStyle = 0;
  bool fPressHold = false;
  bool fHeld = false;
  QTimer* fHoldTimer = nullptr;
};
