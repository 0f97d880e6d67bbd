// A folder of extras: a node whose children are its sub-categories (loadCategories) or the
// extras it holds (loadItems), read from the folder its path names.
#pragma once

#include "KTZAssetBase.h"

class KTZAssetCategory : public KTZAssetBase {
 public:
  KTZAssetCategory();

  // Adds each sub-folder of the folder (name order, ignoring case; "Small" and links that lead
  // out of the folder left out) as a child category carrying this path with its name as the
  // category; recursive also loads the sub-categories' own. Answers the number added.
  int loadCategories(bool recursive);
  // Reads the category's extras again as its children (name order, ignoring case): pictures within
  // the pixel limit, or for the colour tables ".cube" and ".3dl" files of at most 16 MB; anything
  // else, and a file that leads (through a link) out of the kind's folder, is left out with one
  // log line. Child categories stay. Answers the number of extras.
  int loadItems();
  // Deletes the category's folder with what it holds: 0, 1002 when it could not be removed, 1005
  // for a category without a folder of its own.
  int removeFromDisk();

 protected:
  ~KTZAssetCategory() override = default;
};
