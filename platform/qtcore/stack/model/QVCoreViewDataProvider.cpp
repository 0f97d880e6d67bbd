// The data-provider interface's anchor.
#include "QVCoreViewDataProvider.h"

QVCoreViewDataProvider::~QVCoreViewDataProvider() = default;
