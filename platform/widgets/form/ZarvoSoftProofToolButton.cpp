// The widget set's soft-proof button of the editing footer.
#include "ZarvoSoftProofToolButton.h"

ZarvoSoftProofToolButton::ZarvoSoftProofToolButton(QWidget* parent) : QToolButton(parent) { setCheckable(true); }

ZarvoSoftProofToolButton::~ZarvoSoftProofToolButton() = default;
