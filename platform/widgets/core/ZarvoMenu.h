// The widget set's menu: a Qt menu in the widget set's style, for the menus of its buttons.
#pragma once

#include <QMenu>

class ZarvoMenu : public QMenu {
  Q_OBJECT

 public:
  explicit ZarvoMenu(QWidget* parent = nullptr);
  ~ZarvoMenu() override;
};
