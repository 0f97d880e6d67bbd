// The kinds of quick metadata edit a grid or filmstrip sends to the browse controller.
#pragma once

enum BREditMetaDataType : int {
  kBREditMetaDataRating = 24,
  kBREditMetaDataColorLabel = 25,
  kBREditMetaDataUserFlag = 26,
  kBREditMetaDataCaptureDate = 27,
};
