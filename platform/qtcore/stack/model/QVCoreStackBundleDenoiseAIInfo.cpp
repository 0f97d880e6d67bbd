// The AI noise-reduction bundle's names and models.
#include "QVCoreStackBundleDenoiseAIInfo.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"

// Names the AI noise reduction bundle and reads the model numbers stored on its filter. Both model
// getters share one helper, which checks the bundle's class before it looks for the filter.
const QString QVCoreStackBundleDenoiseAIInfo::kClassID = QStringLiteral("denoise_ai");
const QString QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName = QStringLiteral("AI Noise Reduction");
const QString QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName = QStringLiteral("AI Deblur");

namespace {
// Returns 0 for a null bundle, another class or a missing filter, so a caller cannot tell these
// from a stored 0.
int DenoiseAIParam(const QVCoreStackBundle* bundle, CFStringRef key) {
  if (!QVCoreStackBundleDenoiseAIInfo::isDenoiseAI(bundle)) return 0;
  const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
  return item ? item->paramInt(key) : 0;
}
}  // namespace

bool QVCoreStackBundleDenoiseAIInfo::isDenoiseAI(const QVCoreStackBundle* bundle) {
  return bundle && bundle->classID() == kClassID;
}

int QVCoreStackBundleDenoiseAIInfo::denoiseModelID(const QVCoreStackBundle* bundle) {
  return DenoiseAIParam(bundle, CFSTR("DenoiseAIModel"));
}

int QVCoreStackBundleDenoiseAIInfo::deblurModelID(const QVCoreStackBundle* bundle) {
  return DenoiseAIParam(bundle, CFSTR("DeblurAIModel"));
}
