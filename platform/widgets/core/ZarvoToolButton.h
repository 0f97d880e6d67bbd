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

 signals:
  void shortcutActivated(ZarvoToolButton* button);
  // The framework's signal name, spelt as the modules connect to it.
  void shortuctActivatedAmbiguously(ZarvoToolButton* button);

 protected:
  bool event(QEvent* event) override;

 private:
  bool fShortcutActivatedEnabled = false;
};
