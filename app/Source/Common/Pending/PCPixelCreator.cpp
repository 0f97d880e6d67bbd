// Placeholder pixel creator: the one process-wide instance.
#include "PCPixelCreator.h"

PCPixelCreator* PCPixelCreator::sharedInstance() {
  static PCPixelCreator instance;
  return &instance;
}
