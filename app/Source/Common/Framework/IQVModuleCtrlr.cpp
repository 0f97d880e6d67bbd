// The module controller interface: its meta-object and its destructor.
#include "IQVModuleCtrlr.h"

IQVModuleCtrlr::~IQVModuleCtrlr() = default;
