// The catalogued folders' pane (its meta-object).
#include "BRCatalogPaneCtrlr.h"
