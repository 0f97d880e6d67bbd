// The add-as-layer question and what each answer writes into the edit options.
#include "HMSendToAddAsLayerDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "HMDocEditOptions.h"
#include "HMUtils.h"

namespace {

std::function<int(HMSendToAddAsLayerDlg&)>& AddAsLayerResponder() {
  static std::function<int(HMSendToAddAsLayerDlg&)> responder;
  return responder;
}

}  // namespace

HMSendToAddAsLayerDlg::HMSendToAddAsLayerDlg(QWidget* parent) : QDialog(parent), HMSendTo(parent) {
  setObjectName(QStringLiteral("HMSendToAddAsLayerDlg"));
  resize(406, 92);
  setWindowTitle(QString());
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setContentsMargins(layout->contentsMargins().left(), layout->contentsMargins().top(),
                             layout->contentsMargins().right(), 8);
  fLabel = new QLabel(tr("You have a file open in Layers already. Do you want to add \n this photo as a layer, or open "
                         "it as a new photo?"),
                      this);
  fLabel->setObjectName(QStringLiteral("label"));
  layout->addWidget(fLabel);
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("widget"));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
  rowLayout->setContentsMargins(2, 2, 2, 2);
  rowLayout->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, row);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  fNewPhoto = buttons->button(QDialogButtonBox::Ok);
  fNewPhoto->setText(tr("New Photo"));
  fAddAsLayer = buttons->button(QDialogButtonBox::Cancel);
  fAddAsLayer->setText(tr("Add as Layer"));
  fCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  rowLayout->addWidget(buttons);
  layout->addWidget(row);
  // Each button has its own answer; the box's accept and reject are not used.
  disconnect(buttons, nullptr, this, nullptr);
  connect(fNewPhoto, &QPushButton::clicked, this, [this] { done(setImageSaveDir(fAction) ? kNewPhoto : kCancelled); });
  connect(fAddAsLayer, &QPushButton::clicked, this, [this] {
    fAction = 2;
    done(setImageSaveDir(fAction) ? kAddAsLayer : kCancelled);
  });
  connect(fCancel, &QPushButton::clicked, this, [this] { done(kCancelled); });
}

HMSendToAddAsLayerDlg::~HMSendToAddAsLayerDlg() = default;

void HMSendToAddAsLayerDlg::setResponder(std::function<int(HMSendToAddAsLayerDlg&)> responder) {
  AddAsLayerResponder() = std::move(responder);
}

void HMSendToAddAsLayerDlg::traceButtons() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  const std::pair<const char*, QPushButton*> buttons[] = {
      {"new-photo", fNewPhoto}, {"add-as-layer", fAddAsLayer}, {"cancel", fCancel}};
  for (const auto& [name, button] : buttons) {
    if (!button->isVisible()) continue;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sendto: question %1 %2 %3 %4 %5")
                                             .arg(QLatin1String(name))
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(button->width())
                                             .arg(button->height()));
  }
}

void HMSendToAddAsLayerDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(100, this, [this] { traceButtons(); });
}

void HMSendToAddAsLayerDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Placed by the window manager after it showed: told again where its buttons are.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(100, this, [this] { traceButtons(); });
}

QString HMSendToAddAsLayerDlg::question() const { return fLabel->text(); }

bool HMSendToAddAsLayerDlg::run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, bool otherDocsOpen,
                                HMDocEditOptions& options) {
  HMSendToAddAsLayerDlg dialog(HMUtils::mainHostWindow());
  return dialog.runDialog(photos, pluginID, otherDocsOpen, options);
}

bool HMSendToAddAsLayerDlg::runDialog(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID,
                                      bool otherDocsOpen, HMDocEditOptions& options) {
  if (!otherDocsOpen) fLabel->setText(tr("Do you want to add this photo as a layer, or open it as a new photo?"));
  SendToData proposal;
  HMSendTo::load(photos, pluginID, options, proposal);
  fAction = proposal.action;
  const int result = AddAsLayerResponder() ? AddAsLayerResponder()(*this) : exec();
  if (result != kAddAsLayer && result != kNewPhoto) return false;
  options.action = fAction;
  options.colorProfile = proposal.colorProfile;
  options.fileFormat = proposal.fileFormat;
  options.bitDepth = proposal.bitDepth;
  options.keepPSDLayers = proposal.keepPSDLayers;
  HMSendTo::save(options);
  return true;
}
