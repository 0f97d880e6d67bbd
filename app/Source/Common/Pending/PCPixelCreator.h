// Placeholder for the application's pixel creator of edit stacks until the imaging engine
// lands: the shared renderer with the renderer choice that the settings hand it.
#pragma once

#include "QVCorePixelCreator.h"

class PCPixelCreator : public QVCorePixelCreator {
 public:
  static PCPixelCreator* sharedInstance();
};
