// The strategies in the order they are made: album, smart album, search, folder, the four
// overviews, the sync-devices overview and the sync service's folder, album and client.
#include "BRViewStrategyFactory.h"

#include "BRAlbumViewStrategy.h"
#include "BRCloudSourceViewStrategy.h"
#include "BRDevivIzuvaraAlbumViewStrategy.h"
#include "BRDevivIzuvaraClientViewStrategy.h"
#include "BRDevivIzuvaraFolderViewStrategy.h"
#include "BRFolderViewStrategy.h"
#include "BRSearchViewStrategy.h"
#include "BRSmartAlbumViewStrategy.h"
#include "BRTopAlbumsViewStrategy.h"
#include "BRTopCatalogsViewStrategy.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRTopDrivesViewStrategy.h"

// Entry by entry the same order as the made array in makeStrategies: kOrder[3] is
// kBRViewStrategyFolder and made[3] the folder strategy. Nothing ties the two lists together, so a
// new strategy goes into both at the same place, and the 12 here and in the header grows with
// them.
const BRViewStrategyType BRViewStrategyFactory::kOrder[12] = {
    kBRViewStrategyAlbum,       kBRViewStrategySmartAlbum,        kBRViewStrategySearch,
    kBRViewStrategyFolder,      kBRViewStrategyTopCatalogs,       kBRViewStrategyTopAlbums,
    kBRViewStrategyTopDrives,   kBRViewStrategyCloudSource,       kBRViewStrategyTopDevivIzuvara,
    kBRViewStrategyDevivIzuvaraFolder, kBRViewStrategyDevivIzuvaraAlbum, kBRViewStrategyDevivIzuvaraClient};

// The strategies come back as raw pointers that the caller has to delete; the virtual destructor
// of IBRViewStrategy allows that through the map's pointers.
BRViewStrategyFactory::StrategyMap BRViewStrategyFactory::makeStrategies(IBRController* controller) {
  StrategyMap map;
  IBRViewStrategy* made[] = {new BRAlbumViewStrategy(controller),
                             new BRSmartAlbumViewStrategy(controller),
                             new BRSearchViewStrategy(controller),
                             new BRFolderViewStrategy(controller),
                             new BRTopCatalogsViewStrategy(controller),
                             new BRTopAlbumsViewStrategy(controller),
                             new BRTopDrivesViewStrategy(controller),
                             new BRCloudSourceViewStrategy(controller),
                             new BRTopDevivIzuvaraViewStrategy(controller),
                             new BRDevivIzuvaraFolderViewStrategy(controller),
                             new BRDevivIzuvaraAlbumViewStrategy(controller),
                             new BRDevivIzuvaraClientViewStrategy(controller)};
  // The key is what type() answers, so two strategies answering alike would leave the later one in
  // the map and lose the earlier. Iterating the map follows the enum's values, not the order of
  // making: folder (2) comes before search (3), though search is made first.
  for (IBRViewStrategy* strategy : made) map[strategy->type()] = strategy;
  return map;
}
