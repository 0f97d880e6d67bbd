// The Extras Manager: the user's extras by kind, and files imported into them.
#include "HMAssetMgrDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "HMAssetMgr.h"

namespace {
constexpr KTZAssetMgr::Kind kTabKinds[] = {KTZAssetMgr::kTextures, KTZAssetMgr::kBorders, KTZAssetMgr::kColorTables,
                                           KTZAssetMgr::kSunFlares, KTZAssetMgr::kSkies};
constexpr int kTabCount = int(sizeof(kTabKinds) / sizeof(kTabKinds[0]));

int TabOfKind(KTZAssetMgr::Kind kind) {
  for (int i = 0; i < kTabCount; ++i)
    if (kTabKinds[i] == kind) return i;
  return 0;
}

QString UserFolder(KTZAssetMgr::Kind kind) {
  const QString root = HMAssetMgr::sharedInstance()->extrasPath(true).path();
  if (root.isEmpty()) return QString();
  return QDir(root).filePath(QString::fromLatin1(HMAssetMgr::kindFolder(kind)));
}
}  // namespace

HMAssetMgrDlg::HMAssetMgrDlg(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint) : QDialog(parent) {
  setObjectName(QStringLiteral("HMAssetMgrDlg"));
  setWindowTitle(tr("Extras Manager"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(700, 600);
  setMinimumSize(700, 400);
  setMaximumWidth(1024);
  auto* layout = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("tabWidget"));
  const QString titles[kTabCount] = {tr("Textures"), tr("Borders"), tr("LUTs"), tr("Sun Flares"), tr("Skies")};
  for (int i = 0; i < kTabCount; ++i) {
    auto* list = new QListWidget(fTabs);
    list->setObjectName(QStringLiteral("list_%1").arg(QString::fromLatin1(HMAssetMgr::kindFolder(kTabKinds[i]))));
    fLists.append(list);
    fTabs->addTab(list, titles[i]);
  }
  layout->addWidget(fTabs);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* import = buttons->addButton(tr("&Import..."), QDialogButtonBox::ActionRole);
  import->setObjectName(QStringLiteral("btnImport"));
  QPushButton* close = buttons->addButton(tr("&Close"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("btnOK"));
  layout->addWidget(buttons);
  connect(import, &QPushButton::clicked, this, &HMAssetMgrDlg::onImport);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(fTabs, &QTabWidget::currentChanged, this, &HMAssetMgrDlg::refresh);
  fTabs->setCurrentIndex(TabOfKind(kindForHint(hint)));
  refresh(fTabs->currentIndex());
}

KTZAssetMgr::Kind HMAssetMgrDlg::kindForHint(KTZAssetMgr::KTZAssetMgrUIHint hint) {
  switch (hint) {
    case 3:
    case 6:
      return KTZAssetMgr::kBorders;
    case 5:
    case 8:
      return KTZAssetMgr::kColorTables;
    case 10:
      return KTZAssetMgr::kSunFlares;
    case 11:
      return KTZAssetMgr::kSkies;
    default:
      return KTZAssetMgr::kTextures;
  }
}

QString HMAssetMgrDlg::legalName(const QString& name) {
  QString out = name;
  for (QChar& c : out)
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'_';
  if (out.startsWith(u'.')) out[0] = u'_';
  return out;
}

QStringList HMAssetMgrDlg::importFiles(const QString& folder, const QStringList& sources) {
  QStringList written;
  if (folder.isEmpty() || !QDir().mkpath(folder)) return written;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QDir dir(folder);
  for (const QString& source : sources) {
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isFile()) continue;
    const QString name = legalName(info.fileName());
    if (name.isEmpty()) continue;
    const QString base = info.completeBaseName().isEmpty() ? name : legalName(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() || info.completeBaseName().isEmpty() ? QString()
                                                                                          : u'.' + legalName(info.suffix());
    QString target = name;
    for (int n = 2; dir.exists(target) && n < 10000; ++n) target = QStringLiteral("%1 %2%3").arg(base).arg(n).arg(suffix);
    if (dir.exists(target) || !QFile::copy(info.absoluteFilePath(), dir.filePath(target))) continue;
    QFile::setPermissions(dir.filePath(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    written.append(target);
  }
  return written;
}

QString HMAssetMgrDlg::currentFolder() const { return UserFolder(kTabKinds[qBound(0, fTabs->currentIndex(), kTabCount - 1)]); }

int HMAssetMgrDlg::importIntoCurrent(const QStringList& sources) {
  const int count = int(importFiles(currentFolder(), sources).size());
  if (count > 0) fImported = true;
  refresh(fTabs->currentIndex());
  return count;
}

void HMAssetMgrDlg::onImport() {
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Import Extras"));
  if (!files.isEmpty()) importIntoCurrent(files);
}

void HMAssetMgrDlg::refresh(int tab) {
  if (tab < 0 || tab >= fLists.size()) return;
  QListWidget* list = fLists[tab];
  list->clear();
  const QString folder = UserFolder(kTabKinds[tab]);
  if (folder.isEmpty() || !QDir(folder).exists()) return;
  // Categories are the folder's subfolders; each file is listed as "category / name".
  QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  QStringList names;
  while (it.hasNext()) names.append(QDir(folder).relativeFilePath(it.next()));
  names.sort(Qt::CaseInsensitive);
  for (const QString& name : names) list->addItem(QString(name).replace(u'/', QStringLiteral(" / ")));
}

bool HMAssetMgrDlg::runModal(QWidget* parent, KTZAssetMgr::KTZAssetMgrUIHint hint) {
  HMAssetMgrDlg dialog(parent, hint);
  dialog.exec();
  return dialog.imported();
}
