// The watermark pane: the switch, the logo list of the watermark folders, three sliders and the
// grid of nine places.
#include "QVPrintPaneWatermark.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "HMUtils.h"
#include "QVPrintController.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// 100 times 1,048,576, so 104,857,600 bytes; a file of exactly this size is still accepted.
constexpr qint64 kLogoMaxBytes = 100ll << 20;
constexpr int kLogoMaxSide = 20000;

void WatermarkPaneTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

QSlider* WatermarkPaneSlider(const char* name, int low, int high, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QLatin1String(name));
  slider->setRange(low, high);
  slider->setPageStep(5);
  return slider;
}

}  // namespace

// The pane works on its own copy of the preset, fPreset. Values put right at the end of the
// constructor stay in that copy until changed() hands it to the controller.
QVPrintPaneWatermark::QVPrintPaneWatermark(QVPrintController* controller, QWidget* parent)
    : QWidget(parent), fController(controller) {
  setObjectName(QStringLiteral("watermarkPane"));
  setWindowTitle(tr("Watermark"));
  setStyleSheet(QStringLiteral("QPushButton:checked { background-color: #3d6fb4; color: white; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 8);
  fOnOff = new QCheckBox(tr("Watermark"), this);
  fOnOff->setObjectName(QStringLiteral("watermarkPaneSwitch"));
  column->addWidget(fOnOff);
  auto* form = new QFormLayout();
  fLogo = new QComboBox(this);
  fLogo->setObjectName(QStringLiteral("mLogoCombo"));
  HMWatermarkPreset2::loadImageList(fImages);
  for (const HMWatermarkImage& image : fImages) fLogo->addItem(image.name);
  fChoose = new QPushButton(tr("Choose..."), this);
  fChoose->setObjectName(QStringLiteral("mChooseLogoFileButton"));
  auto* logoRow = new QHBoxLayout();
  logoRow->addWidget(fLogo, 1);
  logoRow->addWidget(fChoose);
  form->addRow(tr("Logo:"), logoRow);
  connect(fChoose, &QPushButton::clicked, this, &QVPrintPaneWatermark::chooseLogo);
  fSize = WatermarkPaneSlider("mSizeSlider", 1, 100, this);
  form->addRow(tr("Size:"), fSize);
  fInset = WatermarkPaneSlider("mInsetSlider", 0, 25, this);
  form->addRow(tr("Inset:"), fInset);
  fOpacity = WatermarkPaneSlider("mOpacitySlider", 0, 100, this);
  form->addRow(tr("Opacity:"), fOpacity);
  column->addLayout(form);
  auto* places = new QGridLayout();
  places->setSpacing(2);
  auto* group = new QButtonGroup(this);
  // The button's id, its index in fPlaces and the preset's location are one number, counted row by
  // row: 4 is the centre, 5 is row 1, column 2. The group is exclusive by default, so one place is
  // checked at a time.
  for (int i = 0; i < 9; ++i) {
    auto* place = new QPushButton(this);
    place->setObjectName(QStringLiteral("mBtnLocation%1").arg(i));
    place->setCheckable(true);
    place->setFixedSize(28, 20);
    group->addButton(place, i);
    places->addWidget(place, i / 3, i % 3);
    fPlaces.append(place);
  }
  column->addLayout(places);
  connect(fOnOff, &QCheckBox::toggled, this, &QVPrintPaneWatermark::changed);
  connect(fLogo, &QComboBox::activated, this, &QVPrintPaneWatermark::changed);
  // valueChanged() is sent for each step of a drag and also for setValue(), so updateUI() must run
  // under fFilling.
  for (QSlider* slider : {fSize, fInset, fOpacity}) connect(slider, &QSlider::valueChanged, this, &QVPrintPaneWatermark::changed);
  connect(group, &QButtonGroup::idClicked, this, &QVPrintPaneWatermark::changed);

  // An old record's size 1 and opacity 0 mean the middle size at full strength; no logo: the first.
  fPreset = controller->watermarkPreset();
  if (fPreset.size() <= 1) fPreset.setSize(50);
  if (fPreset.opacity() <= 0) fPreset.setOpacity(100);
  // A location outside the grid becomes 4, the centre; it also serves as an index into fPlaces.
  if (fPreset.location() < 0 || fPreset.location() > 8) fPreset.setLocation(4);
  if (!fPreset.isValid() && !fImages.isEmpty()) fPreset.setImage(fImages[0].user, fImages[0].name);
  updateUI();
}

bool QVPrintPaneWatermark::isOnOffChecked() const { return fOnOff->isChecked(); }

HMWatermarkPreset2 QVPrintPaneWatermark::currentPreset() const { return fPreset; }

// Only the switch comes from the controller; logo, sliders and place come from fPreset.
void QVPrintPaneWatermark::updateUI() {
  // Without this flag the first control set would call changed(), which would read the controls
  // not yet set and overwrite fPreset with their old values.
  fFilling = true;
  fOnOff->setChecked(fController->watermarkEnabled());
  for (int i = 0; i < int(fImages.size()); ++i)
    if (fImages[i].name == fPreset.imageName() && fImages[i].user == fPreset.user()) fLogo->setCurrentIndex(i);
  fSize->setValue(fPreset.size());
  // Fitted to the slider's range. An inset of 40 shows as 25, and the next changed() stores 25 in
  // the preset.
  fInset->setValue(std::clamp(fPreset.inset(), 0, 25));
  fOpacity->setValue(fPreset.opacity());
  if (fPreset.location() >= 0 && fPreset.location() < 9) fPlaces[fPreset.location()]->setChecked(true);
  // Taken after the switch was set above, so the other controls follow the controller's state.
  const bool on = fOnOff->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{fLogo, fChoose, fSize, fInset, fOpacity})
    control->setEnabled(on);
  for (QPushButton* place : fPlaces) place->setEnabled(on);
  fFilling = false;
}

// Gathers all controls into fPreset, whichever of them sent the signal, and hands over switch and
// preset together. Without a selected logo row the preset keeps the logo it has.
void QVPrintPaneWatermark::changed() {
  if (fFilling) return;
  const int logo = fLogo->currentIndex();
  if (logo >= 0 && logo < int(fImages.size())) fPreset.setImage(fImages[logo].user, fImages[logo].name);
  fPreset.setSize(fSize->value());
  fPreset.setInset(fInset->value());
  fPreset.setOpacity(fOpacity->value());
  for (int i = 0; i < 9; ++i)
    if (fPlaces[i]->isChecked()) fPreset.setLocation(i);
  fController->setWatermarkPreset(fOnOff->isChecked(), fPreset);
  updateUI();
  emit watermarkChanged();
}

// The checks run from cheap to costly: kind of file, bytes, format, dimensions, then the full
// decoding. storedName is emptied first and set only after the copy succeeded, so it is empty
// after each error.
int QVPrintPaneWatermark::importLogo(const QString& path, QString& storedName) {
  storedName.clear();
  const QFileInfo source(path);
  // A link or anything but a regular file is not opened at all.
  if (source.isSymLink() || !source.isFile()) return 1005;
  if (source.size() > kLogoMaxBytes) return 1002;
  QImageReader reader(path);
  // The format is judged by the content and not by the file's suffix, so a text file renamed to
  // .png is turned away.
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  if (format != "png" && format != "jpeg" && format != "jpg") return 1005;
  // Asked before read(), so that a picture with huge sides is refused without decoding its pixels.
  // A size the reader cannot tell gives 1002 as well.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kLogoMaxSide || size.height() > kLogoMaxSide) return 1002;
  // Decoded once just to prove that it can be; the image is dropped and the file itself is what
  // gets imported.
  if (reader.read().isNull()) return 1005;
  // A name neither watermark folder has, so no logo is ever replaced.
  QStringList taken;
  // Both folders count, as their logos share one list in the pane. A folder whose path cannot be
  // had adds no names.
  for (bool user : {false, true}) {
    QVQtPath folder;
    if (HMWatermarkPreset2::watermarkPath(user, false, folder) == 0 && !folder.isEmpty())
      taken += QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Everything before the last dot is the base: "a.b.png" gives "a.b". A file called ".png" has no
  // base and becomes "logo.png".
  const QString base = source.completeBaseName().isEmpty() ? QStringLiteral("logo") : source.completeBaseName();
  const QString suffix = source.suffix().isEmpty() ? QStringLiteral("png") : source.suffix();
  QString name = base + QLatin1Char('.') + suffix;
  // With "logo.png" taken the next tries are "logo 2.png" and "logo 3.png". Case is ignored, so
  // "Logo.PNG" also blocks "logo.png", as the two would be one file on a file system that ignores
  // case.
  for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n)
    name = QStringLiteral("%1 %2.%3").arg(base).arg(n).arg(suffix);
  if (int err = HMWatermarkPreset2::importWatermarkImage(QVQtPath(source.absoluteFilePath()), name)) return err;
  storedName = name;
  return 0;
}

void QVPrintPaneWatermark::chooseLogo() {
  QString path;
  if (sOpenQuestionForTesting) {
    path = sOpenQuestionForTesting();
  } else {
    QFileDialog question(window(), tr("Choose a Logo"), QVQtPathUtils::homeFolder(), tr("Images (*.png *.jpg *.jpeg)"));
    question.setFileMode(QFileDialog::ExistingFile);
    question.setOption(QFileDialog::DontUseNativeDialog);
    // Runs once exec() has started its event loop, when the dialog has a place on the screen to
    // report. With the dialog as context the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, &question, [&question] {
      const QRect at = question.frameGeometry();
      WatermarkPaneTrace(
          QStringLiteral("print: open question %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()));
    });
    if (question.exec() == QDialog::Accepted && !question.selectedFiles().isEmpty())
      path = question.selectedFiles().constFirst();
  }
  // An empty path is a cancelled question: preset, list and controller stay as they are.
  if (path.isEmpty()) return;
  QString stored;
  if (const int err = importLogo(path, stored)) {
    const QString text = tr("The file %1 cannot be used as a logo (%2).").arg(QFileInfo(path).fileName()).arg(err);
    WatermarkPaneTrace(QStringLiteral("print: box %1 | %2").arg(tr("Print"), text));
    ZarvoMessageBox::warning(window(), tr("Print"), text);
    return;
  }
  // Loaded anew and refilled together with the combo box, as changed() uses the row as an index
  // into fImages.
  fImages.clear();
  HMWatermarkPreset2::loadImageList(fImages);
  fFilling = true;
  fLogo->clear();
  for (const HMWatermarkImage& image : fImages) fLogo->addItem(image.name);
  fFilling = false;
  fPreset.setImage(true, stored);
  // Must come between setImage() and changed(): it selects the new logo's row, and changed() takes
  // the logo from the selected row. Without it the refilled combo box would stand on its first row
  // and that logo would be stored instead.
  updateUI();
  changed();
  WatermarkPaneTrace(QStringLiteral("print: logo %1").arg(stored));
}
