// Stand-ins of the browse controller's pane toggles for the panes not built yet (albums,
// tethered shooting, recent, metadata, keyword list): each has nothing to act on.
#include "BRController.h"

void BRController::toggleAlbumsPane() {}
void BRController::toggleTetheredShootingPane() {}
void BRController::toggleRecentPane() {}
void BRController::toggleMetaDataPane() {}
void BRController::toggleKeywordListPane() {}
