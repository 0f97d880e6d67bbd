// The favourites' pane (its meta-object).
#include "BRFavoritesPaneCtrlr.h"
