// The widget set's sort menu of the browse footer.
#include "ZarvoSortComboBox.h"

ZarvoSortComboBox::ZarvoSortComboBox(QWidget* parent) : QComboBox(parent) {}

ZarvoSortComboBox::~ZarvoSortComboBox() = default;
