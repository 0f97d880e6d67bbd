// Which presets a preset editor shows: the crop tool's aspect-ratio presets (0), every
// document size (1: the resize module, the crop tool's document sizes) or the export resize
// pane's (2: all but the aspect ratios).
#pragma once

enum KTZCropContext {
  kKTZCropContextRatio = 0,
  kKTZCropContextDocumentSize = 1,
  kKTZCropContextExport = 2,
};
