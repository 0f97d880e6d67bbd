// The stand-alone editions' controller, as far as the window's set-up needs it: the factory of the
// filmstrip controller of those editions (the strip of a single-edit window).
#pragma once

#include "ZarvoFilmstrip.h"

class BLCtrlr {
 public:
  // Makes a stand-alone filmstrip controller over the strip's view and model.
  static ZarvoFilmstrip::ControllerFactory createStandaloneFilmstripController();
};
