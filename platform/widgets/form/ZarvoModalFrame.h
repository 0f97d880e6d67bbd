// The widget set's modal frame: a frameless modal window laid over the main window, with a
// title, a body widget, a fade-in, and a signal for each way the user dismisses it (Escape,
// a click on its background margin, its close button).
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

class ZarvoModalFrame : public QWidget {
  Q_OBJECT

 public:
  // withCloseButton: a close button stands at the title's right.
  explicit ZarvoModalFrame(bool withCloseButton, QWidget* parent = nullptr);
  ~ZarvoModalFrame() override;

  // The widget the frame's user fills (its layout is the user's).
  QWidget* bodyWidget() const { return fBody; }
  // The frame's outer layout: its margins are the transparent background around the card.
  QVBoxLayout* frameLayout() const { return fFrameLayout; }
  void setTitle(const QString& title);
  QString title() const;
  QToolButton* closeButton() const { return fClose; }
  // Resizes the whole frame (margins included).
  void resizeFrameTo(const QSize& size);
  // Shows the frame, modal to the application; with fade, its opacity goes from 0 to 1 in 150 ms.
  void showAndFadeIn(bool fade);
  // Hides it (no signal).
  void closeModal();

  // The placement hook: called by users before showing; the default centres it on its parent
  // window or screen.
  virtual void positionOnScreen();

 signals:
  void escapePressed();
  void backgroundClicked();
  void closeButtonClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* fFrameLayout;
  QWidget* fCard;
  QLabel* fTitle;
  QToolButton* fClose = nullptr;
  QWidget* fBody;
  QPointer<QPropertyAnimation> fFade;
};
