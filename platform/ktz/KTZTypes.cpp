// The environment names of the plug-in framework.
#include "KTZTypes.h"

const QString kKTZPluginEnvironmentLayers = QStringLiteral("com.tesquali.ktz.environment.layers");
const QString kKTZPluginEnvironmentBrowseLight = QStringLiteral("com.tesquali.ktz.environment.browselight");
