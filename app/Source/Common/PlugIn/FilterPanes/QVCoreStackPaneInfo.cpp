// A pane column's registry entry.
#include "QVCoreStackPaneInfo.h"

QVCoreStackPaneInfo::~QVCoreStackPaneInfo() = default;
