// The module environment page.
#include "HMEnvView.h"

HMEnvView::HMEnvView(QWidget* parent) : QWidget(parent) {}
