// The widget set's combo box of forms and dialogs.
#include "ZarvoComboBox.h"

ZarvoComboBox::ZarvoComboBox(QWidget* parent) : ZarvoComboBoxBase(parent) {}
