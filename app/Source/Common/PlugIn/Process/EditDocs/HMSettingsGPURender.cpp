// The settings store's graphics-processor render switch: kept, and handed to the pixel creator
// at once (defined here, with the pixel creator, because the store lies below it).
#include "HMSettings.h"
#include "PCPixelCreator.h"

void HMSettings::setGPURender(bool value) {
  setGPURenderFlag(value);
  PCPixelCreator::sharedInstance()->setGPURender(value);
}
