// The file type pane: the formats the export writes, which options each shows, and reading and
// writing the preset's format fields.
#include "HMExportFileTypePane.h"

#include <QGridLayout>
#include <QLabel>

#include <iterator>

#include "HMExportDlg2.h"
#include "HMExportParams2.h"
#include "HMExportPhotoList.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoResetToolButton.h"

namespace {
// The formats the export writes, in the list's order, after "Original".
struct Format {
  // Shown as it stands, not translated; fillParams relies on that when it compares the current
  // text with "PNG".
  const char* text;
  // The number stored as the entry's item data, which fileType() returns and getParams writes to
  // the preset. No entry uses 0, since that number marks "Original".
  int type;
};
// The first entry doubles as the fallback for a format number not in this table, so moving JPEG
// from the front changes what such a preset shows.
constexpr Format kFormats[] = {{"JPEG", 2}, {"Photoshop", 4}, {"TIFF", 3}, {"PNG", 8}, {"DNG", 9}};
// These repeat the numbers in kFormats and must stay equal to them: onFileTypeChanged picks the
// visible options by comparing an entry's data with these names.
constexpr int kJpeg = 2, kTiff = 3, kPsd = 4, kPng = 8, kDng = 9;
// Serves as both label and data of the entry refreshColorProfiles inserts, and as the exact text
// getSRGBColorIndex looks for first.
const char* const kSRGBName = "sRGB IEC61966-2.1";
}  // namespace

// Builds the controls, connects them, and leaves the format and profile lists empty until onReset
// fills them at the end.
HMExportFileTypePane::HMExportFileTypePane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportPane(parent, dialog), fFormat(new ZarvoComboBox(body())), fProfileLabel(new QLabel(tr("Profile"), body())),
      fProfile(new ZarvoComboBox(body())), fQualityLabel(new QLabel(tr("Quality"), body())),
      fQuality(new ZarvoHSliderEditWidget(body())), fCompressionLabel(new QLabel(tr("Quality"), body())),
      fCompression(new ZarvoComboBox(body())), fBitDepthLabel(new QLabel(tr("Bit Depth"), body())),
      fBitDepth(new ZarvoComboBox(body())), fTransparency(new ZarvoCheckBox(body())),
      fEmbedMetadata(new ZarvoCheckBox(body())), fSidecar(new ZarvoCheckBox(body())), fFlatten(new ZarvoCheckBox(body())),
      fEstimate(new QLabel(body())) {
  setWindowTitle(tr("File Type"));
  setHeaderName(tr("File Type"));
  setMinimumWidth(250);
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  grid->addWidget(new QLabel(tr("Format"), body()), row, 0);
  grid->addWidget(fFormat, row++, 1);
  grid->addWidget(fBitDepthLabel, row, 0);
  grid->addWidget(fBitDepth, row++, 1);
  grid->addWidget(fProfileLabel, row, 0);
  grid->addWidget(fProfile, row++, 1);
  grid->addWidget(fQualityLabel, row, 0);
  grid->addWidget(fQuality, row++, 1);
  grid->addWidget(fCompressionLabel, row, 0);
  grid->addWidget(fCompression, row++, 1);
  grid->setColumnStretch(1, 1);
  bodyLayout()->addLayout(grid);
  fTransparency->setText(tr("Preserve Transparency"));
  fEmbedMetadata->setText(tr("Embed Metadata"));
  fSidecar->setText(tr("Create Zelk Sidecar"));
  fFlatten->setText(tr("Flatten Layers"));
  bodyLayout()->addWidget(fTransparency);
  bodyLayout()->addWidget(fFlatten);
  bodyLayout()->addWidget(fEmbedMetadata);
  bodyLayout()->addWidget(fSidecar);
  QFont italic = fEstimate->font();
  italic.setItalic(true);
  fEstimate->setFont(italic);
  bodyLayout()->addWidget(fEstimate);
  // The row number carries the meaning: getParams reads row 1 as 16-bit and fillParams selects row
  // 1 for it, so the order must stay.
  fBitDepth->addItem(tr("8-Bit"));
  fBitDepth->addItem(tr("16-Bit"));
  // Rows 0, 1 and 2 match the numbers the preset stores, which fillParams relies on;
  // compressionType() reads the choice back by its text.
  fCompression->addItem(tr("None"));
  fCompression->addItem(tr("LZW"));
  fCompression->addItem(tr("ZIP"));
  fQuality->setRange(10, 100);
  fQuality->setValueAndBlockSignals(90);
  fProfile->setToolTip(tr("The colour profile the exported files are converted to and carry"));
  fQuality->setToolTip(tr("Higher quality gives larger files"));
  // This signal also fires when code changes the index, so the places that refill the list block
  // it and call onFileTypeChanged themselves.
  connect(fFormat, &QComboBox::currentIndexChanged, this, [this](int index) { onFileTypeChanged(index, true); });
  // textActivated comes only from a choice by the user, so refilling the list never starts a
  // profile import.
  connect(fProfile, &QComboBox::textActivated, this, &HMExportFileTypePane::onColorProfileChanged);
  connect(fQuality, &ZarvoHSliderEditWidget::valueChanged, this, &HMExportPane::paramsChanged);
  for (ZarvoComboBox* box : {fBitDepth, fCompression})
    connect(box, &QComboBox::currentIndexChanged, this, &HMExportPane::paramsChanged);
  // clicked is not emitted by setChecked, so only the user's own clicks report a change here.
  for (ZarvoCheckBox* box : {fTransparency, fEmbedMetadata, fSidecar, fFlatten})
    connect(box, &QCheckBox::clicked, this, &HMExportPane::paramsChanged);
  onReset();
}

HMExportFileTypePane::~HMExportFileTypePane() = default;

QWidget* HMExportFileTypePane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportFileTypePane::onReset);
  return header;
}

// Puts the format, quality, compression, bit depth and profile back to their starting values. The
// steps before the last one keep quiet, so listeners get one paramsChanged with everything in
// place.
void HMExportFileTypePane::onReset() {
  // An export's own format (JPEG) whatever the copies made for editing are written as; their
  // colour profile is the one offered.
  const HMDocEditOptions options = HMSettings::sharedInstance()->docEditOptions();
  fillFileType(kJpeg, fOfferOriginal);
  fQuality->setValueAndBlockSignals(90);
  {
    // Row 1 is LZW in one list and 16-Bit in the other. Both are hidden while JPEG is shown, but
    // they are the values the user meets on switching to TIFF.
    QVQtSignalBlocker blocked({fCompression, fBitDepth});
    fCompression->setCurrentIndex(1);
    fBitDepth->setCurrentIndex(1);
  }
  {
    QVQtSignalBlocker blocked(fProfile);
    refreshColorProfiles(options.colorProfile);
  }
  emit paramsChanged();
}

// Rebuilds the list, as "Original" comes and goes with the photos. With it the rows are Original
// 0, JPEG 1, Photoshop 2, TIFF 3, PNG 4 and DNG 5, so format 4 selects row 2; without it each
// written format moves up one row.
void HMExportFileTypePane::fillFileType(int format, bool allowOriginal) {
  int selected = -1;
  {
    // Clearing and refilling a combo box changes its current index, and each change would
    // otherwise run onFileTypeChanged and report an edit.
    QVQtSignalBlocker blocked(fFormat);
    fFormat->clear();
    if (allowOriginal) fFormat->addItem(tr("Original"), 0);
    // A format the export does not write shows the first one it does.
    const int first = fFormat->count();
    for (const Format& entry : kFormats) {
      fFormat->addItem(QString::fromLatin1(entry.text), entry.type);
      if (entry.type == format) selected = fFormat->count() - 1;
    }
    // Format 0 takes row 0, which is "Original" if offered and JPEG if not. A number not in the
    // table, such as -1, leaves selected at -1 and falls to first.
    fFormat->setCurrentIndex(format == 0 ? 0 : selected >= 0 ? selected : first);
  }
  // The index signal was blocked, so the options are brought in line by hand. Passing false leaves
  // it to the caller to emit paramsChanged.
  onFileTypeChanged(fFormat->currentIndex(), false);
}

// Hides every option, then shows those of the chosen format, so a branch lists only what it needs
// and nothing stays over from the previous format.
void HMExportFileTypePane::onFileTypeChanged(int index, bool notify) {
  for (QWidget* control : std::initializer_list<QWidget*>{fBitDepthLabel, fBitDepth, fProfileLabel, fProfile,
                                                          fQualityLabel, fQuality, fCompressionLabel, fCompression,
                                                          fTransparency, fEmbedMetadata, fSidecar, fFlatten})
    control->hide();
  fQuality->setEnabled(false);
  // Recognised by its text rather than by type 0, because an entry without valid data also
  // converts to 0.
  const bool original = fFormat->itemText(index) == tr("Original");
  const int type = fFormat->itemData(index).toInt();
  if (original) {
    fEmbedMetadata->show();
    fSidecar->show();
  } else if (type == kDng) {
    // DNG shows no options. Clearing the box here means it comes up unticked if the user goes on
    // to "Original".
    const QSignalBlocker blocked(fSidecar);
    fSidecar->setChecked(false);
  } else if (type == kJpeg) {
    fProfileLabel->show();
    fProfile->show();
    fQualityLabel->show();
    fQuality->show();
    fQuality->setEnabled(true);
  } else if (type == kTiff) {
    for (QWidget* control : std::initializer_list<QWidget*>{fBitDepthLabel, fBitDepth, fProfileLabel, fProfile,
                                                            fCompressionLabel, fCompression, fTransparency})
      control->show();
  } else if (type == kPsd) {
    fBitDepthLabel->show();
    fBitDepth->show();
    fProfileLabel->show();
    fProfile->show();
    fFlatten->show();
  } else if (type == kPng) {
    // PNG files are written in sRGB without options.
    const QSignalBlocker blocked(fProfile);
    // The list is hidden for PNG but colorProfileName() still reads it, so the selection itself
    // has to move to sRGB.
    const int srgb = getSRGBColorIndex(fProfile);
    if (srgb >= 0) fProfile->setCurrentIndex(srgb);
  } else {
    fProfileLabel->show();
    fProfile->show();
  }
  if (notify) emit paramsChanged();
}

// Refills the profile list and remembers which row stands for the preset's stored name. If that
// name is not installed, the sRGB row is shown, but colorProfileName() still returns the stored
// name until another row is chosen.
void HMExportFileTypePane::refreshColorProfiles(const QString& name) {
  fProfile->clear();
  HMUtils::fillColorProfilePopup(fProfile, name.isEmpty() ? QString::fromLatin1(kSRGBName) : name, false);
  // The program's own sRGB is always offered, first when the installed ones do not list it.
  if (getSRGBColorIndex(fProfile) < 0) {
    // Remembered by value because inserting at the top shifts the rows: a profile at row 2 is
    // found again at row 3. It is kept only if it is the requested one; otherwise the new sRGB row
    // is selected.
    const QString current = fProfile->currentData().toString();
    fProfile->insertItem(0, QString::fromLatin1(kSRGBName), QString::fromLatin1(kSRGBName));
    const int again = fProfile->findData(current);
    fProfile->setCurrentIndex(current.compare(name, Qt::CaseInsensitive) == 0 && again >= 0 ? again : 0);
  }
  if (name.isEmpty() || fProfile->currentData().toString().compare(name, Qt::CaseInsensitive) != 0) {
    // No name, or one not installed: the sRGB entry, as the export writes then.
    const int srgb = getSRGBColorIndex(fProfile);
    if (srgb >= 0) fProfile->setCurrentIndex(srgb);
  }
  // Taken once the selection is final. The separator and import entry are appended after this, at
  // the end, so they do not shift the remembered row.
  fStoredProfile = name;
  fStoredProfileIndex = fProfile->currentIndex();
  fProfile->insertSeparator(fProfile->count());
  // Added without data, so colorProfileName() gives an empty string while this entry is the
  // selected one.
  fProfile->addItem(HMUtils::kImportColorProfileMenuItemText.isEmpty() ? tr("Import Color Profile...")
                                                                        : HMUtils::kImportColorProfileMenuItemText);
}

// The import handling runs before the signal, so listeners read the selection it leaves behind.
void HMExportFileTypePane::onColorProfileChanged(const QString& text) {
  HMUtils::checkForColorProfileImport(this, fProfile, text, QString());
  emit paramsChanged();
}

// Searches the labels in two full passes, so an exact match wins even when a looser one stands
// above it: with "sRGB v4" at 0 and the exact name at 1 the result is 1. Returns -1 if neither
// pass finds one.
int HMExportFileTypePane::getSRGBColorIndex(ZarvoComboBox* list) {
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i) == QLatin1String(kSRGBName)) return i;
  // The program's own sRGB under its display name.
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith(QLatin1String("sRGB"), Qt::CaseInsensitive)) return i;
  return -1;
}

void HMExportFileTypePane::setFileSizeEstimate(const QString& text) {
  fEstimate->setText(text);
  fEstimate->setVisible(!text.isEmpty());
}

int HMExportFileTypePane::fileType() const { return fFormat->currentData().toInt(); }

// While the row chosen by refreshColorProfiles is selected, the preset's own name goes back
// unchanged, so merely opening a preset does not rewrite a missing or empty profile. Any other row
// gives its data.
QString HMExportFileTypePane::colorProfileName() const {
  if (fProfile->currentIndex() == fStoredProfileIndex) return fStoredProfile;
  const QVariant data = fProfile->currentData();
  return data.isValid() ? data.toString() : QString();
}

int HMExportFileTypePane::compressionType() const {
  // Compared through the same tr() texts the constructor added, so a label changed there must be
  // changed here too.
  const QString text = fCompression->currentText();
  if (text == tr("None")) return 0;
  if (text == tr("LZW")) return 1;
  if (text == tr("ZIP")) return 2;
  return -1;
}

// Shows a preset without reporting an edit. The format list is filled before the profiles, and the
// profile step then repeats the PNG rule because it has just rebuilt the list.
void HMExportFileTypePane::fillParams(HMExportParams2* params) {
  if (!params) return;
  fQuality->setValueAndBlockSignals(params->quality());
  // Kept in a field so that a later onReset offers the same choice. One photo that is a native
  // document is enough to drop "Original" for the whole export; without a dialog or photo list it
  // stays offered.
  fOfferOriginal = true;
  if (HMExportPhotoList* photos = dialog() ? dialog()->photoList() : nullptr)
    for (size_t i = 0; i < photos->count(); ++i)
      if (photos->photoAt(i)->nativeDoc()) fOfferOriginal = false;
  {
    QVQtSignalBlocker blocked(fFormat);
    // "Original" only for a preset that copies originals; a stray format 0 shows the first written one.
    fillFileType(params->exportOriginal() ? 0 : params->fileType() == 0 ? -1 : params->fileType(), fOfferOriginal);
  }
  {
    QVQtSignalBlocker blocked(fProfile);
    refreshColorProfiles(params->colorProfileName());
    // refreshColorProfiles has selected the preset's profile again. Moving off that row makes
    // colorProfileName() return the sRGB entry's data instead of the stored name.
    if (fFormat->currentText() == QLatin1String("PNG")) {
      const int srgb = getSRGBColorIndex(fProfile);
      if (srgb >= 0) fProfile->setCurrentIndex(srgb);
    }
  }
  QVQtSignalBlocker blocked({fTransparency, fBitDepth, fEmbedMetadata, fSidecar, fCompression, fFlatten});
  fTransparency->setChecked(params->preserveTransparency());
  fFlatten->setChecked(params->mergeLayers());
  fBitDepth->setCurrentIndex(params->saveTo16Bit() ? 1 : 0);
  fEmbedMetadata->setVisible(params->exportOriginal());
  fSidecar->setVisible(params->exportOriginal());
  fEmbedMetadata->setChecked(params->embedMetadata());
  fSidecar->setChecked(params->createZelkSidecar());
  // Any stored value other than 1 or 2, including the -1 compressionType() can return, is shown as
  // None.
  fCompression->setCurrentIndex(params->compressionType() == 1 ? 1 : params->compressionType() == 2 ? 2 : 0);
}

void HMExportFileTypePane::getParams(HMExportParams2* params) {
  if (!params) return;
  params->setQuality(fQuality->value());
  const bool copying = fFormat->currentText() == tr("Original");
  // Visibility is set here as well, so the two boxes follow the format each time the pane is read.
  fEmbedMetadata->setVisible(copying);
  fSidecar->setVisible(copying);
  params->setFileType(fileType());
  if (copying) {
    params->setExportOriginal(true);
    // Written only while copying; for the other formats the preset keeps the sidecar setting it
    // had.
    params->setCreateZelkSidecar(fSidecar->isChecked());
  } else {
    params->setExportOriginal(false);
  }
  // From here on the options are written whatever the format, hidden ones included, so their
  // values survive a switch to another format and back.
  params->setColorProfileName(colorProfileName());
  params->setPreserveTransparency(fTransparency->isChecked());
  params->setMergeLayers(fFlatten->isChecked());
  params->setSaveTo16Bit(fBitDepth->currentIndex() == 1);
  params->setCompressionType(compressionType());
  params->setEmbedMetadata(fEmbedMetadata->isChecked());
}
