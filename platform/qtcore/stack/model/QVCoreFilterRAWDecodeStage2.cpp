// The raw decode filter.
#include "QVCoreFilterRAWDecodeStage2.h"

QVCoreFilterRAWDecodeStage2::QVCoreFilterRAWDecodeStage2(const QVCoreFilterDesc* desc) : QVCoreFilter(desc) {}
QVCoreFilterRAWDecodeStage2::~QVCoreFilterRAWDecodeStage2() = default;
QVCoreStackItem* QVCoreFilterRAWDecodeStage2::createCopy() const { return new QVCoreFilterRAWDecodeStage2(*this); }
