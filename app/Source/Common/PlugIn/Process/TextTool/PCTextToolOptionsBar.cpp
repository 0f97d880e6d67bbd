// The text tool's bar: its controls, what they call on the tool, and their values shown again.
#include "PCTextToolOptionsBar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QIcon>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <iterator>

#include "HMPlaceTrace.h"
#include "HMTextToolCtrlr2.h"
#include "ZarvoFlowLayout.h"

namespace {
// Builds the text tool's row of controls and keeps it in step with the tool in both directions. A
// user's change runs from the widget's signal through a lambda to a setter on the tool; the tool's
// stateChanged leads back to updateControls(), which writes the current properties into the
// widgets. fFilling is set during that write, so the signals it causes are not sent to the tool as
// new edits. The tool and the controls are held by QPointer, and handlers test fTool before
// calling it.
QString BarTr(const char* text) { return QCoreApplication::translate("PCTextToolOptionsBar", text); }
}  // namespace

// The names are only marked for translation here; BarTr() translates them when a menu is built, as
// static data is initialised before a translator can be installed.
const PCTextToolOptionsBar::Swatch PCTextToolOptionsBar::kSwatches[] = {
    {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "White"), 0xffffff}, {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Red"), 0xff0000},   {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Yellow"), 0xffff00},
    {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Green"), 0x00c000}, {QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Blue"), 0x0060ff}};
// Taken from the array itself, so it follows when a swatch is added. It has to stand below the
// table, whose size is known only from its initialiser.
const int PCTextToolOptionsBar::kSwatchCount = int(std::size(PCTextToolOptionsBar::kSwatches));

// Creates the controls in the order they appear in the row, connects each to its setter on the
// tool, and ends by loading the tool's present state. The controls are children of fControls, so
// that widget has to exist before the first of them and before makeColorButton() is called.
PCTextToolOptionsBar::PCTextToolOptionsBar(HMTextToolCtrlr2* tool) : fTool(tool) {
  setObjectName(QStringLiteral("PTte"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // A separate container lets updateControls() hide all the controls with one call while the bar
  // itself remains.
  fControls = new QWidget(this);
  outer->addWidget(fControls.data());
  // The row goes on in further rows when the window's middle is narrow: no control is cut.
  auto* row = new ZarvoFlowLayout(fControls.data());
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(4);
  // Every control keeps the typing box's selection: a click on the bar does not end typing.
  auto watch = [](QWidget* widget, const char* name, const char* place) {
    widget->setObjectName(QLatin1String(name));
    HMPlaceTrace::watch(widget, QStringLiteral("edit: text ") + QLatin1String(place));
  };
  fFamily = new QFontComboBox(fControls.data());
  fFamily->setToolTip(BarTr("Font"));
  fFamily->setMaximumWidth(150);
  watch(fFamily.data(), "textFontBox", "font box");
  row->addWidget(fFamily.data());
  // The signal fires for changes made by code as well as by the user; fFilling tells the two
  // apart. The same test stands in the other value handlers below.
  connect(fFamily.data(), &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    if (!fFilling && fTool) fTool->setTextFamily(font.family());
  });
  fSize = new QDoubleSpinBox(fControls.data());
  // Set before the signal is connected: a new spin box holds 0, and raising it to the minimum of 1
  // emits valueChanged, which would otherwise reach the tool as a size. Keep this order for the
  // other fields too.
  fSize->setRange(1, 1000);
  fSize->setDecimals(1);
  fSize->setSuffix(BarTr(" pt"));
  // Without this, typing 120 would set the sizes 1, 12 and 120 in turn. Now the value is reported
  // once, on Enter, on leaving the field or on a step.
  fSize->setKeyboardTracking(false);
  fSize->setToolTip(BarTr("Size in points (a point is one pixel of the photo)"));
  watch(fSize.data(), "textSizeField", "size field");
  row->addWidget(fSize.data());
  connect(fSize.data(), &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!fFilling && fTool) fTool->setTextSize(v);
  });
  fColor = makeColorButton(QStringLiteral("textColorButton"), BarTr("Text colour"), &HMTextToolCtrlr2::setTextColor);
  watch(fColor.data(), "textColorButton", "colour button");
  row->addWidget(fColor.data());
  // One row of the table below: the field that receives the button, its texts and the setter it
  // calls. A further on/off style needs a row here and a line in updateControls().
  struct Style {
    QPointer<QToolButton>* member;
    const char* name;
    const char* label;
    const char* tip;
    void (HMTextToolCtrlr2::*set)(bool);
  };
  const Style styles[] = {{&fBold, "textBoldButton", QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "B"),
                           QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Bold"), &HMTextToolCtrlr2::setTextBold},
                          {&fItalic, "textItalicButton", QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "I"),
                           QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Italics"), &HMTextToolCtrlr2::setTextItalics},
                          {&fUnderline, "textUnderlineButton", QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "U"),
                           QT_TRANSLATE_NOOP("PCTextToolOptionsBar", "Underline"), &HMTextToolCtrlr2::setTextUnderline}};
  for (const Style& style : styles) {
    auto* button = new QToolButton(fControls.data());
    button->setText(BarTr(style.label));
    button->setToolTip(BarTr(style.tip));
    button->setCheckable(true);
    // A click leaves the keyboard focus where it is, so the typing box goes on receiving keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(QLatin1String(style.name));
    *style.member = button;
    row->addWidget(button);
    // Copied out because style refers to an array that ends with the constructor, while the lambda
    // lives as long as the connection.
    const auto set = style.set;
    connect(button, &QToolButton::toggled, this, [this, set](bool on) {
      if (!fFilling && fTool) (fTool->*set)(on);
    });
  }
  fAlign = new QComboBox(fControls.data());
  // Filled before the signal is connected, since adding the first item moves the index from -1 to
  // 0. The order of the items is fixed by the index arithmetic below and in updateControls().
  fAlign->addItems({BarTr("Left"), BarTr("Centre"), BarTr("Right"), BarTr("Justify")});
  fAlign->setToolTip(BarTr("Alignment"));
  watch(fAlign.data(), "textAlignBox", "align box");
  row->addWidget(fAlign.data());
  connect(fAlign.data(), &QComboBox::currentIndexChanged, this, [this](int index) {
    // The tool counts alignments from 1: Left is index 0 and is sent as 1, Justify is index 3 and
    // is sent as 4. An index of -1 means no item is current and is not passed on.
    if (!fFilling && fTool && index >= 0) fTool->setTextAlign(index + 1);
  });
  // Makes a 0 to 100 field and adds it to the row at once, so the place of the call decides the
  // place in the row. The caller connects it afterwards.
  auto percent = [this, row](const char* name, const char* place, const QString& tip) {
    auto* spin = new QSpinBox(fControls.data());
    spin->setRange(0, 100);
    spin->setSuffix(QStringLiteral(" %"));
    spin->setKeyboardTracking(false);
    spin->setToolTip(tip);
    spin->setObjectName(QLatin1String(name));
    HMPlaceTrace::watch(spin, QStringLiteral("edit: text ") + QLatin1String(place));
    row->addWidget(spin);
    return spin;
  };
  fOpacity = percent("textOpacityField", "opacity field", BarTr("The text's opacity"));
  connect(fOpacity.data(), &QSpinBox::valueChanged, this, [this](int v) {
    if (!fFilling && fTool) fTool->setTextOpacity(v);
  });
  fFill = new QCheckBox(BarTr("Fill"), fControls.data());
  fFill->setToolTip(BarTr("Fill the box behind the text"));
  fFill->setFocusPolicy(Qt::NoFocus);
  watch(fFill.data(), "textBackgroundCheck", "background check");
  row->addWidget(fFill.data());
  connect(fFill.data(), &QCheckBox::toggled, this, [this](bool on) {
    if (!fFilling && fTool) fTool->setBackgroundFill(on);
  });
  fFillColor =
      makeColorButton(QStringLiteral("textBackgroundColorButton"), BarTr("Background colour"), &HMTextToolCtrlr2::setBackgroundColor);
  row->addWidget(fFillColor.data());
  fDropper = new QToolButton(fControls.data());
  fDropper->setText(BarTr("Pick"));
  fDropper->setToolTip(BarTr("Pick the background colour from the photo"));
  fDropper->setCheckable(true);
  fDropper->setFocusPolicy(Qt::NoFocus);
  watch(fDropper.data(), "textBackgroundDropperButton", "background dropper button");
  row->addWidget(fDropper.data());
  // The button stays down while the tool's dropper is on. updateControls() reads
  // backgroundDropper() back, so the button comes up again when the tool ends the picking itself.
  connect(fDropper.data(), &QToolButton::toggled, this, [this](bool on) {
    if (!fFilling && fTool) fTool->setBackgroundDropper(on);
  });
  fFillOpacity = new QSpinBox(fControls.data());
  fFillOpacity->setRange(0, 100);
  fFillOpacity->setSuffix(QStringLiteral(" %"));
  fFillOpacity->setKeyboardTracking(false);
  fFillOpacity->setToolTip(BarTr("The background's opacity"));
  watch(fFillOpacity.data(), "textBackgroundOpacityField", "background opacity field");
  row->addWidget(fFillOpacity.data());
  connect(fFillOpacity.data(), &QSpinBox::valueChanged, this, [this](int v) {
    if (!fFilling && fTool) fTool->setBackgroundOpacity(v);
  });
  fLineSpacing = new QDoubleSpinBox(fControls.data());
  fLineSpacing->setRange(0.5, 10.0);
  fLineSpacing->setSingleStep(0.1);
  fLineSpacing->setDecimals(2);
  fLineSpacing->setPrefix(BarTr("Line "));
  fLineSpacing->setKeyboardTracking(false);
  fLineSpacing->setToolTip(BarTr("Line spacing, times the line's height"));
  watch(fLineSpacing.data(), "textLineSpacingField", "line spacing field");
  row->addWidget(fLineSpacing.data());
  connect(fLineSpacing.data(), &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!fFilling && fTool) fTool->setLineSpacing(v);
  });
  fLetterSpacing = new QSpinBox(fControls.data());
  fLetterSpacing->setRange(-100, 1000);
  fLetterSpacing->setKeyboardTracking(false);
  fLetterSpacing->setPrefix(BarTr("Letter "));
  fLetterSpacing->setToolTip(BarTr("Letter spacing in pixels of the photo"));
  watch(fLetterSpacing.data(), "textLetterSpacingField", "letter spacing field");
  row->addWidget(fLetterSpacing.data());
  connect(fLetterSpacing.data(), &QSpinBox::valueChanged, this, [this](int v) {
    if (!fFilling && fTool) fTool->setCharacterSpacing(v);
  });
  row->addStretch(1);
  // Makes a push button that never takes the focus and adds it to the row; what it does is
  // connected below.
  auto button = [this, row](const char* name, const char* place, const QString& text, const QString& tip) {
    auto* made = new QPushButton(text, fControls.data());
    made->setToolTip(tip);
    made->setFocusPolicy(Qt::NoFocus);
    made->setObjectName(QLatin1String(name));
    HMPlaceTrace::watch(made, QStringLiteral("edit: text ") + QLatin1String(place));
    row->addWidget(made);
    return made;
  };
  fAdd = button("textAddButton", "add button", BarTr("Add"), BarTr("A new text box in the middle of the view"));
  fDelete = button("textDeleteButton", "delete button", BarTr("Delete"), BarTr("Delete the selected text box"));
  fDone = button("textDoneButton", "done button", BarTr("Done"), BarTr("End typing and keep the text"));
  connect(fAdd.data(), &QPushButton::clicked, this, [this] {
    if (fTool) fTool->addTextAreaInView();
  });
  connect(fDelete.data(), &QPushButton::clicked, this, [this] {
    if (fTool) fTool->deleteSelected();
  });
  // Done has two meanings. While the tool is in kEdit it commits the typing; in any other mode it
  // calls select() instead. The mode is asked at the click, not remembered by the bar.
  connect(fDone.data(), &QPushButton::clicked, this, [this] {
    if (!fTool) return;
    if (fTool->mode() == HMTextToolCtrlr2::kEdit)
      fTool->commitEditing();
    else
      fTool->select(QString());
  });
  connect(tool, &HMTextToolCtrlr2::stateChanged, this, &PCTextToolOptionsBar::updateControls);
  // Brings the row to the tool's present state without waiting for the first stateChanged.
  updateControls();
}

PCTextToolOptionsBar::~PCTextToolOptionsBar() = default;

// Makes a button whose menu offers the swatches and a colour dialog. The setter comes in as a
// member pointer, so the text and background colours share this code. The handlers need no
// fFilling test: they run when a menu entry is chosen, and showColor() triggers none of them.
QToolButton* PCTextToolOptionsBar::makeColorButton(const QString& name, const QString& tip,
                                                   void (HMTextToolCtrlr2::*set)(const QColor&)) {
  auto* button = new QToolButton(fControls.data());
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setFocusPolicy(Qt::NoFocus);
  auto* menu = new QMenu(button);
  for (const Swatch& swatch : kSwatches) {
    QPixmap chip(14, 14);
    // fromRgb() ignores the alpha bits, so the table's values, which leave them at zero, still
    // give opaque colours.
    chip.fill(QColor::fromRgb(swatch.rgb));
    const QColor color = QColor::fromRgb(swatch.rgb);
    // The colour is captured by value, giving each entry its own.
    menu->addAction(QIcon(chip), BarTr(swatch.name), this, [this, set, color] {
      if (fTool) (fTool->*set)(color);
    });
  }
  menu->addAction(BarTr("Other..."), this, [this, button, set] {
    // Starts from the colour showColor() last stored on the button.
    const QColor picked = QColorDialog::getColor(button->property("shownColor").value<QColor>(), this, button->toolTip());
    // A cancelled dialog returns an invalid colour, which changes nothing. The tool is tested only
    // now because events run while the dialog is open and it may have been destroyed meanwhile.
    if (picked.isValid() && fTool) (fTool->*set)(picked);
  });
  button->setMenu(menu);
  // Gives shownColor a valid value from the start, since updateControls() returns before setting
  // it while no session is active.
  showColor(button, Qt::white);
  return button;
}

// The colour is kept as a property beside the icon, because the dialog cannot read it back from a
// pixmap.
void PCTextToolOptionsBar::showColor(QToolButton* button, const QColor& color) {
  if (!button) return;
  QPixmap chip(18, 14);
  chip.fill(color);
  button->setIcon(QIcon(chip));
  button->setProperty("shownColor", color);
}

// Copies the tool's state into the widgets. With no active session it only hides the row and
// leaves the old values in place; they are refreshed on the next call with one.
void PCTextToolOptionsBar::updateControls() {
  if (!fTool || !fControls) return;
  const bool on = fTool->sessionActive();
  fControls->setVisible(on);
  if (!on) return;
  const _QVTextToolUiProperties p = fTool->currentProperties();
  // Must be cleared again on each way out of the filling below; left set, it would silence the
  // value controls for good.
  fFilling = true;
  {
    // Silences the font box entirely for this one call, in addition to the flag; the braces end
    // the block right after it.
    const QSignalBlocker b(fFamily.data());
    fFamily->setCurrentFont(QFont(p.fontFamily));
  }
  // The field rounds to one decimal and clamps to its range, so 12.34 is shown as 12.3. Thanks to
  // fFilling that rounded number is not written back to the tool.
  fSize->setValue(double(p.pointSize));
  showColor(fColor.data(), p.textColor);
  fBold->setChecked(p.bold);
  fItalic->setChecked(p.italic);
  fUnderline->setChecked(p.underline);
  // Undoes the + 1 of the handler. A value outside 1 to 4 is pulled to the nearest end: 0 shows
  // Left, 7 shows Justify.
  fAlign->setCurrentIndex(std::clamp(p.alignment, 1, 4) - 1);
  fOpacity->setValue(p.opacity);
  fFill->setChecked(p.backgroundFill);
  showColor(fFillColor.data(), p.backgroundColor);
  fFillOpacity->setValue(p.backgroundOpacity);
  fDropper->setChecked(fTool->backgroundDropper());
  fLineSpacing->setValue(double(p.lineSpacing));
  fLetterSpacing->setValue(p.characterSpacing);
  fFilling = false;
  const bool edit = fTool->canEditProperties();
  // The controls set the defaults of new boxes too, so they stay usable with no box selected.
  fAdd->setEnabled(fTool->canAddArea());
  fDelete->setEnabled(fTool->canDeleteArea());
  fDone->setEnabled(edit);
}
