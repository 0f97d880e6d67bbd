// The widget set's tabbed widget of the left panel: named tabs (a title button over a page),
// each of which can be hidden, one selected at a time, and action buttons on the tab row.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;

class ZarvoTabbedWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoTabbedWidget(QWidget* parent = nullptr);
  ~ZarvoTabbedWidget() override;

  // Adds a tab: name is its key, title the button's text, widget the page (the tabbed widget
  // becomes its parent; several tabs may share one page). A name already present is refused
  // (false). The first visible tab is selected; selectNow selects the new one.
  bool addTab(const QString& name, const QString& title, QWidget* widget, bool selectNow);
  // Removes a tab by name; a page no other tab shows is hidden and loses its parent. False when
  // there is none.
  bool removeTab(const QString& name);
  bool hasTab(const QString& name) const;
  QWidget* tabWidget(const QString& name) const;
  QStringList tabNames() const;

  // A hidden tab keeps its page; when it was selected the first visible tab becomes selected.
  void setTabVisible(const QString& name, bool visible);
  bool isTabVisible(const QString& name) const;

  // Selects a tab; an unknown name changes nothing. Announced by tabSelected.
  void selectTab(const QString& name);
  QString selectedTab() const { return fSelected; }

  // A checkable button on the tab row under a name of its own, calling action with its new
  // checked state; also managed as a tab (it can be hidden with setTabVisible).
  QToolButton* addActionButton(const QString& name, const QString& toolTip, bool checked,
                               std::function<void(bool)> action);
  QToolButton* actionButton(const QString& name) const;
  // The button of a tab (an action button too); null for an unknown name.
  QToolButton* tabButton(const QString& name) const;

  // Alignment of the tab row: 0 left, 1 centre, 2 right.
  void setTabAlignment(int alignment);
  int tabAlignment() const { return fAlignment; }

 signals:
  void tabSelected(const QString& name);

 private:
  struct Tab {
    QString name;
    QToolButton* button = nullptr;
    QWidget* page = nullptr;
    bool visible = true;
    bool action = false;
  };
  const Tab* Find(const QString& name) const;
  Tab* Find(const QString& name);
  void SelectFirstVisible();

  QHBoxLayout* fRow = nullptr;
  QButtonGroup* fGroup = nullptr;
  QStackedWidget* fStack = nullptr;
  QList<Tab> fTabs;
  QString fSelected;
  int fAlignment = 0;
};
