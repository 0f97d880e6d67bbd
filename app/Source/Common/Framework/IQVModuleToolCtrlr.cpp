// The module tool controller interface: its meta-object and its destructor.
#include "IQVModuleToolCtrlr.h"

IQVModuleToolCtrlr::~IQVModuleToolCtrlr() = default;
