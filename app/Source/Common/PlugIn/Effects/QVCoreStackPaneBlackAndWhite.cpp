// The black and white pane: its form, style row and control table, the toner type list with its
// "Custom" entry, the two toner wells and their swap, the film grain's combo and the three
// collapsible sections.
#include "QVCoreStackPaneBlackAndWhite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneBlackAndWhite.h"

// Each row ties a form widget, by its object name, to one key of one stack item, and initCtrls()
// reads the rows in initialize(). A renamed widget has to be renamed here, in the caption and
// history tables and in the traced sliders too, since all of them look it up by the same string.
// The toner wells, hue sliders and type list have no row because the constructor binds them.
const char* const QVCoreStackPaneBlackAndWhite::kCtrlsR = R"([
{"widget":"redSlider","label":"redLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseRed","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[88,19,21],[147,90,91]]},
{"widget":"yellowSlider","label":"yellowLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseYellow","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[122,87,17],[176,148,98]]},
{"widget":"greenSlider","label":"greenLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseGreen","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[4,68,13],[102,165,98]]},
{"widget":"aquaSlider","label":"aquaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseAqua","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,66,53],[0,168,150]]},
{"widget":"blueSlider","label":"blueLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseBlue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,81,104],[76,169,182]]},
{"widget":"magentaSlider","label":"magentaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseMagenta","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[128,8,61],[193,86,140]]},
{"widget":"filterSlider","label":"filterLabel","stack_item":"QVCoreFilterBlackAndWhiteChannelMixer","key":"BlackAndWhiteChannelMixerFilter","item_type":"sliderInt","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteHilites","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteShadows","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[128,128,128]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteWhites","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteBlacks","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[128,128,128]]},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"hiliteAmountSlider","label":"hiliteAmountLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteHiliteAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"balanceSlider","label":"balanceLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteTonerBalance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shadowAmountSlider","label":"shadowAmountLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteShadowAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"cbPreserveWB","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteTonerPreserve","item_type":"checkbox"},
{"widget":"filmGrainComboBox","label":"filmLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainName","item_type":"combo","item_value_type":"string"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sizeSlider","label":"sizeLabel","stack_item":"QVCoreFilterFilmGrain","key":"FilmGrainSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","item_type":"groupButtons"}
])";

namespace {
// Has to be spelled exactly as the context inside the QT_TRANSLATE_NOOP marks below: Qt looks a
// text up by context and source together, and a mismatch silently shows the untranslated English.
const char* const kBlackAndWhiteContext = "QVCoreStackPaneBlackAndWhite";

using QVCoreStackPaneTable::Caption;
// QT_TRANSLATE_NOOP only marks the text for extraction and leaves it in English, so the table can
// be a constant built before any translator is installed. The translation happens when the
// constructor hands the rows to nameCaptions() with the context. Three sliders share the caption
// "Amount", which is why they get history names of their own below.
const Caption kBlackAndWhiteCaptions[] = {
    {"redSlider", "redLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Red")},
    {"yellowSlider", "yellowLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Yellow")},
    {"greenSlider", "greenLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Green")},
    {"aquaSlider", "aquaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Aqua")},
    {"blueSlider", "blueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Blue")},
    {"magentaSlider", "magentaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Magenta")},
    {"filterSlider", "filterLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Filter")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Brightness")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Contrast")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Highlights")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Shadows")},
    {"whitesSlider", "whitesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Whites")},
    {"blacksSlider", "blacksLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Blacks")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Detail")},
    {"hiliteAmountSlider", "hiliteAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Amount")},
    {"balanceSlider", "balanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Balance")},
    {"shadowAmountSlider", "shadowAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Amount")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Amount")},
    {"sizeSlider", "sizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Size")},
};

// The history names of the controls whose captions alone would not tell them apart.
const struct {
  // The "widget" name of a row in kCtrlsR, used by initialize() to find the control's descriptor;
  // a name without a descriptor is skipped without an error.
  const char* widget;
  // English source text, translated only when initialize() copies it into the descriptor's
  // historyName.
  const char* history;
} kBlackAndWhiteHistoryNames[] = {
    {"hiliteAmountSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Toner Highlights Amount")},
    {"balanceSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Toner Highlights Balance")},
    {"shadowAmountSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Toner Shadows Amount")},
    {"filmGrainComboBox", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Film Grain")},
    {"amountSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Film Grain Amount")},
    {"sizeSlider", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Film Grain Size")},
};

// The style row: the colour filters of black and white film.
const QVCoreStackPaneStyleRow::Button kBlackAndWhiteStyleButtons[] = {
    {"greenButton", "Green", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Green")},
    {"yellowButton", "Yellow", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Yellow")},
    {"redButton", "Red", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Red")},
    {"infraredButton", "Infrared", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Infrared")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kBlackAndWhiteTracedSliders[] = {"redSlider",   "yellowSlider",  "greenSlider",
                                                   "aquaSlider",  "blueSlider",    "magentaSlider",
                                                   "brightnessSlider", "contrastSlider", "hiliteAmountSlider",
                                                   "balanceSlider", "shadowAmountSlider", "amountSlider",
                                                   "sizeSlider", "hiliteHueSlider", "shadowHueSlider",
                                                   "filterSlider", "highlightsSlider", "shadowsSlider",
                                                   "whitesSlider", "blacksSlider", "detailSlider"};

// The conversion's switch on the channel mixer's item: on, the mixer converts; off, the responses.
const char* const kChannelMixerItem = "QVCoreFilterBlackAndWhiteChannelMixer";
// The one stored flag behind the conversion list: typeIndex() reads it,
// onTypeComboBoxCurrentIndexChanged() writes it inside a step, and applyStyleSettings() carries it
// across a style.
const char* const kChannelMixerEnabledKey = "BlackAndWhiteChannelMixerEnabled";

// The toner wells' keys on "QVCoreFilterBlackAndWhite": well 0 the highlights', 1 the shadows'.
const QVCoreStackPaneColorWells::Keys kHiliteKeys{"BlackAndWhiteHiliteRed", "BlackAndWhiteHiliteGreen",
                                                  "BlackAndWhiteHiliteBlue"};
// Given both to the base class and to bindColorWell(), so the base's toner and the well work on
// the same three shares. It comes second in the base's arguments, matching index 1 of the shadow
// hue slider.
const QVCoreStackPaneColorWells::Keys kShadowKeys{"BlackAndWhiteShadowRed", "BlackAndWhiteShadowGreen",
                                                  "BlackAndWhiteShadowBlue"};

}  // namespace

// The base receives only keys and the pattern for step names, as no widget exists until setupUi()
// has run in the body. The body then binds what the control table doesn't cover; the stored values
// come in later, through initialize() and reload().
QVCoreStackPaneBlackAndWhite::QVCoreStackPaneBlackAndWhite(QWidget* parent)
    : QVCoreStackPaneToning(parent, "QVCoreFilterBlackAndWhite",
                            {"BlackAndWhiteTonerBalance", "BlackAndWhiteHiliteAmount", "BlackAndWhiteShadowAmount",
                             kHiliteKeys, kShadowKeys},
                            tr("Toner %1")),
      mUi(new Ui::QVCoreStackPaneBlackAndWhite) {
  // Creates the widgets that every later line here reaches through mUi or by object name, so it
  // has to stay first.
  mUi->setupUi(this);
  nameCaptions(kBlackAndWhiteCaptions, std::size(kBlackAndWhiteCaptions), kBlackAndWhiteContext);
  // The table's last row binds "styleGroupWidget", so the style buttons are put in here, ahead of
  // initCtrls() in initialize().
  QVCoreStackPaneStyleRow::add(this, kBlackAndWhiteStyleButtons, std::size(kBlackAndWhiteStyleButtons),
                               kBlackAndWhiteContext);
  traceEditFields(kBlackAndWhiteTracedSliders, std::size(kBlackAndWhiteTracedSliders));
  // The casts give the braced list a single element type; with pointers to different widget
  // classes the loop's initializer list could not be deduced.
  for (QWidget* w : {static_cast<QWidget*>(mUi->tonerTypeComboBox), static_cast<QWidget*>(mUi->hiliteColorButton),
                     static_cast<QWidget*>(mUi->shadowColorButton), static_cast<QWidget*>(mUi->swapColorsButton),
                     static_cast<QWidget*>(mUi->cbPreserveWB), static_cast<QWidget*>(mUi->filmGrainComboBox)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  // Well and hue slider of one toner colour get different step names, so the undo history tells a
  // picked colour from a shifted hue.
  bindColorWell(mUi->hiliteColorButton, kHiliteKeys, tr("Toner Highlights Color"));
  bindColorWell(mUi->shadowColorButton, kShadowKeys, tr("Toner Shadows Color"));
  // The index picks the toner colour and follows the order of the wells: 0 for the highlights, 1
  // for the shadows. Swapping the numbers would let each slider turn the other colour.
  bindHueSlider(0, mUi->hiliteHueSlider, tr("Toner Highlights Hue"));
  bindHueSlider(1, mUi->shadowHueSlider, tr("Toner Shadows Hue"));
  connect(mUi->swapColorsButton, &QAbstractButton::clicked, this, [this] { onSwapColorsButtonClicked(); });
  bindTonerList(mUi->tonerTypeComboBox);
  // The filter's row in kCtrlsR carries no gradient_colors, unlike the response sliders, so its
  // track is coloured here.
  mUi->filterSlider->setGradientColors(hueTrack());
  HMPlaceTrace::watch(mUi->colorResponseComboBox, QStringLiteral("pane: button colorResponseComboBox"));
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(mUi->dropButton),
                             static_cast<QAbstractButton*>(mUi->autoColorResponseButton),
                             static_cast<QAbstractButton*>(mUi->autoToneButton)})
    HMPlaceTrace::watch(b, QStringLiteral("pane: button ") + b->objectName());
  connect(mUi->autoColorResponseButton, &QAbstractButton::clicked, this,
          &QVCoreStackPaneBlackAndWhite::onAutoColorResponseButtonClicked);
  connect(mUi->autoToneButton, &QAbstractButton::clicked, this,
          &QVCoreStackPaneBlackAndWhite::onAutoToneButtonClicked);
  connect(mUi->dropButton, &QAbstractButton::clicked, this,
          &QVCoreStackPaneBlackAndWhite::onTargetBrightnessButtonClicked);
  updateAutoButtons();
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(), so
  // updatePane() can set the list without recording a conversion step.
  connect(mUi->colorResponseComboBox, &QComboBox::activated, this,
          &QVCoreStackPaneBlackAndWhite::onTypeComboBoxCurrentIndexChanged);
  // The three sections start collapsed; each header shows or hides its own.
  const struct {
    ZarvoAdvancedWidget* header;
    QWidget* section;
    QString text;
  } sections[] = {{mUi->toneAdv, mUi->toneWidget, tr("Tone")},
                  {mUi->tonerAdv, mUi->tonerWidget, tr("Toner")},
                  {mUi->filmGrainAdv, mUi->filmGrainWidget, tr("Film Grain")}};
  // To add a section, add a row above: header and section have to belong together, since the
  // header alone decides whether its section is shown.
  for (const auto& [header, section, text] : sections) {
    header->setText(text);
    header->setExpanded(false);
    // Hidden explicitly because the signal that would do it is connected only on the next line,
    // after setExpanded(false) has already run.
    section->setVisible(false);
    // The pointers are copied into the lambda because the array they come from ends with the
    // constructor, while the connection lives on. With the section as context object, Qt drops the
    // connection when the section is destroyed.
    connect(header, &ZarvoAdvancedWidget::expandedChanged, section, [header = header, section = section](bool on) {
      section->setVisible(on);
      // Everything after this line serves the trace; the visibility has already been set, so it
      // doesn't depend on tracing.
      if (!HMUtils::startupTraceEnabled()) return;
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("pane: section %1 %2").arg(header->objectName(), on ? QStringLiteral("expanded")
                                                                            : QStringLiteral("collapsed")));
      // The controls laid out anew: their places once the layouts have run (the program's trace).
      if (on)
        QTimer::singleShot(0, section, [section] {
          // Runs from a zero timer, once control is back in the event loop, because right after
          // setVisible(true) the fields may still have their old geometry. Two loops are needed as
          // the stepped and the plain sliders are looked up by different classes; findChildren()
          // also searches nested containers.
          for (auto* stepped : section->findChildren<ZarvoSteppedHSliderEditWidgetBase*>())
            HMPlaceTrace::now(stepped->lineEdit(), QStringLiteral("pane: edit ") + stepped->objectName());
          for (auto* slider : section->findChildren<ZarvoHSliderEditWidget*>())
            HMPlaceTrace::now(slider->lineEdit(), QStringLiteral("pane: edit ") + slider->objectName());
        });
    });
    HMPlaceTrace::watch(header, QStringLiteral("pane: widget ") + header->objectName());
  }
}

// A drag step still open is deleted unpushed, and deleting a null one does nothing. The combo box
// data is released while the combo box still exists: deleting mUi frees only the struct of
// pointers, and the widgets themselves go later, as children of the pane, in the QWidget
// destructor.
QVCoreStackPaneBlackAndWhite::~QVCoreStackPaneBlackAndWhite() {
  releaseComboBoxColorData();
  delete mTargetPending;
  delete mUi;
}

QString QVCoreStackPaneBlackAndWhite::resourceUrlPrefix() const { return kBWTonerTypeResourceUrlPrefix; }
QVCoreStackPaneColorData::KeyToDisplayNameMap QVCoreStackPaneBlackAndWhite::colorKeyToDisplayNameMap() {
  return kBWToneTypeKeyToDisplayNameMap();
}

// Each stage runs only when the ones before it returned 0, so the code returned is that of the
// first failure.
int QVCoreStackPaneBlackAndWhite::initialize(_QVCoreStackPaneParams& params) {
  // Once per pane: the film combo holds its films before the table binds it.
  populateFilmGrainComboBox(*mUi->filmGrainComboBox);
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // The descriptors come from initCtrls(), so the names can be set only now.
  if (result == 0)
    for (const auto& named : kBlackAndWhiteHistoryNames)
      if (QVCoreStackPaneItemDesc* desc = itemForKey(QString::fromLatin1(named.widget)))
        desc->historyName = QCoreApplication::translate(kBlackAndWhiteContext, named.history);
  if (result == 0) result = reload();
  // 1007 is still returned to the caller; it is only kept out of the log.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The base comes first, as it brings the stored values into the controls, and updateFilmGrain()
// then reads the film from its combo box rather than from the bundle. The refreshes run even when
// the base fails, so lists, sections and buttons still agree with each other; the result is the
// base's alone.
int QVCoreStackPaneBlackAndWhite::reload() {
  const int result = QVCoreStackPaneToning::reload();
  updateTonerList();
  updateFilmGrain();
  updatePane();
  updateAutoButtons();
  return result;
}

// Without a bundle, or with a bundle that has no channel mixer item, the answer is the colour
// responses, so callers need no null check of their own.
int QVCoreStackPaneBlackAndWhite::typeIndex() const {
  QVCoreStackBundle* owner = bundle();
  const QVCoreStackItem* mixer = owner ? owner->stackItemWithClassID(QString::fromLatin1(kChannelMixerItem)) : nullptr;
  if (!mixer) return kColorResponse;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kChannelMixerEnabledKey)));
  return mixer->paramBool(key.get()) ? kChannelMixer : kColorResponse;
}

// Changes widgets only, never the bundle, so it also serves to undo a refused choice in the list.
// With the mixer's flag on, typeIndex() gives 1: entry 1 is selected, the response section hides
// and the mixer section shows. This relies on the list's entries standing in the order of
// BWTypeIndex.
void QVCoreStackPaneBlackAndWhite::updatePane() {
  const int type = typeIndex();
  {
    // Keeps currentIndexChanged from reaching listeners while the list merely follows the bundle;
    // the block ends with the inner braces.
    const QSignalBlocker blocker(mUi->colorResponseComboBox);
    mUi->colorResponseComboBox->setCurrentIndex(type);
  }
  mUi->colorResponseWidget->setVisible(type == kColorResponse);
  mUi->channelMixerWidget->setVisible(type == kChannelMixer);
  // The header's state decides, so a reload leaves open sections open and collapsed ones
  // collapsed.
  mUi->toneWidget->setVisible(mUi->toneAdv->isExpanded());
  mUi->tonerWidget->setVisible(mUi->tonerAdv->isExpanded());
  mUi->filmGrainWidget->setVisible(mUi->filmGrainAdv->isExpanded());
}

void QVCoreStackPaneBlackAndWhite::onTypeComboBoxCurrentIndexChanged(int index) {
  QVCoreStackBundle* owner = bundle();
  QVCoreStackItem* mixer = owner ? owner->stackItemWithClassID(QString::fromLatin1(kChannelMixerItem)) : nullptr;
  QVCoreStackCtrlr* stack = stackCtrlr();
  // The list already shows the refused entry at this point, so updatePane() sets it back to the
  // conversion the bundle really holds.
  if (!mixer || !stack || (index != kColorResponse && index != kChannelMixer)) {
    updatePane();
    return;
  }
  const bool on = index == kChannelMixer;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kChannelMixerEnabledKey)));
  // The first function makes the change and reports whether there was one; the second names the
  // command.
  recordBundleStep(
      [&] {
        // Choosing the entry already in use, such as Color Response while the mixer is off,
        // reports no change and leaves the flag unwritten.
        if (mixer->paramBool(key.get()) == on) return false;
        mixer->setParamBool(key.get(), on);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) {
        command.setLabelText(on ? tr("Conversion Channel Mixer") : tr("Conversion Color Response"));
      });
  stack->stackChanged(false);
  // Brings the section of the chosen conversion into view, by way of updatePane().
  reload();
}

// Besides ending the automatic values, this refreshes what hangs on the changed control: the toner
// list on every call, the grain sliders only when the film itself was changed.
void QVCoreStackPaneBlackAndWhite::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  // A response or a tone value moved by hand ends its automatic values; the moved ones stay.
  if (desc && desc->stackItem && bundle()) {
    const bool response = desc->stackItem->classID() == QLatin1String("QVCoreFilterBlackAndWhiteColorResponse");
    // The toner's amounts, balance and preserve box live on the same stack item as the tone
    // values, so the class ID can't tell them apart and the parent widget decides. Only the direct
    // parent is compared: a tone slider moved into a nested container would no longer count as
    // tone.
    const bool tone = desc->stackItem->classID() == QLatin1String("QVCoreFilterBlackAndWhite") &&
                      desc->widget && desc->widget->parentWidget() == mUi->toneWidget;
    // At most one flag is concerned. A moved red response picks the colour response flag, a slider
    // directly in the tone section picks the tone flag, and any other control picks none.
    const char* key = response ? "BlackAndWhiteAutoColorResponse" : tone ? "BlackAndWhiteAutoTone" : nullptr;
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key ? key : "")));
    // The null test has to come first, since name stands for a real key only when one was picked.
    // The buttons are refreshed only when a flag was actually on, not on every movement of a
    // slider.
    if (key && desc->stackItem->paramBool(name.get())) {
      desc->stackItem->setParamBool(name.get(), false);
      updateAutoButtons();
    }
  }
  // An amount or the balance moved by hand names no preset any more, unless it matches one.
  updateTonerList();
  if (desc && desc->widget == mUi->filmGrainComboBox) updateFilmGrain();
}

int QVCoreStackPaneBlackAndWhite::applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) {
  QVCoreStackItem* mixer = target ? target->stackItemWithClassID(QString::fromLatin1(kChannelMixerItem)) : nullptr;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kChannelMixerEnabledKey)));
  // Read before the style is applied, because the framework may overwrite the flag along with the
  // other values.
  const bool mixing = mixer && mixer->paramBool(key.get());
  const int err = QVCoreStackPane::applyStyleSettings(target, settings);
  // Restores the flag only after a successful apply. With the mixer on, choosing the "Red" style
  // therefore ends with the mixer still on, whatever the style's settings say about it. A null
  // target leaves mixer null and skips this.
  if (err == 0 && mixer) mixer->setParamBool(key.get(), mixing);
  return err;
}

void QVCoreStackPaneBlackAndWhite::onSwapColorsButtonClicked() {
  swapColors(tr("Toner Swap Colors"));
}

void QVCoreStackPaneBlackAndWhite::updateFilmGrain() {
  // The "None" entry is recognised by its empty item data, not by its translated text. A combo box
  // with no current entry also yields an empty string, so the sliders are off in that case too.
  const bool none = mUi->filmGrainComboBox->currentData().toString().isEmpty();
  mUi->amountSlider->setEnabled(!none);
  mUi->sizeSlider->setEnabled(!none);
}
