// The lens correction pane: its form, the lens database's lists, the photo's lens, the profile
// chosen as one undo step, the manual corrections' control table, the lens styles and the user's
// lens override.
#include "QVCoreStackPaneLensCorrection.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZDoc.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVImageFormat.h"
#include "QVLensMgr.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoMenu.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneLensCorrection.h"

// The records tie a slider and its label to one key of the raw decode item; initialize hands them
// to initCtrls together with the pane's bundle. The widget names must match the form's, and the
// stack item must stay the class that LensPaneRawDecode looks up, or sliders and code would work
// on different items.
const char* const QVCoreStackPaneLensCorrection::kCtrlsR = R"([
{"widget":"distortionSlider","label":"distortionLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDistortionKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"defringeExSlider","label":"defringeExLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeDefringeExStrengthKey","item_type":"sliderFloat","range":"Automatic"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeVignetteKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"midpointSlider","label":"midpointLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeVignetteMidPointKey","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"}
])";

namespace {
const QString kLensCorrectionKind = QStringLiteral("lens_correction");
// The order of these keys is also the order of the float arrays given to writeLens and of a
// style's manual values. The count below bounds the loops over them, so table, count and arrays
// have to change together.
const char* const* const kLensPaneManualKeys = QVLensMgr::kManualKeys;
constexpr int kLensPaneManualKeyCount = 4;

// Null both for a null bundle and for one without a raw decode item, so callers test the result
// before they use it.
QVCoreStackItem* LensPaneRawDecode(QVCoreStackBundle* bundle) {
  return bundle ? bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2")) : nullptr;
}

// Takes over the array's reference and releases it, so a list from a Create function can be passed
// straight in and must not be used afterwards. A null array gives an empty list. The sort brings
// equal names together, which loadLensModels needs to skip repeats.
QStringList TextsOf(CFArrayRef array) {
  QStringList texts;
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
    texts << QVQtCF::toQString(CFArrayGetValueAtIndex(array, i));
  if (array) CFRelease(array);
  texts.sort(Qt::CaseInsensitive);
  return texts;
}

// Each word's first letter upper-case ("carl zeiss" -> "Carl Zeiss"), the rest as given.
QString Capitalised(const QString& text) {
  // Only a letter directly at the start or after white space is raised: "7mm lens" becomes "7mm
  // Lens", because the digit already ends the start of the first word.
  QString out = text;
  bool start = true;
  for (QChar& c : out) {
    if (start && c.isLetter()) c = c.toUpper();
    start = c.isSpace();
  }
  return out;
}

// Must stay the same text as the context in the QT_TRANSLATE_NOOP entries below, or their
// translations are not found at run time.
const char* const kContext = "QVCoreStackPaneLensCorrection";

using QVCoreStackPaneTable::Caption;
// The macro only marks the texts for translation; the constructor passes them with kContext to
// nameCaptions. Widget and label names are those of kCtrlsR.
const Caption kLensCaptions[] = {
    {"distortionSlider", "distortionLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Distortion")},
    {"defringeExSlider", "defringeExLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Strength")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Amount")},
    {"midpointSlider", "midpointLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensCorrection", "Midpoint")},
};
}  // namespace

QVCoreStackPaneLensCorrection::QVCoreStackPaneLensCorrection(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneLensCorrection) {
  // Creates the widgets, so it comes before anything that reaches through mUi.
  mUi->setupUi(this);
  nameCaptions(kLensCaptions, std::size(kLensCaptions), kContext);
  // Where its buttons and the Distortion field are on the screen, each time that changes (the
  // column scrolls): the program's trace.
  for (QWidget* w : {static_cast<QWidget*>(mUi->autoButton), static_cast<QWidget*>(mUi->makeComboBox),
                     static_cast<QWidget*>(mUi->lensComboBox), static_cast<QWidget*>(mUi->manualAdvWidget)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  HMPlaceTrace::watch(mUi->distortionSlider->lineEdit(), QStringLiteral("pane: edit distortionSlider"));
  // The lens data goes to the log only where the engine's lens logging is on (a developer's switch).
  mUi->matchLensButton->setVisible(QVImageFormatGetLensCorrectionLogging());
  connect(mUi->autoButton, &QPushButton::clicked, this, &QVCoreStackPaneLensCorrection::onResetClicked);
  // Connected before setExpanded below, so that a change of state signalled there already reaches
  // the handler that shows or hides the manual controls.
  connect(mUi->manualAdvWidget, &ZarvoAdvancedWidget::expandedChanged, this,
          &QVCoreStackPaneLensCorrection::onManualAdvWidgetExpanded);
  mUi->manualAdvWidget->setExpanded(true);
  // The pane is the menu's parent and deletes it; the destructor has nothing to do for it.
  mStylesMenu = new ZarvoMenu(this);
  connect(mStylesMenu, &QMenu::aboutToShow, this, &QVCoreStackPaneLensCorrection::onAboutToShowStylesMenu);
  connect(mStylesMenu, &QMenu::aboutToHide, this, &QVCoreStackPaneLensCorrection::onAboutToHideStylesMenu);
  connect(mStylesMenu, &QMenu::triggered, this, &QVCoreStackPaneLensCorrection::onTriggeredStylesMenu);
  mUi->styleMenuPopup->setMenu(mStylesMenu);
  HMPlaceTrace::watch(mUi->styleMenuPopup, QStringLiteral("pane: button styleMenuPopup"));
  initializeLensDataControls();
}

// Frees only the struct of pointers; the widgets themselves are children of the pane and go with
// it.
QVCoreStackPaneLensCorrection::~QVCoreStackPaneLensCorrection() { delete mUi; }

// Null when there is no bundle or it is of another kind. It is asked again at each use instead of
// being kept, so a changed bundle is picked up.
QVCoreStackBundleColorTone* QVCoreStackPaneLensCorrection::tone() const {
  return dynamic_cast<QVCoreStackBundleColorTone*>(bundle());
}

void QVCoreStackPaneLensCorrection::initializeLensDataControls() {
  mUi->lensInfoLineEdit->setStyleSheet(QStringLiteral("ZarvoLabel { padding-left: 2px; }"));
  const QStringList makers = TextsOf(QVImageFormatCreateLensMakersList());
  for (const QString& maker : makers) {
    const QString shown = Capitalised(maker);
    // The entry shows the capitalised name and carries the lower-case one as data.
    // updateLensDataControls searches by that data, so the case in which a bundle stores its maker
    // does not matter.
    mUi->makeComboBox->addItem(shown, shown.toLower());
  }
  // The first addItem on an empty combo box selects that entry; going back to -1 leaves no maker
  // chosen and lets the placeholder show.
  mUi->makeComboBox->setCurrentIndex(-1);
  mUi->lensComboBox->setCurrentIndex(-1);
  // Both lists get the same limit, the number of makers, and at least 1 when the database gives
  // none.
  mUi->makeComboBox->setMaxVisibleItems(std::max(1, int(makers.size())));
  mUi->lensComboBox->setMaxVisibleItems(std::max(1, int(makers.size())));
  // Connected only after the filling above, whose index changes would otherwise run
  // onLensMakerChanged as if the user had picked a maker.
  connect(mUi->makeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPaneLensCorrection::onLensMakerChanged);
  connect(mUi->lensComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &QVCoreStackPaneLensCorrection::onLensModelChanged);
  connect(mUi->matchLensButton, &QPushButton::clicked, this, &QVCoreStackPaneLensCorrection::onMatchLensButtonClicked);
}

// The steps after the base class run only while the result is still 0, so the first failure is the
// one returned. 1007 goes back to the caller without a log entry, as it does throughout this pane.
int QVCoreStackPaneLensCorrection::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  setBundleClassID(kLensCorrectionKind);
  // The switch of the bundle it views is the tone pane's: here it would turn the whole develop off.
  setOnOffVisible(false);
  // The lens styles are a category of their own: the tone bundle's kind has none.
  setStyleCategory(kLensCorrectionKind, QCoreApplication::translate(kContext, "Lens Correction"));
  if (result == 0)
    result = startupNDService(QCoreApplication::translate(kContext, "Lens Correction"), kLensCorrectionKind);
  // The sliders are bound to their keys before reload runs.
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  initStylesMenu(mStylesMenu);
  updateStyleModifiedState();
  // The photo's lens is read only once the controller has pixels. Otherwise the lens fields wait
  // for a later initializeLensInfo, from reinitialize or from showEvent.
  if (stackCtrlr() && stackCtrlr()->hasPixels()) initializeLensInfo();
  updateStyleModifiedState();
  return 0;
}

// Unlike initialize, this neither builds the controls nor fills the styles menu again; it only
// reads the new photo's lens when a bundle is there.
int QVCoreStackPaneLensCorrection::reinitialize(_QVCoreStackPaneParams& params) {
  const int result = QVCoreStackPane::reinitialize(params);
  setBundleClassID(kLensCorrectionKind);
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  if (bundle()) initializeLensInfo();
  // Makes the next showEvent read the lens again and set the combo boxes and the manual section
  // for the new photo.
  mLensRefreshPending = true;
  return 0;
}

int QVCoreStackPaneLensCorrection::reload() {
  const int result = QVCoreStackPane::reload();
  if (result != 0) {
    if (result != 1007) QV_LOG_EVENT(result);
    return result;
  }
  updateStyleModifiedState();
  // Moves the combo boxes to the bundle's lens with their signals blocked, so a reload, also the
  // one writeLens does, never writes a lens back.
  updateLensDataControls();
  return 0;
}

void QVCoreStackPaneLensCorrection::showEvent(QShowEvent* event) {
  QVCoreStackPane::showEvent(event);
  mUi->manualWidget->setVisible(mUi->manualAdvWidget->isExpanded());
  // The flag is cleared only when a bundle exists; a pane shown without one keeps the refresh for
  // a later show.
  if (mLensRefreshPending && bundle()) {
    mLensRefreshPending = false;
    // The order matters: this enables the maker box, which loadLensModels consults; the next call
    // selects maker and model; the last one reads those selections to decide whether the manual
    // section opens.
    initializeLensInfo();
    updateLensDataControls();
    updateManualAdvShowHideState();
  }
}

QString QVCoreStackPaneLensCorrection::lensInfoText() const { return mLensInfo; }

// Shows the lens the photo was taken with, not the profile in force. With make "Acme", the model
// "Acme 50mm" is shown as it is, while "50mm" becomes "Acme 50mm". The comparison is
// case-sensitive.
void QVCoreStackPaneLensCorrection::initializeLensInfo() {
  QVCoreStackCtrlr::LensData lens;
  // False without a controller or when it returns an error; the controls below are then disabled
  // and no lens is noted for an override.
  const bool raw = stackCtrlr() && stackCtrlr()->originalLensData(lens) == 0;
  // The lens model alone when it begins with its make; else the make, a space and the model.
  QString info =
      lens.lensModel.startsWith(lens.lensMake)
          ? lens.lensModel
          : QCoreApplication::translate(kContext, "%1%2%3")
                .arg(lens.lensMake, lens.lensMake.isEmpty() ? QString() : QStringLiteral(" "), lens.lensModel);
  // A profile can be chosen only for a photo whose lens data was read and has a focal length above
  // 0.
  const bool enable = raw && lens.focalLength > 0;
  if (!info.isEmpty()) {
    // Seen in a combo box while nothing is selected there: the photo names a lens, but no profile
    // is set. With no lens named, the boxes stay blank and the field says so instead.
    mPlaceholder = QCoreApplication::translate(kContext, "No Match");
  } else {
    info = QCoreApplication::translate(kContext, "No Info");
    mPlaceholder.clear();
  }
  // Keeps the full text for lensInfoText, since the field may show it shortened.
  mLensInfo = info;
  // The photo's own lens, for a lens override chosen later.
  if (raw)
    QVLensMgr::sharedInstance()->noteLensData(photoKey(), QVLensData{lens.cameraMake, lens.cameraModel, lens.lensMake,
                                                                     lens.lensModel, lens.focalLength, 0, 0});
  mUi->lensInfoLineEdit->setElidedText(info, Qt::ElideRight);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens info ") + info);
  mUi->makeComboBox->setPlaceholderText(mPlaceholder);
  mUi->lensComboBox->setPlaceholderText(mPlaceholder);
  mUi->makeComboBox->setEnabled(enable);
  // Stays disabled until a maker's models are loaded; loadLensModels makes the same test again
  // after filling the list.
  mUi->lensComboBox->setEnabled(enable && mUi->lensComboBox->count() > 0);
  // Asks for more than the combo boxes do: the photo must also name its lens model.
  mUi->autoButton->setEnabled(enable && !lens.lensModel.isEmpty());
}

void QVCoreStackPaneLensCorrection::loadLensModels(const QString& maker) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(maker));
  const QStringList models = TextsOf(QVImageFormatCreateLensModelsList(name.get()));
  // Clearing and filling change the current index, which would otherwise reach onLensModelChanged,
  // record a step and open its question.
  const QSignalBlocker block(mUi->lensComboBox);
  mUi->lensComboBox->clear();
  QString last;
  for (const QString& model : models) {
    // Comparing with the previous name is enough because the list is sorted. As the first
    // comparison is with an empty text, empty names are dropped too.
    if (model == last) continue;
    mUi->lensComboBox->addItem(model, model);
    last = model;
  }
  // Undoes the automatic selection of the first entry: a maker's list starts with no model chosen.
  mUi->lensComboBox->setCurrentIndex(-1);
  mUi->lensComboBox->setEnabled(mUi->makeComboBox->isEnabled() && mUi->lensComboBox->count() > 0);
}

void QVCoreStackPaneLensCorrection::updateLensDataControls() {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle) return;
  const QString maker = bundle->lensMaker(), model = bundle->lensModel();
  // Compared before the maker box is moved, so the models are loaded only when the maker really
  // differs. After onLensMakerChanged the box already stands at the new maker and its list is
  // kept.
  if (maker.toLower() != mUi->makeComboBox->currentData().toString()) loadLensModels(maker);
  // Without these blockers, showing the bundle's lens would count as the user's choice and write
  // it again.
  const QSignalBlocker blockMake(mUi->makeComboBox), blockLens(mUi->lensComboBox);
  // A maker that the list does not hold gives -1 from findData, the same as no maker: the box then
  // shows its placeholder.
  mUi->makeComboBox->setCurrentIndex(maker.isEmpty() ? -1 : mUi->makeComboBox->findData(maker.toLower()));
  mUi->lensComboBox->setCurrentIndex(model.isEmpty() ? -1 : mUi->lensComboBox->findText(model, Qt::MatchExactly));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens shown %1|%2|%3").arg(maker, model, styleText()));
}

// Opens the section when one of the manual values is not 0 or when maker or model is not selected.
// With a complete profile and four zeros it closes; a single value of -20 keeps it open.
void QVCoreStackPaneLensCorrection::updateManualAdvShowHideState() {
  QVCoreStackBundleColorTone* bundle = tone();
  QVCoreStackItem* raw = LensPaneRawDecode(bundle);
  bool manual = false;
  for (int i = 0; raw && i < kLensPaneManualKeyCount; ++i)
    manual |=
        raw->paramFloat(
            QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(kLensPaneManualKeys[i]))).get()) != 0;
  mUi->manualAdvWidget->setExpanded(manual || mUi->makeComboBox->currentIndex() < 0 ||
                                    mUi->lensComboBox->currentIndex() < 0);
}

void QVCoreStackPaneLensCorrection::onManualAdvWidgetExpanded(bool expanded) {
  mUi->manualWidget->setVisible(expanded);
}

// The one way in which the combo boxes and the Auto button change the lens, as a single undo step.
// A null manual array leaves the manual corrections alone and a null styleID leaves the style
// alone; an empty styleID, in contrast, clears the style.
void QVCoreStackPaneLensCorrection::writeLens(const QString& maker, const QString& model, const float* manual,
                                              const QString* styleID, const QString& text) {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle || !stackCtrlr()) return;
  QVCoreStackItem* raw = LensPaneRawDecode(bundle);
  const bool recorded = recordBundleStep(
      [&] {
        // The function reports whether anything differs. Maker and model go in first, then the
        // values that were passed.
        bool changed = bundle->setLensData(maker, model);
        for (int i = 0; manual && raw && i < kLensPaneManualKeyCount; ++i) {
          QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kLensPaneManualKeys[i])));
          // Equal values are skipped, so pressing Auto on a photo already at its automatic
          // settings does not count as a change.
          if (raw->paramFloat(name.get()) == manual[i]) continue;
          raw->setParamFloat(name.get(), manual[i]);
          changed = true;
        }
        if (styleID && bundle->lensStyleID() != *styleID) {
          bundle->setLensStyleID(*styleID);
          changed = true;
        }
        return changed;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(text, model.isEmpty() ? maker : model); });
  // With no step recorded there is nothing to draw or read again.
  if (!recorded) return;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens profile %1 %2").arg(maker, model));
  // The stack is told first, then reload brings combo boxes, sliders and style state in line with
  // the bundle.
  stackCtrlr()->stackChanged(false);
  reload();
}

// The old model belongs to the old maker, so the model is emptied along with the change. The name
// written is the capitalised one shown, not the lower-case data. An index of -1 gives an empty
// maker and so removes the profile.
void QVCoreStackPaneLensCorrection::onLensMakerChanged(int index) {
  const QString maker = mUi->makeComboBox->itemText(index);
  loadLensModels(maker);
  writeLens(maker, QString(), nullptr, nullptr, QCoreApplication::translate(kContext, "Lens Make"));
}

void QVCoreStackPaneLensCorrection::onLensModelChanged(int index) {
  // No model selected is not a choice; only onLensMakerChanged empties the model.
  if (index < 0) return;
  const QString maker = mUi->makeComboBox->currentText(), model = mUi->lensComboBox->itemText(index);
  writeLens(maker, model, nullptr, nullptr, QCoreApplication::translate(kContext, "Lens Profile"));
  // Comes after writeLens because the question and the style it saves take the profile from the
  // bundle.
  if (!maker.isEmpty() && !model.isEmpty()) updateUserOverrideProfile();
}

void QVCoreStackPaneLensCorrection::onResetClicked() {
  // The user's override of the photo's lens, else the lens as the database knows it with no
  // manual corrections.
  QString maker, model;
  // Starts as zeros, so values autoLensProfile does not fill in mean no correction.
  float manual[kLensPaneManualKeyCount] = {};
  if (stackCtrlr()) stackCtrlr()->autoLensProfile(maker, model, manual);
  // Empty when the user has no override for this lens; writeLens then clears the style in the same
  // step.
  const QString styleID = stackCtrlr() ? stackCtrlr()->userLensOverrideStyleID() : QString();
  writeLens(Capitalised(maker), model, manual, &styleID, QCoreApplication::translate(kContext, "Auto Lens Correction"));
  // Runs after writeLens, whose reload has already moved the combo boxes that this reads.
  updateManualAdvShowHideState();
}

// --- Styles ---

QString QVCoreStackPaneLensCorrection::paneStyleID() const { return tone() ? tone()->lensStyleID() : QString(); }

// Sets the bundle's style directly, without recording an undo step here.
void QVCoreStackPaneLensCorrection::setPaneStyleID(const QString& id) {
  if (tone()) tone()->setLensStyleID(id);
}

// Null without a tone bundle. Without a raw decode item the style still holds maker and model,
// with the manual values at 0. The caller owns the dictionary.
CFDictionaryRef QVCoreStackPaneLensCorrection::createStyleSettings() {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle) return nullptr;
  QVLensStyleSettings settings{bundle->lensMaker(), bundle->lensModel(), {}};
  if (QVCoreStackItem* raw = LensPaneRawDecode(bundle))
    for (int i = 0; i < kLensPaneManualKeyCount; ++i) {
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kLensPaneManualKeys[i])));
      settings.manual[size_t(i)] = raw->paramFloat(name.get());
    }
  return QVLensMgr::createStyleSettings(settings);
}

int QVCoreStackPaneLensCorrection::applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) {
  auto* bundle = dynamic_cast<QVCoreStackBundleColorTone*>(target);
  QVLensStyleSettings lens;
  // The settings are read in full before the first write, so a target is left untouched when they
  // cannot be read.
  if (!bundle || !QVLensMgr::readStyleSettings(settings, lens)) return 1005;
  // Writes to the target passed in, which need not be the pane's own bundle, and neither records a
  // step nor redraws.
  bundle->setLensData(lens.maker, lens.model);
  if (QVCoreStackItem* raw = LensPaneRawDecode(bundle))
    for (int i = 0; i < kLensPaneManualKeyCount; ++i) {
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kLensPaneManualKeys[i])));
      raw->setParamFloat(name.get(), lens.manual[size_t(i)]);
    }
  return 0;
}

int QVCoreStackPaneLensCorrection::checkStyleSettings(CFDictionaryRef settings) {
  QVLensStyleSettings lens;
  // Uses the same reader as applyStyleSettings, so settings accepted here can also be read there.
  return QVLensMgr::readStyleSettings(settings, lens) ? 0 : 1005;
}

QString QVCoreStackPaneLensCorrection::styleText() const { return mUi->styleMenuPopup->text(); }

void QVCoreStackPaneLensCorrection::updateStyleText(const QString& name, bool modified) {
  // A modified style "Wide" shows as "Wide*". Both arguments are filled in by one call, so a "%2"
  // inside a style's name stays as typed.
  mUi->styleMenuPopup->setText(
      QCoreApplication::translate(kContext, "%1%2").arg(name, modified ? QStringLiteral("*") : QString()));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens style ") + mUi->styleMenuPopup->text());
}

void QVCoreStackPaneLensCorrection::onUpdateSelectedStyle(const QString& id, const QString& name, bool modified) {
  QVCoreStackPane::onUpdateSelectedStyle(id, name, modified);
  // An empty name with an empty ID means no style and shows "Default"; an empty name with an ID
  // leaves the button's text as it was.
  if (!name.isEmpty())
    updateStyleText(name, modified);
  else if (id.isEmpty())
    updateStyleText(QCoreApplication::translate(kContext, "Default"), false);
}

// Filled anew at each opening, so the list and its check mark fit the current styles.
void QVCoreStackPaneLensCorrection::onAboutToShowStylesMenu() { initStylesMenu(mStylesMenu); }

// The empty text stands for no chosen command.
void QVCoreStackPaneLensCorrection::onAboutToHideStylesMenu() { onStyleMenuDismissed(QString()); }

void QVCoreStackPaneLensCorrection::onTriggeredStylesMenu(QAction* action) {
  if (!action) return;
  onStyleMenuTriggered(action);
  // Must follow onStyleMenuTriggered: the overrides are checked against the styles that remain
  // once the command has run.
  if (action->data().toString() == kDeleteStyleCommand) forgetOverridesOfDeletedStyles();
  QString text;
  if (isEditingStyleMenuCommand(action->data().toString())) {
    // After a save, an update or a delete the style in force is the menu's checked entry.
    ZarvoMenu scratch;
    // A fresh menu is built because the triggered action carries the command's caption, not a
    // style's name. It lives only until its checked entry has been read.
    initStylesMenu(&scratch);
    for (QAction* entry : scratch.actions())
      if (entry->isChecked()) text = entry->text();
  } else {
    text = action->text();
  }
  // The entry's text as the menu shows it: "&&" for "&", and "*" after a style that was modified.
  text.replace(QStringLiteral("&&"), QStringLiteral("&"));
  // The mark is taken off because the style has just been applied or saved. "Wide && Far*" ends up
  // as "Wide & Far".
  if (text.endsWith(QLatin1Char('*'))) text.chop(1);
  // No text means that no entry is checked, for instance after the style in force was deleted; the
  // photo then returns to its automatic lens profile.
  if (!text.isEmpty())
    updateStyleText(text, false);
  else
    onResetClicked();
}

void QVCoreStackPaneLensCorrection::forgetOverridesOfDeletedStyles() {
  QVLensMgr::sharedInstance()->forgetOverridesWhere([this](const QString& styleID) {
    // The lookup hands over a copy, which the reference releases; an override is dropped when its
    // style is no longer found.
    QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(styleID));
    return !style;
  });
}

// initializeLensInfo files the photo's lens under this key and updateUserOverrideProfile looks it
// up again, so both need the same text. Without a document path the controller's address in
// hexadecimal stands in, which is meaningful only while that controller exists.
QString QVCoreStackPaneLensCorrection::photoKey() const {
  if (moduleCtrlr())
    if (KTZDoc* doc = moduleCtrlr()->doc()) {
      const QString path = doc->docPath().path();
      if (!path.isEmpty()) return path;
    }
  return QStringLiteral("stack:%1").arg(quintptr(stackCtrlr()), 0, 16);
}

// Two lenses meet here: the profile is the one now set in the bundle, while the lens is the
// photo's own, as noted earlier. A yes stores the current settings as a style and links it to the
// photo's lens.
int QVCoreStackPaneLensCorrection::updateUserOverrideProfile() {
  QVCoreStackBundleColorTone* bundle = tone();
  if (!bundle) return 1026;
  QVLensMgr* lenses = QVLensMgr::sharedInstance();
  const QString key = photoKey();
  const QString profile = QVLensMgr::createDisplayName(bundle->lensMaker(), bundle->lensModel());
  QVLensData lens;
  if (const int err = lenses->getLensData(key, lens)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Needs a profile to offer and at least a make or a model to recognise the lens by.
  if (profile.isEmpty() || (lens.lensMake.isEmpty() && lens.lensModel.isEmpty())) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  ZarvoMessageBox box(
      QCoreApplication::translate(kContext, "Always Use This Profile"),
      QCoreApplication::translate(kContext, "Would you like to automatically use the profile: %1 with this lens?")
          .arg(profile),
      window());
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  // Declining is not an error, and the profile chosen before the question stays in force.
  if (box.exec() != QMessageBox::Ok) return 0;
  const QString name = QVLensMgr::createDisplayName(lens.lensMake, lens.lensModel);
  // Decides between updating and creating. When it is empty, createStyle gets it along with the
  // lens name, and setUserLensOverride then uses the ID it holds afterwards.
  QString styleID = lenses->overrideStyleIDWithLens(lens.lensMake, lens.lensModel);
  if (!styleID.isEmpty()) {
    // A style already remembers this lens: it takes the settings now in force.
    QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(styleID));
    QVQtCF::Ref<CFDataRef> data(createCurrentStyleData());
    if (!style || !data) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    // Only the copy changes here; the stored style takes the new settings through savePreset.
    style->setData(QVQtCF::toByteArray(data.get()));
    if (const int err = QVNDService::sharedInstance()->savePreset(style.get(), false, QString())) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
    // Names the updated style as the one in force before its modified state is worked out again.
    setPaneStyleID(styleID);
    updateStyleModifiedState();
  } else if (const int err = createStyle(name, styleID)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The manager keeps the style's settings for the photos of this lens opened from now on.
  const int err = lenses->setUserLensOverride(key, styleID);
  // By now the style is already saved, so a failure here concerns only its link to the lens.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: lens override %1 -> %2").arg(name, profile));
  return err;
}

void QVCoreStackPaneLensCorrection::onMatchLensButtonClicked() {
  QVCoreStackCtrlr::LensData lens;
  // Checks the logging switch again although the button is hidden without it, and stops when the
  // photo has no lens data.
  if (!stackCtrlr() || stackCtrlr()->originalLensData(lens) != 0 || !QVImageFormatGetLensCorrectionLogging()) return;
  // Format and value become CFStrings because "%@" takes an object. The value is passed as an
  // argument, never as the format, so a percent sign in a lens name is printed as it is.
  const auto line = [](const char* format, const QString& value) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(value));
    QVQtCF::Ref<CFStringRef> shape(QVQtCF::createString(QString::fromLatin1(format)));
    QVLogWithParams(3, CFSTR("LensCorrection"), 0, shape.get(), text.get());
  };
  const auto yesNo = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
  line("Lens Info: %@", lensInfoText());
  line("Lens Make: %@", mUi->makeComboBox->currentText());
  line("Lens Model: %@", mUi->lensComboBox->currentText());
  line("HMSettings applyLensCorrectionToRaw: %@", yesNo(HMSettings::sharedInstance()->applyLensCorrectionToRaw()));
  // The photo's lens record as the engine reads it (names as data).
  QVQtCF::Ref<CFStringRef> cameraMake(QVQtCF::createString(lens.cameraMake)),
      cameraModel(QVQtCF::createString(lens.cameraModel));
  QVQtCF::Ref<CFStringRef> lensMake(QVQtCF::createString(lens.lensMake)),
      lensModel(QVQtCF::createString(lens.lensModel));
  // The flag after the focal length tells whether a profile's model is set in the bundle.
  QVImageFormatDumpLensData(cameraMake.get(), cameraModel.get(), lensMake.get(), lensModel.get(), lens.focalLength,
                            tone() && !tone()->lensModel().isEmpty(), CFSTR("QVCoreStackPaneLensCorrection"));
}
