// A tool button that stands for a group of buttons: clicking it acts for its default button,
// and its pop-up holds the group's buttons. It shows which of them is current.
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
  // Moves the button into the pop-up: out of a tool bar that held it, owned by the pop-up.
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

  QMenu* fMenu;
  QList<QPointer<ZarvoToolButton>> fButtons;
  QPointer<ZarvoToolButton> fDefault;
  QPointer<ZarvoToolButton> fCurrent;
};
