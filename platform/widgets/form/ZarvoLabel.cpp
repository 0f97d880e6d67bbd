// The widget set's label.
#include "ZarvoLabel.h"

ZarvoLabel::ZarvoLabel(QWidget* parent) : QLabel(parent) {}

ZarvoLabel::~ZarvoLabel() = default;
