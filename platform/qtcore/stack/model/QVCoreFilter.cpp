// Filters made from the registry's descriptions, the kinds with calls of their own included.
#include "QVCoreFilter.h"

#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "model/QVCoreFilterDesc.h"

QVCoreFilter::QVCoreFilter(const QVCoreFilterDesc* desc) : QVCoreStackItem(desc->id, desc) {}
QVCoreFilter::~QVCoreFilter() = default;

QVCoreStackItem* QVCoreFilter::createCopy() const { return new QVCoreFilter(*this); }

QVCoreFilter* QVCoreFilter::createWithDesc(const QVCoreFilterDesc* desc) {
  if (!desc) return nullptr;
  if (desc->id == QLatin1String(QVCoreFilterRAWDecodeStage2::kFilterID)) return new QVCoreFilterRAWDecodeStage2(desc);
  if (desc->id == QLatin1String(QVCoreFilterColorEnhancer::kFilterID)) return new QVCoreFilterColorEnhancer(desc);
  if (desc->id == QLatin1String(QVCoreStackMaskGroup::kFilterID)) return new QVCoreStackMaskGroup(desc);
  return new QVCoreFilter(desc);
}
