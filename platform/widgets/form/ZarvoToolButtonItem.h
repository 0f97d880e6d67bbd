// One button of a tool button group: a style's button, whose value a hover previews and a click
// chooses, or the group's menu button, whose menu a provider fills as it opens.
#pragma once

#include <QString>

#include <functional>

#include "ZarvoToolButton.h"

class QAction;
class QMenu;

class ZarvoToolButtonItem : public ZarvoToolButton {
  Q_OBJECT

 public:
  explicit ZarvoToolButtonItem(const QString& text, QWidget* parent = nullptr);
  ~ZarvoToolButtonItem() override;

  // The value the button stands for (a style's uuid); empty until set.
  void setValue(const QString& value) { fValue = value; }
  const QString& value() const { return fValue; }
  // The text as given, without the group's marks.
  const QString& baseText() const { return fBaseText; }
  // The group's selection: checked, and its text marked "*" while modified.
  void setSelected(bool selected, bool modified);
  // Makes this the menu button: a press shows a menu the provider fills (the menu is cleared
  // before); without a provider the button has no menu.
  void setMenuProvider(std::function<void(QMenu*)> provider);
  bool hasMenuProvider() const { return bool(fProvider); }
  // The menu button's menu (null for a style's button).
  QMenu* popupMenu() const { return fMenu; }
  // The width that shows the whole text: a style's with room for the "*" mark, the menu button's
  // with room for its menu's arrow, which the style draws in the button's corner.
  int wholeTextWidth() const;

 signals:
  // The pointer rests on the button (its value) or on a menu entry (the entry's data).
  void valueChanging(const QString& value);
  // The button was clicked (its value).
  void valueChanged(const QString& value);
  // A menu entry was chosen.
  void triggerMenu(QAction* action);
  // The pointer left the button without a click, or the menu closed.
  void dismissMenu(const QString& value);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString fValue;
  QString fBaseText;
  bool fClicked = false;
  QMenu* fMenu = nullptr;
  std::function<void(QMenu*)> fProvider;
};
