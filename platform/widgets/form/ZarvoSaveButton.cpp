// The widget set's primary button of the right footer ("Done").
#include "ZarvoSaveButton.h"

ZarvoSaveButton::ZarvoSaveButton(QWidget* parent) : ZarvoButton(parent) {}

ZarvoSaveButton::~ZarvoSaveButton() = default;
