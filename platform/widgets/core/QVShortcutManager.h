// The keyboard-shortcut manager's register of tool buttons: which buttons carry shortcuts it
// manages, found by the shortcut key each button names in a property.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ZarvoToolButton;

// Name of the button property that holds the manager's id of its shortcut (an int).
extern const char* const kShortcutManagerShortcutKeyProperty;

class QVShortcutManager : public QObject {
  Q_OBJECT

 public:
  static QVShortcutManager* instance();

  // Registering a button twice keeps one entry; a destroyed button leaves the register.
  void registerButton(ZarvoToolButton* button);
  void unregisterButton(ZarvoToolButton* button);
  bool isRegistered(ZarvoToolButton* button) const;
  QList<ZarvoToolButton*> registeredButtons() const;
  // The first registered button whose property names the key; null when none.
  ZarvoToolButton* buttonForShortcutKey(int key) const;

 private:
  QVShortcutManager() = default;

  QList<QPointer<ZarvoToolButton>> fButtons;
};
