// The thumbnail view options dialog: its form built row by row, the live preview, and the run
// that saves the style or hands back the previous look.
#include "BRThumbViewOptionsDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "BRGridController.h"
#include "BRUtils.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVLog.h"
#include "QVTheme.h"
#include "ZarvoBrowserThemeFactory.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoFont.h"
#include "ZarvoLabel.h"

namespace {

QString ThumbOptionsTr(const char* text) { return QCoreApplication::translate("BRThumbViewOptionsDlg", text); }

// A function-local static, made on first use. An empty std::function tests false, which is how
// runThumbViewOptionsDialog tells a normal run from a driven one.
BRThumbViewOptionsDlg::Driver& TestDriver() {
  static BRThumbViewOptionsDlg::Driver driver;
  return driver;
}

// The value goes into the combo box as item data and from there into the theme; the text is only
// the source string for translation, so rewording it leaves stored values alone.
struct LabelField {
  int value;
  const char* text;
};
// The label fields in the order every label box lists them (2 and 10 are never offered).
constexpr LabelField kLabelFields[] = {
    {0, "None"},          {3, "Filename"},           {4, "Filename Base"},     {5, "Extension"},
    {6, "Folder"},        {7, "Ratings and Label"},  {8, "Like"},              {9, "Capture Date"},
    {11, "Description"},  {12, "Copyright"},         {13, "Sublocation"},      {14, "Author"},
    {15, "Exposure"},     {16, "Exposure and ISO"},  {17, "ISO"},              {18, "Shutter Speed"},
    {19, "Aperture"},     {20, "Camera Model"},      {21, "Lens Model"},       {22, "Title"},
    {23, "Original Dimensions"}, {24, "Video Duration"},
};

ZarvoLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new ZarvoLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setText(ThumbOptionsTr(text));
  return label;
}

ZarvoComboBox* Combo(const char* name, QWidget* parent) {
  auto* box = new ZarvoComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

ZarvoCheckBox* Check(const char* name, const char* text, QWidget* parent) {
  auto* box = new ZarvoCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setText(ThumbOptionsTr(text));
  return box;
}

// A row of its own widget, margins 0 at top and bottom.
QHBoxLayout* Row(const char* name, QWidget* parent, QVBoxLayout* into) {
  // Widgets added to the returned layout become children of this row widget, whatever parent they
  // were made with, so hiding or deleting the row takes them along.
  auto* row = new QWidget(parent);
  row->setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(row);
  const QMargins m = layout->contentsMargins();
  layout->setContentsMargins(m.left(), 0, m.right(), 0);
  into->addWidget(row);
  return layout;
}

// Signals are blocked so that showing a theme does not set off the preview or flexLabelChange. A
// value the box lacks makes findData return -1 and the fallback index is taken: a label field of
// 10 is not in the list, so index 0, "None", is shown.
void SelectData(QComboBox* box, const QVariant& value, int fallback = 0) {
  const QSignalBlocker block(box);
  const int index = box->findData(value);
  box->setCurrentIndex(index >= 0 ? index : fallback);
}

}  // namespace

BRThumbViewOptionsDlg::BRThumbViewOptionsDlg(bool debug, IBRController* controller, QWidget* parent)
    : QDialog(parent), fController(controller) {
  // The title bar keeps the window manager's colours here.
  setObjectName(QStringLiteral("BRThumbViewOptionsDlg"));
  resize(400, 300);
  setWindowTitle(ThumbOptionsTr("Thumbnail View Options"));
  // The selectors match on object names, so the names set on the dialog and on the line frame must
  // stay spelled as they are here.
  setStyleSheet(QStringLiteral("QDialog#BRThumbViewOptionsDlg { background-color: %1; } "
                               "QFrame#line { color: %2; min-height: 18px; }")
                    .arg(QVTheme::color(QVTheme::BACKGROUND_COLOR).name(), QStringLiteral("THEME_LINE_SEPARATOR_COLOR")));
  auto* layout = new QVBoxLayout(this);
  const QMargins margins = layout->contentsMargins();
  layout->setContentsMargins(margins.left(), 6, margins.right(), margins.bottom());

  layout->addWidget(Label("mLabel", "Appearance:", this));
  QHBoxLayout* sizeRow = Row("widget", this, layout);
  sizeRow->addWidget(Label("mLabel_2", "Size:", this));
  sizeRow->addWidget(mSize = Combo("mSize", this));
  sizeRow->addWidget(Label("mLabel_8", "Fitting", this));
  sizeRow->addWidget(mFitting = Combo("mFitting", this));
  sizeRow->addStretch(1);
  QHBoxLayout* themeRow = Row("widget_2", this, layout);
  themeRow->addWidget(Label("mLabel_3", "Theme", this));
  themeRow->addWidget(mTheme = Combo("mTheme", this));
  themeRow->addStretch(1);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  layout->addWidget(Label("mLabel_4", "Labels:", this));
  auto* grid = new QGridLayout();
  grid->setObjectName(QStringLiteral("gridLayout"));
  // Each entry holds the addresses of two member pointers, and the loop below fills the members
  // through them. labelBoxes() and the show boxes are therefore unset until the loop has run, and
  // must not be used above it.
  const struct {
    const char* caption;
    const char* captionName;
    const char* field;
    const char* showName;
    const char* show;
    QComboBox** fieldBox;
    QComboBox** showBox;
  } rows[] = {{"Left", "mLabel_5", "mLeftLabel", "mLabel_9", "mLeftShow", &mLeftLabel, &mLeftShow},
              {"Right", "mLabel_6", "mRightLabel", "mLabel_10", "mRightShow", &mRightLabel, &mRightShow},
              {"Bottom", "mLabel_7", "mBottomLabel", "mLabel_11", "mBottomShow", &mBottomLabel, &mBottomShow}};
  // Rows are numbered from 1, so Left, Right and Bottom take grid rows 1, 2 and 3. The stretch
  // calls below use these same numbers: spare height goes to rows 1 and 3, not to row 2.
  int r = 1;
  for (const auto& row : rows) {
    grid->addWidget(Label(row.captionName, row.caption, this), r, 0);
    grid->addWidget(*row.fieldBox = Combo(row.field, this), r, 1);
    grid->addWidget(Label(row.showName, "Show", this), r, 2);
    grid->addWidget(*row.showBox = Combo(row.show, this), r, 3);
    ++r;
  }
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 1);
  layout->addLayout(grid);
  QHBoxLayout* marks = Row("widget_6", this, layout);
  marks->addWidget(mShowRotateArrows = Check("mShowRotateArrows", "Show Rotate Arrows", this));
  marks->addWidget(mShowEditBadges = Check("mShowEditBadges", "Show Edit Badges", this));
  QHBoxLayout* more = Row("widget_7", this, layout);
  more->addWidget(mShowFolderPreviews = Check("mShowFolderPreviews", "Show Folder Previews", this));
  more->addWidget(mDebug = Check("mDebug", "Debug", this));
  QHBoxLayout* buttons = Row("widget_8", this, layout);
  buttons->addStretch(1);
  // The tuples carry the addresses of mCancel and mOK, so the loop sets the members themselves;
  // both are needed by the connections that follow.
  for (auto [button, name, text] : {std::tuple{&mCancel, "mCancel", "Cancel"}, std::tuple{&mOK, "mOK", "OK"}}) {
    auto* made = new ZarvoButton(this);
    made->setObjectName(QString::fromLatin1(name));
    made->setText(ThumbOptionsTr(text));
    made->setMinimumWidth(50);
    buttons->addWidget(made);
    *button = made;
  }
  mOK->setDefault(true);
  // Both buttons just end exec() with a result. Saving or handing back the old look happens in
  // runThumbViewOptionsDialog, after the dialog has closed.
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(mOK, &QPushButton::clicked, this, &QDialog::accept);

  // The item data, not the row index or the translated text, is what SelectData looks up and
  // getParamsCopy reads, so items can be reordered freely. Filling an empty box moves its current
  // index to 0 and emits a change, which goes unheard because setParams connects the preview
  // later.
  mSize->addItem(ThumbOptionsTr("Normal"), 0);
  mSize->addItem(ThumbOptionsTr("Small"), 1);
  mFitting->addItem(ThumbOptionsTr("Fit"), 0);
  mFitting->addItem(ThumbOptionsTr("Fill"), 1);
  mTheme->addItem(ThumbOptionsTr("Dark"), ZarvoBrowserThemeFactory::kDefaultTheme);
  mTheme->addItem(ThumbOptionsTr("Light"), ZarvoBrowserThemeFactory::kLightTheme);
  for (QComboBox* box : labelBoxes()) setLabelValues(box, debug);
  for (QComboBox* box : {mLeftShow, mRightShow, mBottomShow}) {
    box->addItem(ThumbOptionsTr("Always"), ZarvoBrowserTheme::kShowAlways);
    box->addItem(ThumbOptionsTr("Mouse Over"), ZarvoBrowserTheme::kShowMouseOver);
  }
  // The box is hidden, not left out: setParams and getParamsCopy still use it, so a theme with
  // debug on keeps the flag when the dialog opens without Shift.
  mDebug->setVisible(debug);
}

BRThumbViewOptionsDlg::~BRThumbViewOptionsDlg() = default;

void BRThumbViewOptionsDlg::setLabelValues(QComboBox* box, bool debug) {
  for (const LabelField& field : kLabelFields) box->addItem(ThumbOptionsTr(field.text), field.value);
  // Without this item, a theme whose label field is 1 shows "None" in that place, and accepting
  // the dialog then stores 0 for it.
  if (debug) box->addItem(ThumbOptionsTr("GUID"), 1);
}

// Can be called again to show another theme: the controls are refilled each time, while the
// connections are made on the first call only.
void BRThumbViewOptionsDlg::setParams(const ZarvoBrowserTheme& theme) {
  SelectData(mSize, theme.size);
  SelectData(mFitting, theme.fitting);
  // An unknown theme name falls back to the row of the default theme, looked up by its data, so
  // the choice does not depend on that row being first.
  SelectData(mTheme, theme.name, mTheme->findData(ZarvoBrowserThemeFactory::kDefaultTheme));
  SelectData(mLeftLabel, theme.leftLabel);
  SelectData(mRightLabel, theme.rightLabel);
  SelectData(mBottomLabel, theme.bottomLabel);
  SelectData(mLeftShow, theme.leftShow);
  SelectData(mRightShow, theme.rightShow);
  SelectData(mBottomShow, theme.bottomShow);
  for (auto [box, on] : {std::pair{mShowRotateArrows, theme.showRotateArrows}, std::pair{mShowEditBadges, theme.showEditBadges},
                         std::pair{mShowFolderPreviews, theme.showFolderPreviews}, std::pair{mDebug, theme.debug}}) {
    // The blocker lives for one pass of the loop, so each check box has its signals back before
    // the connections below are used.
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  // A second set of connections would run updateBrowse twice for every change the user makes.
  if (fConnected) return;
  fConnected = true;
  for (QComboBox* box : {mSize, mFitting, mTheme, mLeftShow, mRightShow, mBottomShow})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { updateBrowse(); });
  for (QCheckBox* box : {mShowRotateArrows, mShowEditBadges, mShowFolderPreviews, mDebug})
    connect(box, &QCheckBox::toggled, this, [this] { updateBrowse(); });
  // The label boxes get their own handler because the other places must be settled first: with
  // updateBrowse ahead of flexLabelChange, the preview would briefly show the same field in two
  // places.
  for (QComboBox* box : labelBoxes())
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
      flexLabelChange(box, box->currentData().toInt());
      updateBrowse();
    });
}

// With Left on 3 (Filename) and Right on 7, choosing 3 for Right sets Left to "None". That change
// fires Left's own handler, which calls back here with field 0 and updates the preview; then
// Right's handler updates it once more.
void BRThumbViewOptionsDlg::flexLabelChange(QComboBox* changed, int field) {
  // "None" may stand in several places at once. This return also ends the nested call that
  // switching another box to "None" brings about.
  if (field == 0) return;
  for (QComboBox* other : labelBoxes())
    if (other != changed && other->currentData().toInt() == field) other->setCurrentIndex(other->findData(0));
}

// Starts from the factory's theme for the chosen name, so whatever has no control here, such as
// colours, follows that name. The controls then overwrite their own fields.
ZarvoBrowserTheme BRThumbViewOptionsDlg::getParamsCopy() const {
  ZarvoBrowserTheme theme = ZarvoBrowserThemeFactory::createTheme(mTheme->currentData().toString());
  theme.size = mSize->currentData().toInt();
  // The label font has no control and is derived from the cell size: 1 (Small) takes the extra
  // small font, any other size the extra large one.
  theme.labelFont = theme.size == 1 ? ZarvoFont::extraSmallFont() : ZarvoFont::extraLargeFont();
  theme.fitting = mFitting->currentData().toInt();
  theme.leftLabel = mLeftLabel->currentData().toInt();
  theme.rightLabel = mRightLabel->currentData().toInt();
  theme.bottomLabel = mBottomLabel->currentData().toInt();
  theme.leftShow = mLeftShow->currentData().toInt();
  theme.rightShow = mRightShow->currentData().toInt();
  theme.bottomShow = mBottomShow->currentData().toInt();
  theme.showRotateArrows = mShowRotateArrows->isChecked();
  theme.showEditBadges = mShowEditBadges->isChecked();
  theme.showFolderPreviews = mShowFolderPreviews->isChecked();
  theme.debug = mDebug->isChecked();
  // fitting2 follows the choice for the two values the box offers; any other value would leave it
  // as the factory set it.
  if (theme.fitting == 0 || theme.fitting == 1) theme.fitting2 = theme.fitting;
  return theme;
}

// Sends a complete theme on every change and saves nothing. Without a controller, grid, host or
// filmstrip that part of the preview is skipped, and the dialog still works.
void BRThumbViewOptionsDlg::updateBrowse() {
  const ZarvoBrowserTheme theme = getParamsCopy();
  if (!fController) return;
  if (BRGridController* grid = fController->gridController()) grid->setCellStyle(theme);
  if (KTZHost* host = fController->host())
    if (KTZFilmstrip* strip = host->filmstrip()) strip->setCellStyle(&theme);
}

// Stays in force for every later run of the dialog until it is replaced; passing an empty Driver
// brings back normal runs.
void BRThumbViewOptionsDlg::setDriverForTesting(Driver driver) { TestDriver() = std::move(driver); }

// By the time the user cancels, the preview has already restyled the grid and filmstrip. The old
// look is only handed back through outTheme, so the caller has to apply it; with a null outTheme
// it is lost.
bool BRThumbViewOptionsDlg::runThumbViewOptionsDialog(IBRController* controller, QWidget* parent,
                                                       ZarvoBrowserTheme* outTheme) {
  BRThumbViewOptionsDlg dialog(HMUtils::isShiftKeyPressed(), controller, parent);
  // Held until after exec(), since Cancel returns this same theme and not one read back from the
  // controls, which may have replaced values they cannot show.
  std::unique_ptr<ZarvoBrowserTheme> current(BRUtils::getBrowseThemeCopy());
  if (!current) {
    QVLogEvent(1003, __FILE__, __LINE__);
    current = std::make_unique<ZarvoBrowserTheme>(ZarvoBrowserThemeFactory::createTheme(QString()));
  }
  dialog.setParams(*current);
  // A zero timer fires once exec() runs its event loop, so the trace is written from inside the
  // running dialog. Using the dialog as context drops the call if the dialog is gone first.
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, &dialog, [] {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRThumbViewOptionsDlg"));
    });
  if (TestDriver()) {
    // The lambda keeps its own copy, so a driver that calls setDriverForTesting while it runs does
    // not destroy the function being executed.
    Driver driver = TestDriver();
    QTimer::singleShot(0, &dialog, [&dialog, driver] { driver(&dialog); });
  }
  if (dialog.exec() == QDialog::Accepted) {
    // The chosen theme goes to outTheme even when the save fails, so the look lasts for the caller
    // while the last style setting keeps its old name. Result 1007 is passed over without a log
    // entry.
    const ZarvoBrowserTheme chosen = dialog.getParamsCopy();
    QString name;
    const int rc = ZarvoBrowserThemeFactory::saveTheme(chosen, &name);
    if (rc == 0)
      HMSettings::sharedInstance()->setThumbViewThemeLastStyle(name.toStdString());
    else if (rc != 1007)
      QVLogEvent(rc, __FILE__, __LINE__);
    if (outTheme) *outTheme = chosen;
  } else if (outTheme) {
    *outTheme = *current;
  }
  return true;
}
