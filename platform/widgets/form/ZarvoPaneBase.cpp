// The widget set's pane.
#include "ZarvoPaneBase.h"

ZarvoPaneBase::ZarvoPaneBase(QWidget* parent) : QWidget(parent) {}

ZarvoPaneBase::~ZarvoPaneBase() = default;
