// The first-run controllers' base: its destructor anchors the class here.
#include "IQVFirstRunController.h"

IQVFirstRunController::~IQVFirstRunController() = default;
