// Placeholder for the document update message until the layered document model lands: the
// signal hub passes it along by value.
#pragma once

#include <QMetaType>

class HMUpdateMsg {};

Q_DECLARE_METATYPE(HMUpdateMsg)
