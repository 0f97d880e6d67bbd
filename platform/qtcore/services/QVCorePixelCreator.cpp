// The shared renderer's stop.
#include "QVCorePixelCreator.h"

#include "QVStandInJournal.h"

void QVCorePixelCreator::shutdown() { QVStandInJournal::stopped("QVCorePixelCreator"); }
