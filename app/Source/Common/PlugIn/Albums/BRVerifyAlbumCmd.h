// Brings the missing marks of an album's photos up to date before the album is shown: a photo
// whose file is gone is marked missing (it stays in the album), one whose file is back is marked
// there again; run under the progress window or quietly on the caller's thread.
#pragma once

#include "BRAlbumThreadCmd.h"
#include "QVExploreKey.h"

class IBRController;
class QVExploreBaseItem;
class QVExploreService;

class BRVerifyAlbumCmd : public BRAlbumThreadCmd {
 public:
  BRVerifyAlbumCmd(const QVExploreKey& album, IBRController* controller);
  ~BRVerifyAlbumCmd() override;

  int read();
  int readNoProgress();
  // Checks album's members' files: 0, or the catalogue's code; marks written before a failure stay.
  static int checkFiles(QVExploreBaseItem* album, QVExploreService* service, int* outChanged = nullptr);
  int changed() const { return fChanged; }

 protected:
  int work() override { return readNoProgress(); }

 private:
  QVExploreKey fAlbumKey;
  QVExploreBaseItem* fAlbum = nullptr;  // one reference, once read
  int fChanged = 0;
};
