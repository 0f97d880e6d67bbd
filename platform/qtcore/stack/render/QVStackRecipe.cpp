// The recipe's shared profile holder and its check before a render.
#include "QVStackRecipe.h"

#include <cmath>

// Shares a colour profile between recipe copies and turns away a recipe whose settings a render
// could not work with. The holder wraps a counted reference in a shared_ptr, so copying a recipe
// only raises the pointer's count. The check changes nothing and stops at the first bad value: it
// first looks for NaN and infinity in the single settings, then in the lists of effects, locals,
// strokes and curves, and last it tests the output settings against their ranges.
std::shared_ptr<__QVColorProfile> QVStackRecipe::holdProfile(QVColorProfileRef profile) {
  // Null is a valid input, the linear ProPhoto output. The empty holder has no deleter, so release
  // is not called for it.
  if (!profile) return {};
  // The holder takes a reference of its own and the caller keeps theirs. This must come before the
  // shared_ptr is built: if building it throws, the deleter still runs and needs a reference to
  // give back.
  QVColorProfileRetain(profile);
  // The deleter gives back the one reference taken above, on whichever thread drops the last copy.
  // A second call for the same profile makes a separate holder with its own reference.
  return std::shared_ptr<__QVColorProfile>(profile, [](QVColorProfileRef p) { QVColorProfileRelease(p); });
}

// Sliders are tested for being finite, not for their documented ranges: an exposure of 40 passes.
// The result does not tell which value failed.
int QVStackRecipe::validate() const {
  // A new float setting has to be added here by hand to be checked. Values count even while their
  // feature is off, such as the crop's angle with the crop unapplied.
  const float values[] = {exposure,
                          contrast,
                          highlights,
                          midtones,
                          shadows,
                          whites,
                          blacks,
                          temperature,
                          tint,
                          kelvinTemperature,
                          kelvinTint,
                          saturation,
                          sharpness,
                          masking,
                          denoiseLuminance,
                          denoiseLumaRadius,
                          denoiseChroma,
                          denoiseChromaRadius,
                          vibrance,
                          presetTemperature,
                          presetTint,
                          customGreyPoint.x,
                          customGreyPoint.y,
                          crop.angle,
                          crop.rect.x,
                          crop.rect.y,
                          crop.rect.width,
                          crop.rect.height,
                          scale,
                          blending.opacity,
                          blending.applyRange,
                          blending.protectSkin,
                          blending.applyColor[0],
                          blending.applyColor[1],
                          blending.applyColor[2],
                          overall.opacity,
                          overall.applyRange,
                          overall.protectSkin,
                          overall.applyColor[0],
                          overall.applyColor[1],
                          overall.applyColor[2],
                          distortion,
                          vignette,
                          vignetteMidpoint,
                          defringe,
                          transform.vertical,
                          transform.horizontal,
                          transform.rotation,
                          transform.scale,
                          transform.aspect,
                          transform.shift,
                          transform.rise,
                          fitImage};
  // NaN compares false with everything, so a test like v < 0 || v > 1 would let it through;
  // isfinite catches it and both infinities.
  for (float v : values)
    if (!std::isfinite(v)) return kQVResultBadParam;
  // The braced list must hold floats only, as its element type is deduced from all its entries; an
  // integer field among them would not compile.
  for (const EffectsDenoiseRange& r : effectsDenoiseRanges)
    for (float v : {r.amount, r.blending.applyRange, r.blending.applyColor[0], r.blending.applyColor[1],
                    r.blending.applyColor[2]})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (float v : {effectsSharpen, effectsSharpenThreshold, effectsDenoiseLuminance, effectsDenoiseChroma,
                  effectsDenoiseDetail,
                  aiDetail.luminance, aiDetail.detail, aiDetail.color, aiDetail.deblur, aiDetail.micro})
    if (!std::isfinite(v)) return kQVResultBadParam;
  for (float v : effectsLocalContrast)
    if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsSunshine& u : effectsSunshines)
    for (float v : {u.amount, u.warmth, u.saturation, u.glow})
      if (!std::isfinite(v)) return kQVResultBadParam;
  // Four values a row: entry r * 4 + c, so green's constant (row 1, column 3) is mixture[7].
  for (const EffectsChannelMixer& m : effectsChannelMixers)
    for (float v : m.mixture)
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsColorBalance& b : effectsColorBalances)
    for (float v : b.settings)
      if (!std::isfinite(v)) return kQVResultBadParam;
  // Only the two amounts are tested; the shared table is not opened here.
  for (const EffectsColorTable& t : effectsColorTables)
    if (!std::isfinite(t.contrast) || !std::isfinite(t.saturation)) return kQVResultBadParam;
  // One record serves textures, fogs, flares and sunshines, and the parts it does not use are
  // tested too, so they must be left at finite values.
  for (const EffectsTexture& t : effectsTextures)
    for (float v :
         {t.opacity,         t.scale,           t.fogAmount,    t.fogRotation,   t.fogDistance,   t.fogTransition,
          t.flare.size,      t.flare.lightX,    t.flare.lightY, t.flare.cameraX, t.flare.cameraY, t.flare.vibrance,
          t.flare.fade,      t.flare.bloom,     t.canvasX,      t.canvasY,       t.canvasWidth,   t.canvasHeight,
          t.tone.brightness, t.tone.saturation, t.tone.turn[0], t.tone.turn[1],  t.tone.turn[2],  t.tone.colorize,
          t.tone.color[0],   t.tone.color[1],   t.tone.color[2],  t.sunshineAmount, t.sunshineWarmth,
          t.sunshineSaturation, t.sunshineFade})
      if (!std::isfinite(v)) return kQVResultBadParam;
  // The list holds pointers to the four arrays, which avoids copying them. The inner name values
  // hides the outer array within this loop.
  for (const EffectsColorTargets& t : effectsColorTargets)
    for (const auto* values : {&t.range, &t.hue, &t.saturation, &t.brightness})
      for (float v : *values)
        if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsAntique& a : effectsAntiques)
    for (float v : {a.toning.hiliteAmount, a.toning.shadowAmount, a.toning.balance, a.saturation, a.brightness, a.fade})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsSkinRetouch& k : effectsSkinRetouches)
    for (float v : {k.skinColour[0], k.skinColour[1], k.skinColour[2], k.range, k.smoothing, k.blemishes, k.shine,
                    k.evenness})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsReplaceColor& r : effectsReplaceColors)
    if (!std::isfinite(r.range) || !std::isfinite(r.amount)) return kQVResultBadParam;
  // Hues and colours are both tested, whichever of them byColour selects.
  for (const EffectsSplitTone& t : effectsSplitTones)
    for (float v : {t.hiliteHue, t.hiliteAmount, t.shadowHue, t.shadowAmount, t.balance, t.hiliteColour[0],
                    t.hiliteColour[1], t.hiliteColour[2], t.shadowColour[0], t.shadowColour[1], t.shadowColour[2]})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsPhotoFilter& f : effectsPhotoFilters)
    for (float v : {f.amount1, f.amount2, f.saturation, f.rotation, f.distance, f.transition, f.size})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsBleachBypass& b : effectsBleachBypasses)
    for (float v : {b.amount, b.brightness, b.contrast, b.saturation, b.tintAmount})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsGlow& g : effectsGlows)
    if (!std::isfinite(g.amount)) return kQVResultBadParam;
  for (const EffectsSharpening& h : effectsSharpenings)
    for (float v : {h.amount, h.radius, h.detail, h.darks, h.lights, h.skin})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsBlur& b : effectsBlurs)
    for (float v : {b.zoom, b.centerX, b.centerY, b.threshold})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsLensBlur& b : effectsLensBlurs)
    for (float v : {b.curvature, b.quality, b.blooming, b.brightness, b.contrast, b.grain})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const EffectsHDRLook& h : effectsHDRLooks)
    for (float v : {h.compression, h.detail, h.clarity, h.glow, h.grunge})
      if (!std::isfinite(v)) return kQVResultBadParam;
  // The arrays and the single values cannot share one braced list, hence the separate passes. The
  // responses are tested even when the channel mixer takes their place.
  for (const EffectsBlackAndWhite& bw : effectsBlackAndWhites) {
    for (float v : bw.responses)
      if (!std::isfinite(v)) return kQVResultBadParam;
    if (!std::isfinite(bw.brightness) || !std::isfinite(bw.contrast)) return kQVResultBadParam;
    for (float v : {bw.toning.hiliteAmount, bw.toning.shadowAmount, bw.toning.balance, bw.detail})
      if (!std::isfinite(v)) return kQVResultBadParam;
    for (float v : bw.tones)
      if (!std::isfinite(v)) return kQVResultBadParam;
  }
  for (const EffectsGrunge& u : effectsGrunges)
    for (float v : {u.amount, u.brightness, u.saturation, u.detail, u.glowAmount, u.grainAmount, u.grainSize})
      if (!std::isfinite(v)) return kQVResultBadParam;
  for (const Local& l : locals)
    for (float v : {l.exposure, l.contrast, l.highlights, l.midtones, l.shadows, l.whites, l.blacks, l.temperature,
                    l.tint, l.saturation, l.vibrance, l.purityHighlights, l.purityShadows, l.structure, l.dehaze, l.noise, l.opacity, l.paintSRGB[0],
                    l.paintSRGB[1], l.paintSRGB[2]})
      if (!std::isfinite(v)) return kQVResultBadParam;
  // Tested even when the sky has no picture or an opacity of 0.
  for (float v : {sky.opacity, sky.shiftHorizon, sky.scale, sky.level, sky.warmth, sky.brightness, sky.haze,
                  sky.lightingColor[0], sky.lightingColor[1], sky.lightingColor[2], sky.lightingAmount,
                  sky.lightingEdges, sky.lightingDistance, sky.reflectionAmount, sky.reflectionShift})
    if (!std::isfinite(v)) return kQVResultBadParam;
  // A stroke's path varies in length, so it gets its own loop after the fixed values.
  for (const stackretouch::Stroke& r : retouch) {
    for (float v : {r.radius, r.feather, r.opacity, r.dx, r.dy})
      if (!std::isfinite(v)) return kQVResultBadParam;
    for (float v : r.path)
      if (!std::isfinite(v)) return kQVResultBadParam;
  }
  for (const EffectsVignette& v : effectsVignettes)
    if (!std::isfinite(v.amount) || !std::isfinite(v.midpoint) || !std::isfinite(v.feather) ||
        !std::isfinite(v.roundness))
      return kQVResultBadParam;
  for (const EffectsFilmGrain& f : effectsFilmGrains)
    if (!std::isfinite(f.amount) || !std::isfinite(f.size)) return kQVResultBadParam;
  // Unlike the crop's, these corners are tested only when the correction is defined.
  if (keystone.defined)
    for (const _QVPointF& p : keystone.corners)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return kQVResultBadParam;
  // An empty curve is the identity and passes with no points to test.
  for (const auto* set : {&curves, &curvesBelow})
    for (const auto& curve : *set)
      for (const QVStackCurvePoint& p : curve)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return kQVResultBadParam;
  if (depth != 8 && depth != 16 && depth != 32) return kQVResultBadParam;
  // Float output is linear ProPhoto only, so a destination profile needs a depth of 8 or 16. The
  // default recipe, 32 with no profile, passes.
  if (depth == 32 && profile) return kQVResultBadParam;
  // Written as a negation so that 0, negatives and NaN all fail; exactly 16 passes. It applies
  // even when a box sets the size.
  if (!(scale > 0.0f) || scale > 16.0f) return kQVResultBadParam;
  // Zero sides are allowed, as they mean no box and no view region.
  if (box.width < 0 || box.height < 0 || viewRegion.width < 0 || viewRegion.height < 0) return kQVResultBadParam;
  // 0 passes because it takes the source's own orientation; 1 to 8 are the EXIF values.
  if (orientation < 0 || orientation > 8) return kQVResultBadParam;
  // The field is a plain integer, so the first and last presets bound it. A preset added after
  // Custom would need this upper bound moved.
  if (whiteBalance < kQVStackWBAsShot || whiteBalance > kQVStackWBCustom) return kQVResultBadParam;
  // Zero is success, so a caller must not read the result as a true or false answer.
  return 0;
}
