// The widget set's check box.
#include "ZarvoCheckBox.h"

ZarvoCheckBox::ZarvoCheckBox(QWidget* parent) : QCheckBox(parent) {}

ZarvoCheckBox::~ZarvoCheckBox() = default;
