// The widget set's secondary button of the right footer (cancel, reset, sync).
#include "ZarvoCloseCancelButton.h"

ZarvoCloseCancelButton::ZarvoCloseCancelButton(QWidget* parent) : ZarvoButton(parent) {}

ZarvoCloseCancelButton::~ZarvoCloseCancelButton() = default;
