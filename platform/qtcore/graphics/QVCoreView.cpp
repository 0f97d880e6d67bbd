// Image view set-up.
#include "QVCoreView.h"

int QVCoreView::setup() { return 0; }
