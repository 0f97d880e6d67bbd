// The value types the signal hub carries besides the document's own: preview modes, zoom
// stops and brush modes as four-character codes, and what the scroll wheel does over a preview.
#pragma once

#include <QMetaType>

#include <cstdint>

#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"

// A four-character code as one 32-bit number, first character in the high byte.
constexpr uint32_t HMFourCC(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}

// Four-character codes of the preview: any code may travel, the named ones are those the
// application compares with.
enum QVPreviewContentMode : uint32_t {
  kQVPreviewContentGrayscaleMask = HMFourCC("cmSG"),
  kQVPreviewContentRedOverlay = HMFourCC("cmSO"),
  kQVPreviewContentRedOverlayWhileBrushing = HMFourCC("cmRB"),
  kQVPreviewContentClippingMask = HMFourCC("cmCM"),
  kQVPreviewContentFocusPeaking = HMFourCC("cmFP")
};
enum QVPreviewDisplayMode : uint32_t { kQVPreviewDisplaySingle = HMFourCC("dSin") };
enum QVPreviewZoomStop : uint32_t {};
enum QVBrushMode : uint32_t {
  kQVBrushModePaintIn = HMFourCC("ptIN"),
  kQVBrushModePaintOut = HMFourCC("pOUT"),
  kQVBrushModeErase = HMFourCC("eras")
};
// Which half of a split preview a display setting is for (1, 8, 16, ...).
enum QVPreviewDisplayModeFacet : int32_t {};

// What the scroll wheel does over a preview.
enum HMScrollingControlsOption : int32_t {
  kHMScrollingNone = 0,
  kHMScrollingPreviewZoom = 1,
  kHMScrollingPreviewPan = 2,
  kHMScrollingBrushSize = 3
};

// The core's objects travel as their handles.
Q_DECLARE_OPAQUE_POINTER(QVColorProfileRef)
Q_DECLARE_OPAQUE_POINTER(QVDocRef)
Q_DECLARE_METATYPE(_QVRect)
Q_DECLARE_METATYPE(QVOrientation)
