// The JPEG quality dialog: the slider with its number, the remembered quality read at the start
// and written at every move, OK and Cancel.
#include "HMFormatOptions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "HMSettings.h"

namespace {

// Lets the user pick a JPEG quality from 0 to 100 on a slider, or lets a test answer in the user's
// place. The constructor sets the starting value before it connects the slider, so opening the
// dialog saves nothing; from then on every change of the slider updates the number and the
// settings. run returns the slider's value or -1, and a test's answer moves the same slider, so it
// is remembered like a user's choice. The responder kept here is shared by all dialogs of the
// process.
std::function<int(int)>& FormatOptionsResponder() {
  static std::function<int(int)> responder;
  return responder;
}

}  // namespace

HMFormatOptions::HMFormatOptions(QWidget* parent, int quality)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(tr("Format Options"));
  setModal(true);
  fSlider = new QSlider(Qt::Horizontal, this);
  fSlider->setRange(0, 100);
  fSlider->setSingleStep(1);
  fSlider->setPageStep(1);
  fSlider->setTickPosition(QSlider::TicksBelow);
  fSlider->setTickInterval(10);
  fValue = new QLabel(this);
  fValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fValue->setMinimumWidth(32);
  // A quality below 0 asks for the remembered one. The bound covers both sources, so 130 starts at
  // 100, and slider and number begin with the same value.
  const int start = qBound(0, quality >= 0 ? quality : HMSettings::sharedInstance()->lastQuickExportJpegQuality(), 100);
  fSlider->setValue(start);
  fValue->setText(QString::number(start));
  connect(fSlider, &QSlider::valueChanged, this, &HMFormatOptions::onQualityChanged);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Jpeg Quality:"), this));
  row->addWidget(fSlider, 1);
  row->addWidget(fValue);
  auto* rowHolder = new QWidget(this);
  rowHolder->setLayout(row);
  rowHolder->setMinimumWidth(250);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rowHolder);
  layout->addWidget(buttons);
}

int HMFormatOptions::quality() const { return fSlider->value(); }

void HMFormatOptions::onQualityChanged(int quality) {
  fValue->setText(QString::number(quality));
  HMSettings::sharedInstance()->setLastQuickExportJpegQuality(quality);
}

int HMFormatOptions::run() {
  if (const auto& responder = FormatOptionsResponder()) {
    const int answer = responder(quality());
    if (answer < 0) return -1;
    // An answer equal to the current value changes nothing on the slider, so no signal is sent and
    // nothing is written to the settings.
    fSlider->setValue(qBound(0, answer, 100));
    return quality();
  }
  // Closing the window counts as a cancel, since only Accepted gives the quality.
  return exec() == QDialog::Accepted ? quality() : -1;
}

void HMFormatOptions::setResponderForTesting(std::function<int(int)> responder) {
  FormatOptionsResponder() = std::move(responder);
}
