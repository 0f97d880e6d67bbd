// The sharpening bundle: which of its three sharpening filters is switched on.
#include "QVCoreStackBundleSharpening.h"

#include "QVCoreStatics.h"
#include "model/QVCoreStackBundleKinds.h"

namespace {
// Turns a kind number into a filter class and its switch through one table, and leaves reading and
// writing the switch to the stackbundlekinds helpers. A number outside the table gives null, false
// or no change. The table is indexed by kind, so its order has to match the kind numbers.
const stackbundlekinds::Kind kSharpeningKinds[QVCoreStackBundleSharpening::kKinds] = {
    {"QVCoreFilterSharpenHighPass", "SharpenHighPassEnabled"},
    {"QVCoreFilterSharpenProgressive", "SharpenProgressiveEnabled"},
    {"QVCoreFilterUnsharpMask", "UnsharpMaskEnabled"},
};
bool KnownSharpeningKind(int kind) { return kind >= 0 && kind < QVCoreStackBundleSharpening::kKinds; }
}  // namespace

QVCoreStackBundleSharpening::QVCoreStackBundleSharpening(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleSharpening, desc) {}

QVCoreStackBundleSharpening::~QVCoreStackBundleSharpening() = default;

QVCoreStackBundle* QVCoreStackBundleSharpening::createCopy() const { return new QVCoreStackBundleSharpening(*this); }

const char* QVCoreStackBundleSharpening::filterClassID(int kind) {
  return KnownSharpeningKind(kind) ? kSharpeningKinds[kind].filter : nullptr;
}

bool QVCoreStackBundleSharpening::isFilterEnabled(int kind) const {
  return KnownSharpeningKind(kind) && stackbundlekinds::Enabled(*this, kSharpeningKinds[kind]);
}

void QVCoreStackBundleSharpening::setFilterEnabled(int kind, bool enabled) {
  if (KnownSharpeningKind(kind)) stackbundlekinds::SetEnabled(*this, kSharpeningKinds[kind], enabled);
}

// The lowest enabled kind wins: with 1 and 2 both on, the result is 1. With none on it is
// kHighPass, so the result alone doesn't prove that a filter is on.
int QVCoreStackBundleSharpening::sharpeningTypeIndex() const {
  for (int kind = 0; kind < kKinds; ++kind)
    if (isFilterEnabled(kind)) return kind;
  return kHighPass;
}
