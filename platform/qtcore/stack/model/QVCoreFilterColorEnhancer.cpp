// The colour filter.
#include "QVCoreFilterColorEnhancer.h"

// Relies on the base filter for its behaviour and copies itself into a new heap object of its own
// class.
QVCoreFilterColorEnhancer::QVCoreFilterColorEnhancer(const QVCoreFilterDesc* desc) : QVCoreFilter(desc) {}
QVCoreFilterColorEnhancer::~QVCoreFilterColorEnhancer() = default;
QVCoreStackItem* QVCoreFilterColorEnhancer::createCopy() const { return new QVCoreFilterColorEnhancer(*this); }
