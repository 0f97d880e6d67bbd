// A tool button that stands for a group of buttons: clicking it acts for its default button,
// and its pop-up holds the group's buttons. It shows which of them is current and answers the
// keys of the buttons hidden in its closed pop-up.
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>

#include "ZarvoToolButton.h"

class QMenu;

class ZarvoNestedToolButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  explicit ZarvoNestedToolButton(const QImage& image, QWidget* parent = nullptr);
  ~ZarvoNestedToolButton() override;

  // Attaches the pop-up that lists the nested buttons (an arrow beside the button opens it).
  void setupPopupMenu();
  // Moves the button into the pop-up: out of a tool bar that held it, owned by the pop-up. A
  // button hidden in the closed pop-up never gets its own key, so this button, which is on the
  // screen, holds a key of the same sequence (taken when the button is added) that clicks it
  // while the pop-up is closed and the button enabled; the open pop-up's buttons answer
  // themselves.
  void addToolButton(ZarvoToolButton* button);
  QList<ZarvoToolButton*> toolButtons() const;

  void setDefaultToolButton(ZarvoToolButton* button) { fDefault = button; }
  ZarvoToolButton* defaultToolButton() const { return fDefault; }
  // The nested button shown as current; it takes over text and tooltip only in the pop-up.
  void setCurrentToolButton(ZarvoToolButton* button);
  ZarvoToolButton* currentToolButton() const { return fCurrent; }

  QMenu* popupMenu() const { return fMenu; }

 signals:
  void currentToolButtonChanged(ZarvoToolButton* button);

 private:
  void onNestedToggled(ZarvoToolButton* button, bool checked);
  void onNestedKey(ZarvoToolButton* button);

  QMenu* fMenu;
  QList<QPointer<ZarvoToolButton>> fButtons;
  QPointer<ZarvoToolButton> fDefault;
  QPointer<ZarvoToolButton> fCurrent;
};
