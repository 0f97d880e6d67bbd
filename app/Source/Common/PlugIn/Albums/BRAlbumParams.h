// The choices for a new or renamed album that the name dialog, the albums pane and the
// create-album command pass between them.
#pragma once

#include <QString>

#include "QVExploreKey.h"

struct BRAlbumParams {
  QString name;                // proposed name in, chosen name out
  QString title;               // the name dialog's window title; empty keeps its own
  bool addSelected = false;    // fill the new album with the photos given, else the selection
  bool canAddSelected = true;  // false hides the dialog's "Add selected items"
  bool smartAlbum = false;     // the name is checked against smart albums
  QVExploreKey parentKey;      // the album to make it in; invalid: the top level
  bool publish = false;        // publish it to the sync service
  int syncPolicy = 0;          // 1 sync previews, 2 original files
};
