// The widget set's mask button of the editing footer.
#include "ZarvoMaskPreviewToolButton.h"

ZarvoMaskPreviewToolButton::ZarvoMaskPreviewToolButton(QWidget* parent) : QToolButton(parent) { setCheckable(true); }

ZarvoMaskPreviewToolButton::~ZarvoMaskPreviewToolButton() = default;
