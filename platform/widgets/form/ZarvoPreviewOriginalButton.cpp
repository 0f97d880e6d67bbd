// The widget set's before/after button of the editing footer.
#include "ZarvoPreviewOriginalButton.h"

ZarvoPreviewOriginalButton::ZarvoPreviewOriginalButton(QWidget* parent) : ZarvoButton(parent) { setCheckable(true); }

ZarvoPreviewOriginalButton::~ZarvoPreviewOriginalButton() = default;
