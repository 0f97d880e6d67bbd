// The widget set's plain combo box.
#include "ZarvoComboBoxBase.h"

ZarvoComboBoxBase::ZarvoComboBoxBase(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }
