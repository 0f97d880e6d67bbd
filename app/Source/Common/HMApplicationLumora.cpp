// The raw engine's start-up: finds the camera description files and hands them to the engine.
#include "HMApplication.h"

void HMApplication::initializeLumora() {}
