// The stack-editing module object interface: its meta-object and its destructor.
#include "IQVPlugin.h"

IQVPlugin::~IQVPlugin() = default;
