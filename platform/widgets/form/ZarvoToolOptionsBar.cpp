// The widget set's tool options bar.
#include "ZarvoToolOptionsBar.h"

ZarvoToolOptionsBar::ZarvoToolOptionsBar(QWidget* parent) : QWidget(parent) {}

ZarvoToolOptionsBar::~ZarvoToolOptionsBar() = default;
