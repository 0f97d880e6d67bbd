// The HDR look pane: its form, style row and control table.
#include "QVCoreStackPaneHDRLook.h"

#include <QCoreApplication>
#include <QLayout>

#include <iterator>

#include "QVCoreStackBundle.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneHDRLook.h"

// Runs the HDR look pane in two forms, full for ordinary bundles and reduced for the HDR merge's
// bundle. The constructor always builds the full form, and initialize binds every control in this
// table before it may hide some of them. The choice of form is kept in mReduced and is never
// undone here, while the two button queries ask the current bundle each time they are called.
const char* const QVCoreStackPaneHDRLook::kCtrlsR = R"([
{"widget":"compressionSlider","label":"compressionLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookCompression","item_type":"sliderFloat","range":"Automatic"},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"claritySlider","label":"clarityLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookClarity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookHilights","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"glowSlider","label":"glowLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookGlow","item_type":"sliderFloat","range":"Automatic"},
{"widget":"grungeSlider","label":"grungeLabel","stack_item":"QVCoreFilterHDRLook","key":"HDRLookGrunge","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterHDRLook","item_type":"groupButtons"}
])";

namespace {
const char* const kHDRLookContext = "QVCoreStackPaneHDRLook";

using QVCoreStackPaneTable::Caption;
// All eight sliders are captioned, including the three that the merge's form hides, because the
// constructor runs before a bundle is looked at.
const Caption kHDRLookCaptions[] = {
    {"compressionSlider", "compressionLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Compression")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Detail")},
    {"claritySlider", "clarityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Clarity")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Highlights")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Shadows")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Vibrance")},
    {"glowSlider", "glowLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Glow")},
    {"grungeSlider", "grungeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Grunge")},
};

// The style row: the program's HDR look styles.
const QVCoreStackPaneStyleRow::Button kHDRLookStyleButtons[] = {
    {"naturalButton", "Natural", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Natural")},
    {"surrealButton", "Surreal", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Surreal")},
    {"glowButton", "Glow", QT_TRANSLATE_NOOP("QVCoreStackPaneHDRLook", "Glow")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kHDRLookTracedSliders[] = {"compressionSlider", "detailSlider", "claritySlider", "glowSlider",
                                             "grungeSlider"};
}  // namespace

QVCoreStackPaneHDRLook::QVCoreStackPaneHDRLook(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneHDRLook) {
  mUi->setupUi(this);
  nameCaptions(kHDRLookCaptions, std::size(kHDRLookCaptions), kHDRLookContext);
  QVCoreStackPaneStyleRow::add(this, kHDRLookStyleButtons, std::size(kHDRLookStyleButtons), kHDRLookContext);
  // The traced list has none of the sliders that initialize may hide.
  traceEditFields(kHDRLookTracedSliders, std::size(kHDRLookTracedSliders));
}

QVCoreStackPaneHDRLook::~QVCoreStackPaneHDRLook() { delete mUi; }

// The order matters: bind, then reduce, then reload. Binding first lets the whole table find its
// controls, and a failure there leaves the form unreduced, so a later call can still do it.
int QVCoreStackPaneHDRLook::initialize(_QVCoreStackPaneParams& params) {
  // The layout is found through the vibrance slider's parent, and the other widgets taken out
  // below are removed from this same layout. It may be null, in which case they are only hidden.
  QLayout* sliders = mUi->vibranceSlider->parentWidget() ? mUi->vibranceSlider->parentWidget()->layout() : nullptr;
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // The HDR merge's own bundle: its pane leaves out what the merge sets itself. The controls stay
  // bound, and the pane keeps this form for its life.
  if (result == 0 && bundle() && bundle()->isHDRMergeBundle() && !mReduced) {
    // The casts give the list one element type, since the sliders and the line are pointers to
    // different classes and wouldn't deduce together.
    for (QWidget* w : {static_cast<QWidget*>(mUi->vibranceSlider), static_cast<QWidget*>(mUi->highlightsSlider),
                       static_cast<QWidget*>(mUi->shadowsSlider), static_cast<QWidget*>(mUi->line3)}) {
      // An explicit hide outlasts the pane itself being hidden and shown again.
      w->hide();
      // Takes the widget out of the layout but doesn't delete it or change its parent, so the mUi
      // pointers and the bindings made above stay valid.
      if (sliders) sliders->removeWidget(w);
    }
    // Set once and never cleared in this file: a second initialize with a merge bundle skips the
    // loop, and one with an ordinary bundle doesn't bring the hidden sliders back.
    mReduced = true;
  }
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// True without a bundle and for an ordinary one, false only for the merge's. It doesn't depend on
// mReduced, so the answer follows the bundle even after the form has been reduced.
bool QVCoreStackPaneHDRLook::hasBlendingOptionsButton() const { return !(bundle() && bundle()->isHDRMergeBundle()); }

// Uses the same test as the blending button, so the merge's pane offers neither.
bool QVCoreStackPaneHDRLook::hasDeleteButton() const { return !(bundle() && bundle()->isHDRMergeBundle()); }
