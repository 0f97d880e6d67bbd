// The nested tool button and its pop-up.
#include "ZarvoNestedToolButton.h"

#include <QMenu>
#include <QPixmap>
#include <QShortcut>
#include <QWidgetAction>

#include "ZarvoVToolbar.h"

// Groups tool buttons in a pop-up menu and mirrors their state on one outer button. Each added
// button reports its toggling to onNestedToggled, which sets the current button and keeps the
// outer one checked while any nested one is. Shortcuts held here click the nested buttons while
// the pop-up is closed. The menu is created at once but attached only by setupPopupMenu().
ZarvoNestedToolButton::ZarvoNestedToolButton(const QImage& image, QWidget* parent)
    : ZarvoToolButton(parent), fMenu(new QMenu(this)) {
  if (!image.isNull()) setIcon(QIcon(QPixmap::fromImage(image)));
  setCheckable(true);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

ZarvoNestedToolButton::~ZarvoNestedToolButton() {
  // The nested buttons die with the pop-up after this object's part is gone.
  for (ZarvoToolButton* button : toolButtons()) disconnect(button, nullptr, this, nullptr);
}

void ZarvoNestedToolButton::setupPopupMenu() {
  setMenu(fMenu);
  setPopupMode(QToolButton::MenuButtonPopup);
}

void ZarvoNestedToolButton::addToolButton(ZarvoToolButton* button) {
  if (!button || fButtons.contains(button)) return;
  // Has to come before setDefaultWidget, which takes the button away from its parent, so the tool
  // bar could no longer be found.
  if (auto* toolbar = qobject_cast<ZarvoVToolbar*>(button->parentWidget())) toolbar->removeButton(button);
  auto* action = new QWidgetAction(fMenu);
  action->setDefaultWidget(button);
  fMenu->addAction(action);
  fButtons.append(button);
  connect(button, &QAbstractButton::toggled, this, [this, button](bool checked) { onNestedToggled(button, checked); });
  // Choosing a button in the pop-up closes it.
  connect(button, &QAbstractButton::clicked, fMenu, &QMenu::close);
  // A button that is already checked sends no toggled signal on being added, so its state is taken
  // over by hand.
  if (button->isChecked()) onNestedToggled(button, true);
  if (!button->shortcut().isEmpty()) {
    auto* key = new QShortcut(button->shortcut(), this);
    key->setContext(Qt::WindowShortcut);
    // The key is deleted by deleteLater, so it can briefly outlive the button; the QPointer
    // catches a press in between.
    connect(key, &QShortcut::activated, this, [this, button = QPointer<ZarvoToolButton>(button)] {
      if (button) onNestedKey(button);
    });
    // The key goes with the button.
    connect(button, &QObject::destroyed, key, &QObject::deleteLater);
  }
}

void ZarvoNestedToolButton::onNestedKey(ZarvoToolButton* button) {
  if (fMenu->isVisible() || !button->isEnabled()) return;
  button->click();
}

QList<ZarvoToolButton*> ZarvoNestedToolButton::toolButtons() const {
  QList<ZarvoToolButton*> buttons;
  for (const QPointer<ZarvoToolButton>& button : fButtons)
    if (button) buttons.append(button);
  return buttons;
}

void ZarvoNestedToolButton::setCurrentToolButton(ZarvoToolButton* button) {
  if (fCurrent == button) return;
  fCurrent = button;
  emit currentToolButtonChanged(button);
}

void ZarvoNestedToolButton::onNestedToggled(ZarvoToolButton* button, bool checked) {
  if (checked) {
    setCurrentToolButton(button);
    setChecked(true);
    return;
  }
  // When the check moves from one nested button to another that is already checked, the outer
  // button stays checked. After the last one goes off, fCurrent still names it.
  for (ZarvoToolButton* other : toolButtons())
    if (other->isChecked()) return;
  setChecked(false);
}
