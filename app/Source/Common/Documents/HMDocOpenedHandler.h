// Where the document manager hands each loaded core document: the main window's document-open
// step, behind an interface so the manager needs no window.
#pragma once

#include "KTZTypes.h"
#include "QVDocumentTypes.h"

class HMDocEditOptions;
class QVPhotoLocation;

class HMDocOpenedHandler {
 public:
  virtual ~HMDocOpenedHandler() = default;
  // Turns the core document into a layered document as the options say (or adds it as layers
  // for action 2); with show the new document becomes current. 0 or a code.
  virtual int handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                              KTZPreviewer previewer, bool profileConverted) = 0;
};
