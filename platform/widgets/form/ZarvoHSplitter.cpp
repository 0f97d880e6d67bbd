// The widget set's horizontal splitter between the side panels and the middle panel; its.
#include "ZarvoHSplitter.h"

ZarvoHSplitter::ZarvoHSplitter(QWidget* parent) : QSplitter(parent) { setChildrenCollapsible(false); }

ZarvoHSplitter::~ZarvoHSplitter() = default;
