// The widget set's plain combo box.
#include "ZarvoComboBox.h"

ZarvoComboBox::ZarvoComboBox(QWidget* parent) : ZarvoComboBoxBase(parent) {}

ZarvoComboBox::~ZarvoComboBox() = default;
