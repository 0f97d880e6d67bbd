// The widget set's main window base: which main window is active, bringing one to the front, and
// switching full screen, following a maximising, and the menus whose shortcuts it watches.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRect>

class ZarvoMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ZarvoMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~ZarvoMainWindow() override;

  // The main window that was activated last and still exists; null when none.
  static ZarvoMainWindow* activeWindow();
  // Shows the window (restored when minimised), raises it and gives it the keyboard focus.
  void bringToFront();
  // Full screen when the window is not, else back to the state it had before (maximised stays
  // maximised, a normal window comes back at its exact geometry).
  void toggleFullScreen();
  // From leaving full screen until the event loop has turned: the geometry is still on its way
  // back; the one it goes back to (the window's before full screen).
  bool isLeavingFullScreen() const { return fLeavingFullScreen; }
  QRect geometryBeforeFullScreen() const { return fGeometryBeforeFullScreen; }
  // Whether the window is on its way to the maximised state: from the state change until the
  // event loop has laid it out at its new size.
  bool isMaximizingWindow() const { return fMaximizing; }
  // The menus whose actions' shortcuts the window watches before they trigger; registering
  // twice keeps one entry, a destroyed menu leaves the list.
  void registerAboutToTriggerShortcut(QMenu* menu);
  void unregisterAboutToTriggerShortcut(QMenu* menu);
  bool isAboutToTriggerShortcutRegistered(QMenu* menu) const;
  // A key pressed in another top-level window of the application: the enabled action of this
  // window (its menus included) or its shortcut bound to the sequence runs. False when none is.
  bool triggerActionOrShortcut(const QKeySequence& sequence);
  // Announces a sequence that is about to trigger (the menus watching it get ready first).
  void emitAboutToTriggerShortcut(const QKeySequence& sequence);
  // The top-level window dialogs and progress take as parent: the one set last that still
  // exists, else the active main window.
  static void setActiveWindow(QWidget* window);
  static QWidget* activeParentWindow();

 signals:
  void aboutToTriggerShortcut(const QKeySequence& sequence);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool fMaximizing = false;
  bool fLeavingFullScreen = false;
  Qt::WindowStates fStateBeforeFullScreen;
  QRect fGeometryBeforeFullScreen;
  QList<QPointer<QMenu>> fShortcutMenus;
};
