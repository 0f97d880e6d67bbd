// The missing folders dialog: its form, its rows, and what locating or removing a row does.
#include "HMMissingFoldersDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRawFont>
#include <QTableWidget>
#include <QVBoxLayout>

#include <unistd.h>

#include "HMRestore.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVExploreFolder.h"
#include "QVLog.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButton.h"

// Builds a table with one row per missing folder and keeps the dialog open until its closing rule
// is met. fill wires each row's two buttons to locate and remove, which hand the catalogue work to
// a progress command and then call handled. That settles the row and counts it, and the count
// decides when Done is enabled. A row's mark button doubles as its state: once disabled, the row
// is finished and both handlers turn back. The service and folder pointers are borrowed, so they
// must outlive the dialog's use of them.
std::function<QString()> HMMissingFoldersDlg::sChooseHook;

// Tries two signs in order and falls back to a letter. For kLocated that is U+2705, then U+2714,
// then "v"; for kRemove it is U+274C, then U+2715, then "x". An invalid raw font goes straight to
// the letter.
QString HMMissingFoldersDlg::markText(Mark mark, const QFont& font) {
  // The coloured sign where the dialog's own font has it, else the plain one, else a letter. Only
  // the font itself is asked: a search of the system's fonts for a sign they lack is slow, and
  // leaves fontconfig's patterns behind for the whole run.
  const QRawFont raw = QRawFont::fromFont(font);
  const char32_t signs[] = {mark == Mark::kLocated ? 0x2705u : 0x274Cu, mark == Mark::kLocated ? 0x2714u : 0x2715u};
  for (const char32_t sign : signs)
    if (raw.isValid() && raw.supportsCharacter(uint(sign))) return QString::fromUcs4(&sign, 1);
  return mark == Mark::kLocated ? QStringLiteral("v") : QStringLiteral("x");
}

namespace {


}  // namespace

// The window has a title but no close button, so closing runs through onDone, which can refuse.
HMMissingFoldersDlg::HMMissingFoldersDlg(QWidget* parent)
    : QDialog(parent, (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("HMMissingFoldersDlg"));
  resize(641, 301);
  setWindowTitle(tr("Missing Folders"));
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  QMargins margins = verticalLayout->contentsMargins();
  margins.setTop(12);
  verticalLayout->setContentsMargins(margins);
  auto* topPane = new QWidget(this);
  topPane->setObjectName(QStringLiteral("topPane"));
  auto* verticalLayout2 = new QVBoxLayout(topPane);
  auto* label = new ZarvoLabel(topPane);
  label->setObjectName(QStringLiteral("mLabel"));
  label->setWordWrap(true);
  label->setText(tr("Some folders could not be found automatically. Please find their locations below."));
  auto* line = new QFrame(topPane);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setMinimumHeight(18);
  mMissingTable = new QTableWidget(topPane);
  mMissingTable->setObjectName(QStringLiteral("mMissingTable"));
  verticalLayout2->addWidget(label);
  verticalLayout2->addWidget(line);
  verticalLayout2->addWidget(mMissingTable);
  verticalLayout->addWidget(topPane);
  auto* footer = new QWidget(this);
  footer->setObjectName(QStringLiteral("widget_3"));
  footer->setMaximumHeight(30);
  auto* horizontalLayout = new QHBoxLayout(footer);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  horizontalLayout->addStretch();
  mDone = new ZarvoButton(footer);
  mDone->setObjectName(QStringLiteral("mDone"));
  mDone->setMinimumWidth(50);
  mDone->setText(tr("Done"));
  horizontalLayout->addWidget(mDone);
  verticalLayout->addWidget(footer);
  // Connected to pressed, not clicked, so the dialog reacts as the button goes down; the row
  // buttons do the same.
  connect(mDone, &QAbstractButton::pressed, this, &HMMissingFoldersDlg::onDone);
  mMissingTable->setColumnCount(3);
  mMissingTable->setHorizontalHeaderLabels({QString(), tr("Path"), QString()});
  mMissingTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  mMissingTable->setSelectionMode(QAbstractItemView::SingleSelection);
  mMissingTable->verticalHeader()->hide();
}

// Sets all per-run state before building the rows, so the count starts at zero for the new list.
// It needs the table and Done button made by the constructor.
void HMMissingFoldersDlg::fill(QVExploreService* service, bool allowEarlyDone, const QList<QVExploreFolder*>& folders) {
  mService = service;
  mAllowEarlyDone = allowEarlyDone;
  mFolders = folders;
  mHandled = 0;
  mDone->setEnabled(folders.isEmpty() || allowEarlyDone);
  mMissingTable->setRowCount(int(folders.size()));
  mMissingTable->horizontalHeader()->setHighlightSections(false);
  for (int row = 0; row < folders.size(); ++row) {
    QVExploreFolder* folder = folders.at(row);
    auto* mark = new ZarvoToolButton(mMissingTable);
    mark->setText(markText(Mark::kRemove, mark->font()));
    mark->setToolTip(tr("Remove from Catalog"));
    mark->setCheckable(false);
    // Shown with the platform's separators for reading only; the handlers work from the folder
    // object, not from this text.
    auto* item = new QTableWidgetItem(QDir::toNativeSeparators(folder->path().path()));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* locateButton = new ZarvoButton(mMissingTable);
    locateButton->setText(tr("Locate..."));
    mMissingTable->setCellWidget(row, 0, mark);
    mMissingTable->setItem(row, 1, item);
    mMissingTable->setCellWidget(row, 2, locateButton);
    // The handlers capture raw pointers to the folder and both buttons, so the folder must stay
    // alive as long as the row can be pressed.
    connect(locateButton, &QAbstractButton::pressed, this,
            [this, row, locateButton, mark, folder] { locate(row, locateButton, mark, folder); });
    connect(mark, &QAbstractButton::pressed, this,
            [this, row, locateButton, mark, folder] { remove(row, locateButton, mark, folder); });
  }
  mMissingTable->resizeColumnsToContents();
}

void HMMissingFoldersDlg::run(QVExploreService* service, bool allowEarlyDone, const QList<QVExploreFolder*>& folders) {
  fill(service, allowEarlyDone, folders);
  // The trace names each row's remove and Locate buttons and the Done button where they lie in
  // the dialog (x y width height), for the program tests' clicks.
  if (HMUtils::startupTraceEnabled())
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Posted to the event loop, so it runs once exec is processing events and not before the
          // dialog is shown; positions read earlier could precede the layout.
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown HMMissingFoldersDlg"));
          const auto place = [this](const QWidget* widget) {
            if (!widget) return QStringLiteral("- - - -");
            // Maps the widget's own corner into dialog coordinates, since the table's cell widgets
            // lie inside nested parents.
            const QPoint at = widget->mapTo(this, QPoint(0, 0));
            return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
          };
          for (int row = 0; row < mMissingTable->rowCount(); ++row)
            HMUtils::extraLoggingForStartupCrash(
                QStringLiteral("missing: row %1 remove %2 locate %3")
                    .arg(mMissingTable->item(row, 1) ? mMissingTable->item(row, 1)->text() : QString(),
                         place(mMissingTable->cellWidget(row, 0)), place(mMissingTable->cellWidget(row, 2))));
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("missing: done %1").arg(place(mDone)));
        },
        Qt::QueuedConnection);
  exec();
}

// The checks run from broad to narrow and the first failure supplies the message. The folder is
// only inspected, never changed.
QString HMMissingFoldersDlg::locationProblem(const QString& path) {
  const QFileInfo info(path);
  // isDir follows links, so a link to a folder passes here and is caught by the link check below.
  if (!info.isDir()) return tr("\"%1\" is not a folder.").arg(QDir::toNativeSeparators(path));
  // A link chosen as the place, or a place whose real path lies elsewhere, leads out of the tree.
  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  // Comparing whole paths also catches a link higher up. If "/home/pics" links to "/data", then
  // "/home/pics/Trip" resolves to "/data/Trip" and is refused, though Trip itself is no link.
  if (info.isSymLink() || info.canonicalFilePath() != clean)
    return tr("\"%1\" leads to another place through a link.").arg(QDir::toNativeSeparators(path));
  // A folder needs read permission to be listed and execute permission to reach what is inside it,
  // so both are asked for.
  if (::access(QFile::encodeName(clean).constData(), R_OK | X_OK) != 0)
    return tr("\"%1\" cannot be read.").arg(QDir::toNativeSeparators(path));
  return QString();
}

void HMMissingFoldersDlg::locate(int row, QAbstractButton* locateButton, QAbstractButton* mark, QVExploreFolder* folder) {
  (void)row;
  // A disabled mark means the row was already settled; going on would count it twice.
  if (!mark->isEnabled()) return;
  // DontResolveSymlinks keeps a chosen link as the user picked it, so locationProblem can see it
  // and refuse it. Resolved by the chooser, it would pass unnoticed.
  const QString chosen =
      sChooseHook ? sChooseHook()
                  : QFileDialog::getExistingDirectory(this, tr("Choose a folder  "), QString(),
                                                      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  // A cancelled chooser leaves the row open, as do the refusals below; the user can press Locate
  // again.
  if (chosen.isEmpty()) return;
  const QVQtPath path(chosen, true);
  if (const QString problem = locationProblem(chosen); !problem.isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Missing Folders"), problem);
    return;
  }
  // Only the last path part is compared: "/old/Trip" moved to "/new/Trip" raises no question,
  // while "/new/Trip2" does. Any answer but Yes leaves the row as it was.
  if (path.filename() != folder->path().filename() &&
      ZarvoMessageBox::question(this, tr("Names do not Match"),
                                tr("The name of the folder you have chosen does not match. Do you want to continue?"),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  QVExploreService* service = mService;
  const QString title = tr("Updating Folders");
  HMThreadedProgressCmd command;
  // The work takes copies of the service, folder and path and does not touch the dialog or its
  // widgets.
  command.execute(title, true,
                  [service, folder, path](__QVProgress* progress) {
                    const int rc = HMRestore::remapFolder(service, folder, path, progress);
                    QV_LOG_EVENT(rc);
                    // The sync service stores the located folder's tracked items again.
                    QV_LOG_EVENT(HMRestore::updateSyncObjects(service, progress));
                    return rc;
                  },
                  this);
  handled(locateButton, mark, markText(Mark::kLocated, mark->font()));
}

// Follows the same course as locate without a chooser or a question: pressing the mark removes the
// folder at once.
void HMMissingFoldersDlg::remove(int row, QAbstractButton* locateButton, QAbstractButton* mark, QVExploreFolder* folder) {
  (void)row;
  if (!mark->isEnabled()) return;
  QVExploreService* service = mService;
  const QString title = tr("Removing Folders");
  HMThreadedProgressCmd command;
  command.execute(title, true,
                  [service, folder](__QVProgress* progress) {
                    // The folder leaves the catalogue before the sync objects are updated, so the
                    // update works on the catalogue without it.
                    QV_LOG_EVENT(HMRestore::removeFolder(service, folder, progress));
                    const int rc = HMRestore::updateSyncObjects(service, progress);
                    QV_LOG_EVENT(rc);
                    return rc;
                  },
                  this);
  // An empty text clears the remove sign, which tells a removed row from a located one.
  handled(locateButton, mark, QString());
}

// Shared end of locate and remove. It must run once per row, which their check of the mark
// ensures.
void HMMissingFoldersDlg::handled(QAbstractButton* locateButton, QAbstractButton* mark, const QString& markText) {
  ++mHandled;
  // With three folders, the third settled row enables Done. With allowEarlyDone it was enabled
  // from the start and this changes nothing.
  if (mHandled >= mFolders.size()) mDone->setEnabled(true);
  // The row's Locate button leaves its cell: a hidden cell widget is shown again by the table's
  // next layout (a resize, a scroll), so hiding it would not last.
  for (int row = 0; row < mMissingTable->rowCount(); ++row) {
    // The row is found by its button, not by a number. Once the cell is cleared the table gives up
    // the button, so locateButton must not be used afterwards.
    if (mMissingTable->cellWidget(row, 2) != locateButton) continue;
    mMissingTable->removeCellWidget(row, 2);
    break;
  }
  mark->setText(markText);
  // Disabling the mark is what records the row as settled; the text alone does not stop a second
  // press.
  mark->setEnabled(false);
}

// Tests the closing rule again instead of relying on the button's state, because this is a public
// slot that can be called directly.
void HMMissingFoldersDlg::onDone() {
  if (mFolders.isEmpty() || mAllowEarlyDone || mHandled >= mFolders.size()) accept();
}

// QDialog would reject and close on Escape, going round the rule in onDone, so the key is
// swallowed here. Other keys keep their usual handling.
void HMMissingFoldersDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
