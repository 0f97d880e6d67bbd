// The module view interface: its meta-object and its destructor.
#include "IQVModuleView.h"

IQVModuleView::~IQVModuleView() = default;
