// The widget set's scroll area.
#include "ZarvoScrollArea.h"

ZarvoScrollArea::ZarvoScrollArea(QWidget* parent) : QScrollArea(parent) { setFrameShape(QFrame::NoFrame); }

ZarvoScrollArea::~ZarvoScrollArea() = default;
