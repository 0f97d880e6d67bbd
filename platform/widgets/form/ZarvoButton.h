// The widget set's push button: a Qt push button that can be drawn as text only (links
// of the bottom bar) or as a framed button.
#pragma once

#include <QPushButton>

class ZarvoButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(int buttonStyle READ buttonStyle WRITE setButtonStyle)

  // Drawn as text only (no frame, no background) when on.
  Q_PROPERTY(bool textOnly READ textOnly WRITE setTextOnly)

 public:
  explicit ZarvoButton(QWidget* parent = nullptr);
  // One of the set's button looks (a number; kept, drawn as the plain button here).
  void setButtonStyle(int style) { fButtonStyle = style; }
  int buttonStyle() const { return fButtonStyle; }
  ~ZarvoButton() override;

  bool textOnly() const { return fTextOnly; }
  void setTextOnly(bool on);

 private:
  bool fTextOnly = false;
  int fButtonStyle = 0;
};
