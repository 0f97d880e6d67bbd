// The export's tiles: a photo whose resize settings cut it into tiles is written as one file per
// tile, "<name>C<column>R<row>.<extension>" beside the name the preset gave, each under the
// preset's collision policy; the photo is composed once and each tile made when its save asks.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include <utility>
#include <vector>

#include "GDStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVMetaData.h"
#include "QVProgress.h"

class QFile;

class HMExportRunnerTiles {
 public:
  HMExportRunnerTiles() = default;
  ~HMExportRunnerTiles();
  HMExportRunnerTiles(const HMExportRunnerTiles&) = delete;
  HMExportRunnerTiles& operator=(const HMExportRunnerTiles&) = delete;

  // Whether the settings cut the photo into tiles.
  static bool cutsTiles(CFDataRef settings);
  // The rendered photo replaced by the document of tile index (in the working space, the photo's
  // metadata and path on it): index 0 composes the photo at its resize settings first and keeps
  // the picture the tiles are cut from. 0; 1005 for an index beyond the tiles; the resize
  // document's and the cut's codes (told in the log).
  int tileDocument(CFDataRef settings, QVDocRef& doc, int index, QFile* logFile, const QString& source,
                   QVProgressRef progress, int threads);
  // A later tile's document (one reference) from the picture the first composed, with the
  // photo's metadata and path; the save takes it in place of a develop render of the photo.
  // 0; 1005 before the first or for an index beyond the tiles; the cut's codes.
  int laterTile(int index, QVDocRef& outDoc, QVProgressRef progress);
  // The tiles cut so far (1 before the cut: the first tile is always there).
  int count() const { return fCells.empty() ? 1 : int(fCells.size()); }
  int row(int index) const { return index < int(fCells.size()) ? fCells[size_t(index)].first : 0; }
  int column(int index) const { return index < int(fCells.size()) ? fCells[size_t(index)].second : 0; }
  // The name of a tile's file in folder beside the preset's chosen name: "C%1R%2" after its base
  // name; a name already there follows the collision policy (0 keep both: " 1", " 2" ... after
  // the tile's name; 1 skip: skipped set; 2 replace).
  static QString tileName(const QString& folder, const QString& chosen, int row, int column, int collisionAction,
                          bool& skipped);

 private:
  void release();

  GDStackDocCtrlr* fResize = nullptr;  // one reference
  QVImageRef fPicture = nullptr;       // one reference
  QVMetaDataRef fMetaData = nullptr;   // the rendered photo's, retained
  CFURLRef fPath = nullptr;            // the rendered photo's, retained
  std::vector<std::pair<int32_t, int32_t>> fCells;
};
