// The JPEG quality dialog: slider and number kept in step, OK and Cancel.
#include "HMFormatOptions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

std::function<int(int)>& FormatOptionsResponder() {
  static std::function<int(int)> responder;
  return responder;
}

}  // namespace

HMFormatOptions::HMFormatOptions(QWidget* parent, int quality) : QDialog(parent) {
  setWindowTitle(tr("JPEG Options"));
  setModal(true);
  fSlider = new QSlider(Qt::Horizontal, this);
  fSlider->setRange(0, 100);
  fNumber = new QSpinBox(this);
  fNumber->setRange(0, 100);
  const int start = qBound(0, quality, 100);
  fSlider->setValue(start);
  fNumber->setValue(start);
  connect(fSlider, &QSlider::valueChanged, fNumber, &QSpinBox::setValue);
  connect(fNumber, qOverload<int>(&QSpinBox::valueChanged), fSlider, &QSlider::setValue);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Quality:"), this));
  row->addWidget(fSlider, 1);
  row->addWidget(fNumber);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

int HMFormatOptions::quality() const { return fSlider->value(); }

int HMFormatOptions::run() {
  if (const auto& responder = FormatOptionsResponder()) {
    const int answer = responder(quality());
    return answer < 0 ? -1 : qBound(0, answer, 100);
  }
  return exec() == QDialog::Accepted ? quality() : -1;
}

void HMFormatOptions::setResponderForTesting(std::function<int(int)> responder) {
  FormatOptionsResponder() = std::move(responder);
}
