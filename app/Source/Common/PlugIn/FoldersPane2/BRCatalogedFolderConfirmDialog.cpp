// The catalogued-folder confirmation dialog: its form, its choices and what they answer.
#include "BRCatalogedFolderConfirmDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "HMCatalogPreviewPolicyHelper.h"
#include "PendingPresetCloudStubs.h"
#include "QVDevivIzuvara.h"

// Builds the form in code, fills both size boxes and wires the buttons, all in the constructor.
// The getters read the widgets live and nothing is stored on OK, so they answer the same after a
// cancel and the dialog's result has to be checked separately. The sync row is always built, and
// showSync only changes whether it is seen.
BRCatalogedFolderConfirmDialog::BRCatalogedFolderConfirmDialog(QWidget* parent, const QVQtPath& folder)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mFolder(folder) {
  setObjectName(QStringLiteral("BRCatalogedFolderConfirmDialog"));
  setModal(true);
  resize(528, 204);
  setWindowTitle(tr("Make Cataloged Folder"));
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  // The dialog keeps to the layout's size hint, so it grows or shrinks when the sync row is shown
  // or hidden, and the user cannot resize it.
  verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
  auto* label = new QLabel(
      tr("Cataloging a folder enables searching, viewing sub-folder contents, and auto-tracking of changes in the "
         "folder. It will also cache previews for viewing photos instantly. It can take time, but is done in the "
         "background.\n"),
      this);
  label->setObjectName(QStringLiteral("label"));
  label->setWordWrap(true);
  label->setMaximumWidth(500);
  verticalLayout->addWidget(label);

  auto* widget = new QWidget(this);
  widget->setObjectName(QStringLiteral("widget"));
  auto* horizontalLayout = new QHBoxLayout(widget);
  auto* label2 = new QLabel(tr("Size of Previews"), widget);
  label2->setObjectName(QStringLiteral("label_2"));
  mUserPreviewPolicy = new QComboBox(widget);
  mUserPreviewPolicy->setObjectName(QStringLiteral("mUserPreviewPolicy"));
  mUserPreviewPolicy->setMinimumWidth(200);
  horizontalLayout->addWidget(label2);
  horizontalLayout->addWidget(mUserPreviewPolicy);
  horizontalLayout->addStretch();
  verticalLayout->addWidget(widget);

  mSyncWidget = new QWidget(this);
  mSyncWidget->setObjectName(QStringLiteral("syncWidget"));
  auto* horizontalLayout2 = new QHBoxLayout(mSyncWidget);
  mPublishToSync = new QCheckBox(mSyncWidget);
  mPublishToSync->setObjectName(QStringLiteral("mPublishToSync"));
  mSyncSize = new QComboBox(mSyncWidget);
  mSyncSize->setObjectName(QStringLiteral("mSyncSize"));
  mSyncSize->setMinimumWidth(200);
  horizontalLayout2->addWidget(mPublishToSync);
  horizontalLayout2->addWidget(mSyncSize);
  horizontalLayout2->addStretch();
  verticalLayout->addWidget(mSyncWidget);

  mButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  mButtonBox->setObjectName(QStringLiteral("mButtonBox"));
  verticalLayout->addWidget(mButtonBox);

  std::vector<HMCatalogPreviewTypeDescription> policies;
  HMCatalogPreviewPolicyHelper::getUserCatalogPreviewTypesDescriptions(policies);
  // Each item carries its policy number as data, so choices are found by value and depend neither
  // on the item's position nor on its translated name.
  for (const HMCatalogPreviewTypeDescription& policy : policies) mUserPreviewPolicy->addItem(policy.name, int(policy.policy));
  // Must follow the loop above, because the search by value finds nothing in an empty box.
  setSelectPolicy(EQVExploreCatalogPreviewPolicy(3), true);
  connect(mButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(mButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  mSyncWidget->hide();
  mSyncSize->addItem(tr("Editable Preview"), 0);
  mSyncSize->addItem(tr("Originals"), 1);
  // Starts disabled to match the unticked publish box: toggled fires only on a change, so the
  // connection below would not set this first state.
  mSyncSize->setEnabled(false);
  mPublishToSync->setText(tr("Publish to %1").arg(QString::fromLatin1(QVDevivIzuvara::kMarketingName)));
  HMDevivIzuvaraConfig* sync = HMDevivIzuvaraConfig::sharedInstance();
  // When the service cannot be used the user cannot tick the box, and the size box therefore stays
  // disabled too.
  mPublishToSync->setEnabled(sync && sync->canBeUsed());
  connect(mPublishToSync, &QCheckBox::toggled, mSyncSize, &QWidget::setEnabled);
}

void BRCatalogedFolderConfirmDialog::showSync(bool show) { mSyncWidget->setVisible(show); }

EQVExploreCatalogPreviewPolicy BRCatalogedFolderConfirmDialog::getSelectedPolicy() const {
  const QVariant data = mUserPreviewPolicy->currentData();
  // The data is invalid when the box has no current item, for instance when the helper supplied no
  // policies.
  return data.isValid() ? EQVExploreCatalogPreviewPolicy(data.toInt()) : EQVExploreCatalogPreviewPolicy(3);
}

void BRCatalogedFolderConfirmDialog::setSelectPolicy(EQVExploreCatalogPreviewPolicy policy, bool block) {
  const int index = mUserPreviewPolicy->findData(int(policy));
  // A policy that is not in the list leaves the current choice as it was.
  if (index < 0) return;
  // blockSignals returns the earlier state, which is put back afterwards, so a block already set
  // by the caller survives this call.
  const bool was = block ? mUserPreviewPolicy->blockSignals(true) : false;
  mUserPreviewPolicy->setCurrentIndex(index);
  if (block) mUserPreviewPolicy->blockSignals(was);
}

bool BRCatalogedFolderConfirmDialog::publishToSync() const { return mPublishToSync->isChecked(); }

int BRCatalogedFolderConfirmDialog::syncPolicy() const {
  const QVariant data = mSyncSize->currentData();
  // The item data 0 and 1 become 1 and 2, which leaves 0 free for "no choice". The publish box is
  // not looked at: the first item is current from the start, so an unticked dialog still answers
  // 1. Ask publishToSync() first.
  if (!data.isValid()) return 0;
  if (data.toInt() == 0) return 1;
  if (data.toInt() == 1) return 2;
  return 0;
}
