// The masking and blending options of a filter pane.
#include "QVCoreStackOptionsWidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMEmitterTypes.h"
#include "QVCoreStackBlendModes.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVQtCF.h"
#include "ZarvoBrushModeComboBox.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoGradientRangeSlider.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

// The "widget" and "label" values repeat the object names the constructor sets, so a rename has to
// be made in both places. The masking controls are not listed, as they report through the
// maskValueChanging and maskValueChanged signals instead.
const char* const QVCoreStackOptionsWidget::kCtrlsR = R"([
  {"widget": "blendingOptionsOpacitySlider", "label": "blendingOptionsOpacityLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsOpacity", "item_type": "sliderFloat", "range": "Automatic"},
  {"widget": "blendingOptionsBlendingComboBox", "label": "blendingOptionsBlendingTypeLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsBlendMode", "item_type": "blendModeCombo"},
  {"widget": "blendingOptionsApplyToComboBox", "label": "blendingOptionsApplyToLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsApplyType", "item_type": "combo"},
  {"widget": "blendingOptionsRangeSlider", "label": "blendingOptionsRangeLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsApplyRange", "item_type": "sliderFloat", "range": "Automatic"},
  {"widget": "blendingOptionsHighlightsSlider", "label": "blendingOptionsHighlightsLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectHighlights", "item_type": "sliderInt", "range": "Automatic"},
  {"widget": "blendingOptionsShadowsSlider", "label": "blendingOptionsShadowsLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectShadows", "item_type": "sliderInt", "range": "Automatic"},
  {"widget": "blendingOptionsSkinSlider", "label": "blendingOptionsSkinLabel", "stack_item": "blending_options",
   "key": "BlendingOptionsProtectSkin", "item_type": "sliderFloat", "range": "Automatic"}
])";

namespace {
// Adds a labelled slider as the form's next row, so the order of the calls is the order on screen.
// The label is not returned; whoever needs it later finds it by its object name. The starting
// value is set with signals blocked.
ZarvoHSliderEditWidget* Slider(QWidget* parent, QFormLayout* form, const QString& name, const QString& labelName,
                               const QString& text, int minimum, int maximum, int value) {
  auto* label = new ZarvoLabel(parent);
  label->setObjectName(labelName);
  label->setText(text);
  auto* slider = new ZarvoHSliderEditWidget(parent);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setValueAndBlockSignals(value);
  form->addRow(label, slider);
  return slider;
}

// The same kind of row for a track with several handles, always from 0 to 100. The handle
// positions are left to the setters below.
ZarvoGradientRangeSlider* RangeSlider(QWidget* parent, QFormLayout* form, int handles, const QString& name,
                                      const QString& labelName, const QString& text, const QString& tip) {
  auto* label = new ZarvoLabel(parent);
  label->setObjectName(labelName);
  label->setText(text);
  label->setToolTip(tip);
  auto* slider = new ZarvoGradientRangeSlider(handles, parent);
  slider->setObjectName(name);
  slider->setToolTip(tip);
  slider->setRange(0, 100);
  form->addRow(label, slider);
  return slider;
}

// The button gets its parent right away because the row is filled before it is added to a form,
// when the layout has no widget of its own to pass on.
QToolButton* Button(QWidget* parent, QHBoxLayout* row, const QString& name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  row->addWidget(button);
  return button;
}
}  // namespace

// The list is made and translated at the first call and then kept. Positions run from 0 for "All"
// through 4 for "Reds" to 12 for "Neutrals", so inserting or moving a name would change the
// meaning of stored values. "Custom" is left out on purpose; updateItem appends it to the combo,
// at 13, when it is needed.
const QStringList& QVCoreStackOptionsWidget::applyToNames() {
  // In the order of the stored "BlendingOptionsApplyType", which the renderer reads.
  static const QStringList names = {tr("All"),     tr("Highlights"), tr("Midtones"),     tr("Shadows"),
                                    tr("Reds"),    tr("Greens"),     tr("Blues"),        tr("Magentas"),
                                    tr("Cyans"),   tr("Yellows"),    tr("Flesh Colors"), tr("Vivid Colors"),
                                    tr("Neutrals")};
  return names;
}

// Builds both halves in full and hides them at the end; the pane shows what it needs through the
// visibility setters. The blending controls are tied to stored keys by kCtrlsR, while the masking
// ones emit signals carrying a MaskControl. Values come back to the masking sliders through the
// setMask methods, which block signals so that showing a value is not reported as an edit.
QVCoreStackOptionsWidget::QVCoreStackOptionsWidget(QWidget* parent)
    : QWidget(parent), fBlending(new QWidget(this)), fMasking(new QWidget(this)) {
  setObjectName(QStringLiteral("QVCoreStackOptionsWidget"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fBlending);
  layout->addWidget(fMasking);
  // A right click on the masking half asks for the mask menu at that place of the screen.
  fMasking->setObjectName(QStringLiteral("maskingOptions"));
  fMasking->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fMasking, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit maskingContextMenu(fMasking->mapToGlobal(at)); });

  auto* blending = new QFormLayout(fBlending);
  blending->setContentsMargins(6, 2, 6, 2);
  fOpacity = Slider(fBlending, blending, "blendingOptionsOpacitySlider", "blendingOptionsOpacityLabel", tr("Opacity"),
                    0, 100, 100);
  fOpacity->setToolTip(tr("Adjust the opacity or strength of the layer"));
  // Slider returns the slider alone, so its label is fetched by name here; moveOpacityInto needs
  // it to move the two together.
  fOpacityLabel = fBlending->findChild<QLabel*>(QStringLiteral("blendingOptionsOpacityLabel"));
  fOpacityRow = fOpacity;
  auto* title = new ZarvoLabel(fBlending);
  title->setObjectName("mLabel");
  title->setText(tr("Blending Options:"));
  blending->addRow(title);
  auto* modeLabel = new ZarvoLabel(fBlending);
  modeLabel->setObjectName("blendingOptionsBlendingTypeLabel");
  modeLabel->setText(tr("Mode"));
  modeLabel->setToolTip(tr("Set the layer blending mode"));
  fBlendMode = new ZarvoComboBox(fBlending);
  fBlendMode->setObjectName("blendingOptionsBlendingComboBox");
  fBlendMode->setToolTip(tr("Set the layer blending mode"));
  // Entry i carries its mode's code in a property of the combo named after its position, so
  // "MenuEntry0" holds the code of "Normal" and "MenuEntry1" that of "Multiply". The combo must
  // therefore keep the order of the blend mode table.
  for (int i = 0; i < QVCoreStackBlendModes::count(); ++i) {
    fBlendMode->addItem(tr(QVCoreStackBlendModes::name(i)));
    fBlendMode->setProperty(("MenuEntry" + QByteArray::number(i)).constData(), QVCoreStackBlendModes::code(i));
  }
  blending->addRow(modeLabel, fBlendMode);
  auto* applyLabel = new ZarvoLabel(fBlending);
  applyLabel->setObjectName("blendingOptionsApplyToLabel");
  applyLabel->setText(tr("Apply To:"));
  applyLabel->setToolTip(tr("Limit the filter to certain color or tonal ranges"));
  fApplyTo = new ZarvoComboBox(fBlending);
  fApplyTo->setObjectName("blendingOptionsApplyToComboBox");
  fApplyTo->setToolTip(tr("Limit the filter to certain color or tonal ranges"));
  // Well above the 14 entries possible with "Custom", so the whole list can open without
  // scrolling.
  fApplyTo->setMaxVisibleItems(50);
  fApplyTo->addItems(applyToNames());
  // The dropper beside it picks the custom colour from the photo.
  fRangeDropper = new ZarvoDropperToolButton(fBlending);
  fRangeDropper->setObjectName("blendingOptionsRangeDropperButton");
  fRangeDropper->setToolTip(tr("Pick the color to apply to from the photo"));
  auto* applyRow = new QHBoxLayout;
  applyRow->setContentsMargins(0, 0, 0, 0);
  applyRow->addWidget(fApplyTo, 1);
  applyRow->addWidget(fRangeDropper);
  blending->addRow(applyLabel, applyRow);
  fRangeRow =
      Slider(fBlending, blending, "blendingOptionsRangeSlider", "blendingOptionsRangeLabel", tr("Range"), 0, 100, 50);
  // The combo starts at "All", where a range has no meaning; updateItem enables the slider once
  // another entry is current.
  fRangeRow->setEnabled(false);
  fRangeRow->setToolTip(tr("Adjust the range of the color or tone to apply to"));
  // This slider and the next two are not kept in members; they are known by their object names, as
  // listed in kCtrlsR. They start at 0, which takes nothing away from the filter.
  Slider(fBlending, blending, "blendingOptionsHighlightsSlider", "blendingOptionsHighlightsLabel", tr("Highlights"), 0,
         100, 0)
      ->setToolTip(tr("Reduce the filter effect from the highlights"));
  Slider(fBlending, blending, "blendingOptionsShadowsSlider", "blendingOptionsShadowsLabel", tr("Shadows"), 0, 100, 0)
      ->setToolTip(tr("Reduce the filter effect from the shadows"));
  Slider(fBlending, blending, "blendingOptionsSkinSlider", "blendingOptionsSkinLabel", tr("Skin"), 0, 100, 0)
      ->setToolTip(tr("Reduce the filter effect from the skin colors"));
  auto* blendButtons = new QHBoxLayout;
  QToolButton* blendReset = Button(fBlending, blendButtons, "blendingOptionsResetButton", tr("Reset"));
  blendReset->setToolTip(tr("Reset the Blending Options"));
  // Reset just emits the signal and changes no control here; the receiver has to put the defaults
  // back.
  connect(blendReset, &QToolButton::clicked, this, &QVCoreStackOptionsWidget::blendingOptionsResetButtonClicked);
  blending->addRow(blendButtons);

  auto* masking = new QFormLayout(fMasking);
  masking->setContentsMargins(6, 2, 6, 2);
  // The AI mask row: the caption above the category button and the paint in / out choice.
  fAIQuickMaskRow = new QWidget(fMasking);
  fAIQuickMaskRow->setObjectName("mAIQuickMaskContainer");
  auto* aiColumn = new QVBoxLayout(fAIQuickMaskRow);
  aiColumn->setContentsMargins(0, 0, 0, 0);
  aiColumn->setSpacing(2);
  auto* aiLabel = new ZarvoLabel(fAIQuickMaskRow);
  aiLabel->setObjectName("mAIQuickMaskLabel");
  aiLabel->setText(tr("Mask AI"));
  aiColumn->addWidget(aiLabel);
  auto* aiControls = new QWidget(fAIQuickMaskRow);
  aiControls->setObjectName("mAIQuickMaskCtrlContainer");
  auto* aiRow = new QHBoxLayout(aiControls);
  aiRow->setContentsMargins(0, 0, 0, 0);
  fAIQuickMaskButton = new QToolButton(aiControls);
  fAIQuickMaskButton->setObjectName("mAIQuickMaskCategoryBtn");
  fAIQuickMaskButton->setText(QStringLiteral("..."));
  // A press opens the button's menu at once, so the button has no separate click action of its
  // own.
  fAIQuickMaskButton->setPopupMode(QToolButton::InstantPopup);
  fAIQuickMaskButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fAIQuickMaskButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  aiRow->addWidget(fAIQuickMaskButton, 1);
  fAIQuickMaskMode = new ZarvoBrushModeComboBox(aiControls);
  fAIQuickMaskMode->setObjectName("mAIQuickMaskBrushModeCombo");
  fAIQuickMaskMode->addBrushMode(tr("Paint In"), kQVBrushModePaintIn);
  fAIQuickMaskMode->addBrushMode(tr("Paint Out"), kQVBrushModePaintOut);
  aiRow->addWidget(fAIQuickMaskMode);
  aiColumn->addWidget(aiControls);
  masking->addRow(fAIQuickMaskRow);
  // Hidden until setAIQuickMaskRowVisible asks for it, independently of the masking half around
  // it.
  fAIQuickMaskRow->hide();
  fThumbnail = new QLabel(fMasking);
  fThumbnail->setObjectName("maskingOptionsThumbnail");
  fThumbnail->setFixedSize(64, 64);
  masking->addRow(fThumbnail);
  // Density, feather and tolerance are the controls that get a slider in fMask. Levels and window
  // live as handles on the two range sliders, so their values must not be sought in fMask.
  fMask[kDensity] = Slider(fMasking, masking, "maskingOptionsDensitySlider", "maskingOptionsDensityLabel",
                           tr("Density"), 0, 100, 100);
  fMask[kDensity]->setToolTip(tr("Adjust the density or darkness of the mask"));
  fMask[kFeather] =
      Slider(fMasking, masking, "maskingOptionsFeatherSlider", "maskingOptionsFeatherLabel", tr("Feather"), 0, 1000, 0);
  fMask[kFeather]->setToolTip(tr("Adjust the softness of the mask"));
  // Levels: black point, middle, white point on one black-to-white track; the window's two bounds
  // on another.
  fLevels = RangeSlider(fMasking, masking, 3, "maskingOptionsLevelsSlider", "maskingOptionsLevelsLabel", tr("Levels"),
                        tr("Adjust the levels of the mask"));
  fWindow = RangeSlider(fMasking, masking, 2, "maskingOptionsWindowSlider", "maskingOptionsWindowLabel", tr("Window"),
                        tr("Adjust the window of the mask"));
  // These translate a handle's position on its track into the control it stands for: dragging
  // handle 2 of the levels to 80 reports kLevelsUpper with 80. The lambdas copy the arrays because
  // these locals are gone once the constructor returns. The numbered setters below use the same
  // handle order, so change them together.
  const MaskControl levels[3] = {kLevelsLower, kLevels, kLevelsUpper};
  const MaskControl window[2] = {kWindowLower, kWindowUpper};
  connect(fLevels, &ZarvoGradientRangeSlider::handleChanging, this,
          [this, levels](int handle, int value) { emit maskValueChanging(levels[handle], value); });
  connect(fLevels, &ZarvoGradientRangeSlider::handleChanged, this,
          [this, levels](int handle, int value) { emit maskValueChanged(levels[handle], value); });
  connect(fWindow, &ZarvoGradientRangeSlider::handleChanging, this,
          [this, window](int handle, int value) { emit maskValueChanging(window[handle], value); });
  connect(fWindow, &ZarvoGradientRangeSlider::handleChanged, this,
          [this, window](int handle, int value) { emit maskValueChanged(window[handle], value); });
  fColorRange = new ZarvoCheckBox(fMasking);
  fColorRange->setObjectName("maskingOptionsColorRangeCheckBox");
  fColorRange->setText(tr("Color Range"));
  fColorRange->setToolTip(tr("Allows you to adjust color range selection"));
  fPicker = new QToolButton(fMasking);
  fPicker->setObjectName("maskingOptionsColorRangePicker");
  fPicker->setToolTip(tr("Select a color used as a mask"));
  fPicker->setFixedSize(30, 20);
  fMaskDropper = new ZarvoDropperToolButton(fMasking);
  fMaskDropper->setObjectName("maskingOptionsRangeDropperButton");
  fMaskDropper->setToolTip(tr("Pick the color used as a mask from the photo"));
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(fColorRange);
  rangeRow->addWidget(fPicker);
  rangeRow->addWidget(fMaskDropper);
  masking->addRow(rangeRow);
  // Tolerance starts at 1 and not 0, unlike the other sliders here.
  fMask[kTolerance] = Slider(fMasking, masking, "maskingOptionsColorRangeSlider", "maskingOptionsColorRangeLabel",
                             tr("Tolerance"), 1, 100, 40);
  auto* buttons = new QHBoxLayout;
  connect(Button(fMasking, buttons, "maskingOptionsInvertButton", tr("Invert")), &QToolButton::clicked, this,
          &QVCoreStackOptionsWidget::maskingOptionsInvertButtonClicked);
  connect(Button(fMasking, buttons, "maskingOptionsCopyButton", tr("Copy")), &QToolButton::clicked, this,
          &QVCoreStackOptionsWidget::maskingOptionsCopyButtonClicked);
  fPaste = Button(fMasking, buttons, "maskingOptionsPasteButton", tr("Paste"));
  connect(fPaste, &QToolButton::clicked, this, &QVCoreStackOptionsWidget::maskingOptionsPasteButtonClicked);
  connect(Button(fMasking, buttons, "maskingOptionsResetButton", tr("Reset")), &QToolButton::clicked, this,
          &QVCoreStackOptionsWidget::maskingOptionsResetButtonClicked);
  masking->addRow(buttons);
  // Luminosity and the view on a row of their own: six buttons do not fit a pane column's width.
  auto* pixels = new QHBoxLayout;
  connect(Button(fMasking, pixels, "maskingOptionsLumenButton", tr("Lumen")), &QToolButton::clicked, this,
          &QVCoreStackOptionsWidget::maskingOptionsLumenButtonClicked);
  connect(Button(fMasking, pixels, "maskingOptionsViewButton", tr("View")), &QToolButton::clicked, this,
          &QVCoreStackOptionsWidget::maskingOptionsViewButtonClicked);
  pixels->addStretch(1);
  masking->addRow(pixels);
  // Runs after the three sliders exist, as connecting needs all of them. Each lambda copies its
  // own control, so one signal pair serves the three and the receiver tells them apart by the
  // first argument.
  for (MaskControl control : {kDensity, kFeather, kTolerance}) {
    connect(fMask[control], &ZarvoHSliderEditWidgetBase::valueChanging, this,
            [this, control](int value) { emit maskValueChanging(control, value); });
    connect(fMask[control], &ZarvoHSliderEditWidgetBase::valueChanged, this,
            [this, control](int value) { emit maskValueChanged(control, value); });
  }
  // The halves start hidden, so a pane that asks for neither shows an empty widget.
  fBlending->hide();
  fMasking->hide();
  // Matches the unticked color range box; it comes last because it touches the picker, the dropper
  // and the tolerance slider.
  enableColorRangeControls(false);
}

QVCoreStackOptionsWidget::~QVCoreStackOptionsWidget() = default;

// The macro marks the text for translation but leaves it untranslated, so each use wraps it in
// tr(). Searching the combo for the bare text would fail in another language.
const char* const QVCoreStackOptionsWidget::kCustomText = QT_TRANSLATE_NOOP("QVCoreStackOptionsWidget", "Custom");

// Reacts to the "Apply To" combo alone and ignores other items, a null description or one without
// a key. It expects the combo to show the stored value already, and then brings the range slider
// and the "Custom" entry in line with it.
void QVCoreStackOptionsWidget::updateItem(QVCoreStackPaneItemDesc* desc) {
  if (!desc || !desc->key || desc->widget != fApplyTo) return;
  if (!QVQtCF::toQString(desc->key).startsWith(QLatin1String("BlendingOptions"))) return;
  // Both positions are read before the list changes. With a stored custom colour and no entry for
  // it they are -1 and -1, which match, so "Custom" is added. With "Custom" current they are 13
  // and 13, and it stays. With "Reds" current they are 13 and 4, and it is removed.
  const int custom = fApplyTo->findText(tr(kCustomText), Qt::MatchExactly | Qt::MatchCaseSensitive);
  const int current = fApplyTo->currentIndex();
  // No current entry (-1) also enables the range, because that is how a stored custom colour first
  // appears.
  fRangeRow->setEnabled(current != 0);
  // The custom colour has no fixed entry: a stored one leaves none current, and "Custom" stands
  // for it; a fixed entry current takes "Custom" away.
  setApplyToColorCustomEnabled(custom == current);
  if (current == -1 && custom == -1) {
    // The selection follows the stored value, so the combo must not announce it as a choice by the
    // user. The position is searched again because "custom" was read before the entry was added.
    const QSignalBlocker blocker(fApplyTo);
    fApplyTo->setCurrentIndex(fApplyTo->findText(tr(kCustomText), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

void QVCoreStackOptionsWidget::setBlendingOptionsVisible(bool visible) {
  // isVisibleTo tells whether the half would show if this widget did, so the comparison also holds
  // while the pane is closed, when isVisible would be false for both halves. An unchanged state
  // causes no new layout.
  if (fBlending->isVisibleTo(this) != visible) fBlending->setVisible(visible);
}
void QVCoreStackOptionsWidget::setAIQuickMaskRowVisible(bool visible) { fAIQuickMaskRow->setVisible(visible); }

void QVCoreStackOptionsWidget::setMaskingOptionsVisible(bool visible) {
  if (fMasking->isVisibleTo(this) != visible) fMasking->setVisible(visible);
}
void QVCoreStackOptionsWidget::setBlendingOptionsOpacityVisible(bool visible) { fOpacityRow->setVisible(visible); }

// Takes the opacity label and slider out of the blending form and puts them in a row of the
// caller's. If that row belongs to another widget, hiding the blending half no longer hides them.
void QVCoreStackOptionsWidget::moveOpacityInto(QBoxLayout* row) {
  if (!row) return;
  // The cast relies on the constructor giving fBlending a QFormLayout.
  auto* form = static_cast<QFormLayout*>(fBlending->layout());
  // The row's layout items are the caller's to delete; the widgets go to the new row.
  const QFormLayout::TakeRowResult taken = form->takeRow(fOpacity);
  delete taken.labelItem;
  delete taken.fieldItem;
  if (fOpacityLabel) row->addWidget(fOpacityLabel);
  // The stretch gives the slider the spare width and leaves the label at its natural size.
  row->addWidget(fOpacity, 1);
}

// Can be called repeatedly: it adds the entry only when absent and removes it only when present,
// so there is never a second one. Adding at the end leaves the positions of the fixed names
// untouched.
void QVCoreStackOptionsWidget::setApplyToColorCustomEnabled(bool enabled) {
  const int custom = fApplyTo->findText(tr(kCustomText), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (enabled && custom < 0) fApplyTo->addItem(tr(kCustomText), QVariant());
  if (!enabled && custom >= 0) fApplyTo->removeItem(custom);
}

void QVCoreStackOptionsWidget::setPasteButtonEnabled(bool enabled) { fPaste->setEnabled(enabled); }
void QVCoreStackOptionsWidget::setMaskDensitySliderValue(int value) { fMask[kDensity]->setValueAndBlockSignals(value); }
void QVCoreStackOptionsWidget::setMaskFeatherSliderValue(int value) { fMask[kFeather]->setValueAndBlockSignals(value); }
// Handle 1 is the middle one, between the black point at 0 and the white point at 2, as in the
// constructor's levels array.
void QVCoreStackOptionsWidget::setMaskLevelsSliderValue(int value) { fLevels->setValueAndBlockSignals(1, value); }
void QVCoreStackOptionsWidget::setMaskLevelsLowerValue(int value) { fLevels->setValueAndBlockSignals(0, value); }
void QVCoreStackOptionsWidget::setMaskLevelsUpperValue(int value) { fLevels->setValueAndBlockSignals(2, value); }
// On the window's track the lower bound is handle 0 and the upper bound handle 1.
void QVCoreStackOptionsWidget::setMaskWindowLowerValue(int value) { fWindow->setValueAndBlockSignals(0, value); }
void QVCoreStackOptionsWidget::setMaskWindowUpperValue(int value) { fWindow->setValueAndBlockSignals(1, value); }
void QVCoreStackOptionsWidget::setMaskColorRangeSliderValue(int value) {
  fMask[kTolerance]->setValueAndBlockSignals(value);
}

void QVCoreStackOptionsWidget::setMaskWindowSliderEnabled(bool enabled) { fWindow->setEnabled(enabled); }

void QVCoreStackOptionsWidget::setMaskColorRangeCheckBox(bool checked) {
  // Ticking the box in code would otherwise emit toggled as if the user had done it.
  const QSignalBlocker blocker(fColorRange);
  fColorRange->setChecked(checked);
}

// The check box itself is left alone, so the user can still switch the color range on while its
// controls are disabled.
void QVCoreStackOptionsWidget::enableColorRangeControls(bool enabled) {
  fPicker->setEnabled(enabled);
  fMaskDropper->setEnabled(enabled);
  fMask[kTolerance]->setEnabled(enabled);
}

void QVCoreStackOptionsWidget::setMaskColorRangePickerColor(int red, int green, int blue, int alpha) {
  const QSignalBlocker blocker(fPicker);
  // A component above 255 means that there is no colour, and the button goes back to its plain
  // look: 256, 0, 0, 255 clears it, while 200, 100, 50, 255 paints rgb(200, 100, 50). Alpha counts
  // in this test but is not drawn.
  const bool none = red > 255 || green > 255 || blue > 255 || alpha > 255;
  fPicker->setStyleSheet(none ? QString()
                              : QStringLiteral("background-color: rgb(%1, %2, %3);").arg(red).arg(green).arg(blue));
}

void QVCoreStackOptionsWidget::setMaskingOptionsThumbnail(const QPixmap& pixmap) { fThumbnail->setPixmap(pixmap); }
// The label has a fixed size of 64 by 64, so this is known before any pixmap is set and a caller
// can prepare one that fits.
QSize QVCoreStackOptionsWidget::maskingOptionsThumbnailSize() const { return fThumbnail->size(); }
