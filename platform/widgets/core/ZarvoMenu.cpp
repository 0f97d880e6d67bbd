// The widget set's menu.
#include "ZarvoMenu.h"

ZarvoMenu::ZarvoMenu(QWidget* parent) : QMenu(parent) {}

ZarvoMenu::~ZarvoMenu() = default;
