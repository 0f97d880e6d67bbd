// The sky pane: its control table, the edge of the blend, the resets, the flip, the mask method,
// the choice of sky with its delayed preview and the foreground's lighting colour.
#include "QVCoreStackPaneSky.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <cmath>
#include <iterator>
#include <utility>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZAssetMgr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCModalRun.h"
#include "QVColor.h"
#include "QVCoreFilterSky.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneSkyForm.h"
#include "QVCoreStackPaneTable.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ZarvoWidget.h"

// Runs the controls that edit one sky bundle. This JSON table ties widgets to parameters of the
// sky filter, while the two edge sliders are missing from it and are wired by hand to the bundle's
// mask group. An edit takes a snapshot of the bundle, writes the new values, takes a second
// snapshot and hands both to the undo stack as one command, so the first snapshot must come before
// the write. Drags and colour previews keep their unfinished command in a member until the final
// value arrives. reload() carries values the other way, from bundle to widgets, with signals
// blocked where a change would look like the user's own.
const char* const QVCoreStackPaneSky::kCtrlsR = R"([
{"widget":"categoryComboBox","label":"categoryLabel","stack_item":"QVCoreFilterSky","key":"SkyCategoryName","item_type":"combo","item_value_type":"string"},
{"widget":"textureComboBox","label":"textureLabel","stack_item":"QVCoreFilterSky","key":"SkyTextureName","item_type":"combo","item_value_type":"string"},
{"widget":"methodComboBox","label":"methodLabel","stack_item":"QVCoreFilterSky","key":"SkyMaskMethod","item_type":"combo"},
{"widget":"shiftHorizonSlider","label":"shiftHorizonLabel","stack_item":"QVCoreFilterSky","key":"SkyShiftHorizon","item_type":"sliderFloat","range":"Automatic"},
{"widget":"opacitySlider","label":"opacityLabel","stack_item":"QVCoreFilterSky","key":"SkyOpacity","item_type":"sliderFloat","range":"Automatic"},
{"widget":"scaleSlider","label":"scaleLabel","stack_item":"QVCoreFilterSky","key":"SkyScale","item_type":"sliderFloat","range":"Automatic"},
{"widget":"levelSlider","label":"levelLabel","stack_item":"QVCoreFilterSky","key":"SkyLevel","item_type":"sliderInt","range":"Automatic"},
{"widget":"warmthSlider","label":"warmthLabel","stack_item":"QVCoreFilterSky","key":"SkyWarmth","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterSky","key":"SkyBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"hazeSlider","label":"hazeLabel","stack_item":"QVCoreFilterSky","key":"SkyHaze","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[79,79,79]]},
{"widget":"blurAmountSlider","label":"blurAmountLabel","stack_item":"QVCoreFilterSky","key":"SkyBlurAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"blurAngleSlider","label":"blurAngleLabel","stack_item":"QVCoreFilterSky","key":"SkyBlurAngle","item_type":"sliderInt","range":"Automatic"},
{"widget":"cbLighting","stack_item":"QVCoreFilterSky","key":"SkyLightingEnable","item_type":"checkbox"},
{"widget":"lightingModeComboBox","label":"lightingModelLabel","stack_item":"QVCoreFilterSky","key":"SkyLightingMode","item_type":"combo"},
{"widget":"lightingAmountSlider","label":"lightingAmountLabel","stack_item":"QVCoreFilterSky","key":"SkyLightingAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"lightingEdgesSlider","label":"lightingEdgesLabel","stack_item":"QVCoreFilterSky","key":"SkyLightingEdges","item_type":"sliderFloat","range":"Automatic"},
{"widget":"lightingDistanceSlider","label":"lightingDistanceLabel","stack_item":"QVCoreFilterSky","key":"SkyLightingDistance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbReflection","stack_item":"QVCoreFilterSky","key":"SkyReflectionEnable","item_type":"checkbox"},
{"widget":"reflectionModeComboBox","label":"reflectionModelLabel","stack_item":"QVCoreFilterSky","key":"SkyReflectionMode","item_type":"combo"},
{"widget":"reflectionAmountSlider","label":"reflectionAmountLabel","stack_item":"QVCoreFilterSky","key":"SkyReflectionAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"reflectionShiftSlider","label":"reflectionShiftLabel","stack_item":"QVCoreFilterSky","key":"SkyReflectionShift","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterSky","item_type":"groupButtons"}
])";

namespace {
// Free functions and tables have no tr() of their own, so the context is given by hand. It must
// match the one in the QT_TRANSLATE_NOOP entries below, otherwise the lookup finds nothing and the
// English text is shown.
QString SkyTr(const char* text) { return QCoreApplication::translate("QVCoreStackPaneSky", text); }

using QVCoreStackPaneTable::Caption;
// Slider name, label name and caption text. QT_TRANSLATE_NOOP marks a text for the translators but
// leaves it in English here, which is why the constructor passes the context along with the table.
// The edge sliders are listed too, although the control table lacks them.
const Caption kSkyCaptions[] = {
    {"shiftHorizonSlider", "shiftHorizonLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Shift Horizon")},
    {"opacitySlider", "opacityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Opacity")},
    {"fadeEdgeSlider", "fadeEdgeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Fade Edge")},
    {"shiftEdgeSlider", "shiftEdgeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Shift Edge")},
    {"scaleSlider", "scaleLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Scale")},
    {"levelSlider", "levelLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Level")},
    {"warmthSlider", "warmthLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Warmth")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Brightness")},
    {"hazeSlider", "hazeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Haze")},
    {"blurAmountSlider", "blurAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Blur Amount")},
    {"blurAngleSlider", "blurAngleLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Blur Angle")},
    {"lightingAmountSlider", "lightingAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Foreground")},
    {"lightingEdgesSlider", "lightingEdgesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Edges")},
    {"lightingDistanceSlider", "lightingDistanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Distance")},
    {"reflectionAmountSlider", "reflectionAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Amount")},
    {"reflectionShiftSlider", "reflectionShiftLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Shift Vertical")},
};

// The style row: each button bears the name of one of the program's sky styles (untranslated, as
// the styles are found by it), the last opens the styles menu.
struct SkyStyleButton {
  // The button's object name; it need not resemble the style, as "lighterButton" carries Storm.
  const char* name;
  const char* text;
  // Stored in English and translated by SkyTr when the button is made, unlike the text above it.
  const char* tip;
};
const SkyStyleButton kSkyStyleButtons[] = {
    {"normalButton", "Night", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Night Style")},
    {"lighterButton", "Storm", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Storm Style")},
    {"darkerButton", "Clouds", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Clouds Style")},
    {"darkerButton_2", "Sunset", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Sunset Style")},
    {"ocuButton", "Vodivara", QT_TRANSLATE_NOOP("QVCoreStackPaneSky", "Vodivara Style")},
};

// Rounds to the nearest whole number, halves to even (the current rounding mode's default).
int SkyRoundEven(float value) { return int(std::nearbyint(value)); }

// Clamped because a stored colour may lie outside the range a QColor takes: a red of 1.3 becomes
// 1.0 and one of -0.2 becomes 0. Alpha is fixed at 1, so a swatch is opaque.
QColor SkyColorOf(_QVVec3F c) {
  return QColor::fromRgbF(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f), 1.0f);
}

// The replacement's progress in the progress window: "Masking Sky..." while it runs; true when
// the user asked to stop.
bool SkyMaskingProgress(int command) {
  // Static, so the value lasts from one call of the callback to the next; it is shared by all
  // panes that use this function.
  static int run = 0;
  return PCModalRun::stepProgress(command, QCoreApplication::translate("QObject", "Masking Sky..."), run);
}
}  // namespace

// Maps the slider, which has its rest position at 0, to the stored fade edge, which rests at 100.
// The right side moves one for one and the left side two for one: 50 gives 150, -25 gives 50 and
// -50 gives 0. The result is not clamped, so the slider's range sets the limits.
int QVCoreStackPaneSky::fadeEdgeOfSlider(int value) {
  const float v = float(value);
  return SkyRoundEven(value >= 0 ? v * 0.01f * 100.0f + 100.0f : v * 0.01f * 200.0f + 100.0f);
}

// The inverse of fadeEdgeOfSlider: 150 gives 50, 50 gives -25, and 100 gives 0. Below 100 two
// stored values share one slider position, so odd ones are rounded: 51 is -24.5, shown as -24, and
// writing -24 back stores 52.
int QVCoreStackPaneSky::sliderOfFadeEdge(int fadeEdge) {
  const float f = float(fadeEdge);
  return SkyRoundEven(fadeEdge >= 101 ? (f * 100.0f - 10000.0f) / 100.0f : (f * 100.0f - 10000.0f) / 200.0f);
}

QVCoreStackPaneSky::QVCoreStackPaneSky(QWidget* parent) : QVCoreStackPane(parent), mUi(new QVCoreStackPaneSkyForm) {
  // The form must exist before anything below, since the captions, style buttons and connections
  // all refer to its widgets.
  mUi->setupUi(this);
  nameCaptions(kSkyCaptions, std::size(kSkyCaptions), "QVCoreStackPaneSky");
  ZarvoToolButtonGroup* styles = mUi->styleGroupWidget;
  styles->layout()->setSpacing(0);
  // With the horizontal policy Ignored and a minimum width of 1 for each button, long style names
  // cannot force the pane to grow wider; the buttons share whatever width there is.
  styles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const SkyStyleButton& entry : kSkyStyleButtons) {
    ZarvoToolButtonItem* button = styles->addButton(QString::fromLatin1(entry.text));
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setToolTip(SkyTr(entry.tip));
    button->setCheckable(true);
    button->setMinimumWidth(1);
    // The trace uses the button's base text, which is the untranslated style name, so it reads the
    // same in every language.
    HMPlaceTrace::watch(button, QStringLiteral("pane: style button %1").arg(button->baseText()));
  }
  ZarvoToolButtonItem* more = styles->addButton(SkyTr("More"));
  more->setObjectName(QStringLiteral("moreButton"));
  more->setMinimumWidth(1);
  more->setToolTip(SkyTr("More Styles..."));
  more->setMenuProvider([](QMenu*) {});  // the pane base fills it with the styles menu
  for (QComboBox* combo :
       {static_cast<QComboBox*>(mUi->categoryComboBox), static_cast<QComboBox*>(mUi->textureComboBox)})
    combo->view()->setIconSize(QSize(64, 64));
  // Single shot: each new highlight restarts the wait, and the preview runs once after the last of
  // them.
  mHighlightTimer.setSingleShot(true);
  connect(&mHighlightTimer, &QTimer::timeout, this, &QVCoreStackPaneSky::onComboBoxHighlighted);
  connect(mUi->btnImport, &QPushButton::clicked, this, &QVCoreStackPaneSky::onImportButtonClicked);
  connect(mUi->flipHorizontalButton, &QToolButton::clicked, this, &QVCoreStackPaneSky::onFlipHorizontalClicked);
  connect(mUi->skyResetButton, &QToolButton::clicked, this, &QVCoreStackPaneSky::onResetSkyClicked);
  connect(mUi->foregroundResetButton, &QToolButton::clicked, this, &QVCoreStackPaneSky::onResetForegroundClicked);
  connect(mUi->lightingColorPicker, &QToolButton::clicked, this, &QVCoreStackPaneSky::openColorPicker);
  connect(mUi->lightingColorDropper, &QToolButton::clicked, this, &QVCoreStackPaneSky::onColorDropperClickedSlot);
  // Wires one edge slider; the flag picks which edge the shared handlers write, true for shift and
  // false for fade. It is captured by value, as the lambdas outlive this constructor.
  const auto wireEdge = [this](ZarvoHSliderEditWidget* slider, bool shift) {
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this,
            [this, shift](int v) { onMaskingOptionSliderChanging(shift, v); });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this,
            [this, shift](int v) { onMaskingOptionSliderChanged(shift, v); });
    connect(slider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
            [this, shift] { onMaskingOptionLabelDoubleClicked(shift); });
    // Holding the label shows the photo with this edge at its rest value, so the label has to
    // report presses and releases.
    slider->label()->setPressHoldEnabled(true);
    connect(slider->label(), &ZarvoLabel::holdLabelPressed, this,
            [this, shift] { onMaskingOptionLabelHoldPressed(shift); });
    connect(slider->label(), &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPaneSky::onLabelHoldReleased);
  };
  wireEdge(mUi->fadeEdgeSlider, false);
  wireEdge(mUi->shiftEdgeSlider, true);
  HMPlaceTrace::watch(mUi->textureComboBox, QStringLiteral("pane: combo textureComboBox"));
  HMPlaceTrace::watch(mUi->lightingColorDropper, QStringLiteral("pane: sky lighting dropper"));
  HMPlaceTrace::watch(mUi->opacitySlider->lineEdit(), QStringLiteral("pane: edit opacitySlider"));
  HMPlaceTrace::watch(mUi->fadeEdgeSlider->lineEdit(), QStringLiteral("pane: edit fadeEdgeSlider"));
}

QVCoreStackPaneSky::~QVCoreStackPaneSky() {
  // The manager was given this pane and its slots by registerAsset(), so the pane takes itself off
  // the list before it goes.
  if (KTZAssetMgr* assets = assetMgr()) {
    assets->unregisterAssetsChangedMsg(this, SLOT(textureAssetsChanged()));
    assets->unregisterAssetsDlgCloseddMsg(this, SLOT(textureAssetsDlgClosed()));
  }
  // Filled only while an eyedropper session runs; the list is empty otherwise.
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  delete mColorDialog;
  // An unfinished command has not been pushed on the undo stack, so the pane still owns it. Both
  // members are null when no edit is under way, and deleting null does nothing.
  delete mPendingCommand;
  delete mEdgeCommand;
  delete mUi;
}

void QVCoreStackPaneSky::setTabFocusList(const QList<QWidget*>& list) {
  // Works on a copy, because the list comes in as const and gets two more fields.
  QList<QWidget*> widgets = list;
  const int at = widgets.indexOf(mUi->opacitySlider->lineEdit());
  // Without the opacity field in the list, indexOf gives -1 and the edge fields go to the front.
  const int place = at < 0 ? 0 : at + 1;
  // Both inserts use the same place, so the one inserted last ends up first. From opacity, scale
  // the list becomes opacity, shift, scale and then opacity, fade, shift, scale, which is the tab
  // order wanted.
  widgets.insert(place, mUi->shiftEdgeSlider->lineEdit());
  widgets.insert(place, mUi->fadeEdgeSlider->lineEdit());
  // Calls ZarvoWidget's version by name, passing over any override in the pane base.
  ZarvoWidget::setTabFocusList(widgets);
}

int QVCoreStackPaneSky::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result != 0) {
    // 1007 ends the set-up like any other non-zero result and is returned to the caller; it is
    // just not logged.
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  registerAsset();
  populateSkyCategoryComboBox(mUi->categoryComboBox);
  // Leaves no category chosen, so that reload() below selects the bundle's own rather than the
  // first entry standing as if it had been picked.
  mUi->categoryComboBox->setCurrentIndex(-1);
  result = initCtrls(bundle(), kCtrlsR);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  // Comes last: it needs the categories in the combo to find the bundle's among them, and the
  // controls set up by initCtrls.
  result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

void QVCoreStackPaneSky::registerAsset() {
  KTZAssetMgr* assets = assetMgr();
  // Without an asset manager the pane still works; it just hears nothing of changes to the skies.
  if (!assets) return;
  assets->registerAssetsChangedMsg(this, SLOT(textureAssetsChanged()));
  assets->registerAssetsDlgClosedMsg(this, SLOT(textureAssetsDlgClosed()));
}

// The sky filter is the bundle's item 0. Callers test for null, and a non-null result also proves
// that bundle() is there, which reload() and the resets rely on.
QVCoreStackItem* QVCoreStackPaneSky::skyItem() const { return bundle() ? bundle()->stackItemAtIndex(0) : nullptr; }

// Refills the sky list for a category without emitting change signals, so a refill does not pass
// for a choice by the user. It selects nothing on purpose: reload() and onComboBoxHighlighted()
// set the index afterwards.
void QVCoreStackPaneSky::fillSkyCombo(const QString& category, bool user) {
  QComboBox* combo = mUi->textureComboBox;
  const QSignalBlocker quiet(combo);
  populateSkyNameComboBox(category, user, combo);
  // Each entry holds its sky's name (the parameter's value); its picture is its icon.
  for (int i = 0; i < combo->count(); ++i) {
    // At this point the entry's data is still the path of its picture. It must be read before the
    // data is overwritten with the name below.
    const QString path = combo->itemData(i).toString();
    // A picture that fails to load leaves the entry without an icon, but the sky can still be
    // chosen. Expanding keeps the proportions and covers the square: 300 by 200 becomes 96 by 64.
    QPixmap icon;
    if (icon.load(path))
      combo->setItemIcon(i, icon.scaled(64, 64, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation));
    // From here on findData looks skies up by name, the same value SkyTextureName holds.
    combo->setItemData(i, combo->itemText(i), Qt::UserRole);
  }
}

int QVCoreStackPaneSky::reload() {
  // The base's result is what the caller gets, whether or not the sky's own controls can be filled
  // afterwards.
  const int result = QVCoreStackPane::reload();
  QVCoreStackItem* item = skyItem();
  if (!item) return result;
  {
    // Both combos stay blocked for the whole scope, as selecting the stored category and sky would
    // otherwise look like new choices and write to the bundle.
    const QSignalBlocker quietSky(mUi->textureComboBox);
    const QSignalBlocker quietCategory(mUi->categoryComboBox);
    const QString category = QVQtCF::toQString(item->paramCFString(CFSTR("SkyCategoryName")));
    const QString sky = QVQtCF::toQString(item->paramCFString(CFSTR("SkyTextureName")));
    const bool user = item->paramBool(CFSTR("SkyUserTexture"));
    const int categoryIndex = mUi->categoryComboBox->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A category missing from the list gives -1 and leaves the combo as it was; the next test then
    // sees the mismatch and refills the skies anyway.
    if (categoryIndex >= 0 && mUi->categoryComboBox->currentIndex() != categoryIndex)
      mUi->categoryComboBox->setCurrentIndex(categoryIndex);
    // The list may have been filled for another category that has a sky of the same name, so
    // finding the name is not enough. The "skyCategory" property records which category the list
    // was filled for, and a difference forces a refill.
    int skyIndex = mUi->textureComboBox->findData(sky, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (mUi->textureComboBox->count() == 0 || categoryIndex != mUi->categoryComboBox->currentIndex() || skyIndex < 0 ||
        mUi->textureComboBox->property("skyCategory").toString() != category) {
      fillSkyCombo(category, user);
      mUi->textureComboBox->setProperty("skyCategory", category);
      // Looked up again, because the refill changed the entries and the old index no longer
      // counts. A sky that is still missing gives -1, which shows the combo empty.
      skyIndex = mUi->textureComboBox->findData(sky, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (mUi->textureComboBox->currentIndex() != skyIndex) mUi->textureComboBox->setCurrentIndex(skyIndex);
  }
  updateLightingColorPicker();
  // The rows follow their checkboxes, which the base reload above has to have set already.
  refreshLightingRow();
  refreshReflectionRow();
  // The edges live in the mask group, not in the sky item, so the base does not fill them. Signals
  // are blocked so that showing a value does not run the edge handlers and write it back, rounded.
  if (QVCoreStackMaskGroup* mask = bundle()->maskGroup()) {
    mUi->shiftEdgeSlider->setValueAndBlockSignals(mask->shiftEdge());
    // Only the fade edge is converted; the shift edge is stored just as the slider shows it.
    mUi->fadeEdgeSlider->setValueAndBlockSignals(sliderOfFadeEdge(mask->fadeEdge()));
  }
  return result;
}

void QVCoreStackPaneSky::onResetClicked() { resetSkyPane(true, true); }

void QVCoreStackPaneSky::refreshLightingRow() {
  // Follows the checkbox rather than the parameter, so it must run after the checkbox has its new
  // state. Switching the lighting off greys the row out but keeps its values.
  const bool on = mUi->cbLighting->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{
           mUi->lightingModelLabel, mUi->lightingModeComboBox, mUi->lightingAmountSlider, mUi->lightingEdgesSlider,
           mUi->lightingDistanceSlider, mUi->lightingColorPicker, mUi->lightingColorDropper})
    widget->setEnabled(on);
}

void QVCoreStackPaneSky::refreshReflectionRow() {
  const bool on = mUi->cbReflection->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{mUi->reflectionModelLabel, mUi->reflectionModeComboBox,
                                                         mUi->reflectionAmountSlider, mUi->reflectionShiftSlider})
    widget->setEnabled(on);
}

void QVCoreStackPaneSky::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  // Called for a change to a control; only the two switches affect whether other controls are
  // enabled.
  if (!desc) return;
  if (desc->widget == mUi->cbLighting) refreshLightingRow();
  if (desc->widget == mUi->cbReflection) refreshReflectionRow();
}

void QVCoreStackPaneSky::insertMaskingAndBlendingOptionsWidget() {
  QVCoreStackPane::insertMaskingAndBlendingOptionsWidget();
  // Runs after the base has put the widget in, since there is nothing to hide before that. The
  // pane has an opacity slider of its own, bound to SkyOpacity.
  if (QVCoreStackOptionsWidget* options = optionsWidget()) options->setBlendingOptionsOpacityVisible(false);
}

// Returns a dictionary the caller must release, or null. When the base's dictionary already
// answers the question, or lacks the expected shape, it is passed on unchanged.
CFDictionaryRef QVCoreStackPaneSky::createStyleFromPreset(QVNDPresetWrapper* style) {
  CFDictionaryRef made = QVCoreStackPane::createStyleFromPreset(style);
  if (!made) return nullptr;
  // A sky style that does not say whether the reflection is filled fills it.
  auto items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(made, CFSTR("items")));
  // The value comes from preset data, so its type is checked before it is used as a dictionary.
  // Values got with CFDictionaryGetValue are borrowed and must not be released.
  if (!items || CFGetTypeID(items) != CFDictionaryGetTypeID()) return made;
  auto params = static_cast<CFDictionaryRef>(CFDictionaryGetValue(items, CFSTR("QVCoreFilterSky")));
  if (!params || CFGetTypeID(params) != CFDictionaryGetTypeID() ||
      CFDictionaryContainsKey(params, CFSTR("SkyFillReflection")))
    return made;
  // The dictionaries may be immutable or shared, so each level on the way down is copied instead
  // of changed: the parameters, the items around them and the style itself.
  CFMutableDictionaryRef filled = CFDictionaryCreateMutableCopy(nullptr, 0, params);
  QVUtilsCFDictionarySetValueBool(filled, CFSTR("SkyFillReflection"), true);
  CFMutableDictionaryRef newItems = CFDictionaryCreateMutableCopy(nullptr, 0, items);
  CFDictionarySetValue(newItems, CFSTR("QVCoreFilterSky"), filled);
  CFMutableDictionaryRef result = CFDictionaryCreateMutableCopy(nullptr, 0, made);
  CFDictionarySetValue(result, CFSTR("items"), newItems);
  // Each outer dictionary has retained the one put into it, so the references from the copies are
  // dropped here. The base's dictionary goes as well, because the caller receives the copy in its
  // place.
  CFRelease(filled);
  CFRelease(newItems);
  CFRelease(made);
  return result;
}

int QVCoreStackPaneSky::applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) {
  // The base writes the settings first; the colour below is derived from the sky they have just
  // chosen.
  const int err = QVCoreStackPane::applyStyleSettings(target, settings);
  if (err != 0 || !target || !settings) return err;
  auto items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(settings, CFSTR("items")));
  if (!items || CFGetTypeID(items) != CFDictionaryGetTypeID()) return 0;
  auto params = static_cast<CFDictionaryRef>(CFDictionaryGetValue(items, CFSTR("QVCoreFilterSky")));
  // Goes on only for a style that names a sky but gives no lighting colour. A colour stored in the
  // style wins over a derived one, and a style without a sky leaves the present colour alone.
  if (!params || CFGetTypeID(params) != CFDictionaryGetTypeID() ||
      !CFDictionaryContainsKey(params, CFSTR("SkyTextureName")) ||
      CFDictionaryContainsKey(params, CFSTR("SkyLightingColor")))
    return 0;
  QVCoreStackItem* item = target->stackItemAtIndex(0);
  // The white start value is not written by itself; the parameter changes only when the sky's
  // picture has been read.
  _QVVec3F lighting{1, 1, 1};
  if (item && QVCoreFilterSky::updateTextureImage(item, lighting))
    item->setParamQVVec3F(CFSTR("SkyLightingColor"), lighting);
  return 0;
}

// --- The mask method ---

void QVCoreStackPaneSky::comboBoxChanged(QComboBox* combo) {
  // The mask method needs a new mask before the change can be recorded, so it leaves the ordinary
  // path here. maskMethodChanged() calls the base's handler itself once the mask is there.
  if (combo == mUi->methodComboBox) {
    maskMethodChanged(combo);
    return;
  }
  QVCoreStackPane::comboBoxChanged(combo);
}

void QVCoreStackPaneSky::maskMethodChanged(QComboBox* combo) {
  auto* sky = dynamic_cast<QVCoreStackBundleSky*>(bundle());
  QVCoreStackPaneItemDesc* desc = itemForWidget(combo);
  // All checks come before the command is created, so an early return has nothing to clean up.
  if (!sky || !desc || !stackCtrlr()) return;
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), sky);
  command->setAlreadyApplied(true);
  QString name = tr("Unknown");
  // The state before the change is the descriptor's own snapshot when it has one, otherwise the
  // bundle as it stands. Either way it has to be taken before setMaskMethod below, or undo would
  // lead back to the new method.
  command->setOrigInfo(desc->info);
  if (!desc->info) command->loadOrigInfoFromBundle(sky);
  sky->setMaskMethod(combo->currentIndex());
  auto* skies = dynamic_cast<QVCoreStackGroupSky*>(group());
  QVCoreStackBundleSky* made = nullptr;
  // Makes the masks for the chosen method, showing progress that the user can stop. A group that
  // is not a sky group counts as error 1026.
  const int err = skies ? skies->zandrel(stackCtrlr(), combo->currentIndex(), made, SkyMaskingProgress) : 1026;
  if (err != 0) {
    // 1007 ends the change quietly, other errors are logged. No undo step is made, and the
    // descriptor's snapshot is cleared so that the next change starts from a fresh one.
    if (err != 1007) QV_LOG_EVENT(err);
    delete command;
    desc->setInfo(nullptr);
    return;
  }
  if (made) {
    // The results are carried over to the bundle being edited, which keeps its other settings; the
    // one they came from is released at the end.
    sky->setSkyMask(made->skyMask());
    sky->setReflectionMask(made->reflectionMask());
    sky->setHorizon(made->horizon());
  }
  // The history text comes first, then the label, then "Unknown". Colons are removed, so "Method:"
  // with the choice "Fast" is listed as "Method Fast".
  const QString history = desc->historyText();
  if (!history.isEmpty())
    name = QString(history).remove(QLatin1Char(':'));
  else if (desc->label)
    name = desc->label->text().remove(QLatin1Char(':'));
  QVCoreStackPane::comboBoxChanged(desc);
  // Taken after the masks, the horizon and the base's write, so that redo restores all of them
  // together.
  command->loadInfoFromBundle(sky);
  command->setLabelText(tr("%1 %2").arg(name, combo->currentText()));
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  // The snapshot has been used up; left in place, it would be taken as the starting state of the
  // next change.
  desc->setInfo(nullptr);
  itemDescChanged(desc);
  docModelChanged(false);
  emit modelChanged(desc);
  if (made) made->Release();
}

// --- The edge of the blend ---

bool QVCoreStackPaneSky::writeEdge(bool shift, int value) {
  // Writes one edge from a slider value and tells whether there was a mask group to write to. It
  // records no undo step and redraws nothing; callers do that around it.
  QVCoreStackMaskGroup* mask = bundle() ? bundle()->maskGroup() : nullptr;
  if (!mask) return false;
  if (shift)
    mask->setShiftEdge(value);
  else
    mask->setFadeEdge(fadeEdgeOfSlider(value));
  return true;
}

void QVCoreStackPaneSky::onMaskingOptionSliderChanging(bool shift, int value) {
  if (!bundle() || !bundle()->maskGroup() || !stackCtrlr()) return;
  // Only the first move of a drag takes the snapshot. Later moves find the command in place, so a
  // drag from 0 through 10 and 20 to 30 is undone in one step, back to 0.
  if (!mEdgeCommand) {
    mEdgeCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mEdgeCommand->loadOrigInfoFromBundle(bundle());
  }
  writeEdge(shift, value);
  // True while the slider is still moving; the handler for the final value passes false.
  docModelChanged(true);
}

void QVCoreStackPaneSky::onMaskingOptionSliderChanged(bool shift, int value) {
  if (!bundle() || !bundle()->maskGroup()) return;
  // Written again, since the final value may differ from the last one seen while dragging.
  writeEdge(shift, value);
  // Taken out of the member at once, so the next drag starts with a new snapshot.
  if (QVCoreStackCmdBundleChange* command = std::exchange(mEdgeCommand, nullptr)) {
    command->loadInfoFromBundle(bundle());
    command->setAlreadyApplied(true);
    // The history shows the slider's number, not the stored one: a fade edge at -25 is listed as
    // -25 although the mask group holds 50.
    command->setValueText(shift ? tr("Shift Edge") : tr("Fade Edge"), QString::number(value));
    command->setLabelText(shift ? tr("Shift Edge") : tr("Fade Edge"));
    if (undoStack())
      undoStack()->pushCommand(command);
    else
      delete command;
  }
  docModelChanged(false);
}

void QVCoreStackPaneSky::onMaskingOptionLabelDoubleClicked(bool shift) {
  if (!bundle() || !bundle()->maskGroup()) return;
  // Writes the slider's rest position: 0 for the shift edge, which for the fade edge is stored as
  // 100.
  recordBundleStep([&] { return writeEdge(shift, 0); },
                   [&](QVCoreStackCmdBundleChange& command) {
                     command.setValueText(shift ? tr("Shift Edge") : tr("Fade Edge"), QStringLiteral("0"));
                     command.setLabelText(shift ? tr("Shift Edge") : tr("Fade Edge"));
                   });
  // The value was written behind the slider's back, so the widgets are filled again from the
  // bundle.
  reload();
  docModelChanged(false);
}

void QVCoreStackPaneSky::onMaskingOptionLabelHoldPressed(bool shift) {
  if (!bundle() || !bundle()->maskGroup() || !stackCtrlr()) return;
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
  // The edge is at its own value in the first snapshot and at rest in the second, so the command
  // holds both states and the change can be taken back when the label is let go.
  command->loadOrigInfoFromBundle(bundle());
  writeEdge(shift, 0);
  command->loadInfoFromBundle(bundle());
  command->setAlreadyApplied(true);
  // Given to the hold mechanism instead of the undo stack, so that a look at the photo without
  // this edge leaves no step in the history. The slider keeps showing its value meanwhile.
  setHoldCommand(command);
  docModelChanged(false);
}

// --- Resets and the flip ---

void QVCoreStackPaneSky::resetSkyPane(bool resetSky, bool resetForeground) {
  // Serves three resets: the sky's, the foreground's, and both together for the whole pane. The
  // edges count as part of the sky, so resetting the foreground leaves them alone.
  QVCoreStackItem* item = skyItem();
  if (!item) return;
  recordBundleStep(
      [&] {
        // A snapshot to compare with afterwards. It is released in this lambda, and without one
        // the step reports no change.
        CFDictionaryRef before = nullptr;
        bundle()->createInfoUndo(before);
        if (resetSky) QVCoreFilterSky::resetSky(item);
        if (resetForeground) QVCoreFilterSky::resetForeground(item);
        QVCoreStackMaskGroup* mask = bundle()->maskGroup();
        // 100 is the stored fade edge for slider position 0, and 0 is the shift edge at rest. A
        // mask group already there is not written to.
        if (resetSky && mask && (mask->fadeEdge() != 100 || mask->shiftEdge() != 0)) {
          mask->setShiftEdge(0);
          mask->setFadeEdge(100);
        }
        // True only if the bundle now differs from the snapshot, so resetting a pane that is
        // already at its defaults reports that nothing happened.
        const bool changed = before && !bundle()->compareInfo(before);
        if (before) CFRelease(before);
        return changed;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        command.setLabelText(resetSky && resetForeground ? tr("Reset")
                             : resetSky                  ? tr("Reset Sky")
                                                         : tr("Reset Foreground"));
      });
  reload();
  docModelChanged(false);
}

void QVCoreStackPaneSky::rotateAndFlipTexture(int operation) {
  QVCoreStackItem* item = skyItem();
  // 1 is the one operation handled, the horizontal flip; other values are ignored.
  if (operation != 1 || !item || !stackCtrlr()) return;
  // The member is shared with the colour picker and the change of assets. If a command is already
  // waiting there, its earlier snapshot is used, and undoing the flip goes back to that state.
  if (!mPendingCommand) {
    mPendingCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mPendingCommand->loadOrigInfoFromBundle(bundle());
  }
  // Turns the flag over: 0 becomes true and anything else false. The new value is kept for the
  // history text, which reads On or Off.
  const bool flipped = item->paramInt(CFSTR("SkyFlipHorizontal")) == 0;
  item->setParamBool(CFSTR("SkyFlipHorizontal"), flipped);
  QVCoreStackCmdBundleChange* command = std::exchange(mPendingCommand, nullptr);
  command->setValueText(tr("Flip Horizontal"), flipped ? tr("On") : tr("Off"));
  command->setLabelText(tr("Flip Horizontal"));
  command->loadInfoFromBundle(bundle());
  command->setAlreadyApplied(true);
  // The stack takes over the command; without a stack nobody else would, so it is deleted.
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  reload();
  stackCtrlr()->stackChanged(false);
}

// --- The choice of sky ---

void QVCoreStackPaneSky::setTexture(QVCoreStackBundle* target, const QString& category, const QString& sky, bool user) {
  // Works on a given bundle and not on the pane's own, and does nothing without a sky item. It
  // stores the choice only; the undo step and the lighting colour are up to the caller.
  QVCoreStackItem* item = target ? target->stackItemAtIndex(0) : nullptr;
  if (!item) return;
  QVCoreFilterSky::setChoice(item, {category, sky, user, QString()});
}

void QVCoreStackPaneSky::updateLightingColorPicker() {
  QVCoreStackItem* item = skyItem();
  if (!item) return;
  // Shows the stored colour as the button's icon and also keeps it in the "color" property. The
  // swatch is clamped to what can be displayed, while the parameter keeps its value.
  const QColor colour = SkyColorOf(item->paramQVVec3F(CFSTR("SkyLightingColor")));
  const QSignalBlocker quiet(mUi->lightingColorPicker);
  QPixmap swatch(24, 14);
  swatch.fill(colour);
  mUi->lightingColorPicker->setIcon(QIcon(swatch));
  mUi->lightingColorPicker->setIconSize(swatch.size());
  mUi->lightingColorPicker->setProperty("color", colour);
}

void QVCoreStackPaneSky::comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, const QString& text) {
  auto* combo = desc ? qobject_cast<QComboBox*>(desc->widget) : nullptr;
  // Category and sky get a preview on the photo as the pointer passes over them; other combos go
  // the base's way.
  if (combo != mUi->categoryComboBox && combo != mUi->textureComboBox) {
    QVCoreStackPane::comboBoxDidHighlight(desc, text);
    return;
  }
  // Only the latest highlight is remembered. Passing quickly over five skies therefore loads one
  // picture, that of the entry where the pointer rests.
  mHighlightedCombo = combo;
  mHighlightedValue = text;
  // While the list is open the preview waits for a pause; a choice made without it shows at once.
  if (combo->view() && combo->view()->isVisible())
    mHighlightTimer.start(kHighlightMs);
  else
    onComboBoxHighlighted();
}

void QVCoreStackPaneSky::comboBoxDidHide() {
  // An entry picked before the wait was over has not been shown yet, so it is applied now. If the
  // timer has already fired, mHighlightedCombo is null and the call does nothing.
  mHighlightTimer.stop();
  onComboBoxHighlighted();
  // Both saved values belong to one opening of the list. They are dropped after the last preview,
  // which still needs them to recognise a return to the start.
  mSavedPreviewValue = QString();
  mSavedLightingColorValid = false;
}

void QVCoreStackPaneSky::onComboBoxHighlighted() {
  QComboBox* combo = mHighlightedCombo;
  // No combo means there is no highlight left to show, which is the usual case when the list
  // closes after a preview.
  QVCoreStackItem* item = skyItem();
  if (!combo || !item) return;
  bool backAtStart = false;
  if (combo == mUi->categoryComboBox) {
    const QString current = QVQtCF::toQString(item->paramCFString(CFSTR("SkyCategoryName")));
    // The first preview notes the value the list was opened with; later ones leave it alone,
    // although the parameter has changed by then. Coming back to that entry can thus be told from
    // choosing a new one.
    if (mSavedPreviewValue.isNull()) mSavedPreviewValue = current;
    backAtStart = mHighlightedValue == mSavedPreviewValue;
    const int index = mUi->categoryComboBox->findText(mHighlightedValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
      // A category entry's data is the flag that tells the user's own skies from the built-in
      // ones.
      const bool user = mUi->categoryComboBox->itemData(index).toBool();
      // Read before the refill replaces the entries, so that a sky with the same name can stay
      // selected in the new category.
      const QString remembered = mUi->textureComboBox->currentText();
      fillSkyCombo(mHighlightedValue, user);
      mUi->textureComboBox->setProperty("skyCategory", mHighlightedValue);
      const int kept = mUi->textureComboBox->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
      // The new category has no sky of that name, so its first one is taken. An empty category
      // gives an empty name and index -1.
      if (kept < 0) {
        const QString first =
            mUi->textureComboBox->count() > 0 ? mUi->textureComboBox->itemData(0).toString() : QString();
        setTexture(bundle(), mHighlightedValue, first, user);
        // The choice has been written already; a signal from the combo would handle it a second
        // time.
        const QSignalBlocker quiet(mUi->textureComboBox);
        mUi->textureComboBox->setCurrentIndex(mUi->textureComboBox->count() > 0 ? 0 : -1);
      } else if (mUi->textureComboBox->currentIndex() != kept) {
        const QSignalBlocker quiet(mUi->textureComboBox);
        mUi->textureComboBox->setCurrentIndex(kept);
      }
    }
  } else if (combo == mUi->textureComboBox) {
    const QString current = QVQtCF::toQString(item->paramCFString(CFSTR("SkyTextureName")));
    if (mSavedPreviewValue.isNull()) mSavedPreviewValue = current;
    backAtStart = mHighlightedValue == mSavedPreviewValue;
    // The string is created here and so must be released; the Ref does that when the block ends.
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(mHighlightedValue));
    item->setParamCFString(CFSTR("SkyTextureName"), name.get());
  } else {
    // Some other combo: forget it, so that the next call does not come back to it.
    mHighlightedCombo = nullptr;
    return;
  }
  // Has to come before the colour is overwritten below. It saves once and keeps that value through
  // the following previews.
  saveLightingColor();
  _QVVec3F derived{1, 1, 1};
  // The picture is read again even on the way back to the first sky, because the last preview left
  // another one loaded.
  const bool loaded = QVCoreFilterSky::updateTextureImage(item, derived);
  // Each new sky brings its own lighting colour. Back at the starting entry the saved colour
  // returns instead, since the user may have set it by hand: a picked orange survives a look at
  // three other skies.
  if (backAtStart)
    item->setParamQVVec3F(CFSTR("SkyLightingColor"), mSavedLightingColor);
  else if (loaded)
    item->setParamQVVec3F(CFSTR("SkyLightingColor"), derived);
  updateLightingColorPicker();
  docModelChanged(false);
  // Marks the highlight as done, so that closing the list does not run the same preview again.
  mHighlightedCombo = nullptr;
}

void QVCoreStackPaneSky::onImportButtonClicked() {
  KTZAssetMgr* assets = assetMgr();
  // The click may have left the button checked, so it is put back when there is no manager to
  // open.
  if (!assets) {
    mUi->btnImport->setChecked(false);
    return;
  }
  // The button stays down while the assets window is open; textureAssetsDlgClosed() or
  // textureAssetsChanged() lets it up again.
  mUi->btnImport->setChecked(true);
  assets->manageAssets(window(), 11);  // the skies page
}

void QVCoreStackPaneSky::textureAssetsDlgClosed() { mUi->btnImport->setChecked(false); }

void QVCoreStackPaneSky::textureAssetsChanged() {
  mUi->btnImport->setChecked(false);
  QVCoreStackItem* item = skyItem();
  if (!item) return;
  const QString category = QVQtCF::toQString(item->paramCFString(CFSTR("SkyCategoryName")));
  const QString sky = QVQtCF::toQString(item->paramCFString(CFSTR("SkyTextureName")));
  const bool user = item->paramBool(CFSTR("SkyUserTexture"));
  // The sky is taken from the combo and the category from the parameter. The text must be read
  // before the combo is cleared below.
  QString newCategory = category, newSky = mUi->textureComboBox->currentText();
  bool newUser = user;
  // The three values are handed over to be brought in line with the changed assets; the originals
  // above are kept to see whether the choice moved.
  reloadSkyAsset(newCategory, newSky, newUser);
  {
    const QSignalBlocker quiet(mUi->categoryComboBox);
    populateSkyCategoryComboBox(mUi->categoryComboBox);
  }
  // An empty list makes the next reload() fill it again; otherwise skies that were added or
  // removed would not show while the category stays the same.
  mUi->textureComboBox->clear();
  // The choice survived, so there is nothing to undo. It is still set again before the widgets are
  // refilled, as the files behind the same name may have changed.
  if (newCategory == category && sky == newSky && newUser == user) {
    setTexture(bundle(), newCategory, newSky, newUser);
    reload();
    return;
  }
  // The chosen sky is no longer the same, and this becomes a step of its own. The snapshot must be
  // taken before setTexture. Without a stack controller the new choice is still written, but not
  // recorded.
  if (!mPendingCommand && stackCtrlr()) {
    mPendingCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mPendingCommand->loadOrigInfoFromBundle(bundle());
  }
  setTexture(bundle(), newCategory, newSky, newUser);
  if (QVCoreStackCmdBundleChange* command = std::exchange(mPendingCommand, nullptr)) {
    command->loadInfoFromBundle(bundle());
    command->setAlreadyApplied(true);
    command->setLabelText(tr("Sky %1").arg(newSky));
    if (undoStack())
      undoStack()->pushCommand(command);
    else
      delete command;
  }
  reload();
  docModelChanged(false);
}

// --- The lighting colour ---

void QVCoreStackPaneSky::saveLightingColor() {
  QVCoreStackItem* item = skyItem();
  // Does nothing while a colour is already saved, so the value from before the first preview is
  // kept until it is used or dropped. Sky previews and the colour picker share it.
  if (!item || mSavedLightingColorValid) return;
  mSavedLightingColor = item->paramQVVec3F(CFSTR("SkyLightingColor"));
  mSavedLightingColorValid = true;
}

void QVCoreStackPaneSky::writeLightingColor(const QColor& color) {
  // Writes the colour's three parts as fractions: pure red is stored as 1, 0, 0. Alpha is dropped,
  // and recording the step is left to the caller.
  if (QVCoreStackItem* item = skyItem())
    item->setParamQVVec3F(CFSTR("SkyLightingColor"),
                          _QVVec3F{float(color.redF()), float(color.greenF()), float(color.blueF())});
}

void QVCoreStackPaneSky::onColorPickerChanging(const QColor& color) {
  if (!skyItem() || !stackCtrlr()) return;
  // Runs for each colour passed over, in the dialog or under the eyedropper. The first one creates
  // the command with the state before the preview, and the rest only change the colour, so the
  // whole search is one step.
  if (!mPendingCommand) {
    mPendingCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mPendingCommand->loadOrigInfoFromBundle(bundle());
  }
  // Saved before the write, because onColorPickerCanceled() goes back to this value.
  saveLightingColor();
  writeLightingColor(color);
  stackCtrlr()->stackChanged(false);
  updateLightingColorPicker();
}

void QVCoreStackPaneSky::onColorPickerChanged(const QColor& color) {
  if (!skyItem() || !stackCtrlr()) return;
  const bool pending = mPendingCommand != nullptr;
  // A colour may be final without any preview before it, for instance when a dialog is accepted
  // unchanged. The snapshot is then taken here, still ahead of the write.
  if (!pending) {
    mPendingCommand = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), bundle());
    mPendingCommand->loadOrigInfoFromBundle(bundle());
  }
  // The new colour is accepted, so the old one must no longer be restored by a later cancel.
  mSavedLightingColorValid = false;
  writeLightingColor(color);
  QVCoreStackCmdBundleChange* command = std::exchange(mPendingCommand, nullptr);
  command->loadInfoFromBundle(bundle());
  command->setAlreadyApplied(true);
  command->setValueText(tr("Lighting Color"), color.name());
  command->setLabelText(tr("Lighting Color"));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sky: lighting colour %1").arg(color.name()));
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  stackCtrlr()->stackChanged(false);
  updateLightingColorPicker();
}

void QVCoreStackPaneSky::onColorPickerCanceled() {
  // The command was not pushed, so deleting it leaves no trace in the history. The colour itself
  // is put back by hand below, since deleting a command undoes nothing.
  delete std::exchange(mPendingCommand, nullptr);
  // No colour was tried, so there is nothing to put back and nothing to redraw.
  if (!mSavedLightingColorValid) return;
  if (QVCoreStackItem* item = skyItem()) item->setParamQVVec3F(CFSTR("SkyLightingColor"), mSavedLightingColor);
  updateLightingColorPicker();
  if (stackCtrlr()) stackCtrlr()->stackChanged(false);
  mSavedLightingColorValid = false;
}

void QVCoreStackPaneSky::openColorPicker() {
  QVCoreStackItem* item = skyItem();
  if (!item) return;
  // Made on first use and kept for later, so the three connections are made once; repeating them
  // would handle each colour several times.
  if (!mColorDialog) {
    mColorDialog = new QColorDialog(this);
    mColorDialog->setObjectName(QStringLiteral("lightingColorDialog"));
    connect(mColorDialog, &QColorDialog::currentColorChanged, this, &QVCoreStackPaneSky::onColorPickerChanging);
    connect(mColorDialog, &QColorDialog::colorSelected, this, &QVCoreStackPaneSky::onColorPickerChanged);
    connect(mColorDialog, &QDialog::rejected, this, &QVCoreStackPaneSky::onColorPickerCanceled);
  }
  {
    // Setting the start colour would emit currentColorChanged, and merely opening the dialog would
    // then begin an edit.
    const QSignalBlocker quiet(mColorDialog);
    mColorDialog->setCurrentColor(SkyColorOf(item->paramQVVec3F(CFSTR("SkyLightingColor"))));
  }
  // Returns at once and leaves the dialog open; the result arrives later through the signals
  // connected above.
  mColorDialog->open();
}

void QVCoreStackPaneSky::onColorDropperClickedSlot(bool checked) {
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!tools || !hub) {
    // The click has already checked the button, but without the tools or the emitter no session
    // can begin.
    mUi->lightingColorDropper->setChecked(false);
    return;
  }
  if (!checked) {
    // The button and the connections are not touched here; that happens in
    // oneShotToolSessionComplete() when the emitter reports the end of the session.
    tools->endOneShotToolSession();
    return;
  }
  // The composite eye dropper: the colour of the rendered photo under the pointer.
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolCompositeEyedropper, this);
  // Connected after the session has begun, so a clear signal sent while it was starting does not
  // reach this pane and end it again. The connections are kept because they must go when the
  // session does.
  mDropperConnections
      << connect(hub, &PCEmitter::compositeDropperColorChanging, this, &QVCoreStackPaneSky::colorDropperChanging)
      << connect(hub, &PCEmitter::compositeDropperColorChanged, this, &QVCoreStackPaneSky::colorDropperChanged)
      << connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPaneSky::oneShotToolSessionComplete);
}

void QVCoreStackPaneSky::colorDropperChanging(const QVColor& color) {
  // The dropper uses the picker's path, with the same command, saved colour and history text.
  onColorPickerChanging(QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), 1.0f));
}

void QVCoreStackPaneSky::colorDropperChanged(const QVColor& color) {
  onColorPickerChanged(QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), 1.0f));
  // The colour is recorded first and the session ended after that. If the button is already up,
  // the session is over or on its way out and is not ended twice.
  if (mUi->lightingColorDropper->isChecked()) {
    IQVModuleCtrlr* module = moduleCtrlr();
    if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr) tools->endOneShotToolSession();
  }
}

void QVCoreStackPaneSky::oneShotToolSessionComplete() {
  // setChecked() emits no clicked signal, so this does not lead back into
  // onColorDropperClickedSlot().
  mUi->lightingColorDropper->setChecked(false);
  // Without this the next session would add a second set of connections, and one picked colour
  // would be recorded twice. It also keeps the pane from reacting to a dropper session begun
  // elsewhere.
  for (const QMetaObject::Connection& connection : mDropperConnections) disconnect(connection);
  mDropperConnections.clear();
}
