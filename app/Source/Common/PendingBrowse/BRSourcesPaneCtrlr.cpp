// A sources pane controller's stand-in (its signals and slot need the meta-object).
#include "BRSourcesPaneCtrlr.h"
