// The shortcut manager's state, listeners and register of shortcut-managed tool buttons.
#include "QVShortcutManager.h"

#include <QMenu>
#include <QShortcut>
#include <QVariant>

#include "QVStandInJournal.h"
#include "ZarvoToolButton.h"

// Keeps lists of listeners, buttons, menus, actions and shortcuts through QPointer, so an object
// deleted elsewhere reads as null instead of dangling. What links them is a number stored under
// this property: attachShortcutKey files an action with it, keySequenceForKey finds that action's
// sequence, and registerShortcuts puts the sequence on a shortcut with the same number. Actions
// must therefore be attached before the shortcuts that follow them are registered. Readers skip
// dead entries, and some of the later changes sweep them out.
const char* const kShortcutManagerShortcutKeyProperty = "QVShortcutManagerShortcutKey";

QVShortcutManager* QVShortcutManager::instance() {
  // Not deleted at exit, so it stays usable while other static objects are destroyed.
  static QVShortcutManager* sInstance = new QVShortcutManager();
  return sInstance;
}

void QVShortcutManager::initialize(IQVShortcutSettings* settings, IQVStylesMgr* styles, IQVHostConfig* hostConfig) {
  QVStandInJournal::started(QStringLiteral("QVShortcutManager"), QStringLiteral("QVShortcutManager::initialize"));
  fSettings = settings;
  fStyles = styles;
  fHostConfig = hostConfig;
}

void QVShortcutManager::registerListener(QObject* listener) {
  if (!listener || isListener(listener)) return;
  fListeners.append(listener);
}

void QVShortcutManager::unregisterListener(QObject* listener) {
  // Sweeps out entries whose object is gone along with the one asked for.
  fListeners.removeIf([listener](const QPointer<QObject>& held) { return !held || held == listener; });
}

bool QVShortcutManager::isListener(QObject* listener) const {
  for (const QPointer<QObject>& held : fListeners)
    if (held && held == listener) return true;
  return false;
}

void QVShortcutManager::registerButton(ZarvoToolButton* button) {
  if (!button || isRegistered(button)) return;
  fButtons.append(button);
}

void QVShortcutManager::registerMenu(QMenu* menu) {
  if (!menu || isRegistered(menu)) return;
  fMenus.append(menu);
}

void QVShortcutManager::unregisterMenu(QMenu* menu) {
  fMenus.removeIf([menu](const QPointer<QMenu>& held) { return !held || held == menu; });
}

bool QVShortcutManager::isRegistered(QMenu* menu) const {
  for (const QPointer<QMenu>& held : fMenus)
    if (held && held == menu) return true;
  return false;
}

void QVShortcutManager::unregisterButton(ZarvoToolButton* button) {
  fButtons.removeIf([button](const QPointer<ZarvoToolButton>& held) { return !held || held == button; });
}

bool QVShortcutManager::isRegistered(ZarvoToolButton* button) const {
  for (const QPointer<ZarvoToolButton>& held : fButtons)
    if (held && held == button) return true;
  return false;
}

// The list holds bare pointers, good only while the buttons live, so it should not be kept.
QList<ZarvoToolButton*> QVShortcutManager::registeredButtons() const {
  QList<ZarvoToolButton*> buttons;
  for (const QPointer<ZarvoToolButton>& held : fButtons)
    if (held) buttons.append(held);
  return buttons;
}

ZarvoToolButton* QVShortcutManager::buttonForShortcutKey(int key) const {
  for (const QPointer<ZarvoToolButton>& held : fButtons) {
    if (!held) continue;
    const QVariant value = held->property(kShortcutManagerShortcutKeyProperty);
    // A button without the property gives an invalid value whose toInt() is 0; without the
    // validity test a search for 0 would match it.
    if (value.isValid() && value.toInt() == key) return held;
  }
  return nullptr;
}

QList<QShortcut*> QVShortcutManager::registeredShortcuts() const {
  QList<QShortcut*> list;
  for (const QPointer<QShortcut>& held : fShortcuts)
    if (held) list.append(held.data());
  return list;
}

QList<QMenu*> QVShortcutManager::registeredMenus() const {
  QList<QMenu*> menus;
  for (const QPointer<QMenu>& held : fMenus)
    if (held) menus.append(held.data());
  return menus;
}

void QVShortcutManager::attachShortcutKey(QAction* action, int key) {
  if (!action) return;
  action->setProperty(kShortcutManagerShortcutKeyProperty, key);
  const QKeySequence sequence = action->shortcut();
  if (!sequence.isEmpty()) {
    // Qt treats a sequence shared by two active actions as ambiguous and triggers neither, so the
    // action attached first keeps it. If number 12 holds Ctrl+B, an action with 13 and Ctrl+B
    // loses its sequence, while a second action with 12 keeps it.
    for (const QPointer<QAction>& other : fActions) {
      if (!other || other == action || other->shortcut() != sequence) continue;
      if (other->property(kShortcutManagerShortcutKeyProperty).toInt() == key) continue;
      const QString text = sequence.toString(QKeySequence::PortableText);
      // Warned once per sequence: a third action with the same keys loses them silently.
      if (!fCollisionsReported.contains(text)) {
        fCollisionsReported.insert(text);
        qWarning("QVShortcutManager: the key sequence %s of \"%s\" is already taken by \"%s\"; it is left off",
                 qPrintable(text), qPrintable(action->text()), qPrintable(other->text()));
      }
      action->setShortcut(QKeySequence());
      break;
    }
  }
  // Tested after the collision check, so attaching a known action again renews its number and
  // checks its present sequence without listing it twice.
  for (const QPointer<QAction>& known : fActions)
    if (known == action) return;
  fActions.removeAll(QPointer<QAction>());
  fActions.append(action);
}

void QVShortcutManager::attachShortcutKeys(const QList<QAction*>& actions) {
  // The order of the list matters: of two actions with the same sequence the earlier one keeps it.
  for (QAction* action : actions) {
    if (!action) continue;
    const QVariant key = action->property(kShortcutManagerShortcutKeyProperty);
    if (key.isValid()) attachShortcutKey(action, key.toInt());
  }
}

QKeySequence QVShortcutManager::keySequenceForKey(int key) const {
  // The first live action with the number answers, even with an empty sequence if its own was left
  // off.
  for (const QPointer<QAction>& action : fActions)
    if (action && action->property(kShortcutManagerShortcutKeyProperty).toInt() == key) return action->shortcut();
  return QKeySequence();
}

QList<QAction*> QVShortcutManager::attachedActions() const {
  QList<QAction*> live;
  for (const QPointer<QAction>& action : fActions)
    if (action) live.append(action);
  return live;
}

void QVShortcutManager::registerShortcuts(const QList<QShortcut*>& shortcuts) {
  for (QShortcut* shortcut : shortcuts) {
    if (!shortcut) continue;
    const int key = shortcut->property(kShortcutManagerShortcutKeyProperty).toInt();
    // A missing property reads as 0 and is passed over. With no sequence to take over, the
    // shortcut keeps the key it came with.
    if (key > 0) {
      const QKeySequence users = keySequenceForKey(key);
      if (!users.isEmpty()) shortcut->setKey(users);
    }
    // Registering again refreshes the key above but adds no second entry.
    if (!isRegistered(shortcut)) fShortcuts.append(shortcut);
  }
}

// Only the list forgets the shortcuts: they keep the key sequence they were given.
void QVShortcutManager::unregisterShortcuts(const QList<QShortcut*>& shortcuts) {
  for (QShortcut* shortcut : shortcuts) fShortcuts.removeAll(QPointer<QShortcut>(shortcut));
  fShortcuts.removeAll(QPointer<QShortcut>());
}

// held is tested first, so a null argument does not match an entry whose shortcut was deleted.
bool QVShortcutManager::isRegistered(QShortcut* shortcut) const {
  for (const QPointer<QShortcut>& held : fShortcuts)
    if (held && held == shortcut) return true;
  return false;
}
