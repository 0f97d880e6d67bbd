// The class ids of a layer's stack groups, in stack order: what a snapshot of "these groups" names.
#pragma once

#include <QStringList>

using QVCoreStackDocGroupIDs = QStringList;
