// The widget set's combo box base.
#include "ZarvoComboBoxBase.h"

ZarvoComboBoxBase::ZarvoComboBoxBase(QWidget* parent) : QComboBox(parent) {}

ZarvoComboBoxBase::~ZarvoComboBoxBase() = default;
