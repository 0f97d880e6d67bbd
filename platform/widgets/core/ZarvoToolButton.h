// The widget set's tool button: a QToolButton whose shortcut can, instead of clicking it,
// announce itself to whoever decides what the shortcut does.
#pragma once

#include <QToolButton>

class ZarvoToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoToolButton(QWidget* parent = nullptr);

  // While on, the button's shortcut emits shortcutActivated (or, when the key sequence is
  // claimed by several shortcuts, shortuctActivatedAmbiguously) and the button is not clicked.
  void setShortcutActivatedEnabled(bool enabled) { fShortcutActivatedEnabled = enabled; }
  bool shortcutActivatedEnabled() const { return fShortcutActivatedEnabled; }

  // The drawing style of a tool well's button: 7 a lone tool; 8, 9 and 10 the first, a middle
  // and the last button of a group. 0 until set.
  void setButtonStyle(int style) { fButtonStyle = style; }
  int buttonStyle() const { return fButtonStyle; }

  // The button's own switch: a module button or the share button is switched on or off
  // through it; a plain tool button is enabled or disabled.
  virtual void setButtonEnabled(bool on) { setEnabled(on); }

 signals:
  void shortcutActivated(ZarvoToolButton* button);
  // The framework's signal name, spelt as the modules connect to it.
  void shortuctActivatedAmbiguously(ZarvoToolButton* button);
  // A double click with the left button (after the clicks of its first press).
  void doubleClicked();

 protected:
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool fShortcutActivatedEnabled = false;
  int fButtonStyle = 0;
};
