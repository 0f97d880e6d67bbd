// The album name dialog's form, its checks and its answers.
#include "BRAlbumNameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

BRAlbumNameDialog::BRAlbumNameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRAlbumNameDialog"));
  setWindowTitle(tr("New Album"));
  resize(407, 189);
  setMinimumSize(396, 130);
  setMaximumSize(1000, 200);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  auto* label = new QLabel(tr("Please enter a name for the album"), this);
  label->setObjectName(QStringLiteral("label"));
  label->setWordWrap(true);
  layout->addWidget(label);
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("albumName"));
  layout->addWidget(fName);
  fAddSelectedRow = new QWidget(this);
  fAddSelectedRow->setObjectName(QStringLiteral("widget"));
  fAddSelectedRow->setMinimumHeight(25);
  auto* addRow = new QHBoxLayout(fAddSelectedRow);
  addRow->setContentsMargins(0, 0, 0, 0);
  fAddSelected = new QCheckBox(tr("Add selected items"), fAddSelectedRow);
  fAddSelected->setObjectName(QStringLiteral("cbAddSelected"));
  addRow->addWidget(fAddSelected);
  layout->addWidget(fAddSelectedRow);
  fSyncRow = new QWidget(this);
  fSyncRow->setObjectName(QStringLiteral("syncWidget"));
  fSyncRow->setMinimumHeight(30);
  auto* syncRow = new QHBoxLayout(fSyncRow);
  syncRow->setContentsMargins(0, 0, 0, 0);
  fPublish = new QCheckBox(tr("Publish to %1").arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName)), fSyncRow);
  fPublish->setObjectName(QStringLiteral("mPublishToSync"));
  fSyncSize = new QComboBox(fSyncRow);
  fSyncSize->setObjectName(QStringLiteral("mSyncSize"));
  fSyncSize->setMinimumWidth(150);
  // The entries' data are the box's own numbers 0 and 1; syncPolicy() turns them into the policy
  // values 1 and 2 that BRAlbumParams uses.
  fSyncSize->addItem(tr("Editable Preview"), 0);
  fSyncSize->addItem(tr("Originals"), 1);
  fSyncSize->setEnabled(false);
  syncRow->addWidget(fPublish);
  syncRow->addWidget(fSyncSize);
  layout->addWidget(fSyncRow);
  // Stays hidden until showSync(true) is called.
  fSyncRow->hide();
  // clicked comes from the user's clicks and not from setChecked(), so code that checks the box
  // must enable the size list itself.
  connect(fPublish, &QCheckBox::clicked, fSyncSize, [this] { fSyncSize->setEnabled(fPublish->isChecked()); });
  // Decided once, when the dialog is built. run() looks at this enabled state to tell whether
  // publish and syncPolicy are written back.
  fPublish->setEnabled(QVDevivIzuvara::sharedInstance() && QVDevivIzuvara::sharedInstance()->canPublish());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(buttons);
  // OK goes to onOK() and not straight to accept(), so a refused name leaves the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &BRAlbumNameDialog::onOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  fName->setFocus();
}

void BRAlbumNameDialog::showSync(bool show) { fSyncRow->setVisible(show); }

bool BRAlbumNameDialog::run(BRAlbumParams& params) {
  fSmartAlbum = params.smartAlbum;
  fAddSelected->setChecked(params.addSelected);
  // Remembered so that canSave() lets a rename keep the current name, which the duplicate test
  // would otherwise find taken by the album itself.
  fStartName = params.name;
  if (!params.canAddSelected) fAddSelectedRow->hide();
  if (!params.name.isEmpty()) fName->setText(params.name);
  if (!params.title.isEmpty()) setWindowTitle(params.title);
  // A cancelled dialog returns before anything is written, so the caller's params stay as they
  // were.
  if (exec() != QDialog::Accepted) return false;
  params.name = fName->text();
  params.addSelected = fAddSelected->isChecked();
  if (fPublish->isEnabled()) {
    params.publish = fPublish->isChecked();
    params.syncPolicy = syncPolicy();
  }
  return true;
}

int BRAlbumNameDialog::syncPolicy() const {
  const int data = fSyncSize->currentData().toInt();
  return data == 0 ? 1 : data == 1 ? 2 : 0;
}

QString BRAlbumNameDialog::nameProblem(const QString& name) {
  if (name.trimmed().isEmpty()) return tr("Please enter a name for the album.");
  // The limit counts UTF-8 bytes, not characters: 512 letters "é" take two bytes each and just fit
  // in 1024, while 513 make 1026 and are refused.
  if (name.toUtf8().size() > kMaxNameBytes || name.contains(QChar(0)))
    return tr("An album name can hold at most %1 bytes.").arg(kMaxNameBytes);
  return QString();
}

bool BRAlbumNameDialog::canSave(const QString& name) const {
  if (!nameProblem(name).isEmpty()) return false;
  if (name == fStartName) return true;
  QVExploreService* service = QVExploreService::sharedInstance();
  // Without the catalogue, or when its albums cannot be listed below, duplicates cannot be told
  // and the name is accepted.
  if (!service) return true;
  if (fSmartAlbum) {
    QVExploreBaseItem* smart = nullptr;
    service->getSmartAlbumByNameCopy(name, &smart);
    // Only whether one was found matters, so the copy is released at once; the return tests the
    // pointer and does not touch the object.
    if (smart) smart->Release();
    return !smart;
  }
  QList<QVExploreKey> albums;
  if (service->getAllAlbums(&albums) != 0) return true;
  QList<QVExploreBaseItem*> items;
  service->readCopy(albums, 0, &items);
  bool taken = false;
  // The loop runs on after a match because each copy read has to be released. Names are compared
  // exactly, so "Trip" and "trip" count as different.
  for (QVExploreBaseItem* item : items) {
    if (item && item->name() == name) taken = true;
    if (item) item->Release();
  }
  return !taken;
}

// Blank names are tested first to get a message box title of their own; nameProblem() would catch
// them too, but under the title for long names. The catalogue is asked last, once the name has
// passed the tests that need no reading.
void BRAlbumNameDialog::onOK() {
  const QString name = fName->text();
  if (name.trimmed().isEmpty()) {
    ZarvoMessageBox::critical(this, tr("Empty Album Name"), tr("Please enter a name for the album."));
    return;
  }
  const QString problem = nameProblem(name);
  if (!problem.isEmpty()) {
    ZarvoMessageBox::critical(this, tr("Album Name Too Long"), problem);
    return;
  }
  if (canSave(name)) {
    accept();
    return;
  }
  ZarvoMessageBox::critical(this, tr("Duplicate Album Name"), tr("An album named '%1' already exists.").arg(name));
}
