// The portrait pane: its form and control table, the sections' enabling and visibility rules,
// the section resets, the face tool's eye and mouth sessions, the skin preview while the range
// moves, and the style row with its "Auto" button.
#include "QVCoreStackPanePortrait.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMFaceToolCtrlr2.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMenu.h"
#include "ui_QVCoreStackPanePortrait.h"

// Each row ties a form widget, by its object name, to one key of one filter in the portrait
// bundle; initialize() hands the table to initCtrls. Several of these keys are repeated as
// literals in param(), paramInt() and setParamBool() calls below, so a key renamed here has to be
// renamed there too. Sliders carry a "range" entry, checkboxes and the combo do not.
const char* const QVCoreStackPanePortrait::kCtrlsR = R"([
{"widget":"skinCheckBox","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerEnabled","item_type":"checkbox"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"methodComboBox","label":"methodLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerMethod","item_type":"combo"},
{"widget":"blemishesSlider","label":"blemishesLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerBlemishes","item_type":"sliderFloat","range":"Automatic"},
{"widget":"radiusHiSlider","label":"radiusHiLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerRadiusHi","item_type":"sliderFloat","range":"Automatic"},
{"widget":"radiusLoSlider","label":"radiusLoLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerRadiusLo","item_type":"sliderFloat","range":"Automatic"},
{"widget":"smoothingSlider","label":"smoothingLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerSmoothing","item_type":"sliderFloat","range":"Automatic"},
{"widget":"textureSlider","label":"textureLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerTexture","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shineSlider","label":"shineLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerShine","item_type":"sliderFloat","range":"Automatic"},
{"widget":"evennessSlider","label":"evennessLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerEvenness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"skinColorRangeSlider","label":"skinColorRangeLabel","stack_item":"QVCoreFilterSkinEnhancer","key":"PortraitEnhancerSkinRange","item_type":"sliderFloat","range":"Automatic"},
{"widget":"faceCheckBox","stack_item":"QVCoreFilterFaceEnhancer","key":"FaceEnhancerEnabled","item_type":"checkbox"},
{"widget":"fillLightSlider","label":"fillLightLabel","stack_item":"QVCoreFilterFaceEnhancer","key":"FaceEnhancerFillLight","item_type":"sliderFloat","range":"Automatic"},
{"widget":"slimFaceSlider","label":"slimFaceLabel","stack_item":"QVCoreFilterFaceEnhancer","key":"FaceEnhancerSlimFace","item_type":"sliderFloat","range":"Automatic"},
{"widget":"leftEyeSizeSlider","label":"leftEyeSizeLabel","stack_item":"QVCoreFilterFaceEnhancer","key":"FaceEnhancerLeftEyeSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"rightEyeSizeSlider","label":"rightEyeSizeLabel","stack_item":"QVCoreFilterFaceEnhancer","key":"FaceEnhancerRightEyeSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"eyesCheckBox","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerEnabled","item_type":"checkbox"},
{"widget":"eyeBrightnessSlider","label":"eyeBrightnessLabel","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerBrightness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"eyeWhiteningSlider","label":"eyeWhiteningLabel","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerWhitening","item_type":"sliderFloat","range":"Automatic"},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"darkCirclesSlider","label":"darkCirclesLabel","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerDarkCircles","item_type":"sliderFloat","range":"Automatic"},
{"widget":"browEnhanceSlider","label":"browEnhanceLabel","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerBrowEnhance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"redEyeRemovalCheckBox","stack_item":"QVCoreFilterEyeEnhancer","key":"EyeEnhancerRedEyeRemoval","item_type":"checkbox"},
{"widget":"mouthCheckBox","stack_item":"QVCoreFilterMouthEnhancer","key":"MouthEnhancerEnabled","item_type":"checkbox"},
{"widget":"mouthWhiteningSlider","label":"mouthWhiteningLabel","stack_item":"QVCoreFilterMouthEnhancer","key":"MouthEnhancerWhitening","item_type":"sliderFloat","range":"Automatic"},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterMouthEnhancer","key":"MouthEnhancerVibrance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterMouthEnhancer","key":"MouthEnhancerBrightness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"hueSlider","label":"hueLabel","stack_item":"QVCoreFilterMouthEnhancer","key":"MouthEnhancerHue","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// The same text stands as a literal in each QT_TRANSLATE_NOOP below, because the extraction tool
// needs a literal there. The two must stay equal: Qt looks a text up by context and source, and
// shows the untranslated source when the context does not match.
const char* const kPortraitContext = "QVCoreStackPanePortrait";
// The menu's name of the default style, and the start of the names of the hidden ones.
const QString kDefaultStyleName = QStringLiteral("Default");
const QString kHiddenStyleName = QStringLiteral("Default*");

// For texts fetched in code; the caption table keeps its texts untranslated and passes them to
// nameCaptions along with the context.
QString PortraitTr(const char* text) { return QCoreApplication::translate(kPortraitContext, text); }

// The eye-size captions are crossed: the slider of the left eye's key is the right eye as seen.
using QVCoreStackPaneTable::Caption;
// "Smoothing" appears twice on purpose: radiusLoSlider and smoothingSlider belong to different
// methods, and showSkinControls never shows both at once. "Detail" and "Brightness" also repeat,
// but in different sections.
const Caption kPortraitCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Retouching")},
    {"blemishesSlider", "blemishesLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Blemishes")},
    {"radiusHiSlider", "radiusHiLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Detail")},
    {"radiusLoSlider", "radiusLoLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Smoothing")},
    {"smoothingSlider", "smoothingLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Smoothing")},
    {"textureSlider", "textureLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Texture")},
    {"shineSlider", "shineLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Shine")},
    {"evennessSlider", "evennessLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Evenness")},
    {"skinColorRangeSlider", "skinColorRangeLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Range")},
    {"fillLightSlider", "fillLightLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Brightness")},
    {"slimFaceSlider", "slimFaceLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Slim Face")},
    {"rightEyeSizeSlider", "rightEyeSizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Left Eye Size")},
    {"leftEyeSizeSlider", "leftEyeSizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Right Eye Size")},
    {"eyeBrightnessSlider", "eyeBrightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Brightness")},
    {"eyeWhiteningSlider", "eyeWhiteningLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Whitening")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Detail")},
    {"darkCirclesSlider", "darkCirclesLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Dark Circles")},
    {"browEnhanceSlider", "browEnhanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Brow Enhance")},
    {"mouthWhiteningSlider", "mouthWhiteningLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Teeth Whitening")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Lip Vibrance")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Lip Brightness")},
    {"hueSlider", "hueLabel", QT_TRANSLATE_NOOP("QVCoreStackPanePortrait", "Lip Hue")},
};

void PortraitTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: portrait ") + line);
}
}  // namespace

// Builds all that does not need a bundle: the form, the captions, the signal connections and the
// style menu. The controls get their values only in initialize(), so until then the enhancer
// getters may return null.
QVCoreStackPanePortrait::QVCoreStackPanePortrait(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPanePortrait) {
  // The menu is a child of the pane and is deleted with it by Qt, while mUi is a plain pointer
  // that the destructor deletes.
  mStylesMenu = new ZarvoMenu(this);
  mUi->setupUi(this);
  nameCaptions(kPortraitCaptions, std::size(kPortraitCaptions), kPortraitContext);
  for (QToolButton* tool :
       {static_cast<QToolButton*>(mUi->eyeToolButton), static_cast<QToolButton*>(mUi->mouthToolButton)})
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);

  // The four section boxes use clicked, which Qt emits for a user's click but not for
  // setChecked(). So loading values into the boxes cannot start the face tool through
  // onEyesCheckBox or onMouthCheckBox. The handlers read the enhancer's key and not the box, so
  // the new value has to be stored by the time they run.
  connect(mUi->skinCheckBox, &QCheckBox::clicked, this, &QVCoreStackPanePortrait::onSkinCheckBox);
  // Before the base's own handling of the combo (connected at initialize): the enhancer already
  // holds the highlighted method.
  connect(mUi->methodComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPanePortrait::onMethodComboBox);
  connect(mUi->viewMaskButton, &QPushButton::clicked, this, &QVCoreStackPanePortrait::onViewMaskButton);
  connect(mUi->skinResetButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onSkinResetButton);
  connect(mUi->faceCheckBox, &QCheckBox::clicked, this, &QVCoreStackPanePortrait::onFaceCheckBox);
  connect(mUi->faceResetButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onFaceResetButton);
  connect(mUi->eyesCheckBox, &QCheckBox::clicked, this, &QVCoreStackPanePortrait::onEyesCheckBox);
  connect(mUi->eyesResetButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onEyesResetButton);
  connect(mUi->mouthCheckBox, &QCheckBox::clicked, this, &QVCoreStackPanePortrait::onMouthCheckBox);
  connect(mUi->mouthResetButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onMouthResetButton);
  connect(mUi->eyeToolButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onEyeToolButtonClicked);
  connect(mUi->mouthToolButton, &QToolButton::clicked, this, &QVCoreStackPanePortrait::onMouthToolButtonClicked);
  // The menu drives a style in stages: opening it fills it and notes the checked style, hovering
  // tries a style out through onStyleChanging, and triggering applies one or runs a command on the
  // styles.
  connect(mStylesMenu, &QMenu::aboutToShow, this, &QVCoreStackPanePortrait::onAboutToShowStylesMenu);
  connect(mStylesMenu, &QMenu::aboutToHide, this, &QVCoreStackPanePortrait::onAboutToHideStylesMenu);
  connect(mStylesMenu, &QMenu::hovered, this, &QVCoreStackPanePortrait::onHoveredStylesMenu);
  connect(mStylesMenu, &QMenu::triggered, this, &QVCoreStackPanePortrait::onTriggeredStylesMenu);
  mUi->styleMenuPopup->setMenu(mStylesMenu);
  // The skin preview lasts as long as the range slider is held. Its text field does the same
  // through the event filter installed below, from focus in to focus out.
  connect(mUi->skinColorRangeSlider, &ZarvoHSliderEditWidgetBase::sliderPressed, this,
          &QVCoreStackPanePortrait::onSkinColorRangeSliderPressed);
  connect(mUi->skinColorRangeSlider, &ZarvoHSliderEditWidgetBase::sliderReleased, this,
          &QVCoreStackPanePortrait::onSkinColorRangeSliderReleased);

  // Collapsed before expandedChanged is connected, so this first call does not run
  // onDetailsExpandedChanged and showSkinControls while there is no bundle yet.
  mUi->detailsAdvancedWidget->setExpanded(false);
  connect(mUi->detailsAdvancedWidget, &ZarvoAdvancedWidget::expandedChanged, this,
          &QVCoreStackPanePortrait::onDetailsExpandedChanged);
  if (QWidget* field = mUi->skinColorRangeSlider->lineEdit()) field->installEventFilter(this);
  connect(mUi->btnAutoStyle, &QPushButton::clicked, this, &QVCoreStackPanePortrait::onAutoStyleButton);

  mUi->viewMaskButton->hide();
  // Where its buttons and the Retouching field are on the screen, each time that changes: the
  // program's trace.
  for (QWidget* w : std::initializer_list<QWidget*>{mUi->btnAutoStyle, mUi->styleMenuPopup, mUi->skinResetButton,
                                                    mUi->eyesCheckBox, mUi->eyeToolButton, mUi->mouthToolButton})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  HMPlaceTrace::watch(mUi->amountSlider->lineEdit(), QStringLiteral("pane: edit amountSlider"));
  // Both texts are translated once, here; setAutoStyleButton picks one by the bundle's flag.
  mAutoTexts[true] = PortraitTr("Auto On");
  mAutoTexts[false] = PortraitTr("Auto Off");
  mUi->noticeLabel->setText(notice());
  mUi->noticeLabel->setVisible(!notice().isEmpty());
}

QVCoreStackPanePortrait::~QVCoreStackPanePortrait() {
  // Disconnecting a connection that is already gone does nothing in Qt, so no check is needed for
  // a tool session that has ended.
  for (const QMetaObject::Connection& c : mToolConnections) disconnect(c);
  // The filter is taken off before mUi goes, because both this line and eventFilter reach the
  // field through mUi. Deleting mUi frees only the struct of pointers; the widgets are children of
  // the pane and go with it.
  if (QWidget* field = mUi->skinColorRangeSlider->lineEdit()) field->removeEventFilter(this);
  delete mUi;
}

// An empty text means that retouching is available, and the constructor then hides the label.
QString QVCoreStackPanePortrait::notice() const {
  return QVCoreStackBundlePortrait::available() ? QString()
                                                : PortraitTr("Portrait retouching is not available in this build.");
}

// The four getters look the item up by its fixed place in the bundle at each call and keep no
// pointer, so they stay right when the pane is bound to another bundle. The order is skin 0, eyes
// 1, mouth 2, face 3, which is not the order of the rows in kCtrlsR, where the face comes second.
// Without a bundle they return null.
QVCoreStackItem* QVCoreStackPanePortrait::skinEnhancer() const {
  return bundle() ? bundle()->stackItemAtIndex(0) : nullptr;
}
QVCoreStackItem* QVCoreStackPanePortrait::eyeEnhancer() const {
  return bundle() ? bundle()->stackItemAtIndex(1) : nullptr;
}
QVCoreStackItem* QVCoreStackPanePortrait::mouthEnhancer() const {
  return bundle() ? bundle()->stackItemAtIndex(2) : nullptr;
}
QVCoreStackItem* QVCoreStackPanePortrait::faceEnhancer() const {
  return bundle() ? bundle()->stackItemAtIndex(3) : nullptr;
}
// Null without a bundle and also when the bundle is of another type, so callers check the result
// before use.
QVCoreStackBundlePortrait* QVCoreStackPanePortrait::portraitBundle() const {
  return dynamic_cast<QVCoreStackBundlePortrait*>(bundle());
}

// A missing item reads as false. The enabling methods rely on this: without a bundle each section
// simply ends up disabled.
bool QVCoreStackPanePortrait::param(QVCoreStackItem* item, const char* key) const {
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item->paramBool(name.get());
}

// --- Life ---

int QVCoreStackPanePortrait::initialize(_QVCoreStackPaneParams& params) {
  // Each stage runs only if the one before it returned 0, since the controls need the base's
  // bundle and reload() needs the controls. The first failing code is returned; 1007 is passed on
  // without being logged.
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  createMenuMapForStyles();  // learns the default style's id
  onStyleUpdateButtonTextIfModified(nullptr);
  return 0;
}

int QVCoreStackPanePortrait::reload() {
  // The base goes first, and the rest is then worked out from the enhancers. It runs even when the
  // base fails, and the base's code is still returned. The style check near the end also sets the
  // bundle's auto flag anew, so a flag changed before a reload holds only if that check agrees.
  const int result = QVCoreStackPane::reload();
  setAutoStyleButton();
  enableSkinControls();
  enableFaceControls();
  enableEyeControls();
  enableMouthControls();
  onStyleUpdateButtonTextIfModified(nullptr);
  updateThumbnail();
  return result;
}

void QVCoreStackPanePortrait::showEvent(QShowEvent* event) {
  updateThumbnail();
  QVCoreStackPane::showEvent(event);
}

void QVCoreStackPanePortrait::updateThumbnail() {
  QVCoreStackBundlePortrait* face = portraitBundle();
  // Without a face picture the header keeps the thumbnail it has.
  if (!face || face->thumbImage().isNull()) return;
  // As high as the header's text, the device's pixels sharp.
  const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
  // The picture is scaled in device pixels and then marked with the ratio. At a ratio of 1.5 the
  // side is 30 pixels, shown as 20 logical ones; an image of 200 x 100 becomes 30 x 15, since the
  // aspect ratio is kept.
  const int side = int(std::lround(20 * ratio));
  QPixmap picture =
      QPixmap::fromImage(face->thumbImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture.setDevicePixelRatio(ratio);
  setThumbnail(picture);
}

void QVCoreStackPanePortrait::setThumbnail(const QPixmap& pixmap) {
  if (QLabel* label = thumbnailLabel()) {
    // The label is fixed to the logical size, not the pixel size; otherwise a 30 pixel picture at
    // ratio 1.5 would get a label of 30 units instead of 20.
    const QSize size = pixmap.deviceIndependentSize().toSize();
    label->setMinimumSize(size);
    label->setMaximumSize(size);
  }
  QVCoreStackPane::setThumbnail(pixmap);
}

bool QVCoreStackPanePortrait::eventFilter(QObject* watched, QEvent* event) {
  // The filter only watches. The event goes on to the base in each case, so the field keeps its
  // normal focus handling.
  if (mUi && watched == mUi->skinColorRangeSlider->lineEdit()) {
    if (event->type() == QEvent::FocusIn) setShowSkin(true);
    if (event->type() == QEvent::FocusOut) setShowSkin(false);
  }
  return QVCoreStackPane::eventFilter(watched, event);
}

// --- Enabling and visibility ---

void QVCoreStackPanePortrait::enableSkinControls() {
  // skinCheckBox is not in the list, because it must stay clickable to turn the section on again;
  // the other sections leave out their own box likewise.
  const bool on = param(skinEnhancer(), "PortraitEnhancerEnabled");
  for (QWidget* w : std::initializer_list<QWidget*>{
           mUi->viewMaskButton, mUi->skinResetButton, mUi->amountSlider, mUi->detailsAdvancedWidget,
           mUi->methodComboBox, mUi->radiusLoSlider, mUi->radiusHiSlider, mUi->smoothingSlider, mUi->blemishesSlider,
           mUi->shineSlider, mUi->evennessSlider, mUi->textureSlider, mUi->skinColorRangeSlider})
    w->setEnabled(on);
  // The method may have changed as well, and it decides which sliders are visible. That is why
  // onMethodComboBox and comboBoxChanged call this method and not just the visibility part.
  showSkinControls();
}

void QVCoreStackPanePortrait::showSkinControls() {
  const bool expanded = mDetailsExpanded;
  QVCoreStackItem* skin = skinEnhancer();
  // Method 0 has its own sliders (smoothing, evenness, range) and any other value has the second
  // set (detail, smoothing, texture). Without an enhancer the pane shows the set of method 0.
  const int method = skin ? skin->paramInt(CFSTR("PortraitEnhancerMethod")) : 0;
  mUi->widget_5->setVisible(expanded);
  for (QWidget* w : {static_cast<QWidget*>(mUi->methodComboBox), static_cast<QWidget*>(mUi->blemishesSlider),
                     static_cast<QWidget*>(mUi->shineSlider)})
    w->setVisible(expanded);
  // Hidden sliders keep their values in the enhancer; only visibility changes here, so switching
  // the method back shows them as they were left.
  for (QWidget* w : {mUi->radiusHiSlider, mUi->radiusLoSlider, mUi->textureSlider})
    w->setVisible(expanded && method != 0);
  for (QWidget* w : {mUi->smoothingSlider, mUi->evennessSlider, mUi->skinColorRangeSlider})
    w->setVisible(expanded && method == 0);
  // The amount stays visible when the details are collapsed, as the section's one main slider.
  mUi->amountSlider->setVisible(true);
}

void QVCoreStackPanePortrait::enableFaceControls() {
  const bool on = param(faceEnhancer(), "FaceEnhancerEnabled");
  QVCoreStackItem* eyes = eyeEnhancer();
  mUi->faceResetButton->setEnabled(on);
  mUi->fillLightSlider->setEnabled(on);
  mUi->slimFaceSlider->setEnabled(on);
  // The eye sizes are stored in the face enhancer, but each also needs its eye placed in the eye
  // enhancer. With the face on and only the left eye placed, leftEyeSizeSlider is enabled and
  // rightEyeSizeSlider is not. Placing an eye therefore has to lead here, which it does through
  // reload() in onFeaturesAdded.
  mUi->leftEyeSizeSlider->setEnabled(on && param(eyes, "EyeEnhancerLeftEnabled"));
  mUi->rightEyeSizeSlider->setEnabled(on && param(eyes, "EyeEnhancerRightEnabled"));
}

void QVCoreStackPanePortrait::enableEyeControls() {
  const bool on = param(eyeEnhancer(), "EyeEnhancerEnabled");
  for (QWidget* w : std::initializer_list<QWidget*>{mUi->eyesResetButton, mUi->eyeBrightnessSlider,
                                                    mUi->eyeWhiteningSlider, mUi->detailSlider, mUi->darkCirclesSlider,
                                                    mUi->browEnhanceSlider, mUi->redEyeRemovalCheckBox})
    w->setEnabled(on);
}

void QVCoreStackPanePortrait::enableMouthControls() {
  QVCoreStackItem* mouth = mouthEnhancer();
  const bool on = param(mouth, "MouthEnhancerEnabled");
  // The whitening slider works on the teeth, so a mouth marked as closed disables it alone, while
  // the lip sliders stay enabled.
  const bool closed = param(mouth, "MouthEnhancerMouthClosed");
  for (QWidget* w : std::initializer_list<QWidget*>{mUi->mouthResetButton, mUi->vibranceSlider, mUi->brightnessSlider,
                                                    mUi->hueSlider})
    w->setEnabled(on);
  mUi->mouthWhiteningSlider->setEnabled(on && !closed);
}

void QVCoreStackPanePortrait::onDetailsExpandedChanged(bool expanded) {
  // Stored before the call, because showSkinControls reads the member and not the widget.
  mDetailsExpanded = expanded;
  showSkinControls();
}

void QVCoreStackPanePortrait::onMethodComboBox(int) { enableSkinControls(); }

// --- The section switches ---

void QVCoreStackPanePortrait::onSkinCheckBox() { enableSkinControls(); }

void QVCoreStackPanePortrait::onFaceCheckBox() { enableFaceControls(); }

void QVCoreStackPanePortrait::onEyesCheckBox() {
  enableEyeControls();
  QVCoreStackItem* eyes = eyeEnhancer();
  // Eyes on with neither eye placed yet: the face tool starts placing them.
  if (param(eyes, "EyeEnhancerEnabled") && !param(eyes, "EyeEnhancerLeftEnabled") &&
      !param(eyes, "EyeEnhancerRightEnabled")) {
    // setChecked does not emit clicked, so the tool has to be started by the explicit call that
    // follows.
    mUi->eyeToolButton->setChecked(true);
    onToolButtonClicked(true, kFeatureEyes);
  }
}

void QVCoreStackPanePortrait::onMouthCheckBox() {
  enableMouthControls();
  QVCoreStackItem* mouth = mouthEnhancer();
  // Only a mouth that is not placed yet starts the tool. Turning the section off and on again
  // later keeps the placed mouth and opens no session.
  if (param(mouth, "MouthEnhancerEnabled") && !param(mouth, "MouthEnhancerMouthEnabled")) {
    mUi->mouthToolButton->setChecked(true);
    onToolButtonClicked(true, kFeatureMouth);
  }
}

// --- The face tool ---

void QVCoreStackPanePortrait::onEyeToolButtonClicked(bool checked) { onToolButtonClicked(checked, kFeatureEyes); }

void QVCoreStackPanePortrait::onMouthToolButtonClicked(bool checked) { onToolButtonClicked(checked, kFeatureMouth); }

// Common start for the tool buttons and for the section boxes that find nothing placed. The type
// decides which enhancer the face tool fills and which button shows the session; kFeatureFace has
// no button, hence the separate checks for it.
void QVCoreStackPanePortrait::onToolButtonClicked(bool checked, int type) {
  // Turning a tool button off leaves the tool as it is.
  if (!checked) return;
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  HMFaceToolCtrlr2* face = tools ? tools->faceToolController() : nullptr;
  QToolButton* button = type == kFeatureMouth ? static_cast<QToolButton*>(mUi->mouthToolButton)
                                              : static_cast<QToolButton*>(mUi->eyeToolButton);
  // A click has already checked the button by now, so it is unchecked again when no session can
  // start.
  if (!face || !hub || !bundle()) {
    // Without the edit module's tools there is nothing to place with.
    if (type != kFeatureFace) button->setChecked(false);
    return;
  }
  PortraitTrace(QStringLiteral("tool %1").arg(type));
  // Beginning ends a session already running (this pane's other tool too, which clears the tool
  // and unchecks both buttons): the tool is given its face and the button checked after it.
  tools->beginOneShotToolSession(kToolFace, this);
  // The target bundle is set before the feature that is to be placed in it.
  face->setTargetBundle(bundle());
  if (type == kFeatureFace) face->setFace(skinEnhancer());
  if (type == kFeatureEyes) face->setEyes(eyeEnhancer());
  if (type == kFeatureMouth) face->setMouth(mouthEnhancer());
  if (type != kFeatureFace) button->setChecked(true);
  // The connections are renewed only after the new session has begun. Made earlier, the clear
  // signal of the session being replaced would reach the new connections, and
  // onClearOneShotToolSession would empty the tool and drop them. The old ones are cut first, so
  // that no slot runs twice for one signal.
  for (const QMetaObject::Connection& c : mToolConnections) disconnect(c);
  mPlaceType = type;
  mToolConnections = {
      connect(hub, &PCEmitter::clearOneShotToolSession, this, &QVCoreStackPanePortrait::onClearOneShotToolSession),
      connect(hub, &PCEmitter::faceFeaturesAdded, this, &QVCoreStackPanePortrait::onFeaturesAdded)};
}

void QVCoreStackPanePortrait::onFeaturesAdded() {
  // Reloading first enables the sliders that depend on a placed feature, such as the eye sizes.
  reload();
  docModelChanged(false);
  // The mouth needs one placement, the eyes need both. After the first eye the condition is false
  // and the session goes on; after the second it is true and the session is ended.
  const bool done = mPlaceType == kFeatureMouth ? param(mouthEnhancer(), "MouthEnhancerMouthEnabled")
                                                : param(eyeEnhancer(), "EyeEnhancerLeftEnabled") &&
                                                      param(eyeEnhancer(), "EyeEnhancerRightEnabled");
  IQVModuleCtrlr* module = moduleCtrlr();
  if (done && module && module->toolController()) module->toolController()->endOneShotToolSession();
}

void QVCoreStackPanePortrait::onClearOneShotToolSession() {
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  // The tool may be missing by now, for instance when the module has no tool controller. The
  // buttons and connections are still cleared.
  if (HMFaceToolCtrlr2* face = tools ? tools->faceToolController() : nullptr) face->Clear();
  mUi->eyeToolButton->setChecked(false);
  mUi->mouthToolButton->setChecked(false);
  // Qt allows a slot to cut the connection that is calling it. From here on the pane ignores the
  // hub until onToolButtonClicked connects again, so sessions of other panes do not touch it.
  for (const QMetaObject::Connection& c : mToolConnections) disconnect(c);
  mToolConnections.clear();
  PortraitTrace(QStringLiteral("tool ended"));
}

// --- Resets ---

void QVCoreStackPanePortrait::onSkinResetButton() { resetFilter(skinEnhancer()); }
void QVCoreStackPanePortrait::onFaceResetButton() { resetFilter(faceEnhancer()); }
void QVCoreStackPanePortrait::onEyesResetButton() { resetFilter(eyeEnhancer()); }
void QVCoreStackPanePortrait::onMouthResetButton() { resetFilter(mouthEnhancer()); }

void QVCoreStackPanePortrait::resetFilter(QVCoreStackItem* enhancer) {
  // An enhancer that is already at its reset values is left alone, so the click records no empty
  // step.
  if (!enhancer || QVCoreStackBundlePortrait::isEnhancerReset(enhancer)) return;
  // Changed values no longer count as the automatic style. This holds until the reload() below,
  // whose style check decides the flag again from the actual settings.
  setAutoDefault(false);
  QString text;
  if (enhancer == skinEnhancer())
    text = PortraitTr("Reset Skin");
  else if (enhancer == faceEnhancer())
    text = PortraitTr("Reset Face");
  else if (enhancer == eyeEnhancer())
    text = PortraitTr("Reset Eyes");
  else if (enhancer == mouthEnhancer())
    text = PortraitTr("Reset Mouth");
  // The first function makes the change within the recorded step, the second names the command.
  // The label is captured by reference, so it is valid only while this method runs.
  recordBundleStep(
      [enhancer, this] {
        QVCoreStackBundlePortrait::resetEnhancer(enhancer);
        // Part of the same step, so that an effect image computed with the old values does not
        // outlive them.
        bundle()->invalidateEffectImage();
        return true;
      },
      [&text](QVCoreStackCmdBundleChange& command) { command.setLabelText(text); });
  PortraitTrace(QStringLiteral("reset ") + text);
  // Brings the sliders, the enabled state and the style text in line with the values just reset.
  reload();
  docModelChanged(false);
}

void QVCoreStackPanePortrait::onResetClicked() {
  // The id is learnt in createMenuMapForStyles and is empty while no default style has been found;
  // the base's reset is used then. Otherwise a reset means applying the default style, with the
  // step labelled "Reset".
  if (mAutoStyleID.isEmpty()) {
    QVCoreStackPane::onResetClicked();
    return;
  }
  // The style is first tried out and then committed, the same pair of calls that hovering and
  // choosing it in the menu would make.
  onStyleChanging(mAutoStyleID);
  onStyleChangedWithLabel(mAutoStyleID, PortraitTr("Reset"));
}

// --- Commits ---

void QVCoreStackPanePortrait::slider_valueChanged(int value) {
  // A committed value ends the automatic state at once. If the settings still equal the default
  // style, the next style check turns it on again.
  setAutoDefault(false);
  withoutSkinPreview([this, value] { QVCoreStackPane::slider_valueChanged(value); });
}

// While the slider moves the skin preview stays on and the auto flag is untouched; both are dealt
// with only at the commit in slider_valueChanged.
void QVCoreStackPanePortrait::slider_valueChanging(int value) { QVCoreStackPane::slider_valueChanging(value); }

void QVCoreStackPanePortrait::checkbox_StateChanged(int state) {
  setAutoDefault(false);
  withoutSkinPreview([this, state] { QVCoreStackPane::checkbox_StateChanged(state); });
}

void QVCoreStackPanePortrait::comboBoxChanged(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPane::comboBoxChanged(desc);
  // The method chosen without its popup (the keyboard) reaches the enhancer only now.
  enableSkinControls();
}

void QVCoreStackPanePortrait::withoutSkinPreview(const std::function<void()>& step) {
  // Runs a commit with the preview flag off, so that the view state does not get into what the
  // step stores, and puts the flag back afterwards. With the preview already off the flag is not
  // written at all.
  QVCoreStackItem* skin = skinEnhancer();
  const bool shown = skin && skin->paramBool(CFSTR("PortraitEnhancerShowSkin"));
  if (shown) skin->setParamBool(CFSTR("PortraitEnhancerShowSkin"), false);
  step();
  // The step may have let the pane go (a reload that rebinds): the enhancer is looked up again.
  if (shown)
    if (QVCoreStackItem* again = skinEnhancer()) again->setParamBool(CFSTR("PortraitEnhancerShowSkin"), true);
}

// Applies a style without touching the target's own "state" entry: a style may carry the state of
// the face it was made from, which must not replace this one's. The style itself stays unchanged,
// as the merge is done in a copy. Returns 1005 for a missing target or settings, otherwise the
// base's code.
int QVCoreStackPanePortrait::applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) {
  if (!target || !settings) return 1005;
  QVQtCF::Ref<CFDictionaryRef> current(target->createInfo());
  // A borrowed pointer into current, which therefore has to live until the value is set in the
  // copy; the dictionary then retains it.
  CFTypeRef state = current ? CFDictionaryGetValue(current.get(), CFSTR("state")) : nullptr;
  QVQtCF::Ref<CFMutableDictionaryRef> merged(CFDictionaryCreateMutableCopy(nullptr, 0, settings));
  if (state)
    CFDictionarySetValue(merged.get(), CFSTR("state"), state);
  else
    CFDictionaryRemoveValue(merged.get(), CFSTR("state"));
  const int err = QVCoreStackPane::applyStyleSettings(target, merged.get());
  // The style has no bounds for the skin: it gets the face's own again.
  if (auto* face = dynamic_cast<QVCoreStackBundlePortrait*>(target); face && err == 0)
    face->setFaceRect(face->faceRect());
  return err;
}

// --- The skin preview ---

void QVCoreStackPanePortrait::setShowSkin(bool on) {
  // The flag is written straight to the enhancer with no undo step, because it only changes what
  // is shown. createInfoUndo and withoutSkinPreview keep it out of recorded data.
  QVCoreStackItem* skin = skinEnhancer();
  if (!skin) return;
  skin->setParamBool(CFSTR("PortraitEnhancerShowSkin"), on);
  PortraitTrace(QStringLiteral("show skin %1").arg(on));
  docModelChanged(false);
}

void QVCoreStackPanePortrait::onSkinColorRangeSliderPressed() { setShowSkin(true); }

void QVCoreStackPanePortrait::onSkinColorRangeSliderReleased() { setShowSkin(false); }

void QVCoreStackPanePortrait::createInfoUndo(CFDictionaryRef& outInfo) {
  QVCoreStackItem* skin = skinEnhancer();
  // The flag is off only while the base collects the settings, then gets its former value back.
  // Otherwise an undo made while the range is being dragged would bring the preview back.
  const bool shown = skin && skin->paramBool(CFSTR("PortraitEnhancerShowSkin"));
  if (skin) skin->setParamBool(CFSTR("PortraitEnhancerShowSkin"), false);
  QVCoreStackPane::createInfoUndo(outInfo);
  if (skin) skin->setParamBool(CFSTR("PortraitEnhancerShowSkin"), shown);
}

// --- The mask view ---

void QVCoreStackPanePortrait::onViewMaskButton() {
  IQVModuleCtrlr* module = moduleCtrlr();
  if (!module) return;
  // Only turning the mask on needs preparation: the module must know which bundle's mask to show
  // before the toggle. When the mask is already shown, the call just turns it off.
  if (!module->isShowMaskEnabled()) {
    module->setTargetBundle(bundle());
    module->showRedOverlayMask(false);
  }
  module->toggleShowMask();
}

// --- "Auto" and the style row ---

void QVCoreStackPanePortrait::setAutoStyleButton() {
  // The button is only a view of the bundle's flag; without a portrait bundle it shows off.
  const bool on = portraitBundle() && portraitBundle()->autoDefault();
  mUi->btnAutoStyle->setChecked(on);
  // The text is compared first, so that the many calls from reloads and commits leave one trace
  // line per real change.
  if (mUi->btnAutoStyle->text() != mAutoTexts.value(on)) {
    mUi->btnAutoStyle->setText(mAutoTexts.value(on));
    PortraitTrace(QStringLiteral("auto ") + mUi->btnAutoStyle->text());
  }
}

void QVCoreStackPanePortrait::setAutoDefault(bool on) {
  // The flag is kept in the bundle and not in the pane, so it goes with the face when the pane is
  // bound to another one.
  if (QVCoreStackBundlePortrait* face = portraitBundle()) face->setAutoDefault(on);
  setAutoStyleButton();
}

void QVCoreStackPanePortrait::onAutoStyleButton() {
  QVCoreStackBundlePortrait* face = portraitBundle();
  // "Auto" is not turned off by clicking it.
  if (face && !face->autoDefault() && !mAutoStyleID.isEmpty()) {
    onStyleChanging(mAutoStyleID);
    onStyleChangedWithLabel(mAutoStyleID, PortraitTr("Auto"));
  }
  // The click itself may have flipped the checked state, even when nothing was applied. This sets
  // the button back to what the bundle says.
  setAutoStyleButton();
}

void QVCoreStackPanePortrait::onStyleUpdateButtonTextIfModified(QVCoreStackPaneItemDesc* desc) {
  QVCoreStackPane::onStyleUpdateButtonTextIfModified(desc);
  if (QVCoreStackBundlePortrait* face = portraitBundle())
    face->setAutoDefault(!isCurrentStyleModified() && paneStyleID() == QVCoreStackBundlePortrait::defaultStyleUUID());
  setAutoStyleButton();
}

void QVCoreStackPanePortrait::onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) {
  QVCoreStackPane::onUpdateSelectedStyle(id, name, modified);
  updateStyleText(name, modified);
}

void QVCoreStackPanePortrait::updateStyleText(const QString& name, bool modified) {
  // An empty name leaves the popup's former text in place.
  if (name.isEmpty()) return;
  // The default style is "Default" here as in the menu.
  const bool isDefault = name.startsWith(kHiddenStyleName) || name == QVCoreStackBundlePortrait::defaultStyleName();
  const QString shown = isDefault ? PortraitTr("Default") : name;
  // Both parts go in with one arg call, which replaces them in a single pass, so a style whose
  // name contains "%1" or "%2" is shown as it is. A modified style "Soft" reads "Soft*".
  const QString text = PortraitTr("%1%2").arg(shown, modified ? QStringLiteral("*") : QString());
  if (mUi->styleMenuPopup->text() == text) return;
  mUi->styleMenuPopup->setText(text);
  PortraitTrace(QStringLiteral("style ") + text);
}

// Besides building the list, this records the default style's id in mAutoStyleID, on which the
// reset and the auto button depend. It therefore has to run once before either is used, as
// initialize() makes sure.
QList<QVCoreStackPaneStyleEntry> QVCoreStackPanePortrait::createMenuMapForStyles() {
  QList<QVCoreStackPaneStyleEntry> entries = QVCoreStackPane::createMenuMapForStyles();
  const QString name = QVCoreStackBundlePortrait::defaultStyleName();
  const QString marked = name + QStringLiteral("*");
  // Runs from the end, because removeAt shifts the entries behind the removed one; going forward
  // would skip the next entry.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    QVCoreStackPaneStyleEntry& entry = entries[i];
    // Tested before the hidden names: the marked default name may itself start like a hidden one
    // and would then be dropped. If both spellings are in the list, the id of the one nearer the
    // front is kept, as it is reached last.
    if (entry.text == name || entry.text == marked) {
      mAutoStyleID = entry.id;
      entry.text = PortraitTr("Default");
    } else if (entry.text.startsWith(kHiddenStyleName) || entry.text == kDefaultStyleName) {
      entries.removeAt(i);
    }
  }
  return entries;
}

// The base's dictionary is owned here and released once the fixed one is made; the caller owns and
// releases the result. Null from the base is passed on.
CFDictionaryRef QVCoreStackPanePortrait::createStyleFromPreset(QVNDPresetWrapper* style) {
  CFDictionaryRef settings = QVCoreStackPane::createStyleFromPreset(style);
  if (!settings) return nullptr;
  CFDictionaryRef fixed = QVCoreStackBundlePortrait::fixUpStyle(settings);
  CFRelease(settings);
  return fixed;
}

void QVCoreStackPanePortrait::onAboutToShowStylesMenu() {
  // The menu is filled anew at each opening, so styles saved or deleted in the meantime show
  // correctly.
  initStylesMenu(mStylesMenu);
  // Remembers which style is checked, or nothing if none is. onTriggeredStylesMenu compares with
  // it to tell a new choice from the current style and to notice that the current style was
  // deleted.
  mSelectedStyleID.clear();
  for (QAction* action : mStylesMenu->actions())
    if (action->isChecked()) mSelectedStyleID = action->data().toString();
}

void QVCoreStackPanePortrait::onAboutToHideStylesMenu() { onStyleMenuDismissed(QString()); }

void QVCoreStackPanePortrait::onHoveredStylesMenu(QAction* action) {
  if (!action) return;
  if (action->isEnabled()) {
    onStyleChanging(action->data().toString());
    return;
  }
  // A disabled entry holds no style to try out, so the highlight moves on to the next one that can
  // be chosen.
  if (QAction* next = findNextEnabledAction(action)) mStylesMenu->setActiveAction(next);
}

// Searches forward from the entry after the given one and wraps at the end. With 5 entries and the
// action at 3, it tries 4, 0, 1, 2 and skips 3 itself. An action not in the menu starts the search
// at 0, and an empty menu returns null without reaching the modulo.
QAction* QVCoreStackPanePortrait::findNextEnabledAction(QAction* action) {
  const QList<QAction*> actions = mStylesMenu->actions();
  const qsizetype at = actions.indexOf(action);
  const qsizetype n = actions.size();
  const qsizetype start = at < 0 ? 0 : at + 1;
  for (qsizetype k = 0; k < n; ++k) {
    QAction* candidate = actions[(start + k) % n];
    if (candidate == action) continue;
    // Separators can be enabled too, but have no text, which is how they are passed over.
    if (candidate->isEnabled() && !candidate->text().isEmpty()) return candidate;
  }
  return nullptr;
}

QAction* QVCoreStackPanePortrait::findPrevEnabledAction(QAction* action) {
  const QList<QAction*> actions = mStylesMenu->actions();
  const qsizetype at = actions.indexOf(action);
  const qsizetype n = actions.size();
  // Searching backward, n is added so that the index never goes below zero, as % would then give a
  // negative result. With 5 entries and the action at 1, start is 5 and the order is 0, 4, 3, 2;
  // from 0 it begins at 4.
  const qsizetype start = at < 0 ? n - 1 : at - 1 + n;
  for (qsizetype k = 0; k < n; ++k) {
    QAction* candidate = actions[(start - k + n) % n];
    if (candidate == action) continue;
    if (candidate->isEnabled() && !candidate->text().isEmpty()) return candidate;
  }
  return nullptr;
}

void QVCoreStackPanePortrait::onTriggeredStylesMenu(QAction* action) {
  if (!action) return;
  // True means that the entry was a command on the styles, handled by the base; false means that
  // it names a style to apply, which is done below.
  if (onStyleMenuTriggeredWithName(action, action->text())) {
    // After a save, an update or a delete: when the style that was selected is gone, the face
    // goes back to the default style.
    const QList<QVCoreStackPaneStyleEntry> entries = createMenuMapForStyles();
    // The list is built again because the command may have changed it. If the selected style is
    // still there, nothing else has to be done.
    for (const QVCoreStackPaneStyleEntry& entry : entries)
      if (entry.id == mSelectedStyleID) return;
    // Cleared first, so that the id of a deleted style is not compared with later choices.
    mSelectedStyleID.clear();
    onResetClicked();
    return;
  }
  const QString id = action->data().toString();
  // Choosing the style that is already selected applies nothing and so records no step.
  if (id != mSelectedStyleID) {
    mSelectedStyleID = id;
    onStyleChanged(id);
  }
}
