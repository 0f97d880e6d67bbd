// The keyboard-shortcut manager: where it keeps its state (set once at start), the objects that
// listen to it, its register of tool buttons, found by the shortcut key each names in a property,
// and of the modules' menus.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QSet>
#include <QString>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QShortcut>

class IQVHostConfig;
class IQVShortcutSettings;
class QShortcut;
class IQVStylesMgr;
class ZarvoToolButton;

// Name of the button property that holds the manager's id of its shortcut (an int).
extern const char* const kShortcutManagerShortcutKeyProperty;

class QVShortcutManager : public QObject {
  Q_OBJECT

 public:
  static QVShortcutManager* instance();

  // Keeps the store of its state, the styles manager and the edition for the life of the
  // application (none is owned). Until the shortcut sets land it keeps them only; the start is
  // journalled as a stand-in's.
  void initialize(IQVShortcutSettings* settings, IQVStylesMgr* styles, IQVHostConfig* hostConfig);
  bool isInitialized() const { return fSettings != nullptr; }
  IQVShortcutSettings* shortcutSettings() const { return fSettings; }
  IQVStylesMgr* stylesManager() const { return fStyles; }
  IQVHostConfig* hostConfig() const { return fHostConfig; }

  // Listeners are told when the shortcuts change. Registering twice keeps one entry; a destroyed
  // listener leaves the list.
  void registerListener(QObject* listener);
  void unregisterListener(QObject* listener);
  bool isListener(QObject* listener) const;

  // Registering a button twice keeps one entry; a destroyed button leaves the register.
  void registerButton(ZarvoToolButton* button);
  void unregisterButton(ZarvoToolButton* button);
  bool isRegistered(ZarvoToolButton* button) const;
  QList<ZarvoToolButton*> registeredButtons() const;
  // The first registered button whose property names the key; null when none.
  ZarvoToolButton* buttonForShortcutKey(int key) const;

  // A module's menu whose actions take the user's key sequences once the shortcut sets land;
  // registering twice keeps one entry, a destroyed menu leaves the register.
  void registerMenu(QMenu* menu);
  void unregisterMenu(QMenu* menu);
  bool isRegistered(QMenu* menu) const;
  // The live registered menus, in registration order.
  QList<QMenu*> registeredMenus() const;

  // Gives the action the remappable shortcut id (kept in the action's property): the action keeps
  // the key sequence it has. A sequence another live action already holds under another id is a
  // collision: reported once in the log, and the later action loses the sequence.
  void attachShortcutKey(QAction* action, int key);
  // The same for each action of the list, in order.
  void attachShortcutKeys(const QList<QAction*>& actions);
  // The key sequence of the first live action attached under the id; empty when none is.
  QKeySequence keySequenceForKey(int key) const;
  // The live attached actions, in the order they were attached.
  QList<QAction*> attachedActions() const;

  // A window's own shortcuts while it shows: one whose property names an id takes the key
  // sequence the user gave that id (that of the action attached under it), the others keep
  // theirs. Registering twice keeps one entry; a destroyed shortcut leaves the register.
  void registerShortcuts(const QList<QShortcut*>& shortcuts);
  void unregisterShortcuts(const QList<QShortcut*>& shortcuts);
  bool isRegistered(QShortcut* shortcut) const;
  // The live registered shortcuts, in registration order.
  QList<QShortcut*> registeredShortcuts() const;

 private:
  QVShortcutManager() = default;

  QList<QPointer<ZarvoToolButton>> fButtons;
  QList<QPointer<QMenu>> fMenus;
  QList<QPointer<QAction>> fActions;
  QList<QPointer<QShortcut>> fShortcuts;
  QSet<QString> fCollisionsReported;
  QList<QPointer<QObject>> fListeners;
  IQVShortcutSettings* fSettings = nullptr;
  IQVStylesMgr* fStyles = nullptr;
  IQVHostConfig* fHostConfig = nullptr;
};
