// The logo watermark entry: the watermark extras as "Category/file" rows (the program's first,
// then the user's), and a logo the extras no longer hold kept as the entry names it.
#include "HMLogoWatermarkPane.h"

#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "HMAssetMgr.h"
#include "HMExportWatermarkEntry.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"

// The same form refillLogos stores as a row's name: a path relative to the watermark folder, with
// forward slashes. showLogo compares whole names with case, so another spelling would get a row of
// its own.
const char* const HMLogoWatermarkPane::kDefaultLogo = "Zelk/Copyright_Symbol.png";

namespace {
// A row's data: the name inside the extras and whether it is the user's.
constexpr int kLogoPaneNameRole = Qt::UserRole;
constexpr int kLogoPaneUserRole = Qt::UserRole + 1;
}  // namespace

HMLogoWatermarkPane::HMLogoWatermarkPane(QWidget* parent)
    : HMWatermarkPaneBase(tr("Logo Watermark"), parent), fLogo(new ZarvoComboBox(this)), fRepeat(new ZarvoCheckBox(this)) {
  fLogo->setObjectName(QStringLiteral("watermarkLogo"));
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(tr("Logo"), this));
  row->addWidget(fLogo, 1);
  fRepeat->setText(tr("Repeat"));
  row->addWidget(fRepeat);
  ownControls()->addLayout(row);
  // The list is filled before the signals are connected. Both signals come from the user's own
  // action, so setCurrentIndex and setChecked in fillParams do not reach changed().
  refillLogos();
  connect(fLogo, &QComboBox::activated, this, [this] { changed(); });
  connect(fRepeat, &QCheckBox::clicked, this, [this] { changed(); });
}

HMLogoWatermarkPane::~HMLogoWatermarkPane() = default;

int HMLogoWatermarkPane::type() const { return HMExportWatermarkEntry::kImage; }

// Rebuilds the list and puts the chosen logo back by its name and owner, not its row number, since
// files added or removed shift the rows. On the constructor's call the box is empty, so nothing is
// restored.
void HMLogoWatermarkPane::refillLogos() {
  const QString kept = fLogo->currentData(kLogoPaneNameRole).toString();
  const bool keptUser = fLogo->currentData(kLogoPaneUserRole).toBool();
  fLogo->clear();
  HMAssetMgr* extras = HMAssetMgr::sharedInstance();
  const QString kind = QString::fromLatin1(HMAssetMgr::kindFolder(HMAssetMgr::kWatermarks));
  for (const bool user : {false, true}) {
    const QString root = user ? extras->userRoot() : extras->factoryRoot(HMAssetMgr::kWatermarks);
    // An empty root would make the folder path relative, and the scan would then read below the
    // working directory.
    if (root.isEmpty()) continue;
    const QDir folder(QDir(root).filePath(kind));
    QStringList names;
    QDirIterator it(folder.path(), {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                    QStringLiteral("*.tif"), QStringLiteral("*.tiff")},
                    QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) names << folder.relativeFilePath(it.next());
    // The iterator promises no order. Sorting runs per root, so the user's logos stay below the
    // program's whatever their names.
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
      // Only the label carries the suffix; the name role holds the bare name that getParams writes
      // to the entry.
      fLogo->addItem(user ? tr("%1 (My Extras)").arg(name) : name);
      fLogo->setItemData(fLogo->count() - 1, name, kLogoPaneNameRole);
      fLogo->setItemData(fLogo->count() - 1, user, kLogoPaneUserRole);
    }
  }
  if (!kept.isEmpty()) showLogo(kept, keptUser);
}

// Name and owner must both match, because the same relative name can exist in both roots.
void HMLogoWatermarkPane::showLogo(const QString& name, bool user) {
  for (int row = 0; row < fLogo->count(); ++row)
    if (fLogo->itemData(row, kLogoPaneNameRole).toString() == name &&
        fLogo->itemData(row, kLogoPaneUserRole).toBool() == user) {
      fLogo->setCurrentIndex(row);
      return;
    }
  // Gone from the extras (or a full path of an older record): kept, shown as it is named.
  fLogo->insertItem(0, name);
  // The added row carries the same two roles as a listed one, so getParams writes the missing logo
  // back unchanged. It stays in the list until refillLogos clears it.
  fLogo->setItemData(0, name, kLogoPaneNameRole);
  fLogo->setItemData(0, user, kLogoPaneUserRole);
  fLogo->setCurrentIndex(0);
}

void HMLogoWatermarkPane::fillParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  HMWatermarkPaneBase::fillParams(entry);
  setFilling(true);
  showLogo(entry->logoName(), entry->logoUser());
  fRepeat->setChecked(entry->repeat());
  setFilling(false);
}

void HMLogoWatermarkPane::getParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  HMWatermarkPaneBase::getParams(entry);
  // With no row selected the entry keeps the logo it had, instead of getting an empty name.
  if (fLogo->currentIndex() >= 0)
    entry->setLogo(fLogo->currentData(kLogoPaneNameRole).toString(), fLogo->currentData(kLogoPaneUserRole).toBool());
  entry->setRepeat(fRepeat->isChecked());
}
