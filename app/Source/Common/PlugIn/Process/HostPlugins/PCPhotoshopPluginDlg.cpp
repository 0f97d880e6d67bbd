// The run dialog of a filter plug-in.
#include "PCPhotoshopPluginDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds the whole dialog in its constructor, a wrapped label above a button box with Cancel
// alone, and leaves ending the run to whoever listens to finished.
PCPhotoshopPluginDlg::PCPhotoshopPluginDlg(const QString& filter, const QString& layer, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("PCPhotoshopPluginDlg"));
  setWindowTitle(tr("Running Photoshop Plugin"));
  resize(400, 300);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  fLabel = new QLabel(tr("Running filter %1 on layer %2").arg(filter, layer), this);
  fLabel->setObjectName(QStringLiteral("label"));
  fLabel->setWordWrap(true);
  layout->addWidget(fLabel);
  fButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
  fButtons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(fButtons);
  connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Cancel has the reject role, so it finishes the dialog with Rejected, the one result on which
  // PCPhotoshopPlugin::onRunDialogFinished drops the run.
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
