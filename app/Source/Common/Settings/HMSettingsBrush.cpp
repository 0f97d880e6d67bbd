// The brush and tool preferences of the settings object that are not plain members: the last
// tool of each nested tool group, read and written at each call.
#include "HMSettings.h"

namespace {

QString NestedToolKey(const QString& group) {
  return QStringLiteral("%1-%2").arg(QStringLiteral("CurrentNestedTool"), group.toLower());
}

}  // namespace

KTZPreviewerToolName HMSettings::currentNestedTool(const QString& group) const {
  return HMFromVariant<KTZPreviewerToolName>(directValue(NestedToolKey(group), int(kKTZPreviewerToolUnknown)));
}

void HMSettings::setCurrentNestedTool(const QString& group, KTZPreviewerToolName tool) {
  setDirectValue(NestedToolKey(group), HMToVariant(tool));
}
