// The preferences dialog's frame: construction in order, the page change that attaches only
// the shown page's content, page removal and selection, the wheel filter and the language list.
#include "HMPreferencesDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QLayout>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <iterator>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPerCameraDefaultView.h"
#include "HMSettings.h"
#include "QVDevivIzuvara.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_HMPreferencesDialog.h"

namespace {

// Builds the dialog, keeps its pages attached or detached as the user moves between them, and
// translates between list positions and stored values. The constructor sets up the form first,
// then fits it to the edition, fills the lists and connects the handlers, with several connections
// placed before or after the filling on purpose. Later tab changes pass through
// onCurrentTabChanged, and language choices collect in mLanguage until OK. Callers open the dialog
// through run, which takes the hook kept in this function's static when one is set.
HMPreferencesDialog::ExecHook& execHook() {
  static HMPreferencesDialog::ExecHook hook;
  return hook;
}

// The language list's entries from entry 2 on, in entry order.
struct PreferencesLanguage {
  const char* name;
  QLocale::Language language;
};
// The texts are only marked for translation here; initializeLanguageList passes them through tr
// when it fills the box. The order fixes the entry numbers, so German, at array position 1, is
// entry 3.
const PreferencesLanguage kPreferencesLanguages[] = {
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "English"), QLocale::English},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "German"), QLocale::German},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Spanish"), QLocale::Spanish},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "French"), QLocale::French},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Italian"), QLocale::Italian},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Dutch"), QLocale::Dutch},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Portuguese"), QLocale::Portuguese},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Japanese"), QLocale::Japanese},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Korean"), QLocale::Korean},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Russian"), QLocale::Russian},
    {QT_TRANSLATE_NOOP("HMPreferencesDialog", "Chinese"), QLocale::Chinese},
};
// Entry 0 is Auto and entry 1 the separator, so the array starts at entry 2. Both directions of
// the conversion use this offset.
constexpr int kFirstLanguageEntry = 2;

}  // namespace

HMPreferencesDialog::HMPreferencesDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      mUi(new Ui_HMPreferencesDialog) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  mUi->setupUi(this);
  setupSupportedUI();
  initializeAccentColorList();
  mPreviewColors = {QColor(Qt::black), HMConstants::kZarvoDarkGray, HMConstants::kZarvoLightGray, QColor(Qt::white), mCustomPreviewColor};

  // These widgets would change their value or page when the wheel turns over them; eventFilter
  // swallows that.
  for (QObject* filtered : std::initializer_list<QObject*>{mUi->tabWidget->tabBar(), mUi->mFontSizeComboBox,
                                                           mUi->mPreviewBackgroundColorComboBox,
                                                           mUi->mScrollingControlsComboBox})
    filtered->installEventFilter(this);
  if (config->supportsLightroomPlugins()) {
    mUi->mLightroomResolutionEditText->setRange(72, 30000);
    mUi->mLightroomResolutionEditText->setDecimals(2);
    for (QObject* filtered : std::initializer_list<QObject*>{mUi->mLightroomBitDepthPopup, mUi->mLightroomColorSpacePopup,
                                                             mUi->mLightroomFileTypePopup})
      filtered->installEventFilter(this);
  }
  mUi->mSliderMemory->setRange(20, 80);
  mUi->mSliderVRAM->setRange(10, 80);
  for (ZarvoHSliderEditWidgetBase* slider : {mUi->mSliderMemory, mUi->mSliderVRAM}) {
    // The style sheet is cleared first because a font set in a style sheet wins over setFont.
    slider->label()->setStyleSheet(QString());
    slider->label()->setFont(mUi->mSliderMemory->lineEdit()->font());
  }

  connect(mUi->tabWidget, &QTabWidget::currentChanged, this, &HMPreferencesDialog::onCurrentTabChanged);
  connect(mUi->mPreviewBackgroundColorComboBox, &QComboBox::activated, this,
          &HMPreferencesDialog::onPreviewBackgroundColorActivated);
  initializeLanguageList();

  const QString marketingName = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  // indexOf gives -1 when the page is not in the tab widget. The text set here is also what
  // selectDevivIzuvaraTab searches for, so the two must use the same name.
  const int syncIndex = mUi->tabWidget->indexOf(mUi->devivIzuvaraTab);
  if (syncIndex >= 0)
    mUi->tabWidget->setTabText(syncIndex, marketingName);
  mUi->btnReset->setText(tr("Reset %1").arg(marketingName));
  mUi->imageSizeWidget->hide();
  // Set after initializeLanguageList, whose selection may already have run onLanguageIndexChanged.
  // For a stored language outside the list the box shows Auto, yet mLanguage keeps the stored one,
  // so OK does not change it unless the user picks an entry.
  mLanguage = settings->language();

  if (config->supportsOpenInEdit()) {
    mUi->mCheckboxLegacyBrowseTab->setChecked(settings->showLegacyBrowseTab());
    // The choice goes to the settings at once, without waiting for OK. Selecting the initial entry
    // below may run this too, but it then only stores the value just read.
    connect(mUi->comboBox_editSingleFileIn, &QComboBox::currentIndexChanged, this, [](int index) {
      if (index == 0 || index == 1)
        HMSettings::sharedInstance()->setSingleEditModePreference(index == 0);
    });
    mUi->comboBox_editSingleFileIn->setCurrentIndex(settings->singleEditModePreference() ? 0 : 1);
    mUi->comboBox_doubleClickBehavior->setCurrentIndex(settings->doubleClickToZoom() ? 0 : 1);
    // Connected after the initial selection, because this handler also writes the settings out and
    // opening the dialog should not cause that.
    connect(mUi->comboBox_doubleClickBehavior, &QComboBox::currentIndexChanged, this, [](int index) {
      if (index != 0 && index != 1)
        return;
      HMSettings* current = HMSettings::sharedInstance();
      current->setDoubleClickToZoom(index == 0);
      current->writeSettings();
    });
  }

  initFileFormatMap();
  initializeControls();
  mUi->tabWidget->setCurrentIndex(0);
  mUi->resolutionFilesLineEdit->setRange(0, 10000);
  // Empty text and values down to 0 can be typed; the lower limit depends on the unit and is
  // checked by validateResolution at OK.
  mUi->resolutionFilesLineEdit->setAllowEmptyText(true);
  if (config->supportsPerCameraDefaults())
    mUi->mPerCameraDefaultView->init();
  // Connected after the initialize calls, so that index changes made while filling do not show the
  // label through this connection.
  connect(mUi->mFontSizeComboBox, &QComboBox::currentIndexChanged, mUi->mAccentColorHelpLabel, &QWidget::show);
  // Enter is OK (except inside a multi-line control), Escape Cancel.
  if (QPushButton* ok = mUi->mButtonBox->button(QDialogButtonBox::Ok))
    ok->setDefault(true);
}

HMPreferencesDialog::~HMPreferencesDialog() {
  // The group goes first, while the buttons still exist. The form object holds only pointers to
  // its widgets, which the base destructor deletes as children of the dialog.
  delete mAccentButtonGroup;
  delete mUi;
}

void HMPreferencesDialog::initializeLanguageList() {
  QComboBox* box = mUi->mLanguageComboBox;
  box->addItem(QStringLiteral("Auto"));
  box->insertSeparator(1);
  for (const PreferencesLanguage& entry : kPreferencesLanguages)
    box->addItem(tr(entry.name));
  // The first addItem has already made entry 0 current, so selecting Auto below changes nothing
  // and the handler stays quiet; another entry runs it.
  connect(box, &QComboBox::currentIndexChanged, this, &HMPreferencesDialog::onLanguageIndexChanged);
  const QLocale::Language stored = HMSettings::sharedInstance()->language();
  box->setCurrentIndex(stored == QLocale::system().language() ? 0 : getIndexForHMSettingsLocale(stored));
}

void HMPreferencesDialog::onLanguageIndexChanged(int index) {
  if (index == 0)
    mLanguage = QLocale::system().language();
  else if (index >= kFirstLanguageEntry && index < kFirstLanguageEntry + int(std::size(kPreferencesLanguages)))
    mLanguage = kPreferencesLanguages[index - kFirstLanguageEntry].language;
  mUi->mAccentColorHelpLabel->show();
}

int HMPreferencesDialog::getIndexForHMSettingsLocale(QLocale::Language language) {
  for (int i = 0; i < int(std::size(kPreferencesLanguages)); ++i)
    if (kPreferencesLanguages[i].language == language)
      return kFirstLanguageEntry + i;
  // A language without an entry shows as Auto.
  return 0;
}

void HMPreferencesDialog::onCurrentTabChanged(int index) {
  struct Attached {
    QWidget* page;
    QLayout* layout;
    QWidget* content;
  };
  const Attached pages[] = {
      {mUi->generalTab, mUi->generalTabLayout, mUi->generalWidget},
      {mUi->filesTab, mUi->filesTabLayout, mUi->filesWidget},
      {mUi->pluginsTab, mUi->pluginsTabLayout, mUi->pluginsWidget},
      {mUi->systemTab, mUi->systemTabLayout, mUi->systemWidget},
      {mUi->devivIzuvaraTab, mUi->devivIzuvaraTabLayout, mUi->devivIzuvaraWidget},
      {mUi->autoMarkTab, mUi->autoMarkTabLayout, mUi->autoMarkWidget},
  };
  // Each content widget is taken out of its layout first, so the shown page's content is never
  // added twice. removeWidget does nothing for a widget the layout does not hold, and it deletes
  // nothing.
  for (const Attached& attached : pages)
    attached.layout->removeWidget(attached.content);
  QWidget* shown = mUi->tabWidget->widget(index);
  for (const Attached& attached : pages) {
    // With no current tab the index is -1 and widget returns null, so every page stays detached.
    const bool attach = shown && shown == attached.page;
    // A detached page's layouts rest: resizing its controls (the first paint sends every
    // widget its pending resize) measures nothing until the page is shown.
    for (QLayout* layout : attached.content->findChildren<QLayout*>()) {
      // A layout woken again lays its controls out anew: they may have been resized meanwhile.
      if (attach && !layout->isEnabled())
        layout->invalidate();
      layout->setEnabled(attach);
    }
    // The cast is unchecked: the layout of each page in the table must be a box layout.
    if (attach)
      static_cast<QBoxLayout*>(attached.layout)->addWidget(attached.content, 0);
  }
}

void HMPreferencesDialog::removeTab(QWidget* page) {
  const int index = mUi->tabWidget->indexOf(page);
  // QTabWidget takes the page out without deleting it, so the page pointers used in
  // onCurrentTabChanged stay valid after a removal.
  if (index >= 0)
    mUi->tabWidget->removeTab(index);
}

void HMPreferencesDialog::removeDevivIzuvaraTab() { removeTab(mUi->devivIzuvaraTab); }

void HMPreferencesDialog::selectDevivIzuvaraTab() {
  const QString name = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  // The tab is found by its text. When the page has been removed nothing matches and the current
  // tab stays.
  for (int i = 0; i < mUi->tabWidget->count(); ++i)
    if (mUi->tabWidget->tabText(i) == name) {
      mUi->tabWidget->setCurrentIndex(i);
      return;
    }
}

void HMPreferencesDialog::selectAutoMarkTab() {
  // Compared in the running language, so the tab must carry the same translated text.
  const QString name = tr("Auto Mark");
  for (int i = 0; i < mUi->tabWidget->count(); ++i)
    if (mUi->tabWidget->tabText(i) == name) {
      mUi->tabWidget->setCurrentIndex(i);
      return;
    }
}

bool HMPreferencesDialog::eventFilter(QObject* object, QEvent* event) {
  // Returning true ends the wheel event here for each object that has this filter installed; other
  // events take the normal path.
  if (event->type() == QEvent::Wheel)
    return true;
  return QDialog::eventFilter(object, event);
}

void HMPreferencesDialog::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }
void HMPreferencesDialog::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

void HMPreferencesDialog::initFileFormatMap() {
  // The key is the list entry and the value the image format, so entry 1 maps to format 3 and
  // back.
  mFileFormatMap.clear();
  mFileFormatMap.insert(0, 4);  // PSD
  mFileFormatMap.insert(1, 3);  // TIFF
  mFileFormatMap.insert(2, 2);  // JPEG
}

HMPreferenceDlgDocFormat HMPreferencesDialog::formatToIndex(HMPreferenceDlgImageFormat format) const {
  for (auto it = mFileFormatMap.cbegin(); it != mFileFormatMap.cend(); ++it)
    if (it.value() == format)
      return it.key();
  // An unknown format selects entry 0, and indexToFormat gives format 4 for an unknown entry, so
  // both fall back to the same pair.
  return 0;
}

HMPreferenceDlgImageFormat HMPreferencesDialog::indexToFormat(HMPreferenceDlgDocFormat index) const {
  return mFileFormatMap.value(index, 4);
}

int HMPreferencesDialog::popupCurrentItemIntValue(QComboBox* popup) { return popup->currentData().toInt(); }

void HMPreferencesDialog::setPopupCurrentIndexFromItemValue(QComboBox* popup, int value) {
  for (int i = 0; i < popup->count(); ++i)
    if (popup->itemData(i).isValid() && popup->itemData(i).toInt() == value) {
      popup->setCurrentIndex(i);
      return;
    }
}

QString HMPreferencesDialog::getDefaultMemoryCacheLocation() const { return tr("(Default Location)"); }

void HMPreferencesDialog::setExecHookForTesting(ExecHook hook) { execHook() = std::move(hook); }

int HMPreferencesDialog::run() {
  // An empty hook restores the normal modal run.
  if (execHook())
    return execHook()(*this);
  return exec();
}
