// Super select's filter menu: a menu whose entries that open a submenu of styles can be chosen
// themselves by a click (the bare filter), closing the menu at once or, deferred, after the click.
#pragma once

#include <QMenu>

class HMSuperSelectFilterMenu : public QMenu {
  Q_OBJECT

 public:
  explicit HMSuperSelectFilterMenu(QWidget* parent = nullptr);
  ~HMSuperSelectFilterMenu() override;

  // Deferred: the menu hides on the event loop's next turn after the click (a button's menu).
  void setDeferredHiding(bool deferred) { fDeferredHiding = deferred; }
  bool deferredHiding() const { return fDeferredHiding; }

 protected:
  // A press on the highlighted entry triggers it and closes the menu; every other event as usual.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool fDeferredHiding = false;
};
