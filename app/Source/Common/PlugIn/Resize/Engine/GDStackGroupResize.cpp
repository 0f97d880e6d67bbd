// The resize group's factory.
#include "GDStackGroupResize.h"

// Makes group nodes through a factory, since the constructor is protected.
QVCoreStackNode* GDStackGroupResize::create(const QString& classID) { return new GDStackGroupResize(classID); }

GDStackGroupResize::~GDStackGroupResize() = default;
