// The sky pane's form, built row by row.
#include "QVCoreStackPaneSkyForm.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"

namespace {
// Creates the sky pane's widgets, gives them object names and stacks them into one form layout in
// the order they appear on screen. setupUi does the work from top to bottom, and small helpers
// make a widget, a separator line, a captioned section, a combo's entries or a full-width slider
// row. Widgets are parented to the pane or to a row inside it, so Qt's parent ownership frees
// them, and the form class only keeps pointers. Nothing is connected here. Texts go through
// SkyFormTr in the "QVCoreStackPaneSky" translation context, so a changed text needs its entry in
// that context changed too.
QString SkyFormTr(const char* text) { return QCoreApplication::translate("QVCoreStackPaneSky", text); }

// Makes a widget of type T under the given parent, which then owns it. The object name is set here
// because the control table refers to widgets by name, so renaming one means changing the table
// with it. Without a tip the tooltip stays unset.
template <class T>
T* SkyFormMake(QWidget* pane, const char* name, const char* tip = nullptr) {
  auto* widget = new T(pane);
  widget->setObjectName(QString::fromLatin1(name));
  if (tip) widget->setToolTip(SkyFormTr(tip));
  return widget;
}

// The name only tells the separators apart. No pointer to the line is kept in the form, since the
// pane owns it.
QFrame* SkyFormLine(QWidget* pane, const char* name) {
  auto* line = new QFrame(pane);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

// A section's caption with, when given, its buttons at the right.
QWidget* SkyFormSection(QWidget* pane, const char* name, const char* text, std::initializer_list<QWidget*> buttons) {
  // The row is a plain container, so caption and buttons fill a single spanning row of the form.
  // Zero margins keep the caption aligned with the rows above and below.
  auto* row = new QWidget(pane);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  auto* label = SkyFormMake<ZarvoLabel>(row, name);
  label->setText(SkyFormTr(text));
  // QWidget::font() gives a const reference, so the font is copied, made bold and set back.
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  box->addWidget(label);
  // The stretch takes the free width and pushes the buttons to the right edge.
  box->addStretch(1);
  for (QWidget* button : buttons) {
    // The buttons were made with the pane as parent and move into the row here, which owns them
    // from now on. They must therefore exist before the section is built.
    button->setParent(row);
    box->addWidget(button);
  }
  return row;
}

// A combo's entries, each with its "MenuEntry<index>" value property.
void SkyFormEntries(ZarvoComboBox* combo, std::initializer_list<const char*> entries) {
  // The index ties an entry's position to its stored value: for {"Model A", "Model B"} the
  // properties are MenuEntry0 = "0" and MenuEntry1 = "1". Reordering a list or inserting in its
  // middle therefore changes the value that an entry stands for.
  int index = 0;
  for (const char* entry : entries) {
    combo->addItem(SkyFormTr(entry));
    combo->setProperty(QStringLiteral("MenuEntry%1").arg(index).toLatin1().constData(), QString::number(index));
    ++index;
  }
}

// A row with a single widget spans the label and field columns, which suits these sliders because
// they carry their own label.
template <class T>
T* SkyFormSlider(QWidget* pane, QFormLayout* form, const char* name, const char* tip) {
  T* slider = SkyFormMake<T>(pane, name, tip);
  form->addRow(slider);
  return slider;
}
}  // namespace

// Call this once, on a pane that has no layout yet: the form layout installs itself on the pane.
// The addRow calls fix the order on screen, so moving a block moves its rows.
void QVCoreStackPaneSkyForm::setupUi(QWidget* pane) {
  pane->setWindowTitle(SkyFormTr("Sky"));
  layout = new QFormLayout(pane);
  layout->setObjectName(QStringLiteral("formLayout"));
  layout->setHorizontalSpacing(2);
  layout->setVerticalSpacing(1);
  layout->setContentsMargins(10, 9, 10, 12);
  // Fields take the whole width left beside their labels, except those with a fixed size policy.
  layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  styleGroupWidget = SkyFormMake<ZarvoToolButtonGroup>(pane, "styleGroupWidget");
  layout->addRow(styleGroupWidget);
  layout->addRow(SkyFormLine(pane, "line"));

  btnImport = SkyFormMake<ZarvoButton>(pane, "btnImport", "Open Extras Manager");
  btnImport->setText(SkyFormTr("Import"));
  btnImport->setMinimumSize(50, 20);
  // Checkable, so the button can stay pressed after a click.
  btnImport->setCheckable(true);
  skyResetButton = SkyFormMake<ZarvoResetToolButton>(pane, "skyResetButton", "Reset Sky");
  layout->addRow(SkyFormSection(pane, "mLabel_1", "Sky:", {btnImport, skyResetButton}));
  categoryLabel = SkyFormMake<ZarvoLabel>(pane, "categoryLabel", "Select the sky category");
  categoryLabel->setText(SkyFormTr("Category"));
  categoryComboBox = SkyFormMake<ZarvoComboBox>(pane, "categoryComboBox", "Select the sky category");
  layout->addRow(categoryLabel, categoryComboBox);
  textureLabel = SkyFormMake<ZarvoLabel>(pane, "textureLabel", "Select the sky");
  textureLabel->setText(SkyFormTr("Sky"));
  textureComboBox = SkyFormMake<ZarvoComboBox>(pane, "textureComboBox", "Select the sky");
  layout->addRow(textureLabel, textureComboBox);
  // Both combos are still empty here, because their entries depend on the sky collection. The
  // index of -1 states that nothing is chosen until the pane fills them.
  for (QComboBox* combo : {static_cast<QComboBox*>(categoryComboBox), static_cast<QComboBox*>(textureComboBox)}) {
    combo->setIconSize(QSize(16, 16));
    combo->setCurrentIndex(-1);
  }
  layout->addRow(SkyFormLine(pane, "line_1"));

  flipHorizontalButton = SkyFormMake<QToolButton>(pane, "flipHorizontalButton", "Flip the sky horizontally");
  flipHorizontalButton->setText(SkyFormTr("Flip"));
  flipHorizontalButton->setMinimumHeight(28);
  layout->addRow(SkyFormSection(pane, "mLabel_2", "Position:", {flipHorizontalButton}));
  methodLabel = SkyFormMake<ZarvoLabel>(pane, "methodLabel", "Select the sky mask method");
  methodLabel->setText(SkyFormTr("Method"));
  methodComboBox = SkyFormMake<ZarvoComboBox>(pane, "methodComboBox", "Select the sky mask method");
  // The entry's position is its value: "Model A" is 0 and "Model B" is 1.
  SkyFormEntries(methodComboBox, {"Model A", "Model B"});
  layout->addRow(methodLabel, methodComboBox);
  shiftHorizonSlider =
      SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "shiftHorizonSlider", "Moves the sky up or down");
  opacitySlider =
      SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "opacitySlider", "Set the strength or opacity of the sky");
  fadeEdgeSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "fadeEdgeSlider",
                                                         "Controls how the sky and foreground blend");
  shiftEdgeSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "shiftEdgeSlider",
                                                          "Moves the edge of the blend between the sky and foreground");
  // These two edges get their range and start value here, because the pane writes them into the
  // bundle's mask with handlers of its own. The value is set with signals blocked, so building the
  // form reports no change.
  for (ZarvoHSliderEditWidget* edge : {fadeEdgeSlider, shiftEdgeSlider}) {
    edge->setRange(-100, 100);
    edge->setValueAndBlockSignals(0);
  }
  scaleSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "scaleSlider", "Adjust the size of the sky");
  levelSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "levelSlider", "Adjust the level of the sky");
  layout->addRow(SkyFormLine(pane, "line_2"));

  // An empty button list leaves only the caption and the stretch.
  layout->addRow(SkyFormSection(pane, "mLabel_3", "Appearance:", {}));
  warmthSlider = SkyFormSlider<ZarvoGradientSteppedHSliderEditWidget>(pane, layout, "warmthSlider",
                                                                      "Adjust the warmth of the sky");
  brightnessSlider = SkyFormSlider<ZarvoGradientSteppedHSliderEditWidget>(pane, layout, "brightnessSlider",
                                                                          "Adjust the brightness of the sky");
  hazeSlider = SkyFormSlider<ZarvoGradientHSliderEditWidget>(pane, layout, "hazeSlider", "Adjust the haze of the sky");
  blurAmountSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "blurAmountSlider", "Adjust the blur amount");
  blurAngleSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "blurAngleSlider", "Adjust the blur angle");
  layout->addRow(SkyFormLine(pane, "line_3"));

  foregroundResetButton = SkyFormMake<ZarvoResetToolButton>(pane, "foregroundResetButton", "Reset Foreground");
  layout->addRow(SkyFormSection(pane, "mLabel_4", "Foreground:", {foregroundResetButton}));
  cbLighting =
      SkyFormMake<ZarvoCheckBox>(pane, "cbLighting", "Adjusts the Foreground hue and tone to match the sky better");
  cbLighting->setText(SkyFormTr("Lighting:"));
  layout->addRow(cbLighting);
  lightingModelLabel = SkyFormMake<ZarvoLabel>(pane, "lightingModelLabel",
                                               "Select Multiply for a darker sky, Lighten for a brighter sky");
  lightingModelLabel->setText(SkyFormTr("Mode"));
  // A form row has room for one field widget, so the combo, the dropper and the colour button
  // share this container. The combo has stretch 1 and takes the width that the other two leave.
  auto* lightingField = new QWidget(pane);
  auto* lightingBox = new QHBoxLayout(lightingField);
  lightingBox->setContentsMargins(0, 0, 0, 0);
  lightingBox->setSpacing(2);
  lightingModeComboBox = SkyFormMake<ZarvoComboBox>(lightingField, "lightingModeComboBox",
                                                    "Select Multiply for a darker sky, Lighten for a brighter sky");
  // Multiply is stored as 0 and Screen as 1.
  SkyFormEntries(lightingModeComboBox, {"Multiply", "Screen"});
  lightingColorDropper =
      SkyFormMake<ZarvoDropperToolButton>(lightingField, "lightingColorDropper", "Select the lighting color");
  // Checkable, so that the clicked signal can tell the pane whether picking from the picture
  // starts or stops.
  lightingColorDropper->setCheckable(true);
  lightingColorPicker = SkyFormMake<QToolButton>(lightingField, "lightingColorPicker", "Select the lighting color");
  lightingColorPicker->setFixedSize(30, 20);
  lightingBox->addWidget(lightingModeComboBox, 1);
  lightingBox->addWidget(lightingColorDropper);
  lightingBox->addWidget(lightingColorPicker);
  layout->addRow(lightingModelLabel, lightingField);
  lightingAmountSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "lightingAmountSlider",
                                                               "Adjusts the strength of the Lighting adjustment");
  lightingEdgesSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "lightingEdgesSlider",
                                                              "Adjusts the strength of the Lighting around edges");
  lightingDistanceSlider = SkyFormSlider<ZarvoHSliderEditWidget>(
      pane, layout, "lightingDistanceSlider", "Controls how close to the camera the Lighting adjustment is applied");
  layout->addRow(SkyFormLine(pane, "line_4"));

  cbReflection =
      SkyFormMake<ZarvoCheckBox>(pane, "cbReflection", "Adds a reflection to water detected in the foreground");
  cbReflection->setText(SkyFormTr("Reflection:"));
  layout->addRow(cbReflection);
  reflectionModelLabel =
      SkyFormMake<ZarvoLabel>(pane, "reflectionModelLabel", "Adjusts the blending mode of the reflection");
  reflectionModelLabel->setText(SkyFormTr("Mode"));
  reflectionModeComboBox =
      SkyFormMake<ZarvoComboBox>(pane, "reflectionModeComboBox", "Adjusts the blending mode of the reflection");
  // The values run from 0 for Overlay to 6 for Hard Light, so a new mode belongs at the end if the
  // existing numbers are to keep their meaning.
  SkyFormEntries(reflectionModeComboBox,
                 {"Overlay", "Screen", "Lighten", "Darken", "Multiply", "Soft Light", "Hard Light"});
  layout->addRow(reflectionModelLabel, reflectionModeComboBox);
  reflectionAmountSlider = SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "reflectionAmountSlider",
                                                                 "Controls the strength of the reflection");
  reflectionShiftSlider =
      SkyFormSlider<ZarvoHSliderEditWidget>(pane, layout, "reflectionShiftSlider", "Moves the reflection up or down");
}
