// The favourites' tree (its meta-object).
#include "BRFavoritesTreeViewModel.h"
