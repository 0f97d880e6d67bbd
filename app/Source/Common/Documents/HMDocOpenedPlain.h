// The product's document-open step until the window builds its own over it: a new layered
// document inserted and made current, or the photo's layers added to the current document.
#pragma once

#include "HMDocOpenedHandler.h"

class HMDocOpenedPlain : public HMDocOpenedHandler {
 public:
  int handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                      KTZPreviewer previewer, bool profileConverted) override;
};
