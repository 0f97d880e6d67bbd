// The widget set's tabbed widget.
#include "ZarvoTabbedWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps a row of buttons above a stack of pages, with fTabs tying a name to its button, page and
// flags. The name is the key that calls look up through Find. A click goes through selectTab,
// which switches the page and emits tabSelected; hiding or removing the selected tab falls back to
// the first visible one. Action buttons share the row and the list but have no page and are never
// selected.
ZarvoTabbedWidget::ZarvoTabbedWidget(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  fRow = new QHBoxLayout();
  fRow->setContentsMargins(0, 0, 0, 0);
  fRow->setSpacing(2);
  column->addLayout(fRow);
  fStack = new QStackedWidget(this);
  column->addWidget(fStack, 1);
  fGroup = new QButtonGroup(this);
  fGroup->setExclusive(true);
}

ZarvoTabbedWidget::~ZarvoTabbedWidget() = default;

const ZarvoTabbedWidget::Tab* ZarvoTabbedWidget::Find(const QString& name) const {
  for (const Tab& tab : fTabs)
    if (tab.name == name) return &tab;
  return nullptr;
}

ZarvoTabbedWidget::Tab* ZarvoTabbedWidget::Find(const QString& name) {
  for (Tab& tab : fTabs)
    if (tab.name == name) return &tab;
  return nullptr;
}

bool ZarvoTabbedWidget::addTab(const QString& name, const QString& title, QWidget* widget, bool selectNow) {
  if (name.isEmpty() || !widget || Find(name)) return false;
  Tab tab;
  tab.name = name;
  tab.page = widget;
  tab.button = new QToolButton(this);
  tab.button->setObjectName(name);
  tab.button->setText(title);
  tab.button->setCheckable(true);
  fGroup->addButton(tab.button);
  fRow->addWidget(tab.button);
  // Several tabs may show the same page.
  if (fStack->indexOf(widget) < 0) fStack->addWidget(widget);
  fTabs.append(tab);
  // The name is captured by value, because the parameter is a reference that may be gone by the
  // time of a click.
  connect(tab.button, &QToolButton::clicked, this, [this, name] { selectTab(name); });
  if (selectNow || fSelected.isEmpty()) selectTab(name);
  return true;
}

bool ZarvoTabbedWidget::removeTab(const QString& name) {
  for (qsizetype i = 0; i < fTabs.size(); ++i) {
    if (fTabs[i].name != name) continue;
    Tab tab = fTabs.takeAt(i);
    fGroup->removeButton(tab.button);
    delete tab.button;
    bool shared = false;
    // The page leaves the stack only with the last tab that shows it; with no parent left, its
    // deletion is then up to the caller.
    for (const Tab& other : fTabs) shared = shared || other.page == tab.page;
    if (tab.page && !shared) {
      fStack->removeWidget(tab.page);
      tab.page->hide();
      tab.page->setParent(nullptr);
    }
    if (fSelected == name) {
      // Stays empty when no visible tab remains, and the next addTab then selects its own tab.
      fSelected.clear();
      SelectFirstVisible();
    }
    return true;
  }
  return false;
}

bool ZarvoTabbedWidget::hasTab(const QString& name) const { return Find(name) != nullptr; }

QWidget* ZarvoTabbedWidget::tabWidget(const QString& name) const {
  const Tab* tab = Find(name);
  return tab ? tab->page : nullptr;
}

QStringList ZarvoTabbedWidget::tabNames() const {
  QStringList names;
  for (const Tab& tab : fTabs) names.append(tab.name);
  return names;
}

void ZarvoTabbedWidget::setTabVisible(const QString& name, bool visible) {
  Tab* tab = Find(name);
  if (!tab) return;
  tab->visible = visible;
  tab->button->setVisible(visible);
  if (!visible && fSelected == name) {
    fSelected.clear();
    SelectFirstVisible();
  }
}

bool ZarvoTabbedWidget::isTabVisible(const QString& name) const {
  const Tab* tab = Find(name);
  return tab && tab->visible;
}

void ZarvoTabbedWidget::selectTab(const QString& name) {
  Tab* tab = Find(name);
  if (!tab || tab->action || !tab->page) return;
  // setChecked does not emit clicked, so this does not call itself again through the button.
  tab->button->setChecked(true);
  fStack->setCurrentWidget(tab->page);
  // The button and the page are set even for the tab already selected; only a real change is
  // stored and announced. fSelected is set before the signal so that a handler reads the new name.
  if (fSelected == name) return;
  fSelected = name;
  emit tabSelected(name);
}

void ZarvoTabbedWidget::SelectFirstVisible() {
  for (const Tab& tab : fTabs) {
    if (tab.visible && !tab.action && tab.page) {
      selectTab(tab.name);
      return;
    }
  }
}

QToolButton* ZarvoTabbedWidget::addActionButton(const QString& name, const QString& toolTip, bool checked,
                                                std::function<void(bool)> action) {
  if (name.isEmpty() || Find(name)) return nullptr;
  Tab tab;
  tab.name = name;
  tab.action = true;
  tab.button = new QToolButton(this);
  tab.button->setObjectName(name);
  tab.button->setToolTip(toolTip);
  tab.button->setCheckable(true);
  // Set before the connection below, so the starting state does not call action.
  tab.button->setChecked(checked);
  // Not put in fGroup, whose exclusive check would make an action button and the tabs uncheck one
  // another.
  fRow->addWidget(tab.button);
  fTabs.append(tab);
  connect(tab.button, &QToolButton::toggled, this, [action = std::move(action)](bool on) {
    if (action) action(on);
  });
  return tab.button;
}

QToolButton* ZarvoTabbedWidget::actionButton(const QString& name) const {
  const Tab* tab = Find(name);
  return tab && tab->action ? tab->button : nullptr;
}

QToolButton* ZarvoTabbedWidget::tabButton(const QString& name) const {
  const Tab* tab = Find(name);
  return tab ? tab->button : nullptr;
}

void ZarvoTabbedWidget::setTabAlignment(int alignment) {
  fAlignment = alignment;
  // Values other than 1 and 2 align left, though tabAlignment gives back the number as passed.
  fRow->setAlignment(alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
}
