// Placeholder for the catalogue tools the preview service asks about the photos it renders,
// until the metadata pane lands: it answers nothing.
#pragma once

#include "QVPreviewSvc.h"

class HMPreviewSvcMetadataTools : public IQVPreviewSvcMetadataTools {};
