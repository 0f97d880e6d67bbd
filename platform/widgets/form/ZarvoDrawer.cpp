// The widget set's drawer.
#include "ZarvoDrawer.h"

ZarvoDrawer::ZarvoDrawer(QWidget* parent) : QWidget(parent) {}

ZarvoDrawer::~ZarvoDrawer() = default;
