// How an effects vignette's fall-off meets the pixel under it: its blend type (the layer blend
// modes of QVEffects.h) and the highlights kept bright inside a darkened edge.
#pragma once

namespace stackvignette {

// The stored blend types ("VignetteBlendMode").
enum Blend : int { kBlendNormal = 1, kBlendSoft = 2, kBlendSubtle = 3, kBlendPriority = 4 };

// The factor (linear) by which a pixel of luminance y (linear, 0..1 and beyond) is scaled where the
// fall-off's gain is `gain` (2 to the stops at that place, as Gain gives it). Each type works on
// the tone e = sqrt(y) and keeps the pixel's colour:
// - Normal: the gain itself (an exposure change).
// - Soft: the tone under a grey layer of 0.5 + stops / 2 laid on in the soft-light mode; black and
//   white stay, the midtones move.
// - Subtle: the same at half its opacity.
// - Priority: the gain in stops, less on bright tones: a share p = smoothstep(0.45, 0.95, e) of it
//   is taken back on them, p scaled by 0.5 + 0.5 * highlights (0..1) where the edge darkens, by
//   0.5 where it lightens; highlights 1 leaves white at its level, so bright areas inside a dark
//   edge keep their sparkle instead of turning muddy.
// An unknown type is Normal.
double BlendFactor(double y, double gain, int blend, float highlights);

}  // namespace stackvignette
