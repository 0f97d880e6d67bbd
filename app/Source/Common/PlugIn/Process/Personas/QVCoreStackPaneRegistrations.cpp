// The pane registration table.
#include "QVCoreStackPaneRegistrations.h"

#include "QVCoreStackPaneAdjustment.h"
#include "QVCoreStackPaneAdjustmentNew.h"
#include "QVCoreStackPaneAntique.h"
#include "QVCoreStackPaneBlackAndWhite.h"
#include "QVCoreStackPaneBleachBypass.h"
#include "QVCoreStackPaneCrossProcess.h"
#include "QVCoreStackPaneLensFlare.h"
#include "QVCoreStackPaneCurves.h"
#include "QVCoreStackPaneBlur.h"
#include "QVCoreStackPaneBorders.h"
#include "QVCoreStackPaneLensBlur.h"
#include "QVCoreStackPaneSkinRetouching.h"
#include "QVCoreStackPaneSunFlare.h"
#include "QVCoreStackPaneWeather.h"
#include "QVCoreStackPaneChannelMixer.h"
#include "QVCoreStackPaneColorBalance.h"
#include "QVCoreStackPaneColorAdjustment.h"
#include "QVCoreStackPaneColorEnhancer.h"
#include "QVCoreStackPaneColorTable.h"
#include "QVCoreStackPaneColorTone.h"
#include "QVCoreStackPaneReplaceColor.h"
#include "QVCoreStackPaneToneEnhancer.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneDetails.h"
#include "QVCoreStackPaneDynamicContrast.h"
#include "QVCoreStackPaneEmpty.h"
#include "QVCoreStackPaneFilmGrain.h"
#include "QVCoreStackPaneGlow.h"
#include "QVCoreStackPaneGrunge.h"
#include "QVCoreStackPaneHDRLook.h"
#include "QVCoreStackPaneLensCorrection.h"
#include "QVCoreStackPaneNoiseReduction.h"
#include "QVCoreStackPanePhotoFilter.h"
#include "QVCoreStackPanePortrait.h"
#include "QVCoreStackPaneSharpening.h"
#include "QVCoreStackPaneSplitTone.h"
#include "QVCoreStackPaneSky.h"
#include "QVCoreStackPaneSunshine.h"
#include "QVCoreStackPaneTextures.h"
#include "QVCoreStackPaneTransform.h"
#include "QVCoreStackPaneVignette.h"
#include "QVCoreStackPaneVintage.h"
#include "QVCoreStatics.h"

namespace {
// Turns one static table into pane registrations: the caller names a column, and registerPanes
// walks the whole table, hands each row of that column to the controller and counts it. Before the
// first registration it sets the controller's order-by-pane-id flag, which depends on the column
// and not on the rows. A row's class id, factory and two flags are passed on unchanged, so adding
// a pane to a column means adding a row and its include. panesMoveable answers for a column as a
// whole and does not look at the table.
struct Row {
  QVCoreStackPaneRegistrations::Column column;
  const char* classID;
  QVCoreStackPaneInfo::Factory factory;
  bool movable;
  bool selectable;
};

// Until their own pane classes exist, the other kinds' factory is the empty pane.
const QList<Row>& Rows() {
  using namespace QVCoreStackPaneRegistrations;
  // Built on the first call and shared by later ones; C++ guarantees that a function-local static
  // is initialised once even when threads race for it. The class ids are string literals, so the
  // bare pointers stay valid for the life of the program. A row names its factory without calling
  // it, so building the table makes no pane. Within a column the order of the rows is the order of
  // registration. The same id may stand in several columns, as "details" does for develop and
  // denoise, so an id identifies a row only together with its column.
  static const QList<Row> rows = {
      {kDevelop, "color_tone", createPaneInstance<QVCoreStackPaneColorTone>, false, false},
      {kDevelop, "transform", createPaneInstance<QVCoreStackPaneTransform>, false, false},
      {kDevelop, "details", createPaneInstance<QVCoreStackPaneDetails>, false, false},
      {kDevelop, "lens_correction", createPaneInstance<QVCoreStackPaneLensCorrection>, false, false},
      {kDenoise, "details", createPaneInstance<QVCoreStackPaneDetails>, false, false},
      {kEffects, "glow", createPaneInstance<QVCoreStackPaneGlow>, true, true},
      {kEffects, "noise_reduction", createPaneInstance<QVCoreStackPaneNoiseReduction>, true, true},
      {kEffects, "sharpening", createPaneInstance<QVCoreStackPaneSharpening>, true, true},
      {kEffects, "vignette", createPaneInstance<QVCoreStackPaneVignette>, true, true},
      {kEffects, "skin_retouching", createPaneInstance<QVCoreStackPaneSkinRetouching>, true, true},
      {kEffects, "split_tone", createPaneInstance<QVCoreStackPaneSplitTone>, true, true},
      {kEffects, "hdr_look", createPaneInstance<QVCoreStackPaneHDRLook>, true, true},
      {kEffects, "dynamic_contrast", createPaneInstance<QVCoreStackPaneDynamicContrast>, true, true},
      {kEffects, "sunshine", createPaneInstance<QVCoreStackPaneSunshine>, true, true},
      {kEffects, "blur", createPaneInstance<QVCoreStackPaneBlur>, true, true},
      {kEffects, "grunge", createPaneInstance<QVCoreStackPaneGrunge>, true, true},
      {kEffects, "bleach_bypass", createPaneInstance<QVCoreStackPaneBleachBypass>, true, true},
      {kEffects, "color_enhancer", createPaneInstance<QVCoreStackPaneColorEnhancer>, true, true},
      {kEffects, "tone_enhancer", createPaneInstance<QVCoreStackPaneToneEnhancer>, true, true},
      {kEffects, "textures", createPaneInstance<QVCoreStackPaneTextures>, true, true},
      {kEffects, "weather", createPaneInstance<QVCoreStackPaneWeather>, true, true},
      {kEffects, "borders", createPaneInstance<QVCoreStackPaneBorders>, true, true},
      {kEffects, "vintage", createPaneInstance<QVCoreStackPaneVintage>, true, true},
      {kEffects, "cross_process", createPaneInstance<QVCoreStackPaneCrossProcess>, true, true},
      {kEffects, "antique", createPaneInstance<QVCoreStackPaneAntique>, true, true},
      {kEffects, "effects_black_and_white", createPaneInstance<QVCoreStackPaneBlackAndWhite>, true, true},
      {kEffects, "film_grain", createPaneInstance<QVCoreStackPaneFilmGrain>, true, true},
      {kEffects, "empty", createPaneInstance<QVCoreStackPaneEmpty>, true, true},
      {kEffects, "lens_blur", createPaneInstance<QVCoreStackPaneLensBlur>, true, true},
      {kEffects, "lens_flare", createPaneInstance<QVCoreStackPaneLensFlare>, true, true},
      {kEffects, "photo_filter", createPaneInstance<QVCoreStackPanePhotoFilter>, true, true},
      {kEffects, "color_table", createPaneInstance<QVCoreStackPaneColorTable>, true, true},
      {kEffects, "curves", createPaneInstance<QVCoreStackPaneCurves>, true, true},
      {kEffects, "color_adjustment", createPaneInstance<QVCoreStackPaneColorAdjustment>, true, true},
      {kEffects, "channel_mixer", createPaneInstance<QVCoreStackPaneChannelMixer>, true, true},
      {kEffects, "color_balance", createPaneInstance<QVCoreStackPaneColorBalance>, true, true},
      {kEffects, "sun_flare", createPaneInstance<QVCoreStackPaneSunFlare>, true, true},
      {kEffects, "replace_color", createPaneInstance<QVCoreStackPaneReplaceColor>, true, true},
      {kAdjustment, "adjustment", createPaneInstance<QVCoreStackPaneAdjustment>, true, true},
      {kAdjustment, "adjustment_raw", createPaneInstance<QVCoreStackPaneAdjustmentRaw>, true, true},
      {kAdjustment, "adjustment_new", createPaneInstance<QVCoreStackPaneAdjustmentNew>, true, true},
      {kPortrait, "portrait", createPaneInstance<QVCoreStackPanePortrait>, true, true},
      {kSky, "sky", createPaneInstance<QVCoreStackPaneSky>, true, true},
  };
  return rows;
}
}  // namespace

int QVCoreStackPaneRegistrations::registerPanes(QVCoreStackPaneCtrlr* ctrlr, Column column) {
  // A null controller registers nothing and gives a count of 0.
  if (!ctrlr) return 0;
  // Assigned on every call and not merely switched on, so a controller registered again for
  // another column does not keep the earlier setting: kDevelop and kDenoise give true, kEffects
  // and the rest give false.
  ctrlr->mOrderByPaneID = column == kDevelop || column == kDenoise;
  int count = 0;
  for (const Row& row : Rows()) {
    // Rows of other columns are skipped and the walk goes on to the end, so a column's rows need
    // not stand next to each other.
    if (row.column != column) continue;
    // The ids are plain ASCII, which fromLatin1 converts character for character.
    ctrlr->registerPane(QString::fromLatin1(row.classID), row.factory, row.movable, row.selectable);
    ++count;
  }
  // Counts the rows handed over: kDevelop gives 4, kAdjustment 3 and kDenoise 1.
  return count;
}

// This is separate from the rows' movable flag: the portrait and sky rows carry true, yet their
// columns answer false here. A new column answers false until it is named in this test.
bool QVCoreStackPaneRegistrations::panesMoveable(Column column) { return column == kEffects || column == kAdjustment; }
