// The debug window: its buttons, the page viewer that loads nothing, and the "guid=" links.
#include "BRDebugInfoWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Shows an HTML page in a window of its own and gives it out again as plain text, by clipboard or
// file. The viewer never follows a link itself: a click comes back as anchorClicked, linkTarget
// turns it into a key, and a valid key goes to the callback given at construction. Copy and save
// both read plainText, so they hand out the rendered text without markup.
BRDebugPageBrowser::BRDebugPageBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

// The document asks here for its images and style sheets as well as pages. Only names with the qrc
// scheme are loaded; file, web and scheme-less relative names get an empty variant and are
// counted.
QVariant BRDebugPageBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("qrc")) return QTextBrowser::loadResource(type, name);
  ++refusedResources;
  return {};
}

BRDebugInfoWindow::BRDebugInfoWindow(const QString& name, const QString& page,
                                     std::function<void(const QVExploreKey&)> open)
    : QWidget(nullptr), fName(name), fOpen(std::move(open)) {
  // The window has no parent to free it, so closing it does; a pointer kept past that dangles.
  setAttribute(Qt::WA_DeleteOnClose);
  // An open debug window never keeps the program from quitting.
  setAttribute(Qt::WA_QuitOnClose, false);
  setObjectName(QStringLiteral("BRDebugInfoWindow"));
  setWindowTitle(QStringLiteral("Debug Info for %1").arg(name));
  setMinimumSize(400, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* buttons = new QHBoxLayout();
  fSave = new QPushButton(tr("Save"), this);
  fCopy = new QPushButton(tr("Copy to Clipboard"), this);
  for (QPushButton* button : {fSave, fCopy}) {
    button->setMaximumWidth(100);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  fBrowser = new BRDebugPageBrowser(this);
  fBrowser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  fBrowser->setHtml(page);
  layout->addWidget(fBrowser, 1);
  connect(fBrowser, &QTextBrowser::anchorClicked, this, &BRDebugInfoWindow::followLink);
  connect(fSave, &QPushButton::clicked, this, &BRDebugInfoWindow::save);
  connect(fCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(plainText()); });
}

// The whole link must match: "guid=12AB-7" looks up "12AB-7", while "guid=" or "guid=a/b" gives an
// invalid key. The service is asked only while it runs.
QVExploreKey BRDebugInfoWindow::linkTarget(const QUrl& link) {
  static const QRegularExpression kGuid(QStringLiteral("^guid=([A-Za-z0-9{}-]{1,64})$"));
  const QRegularExpressionMatch match = kGuid.match(link.toString());
  if (!match.hasMatch() || !QVExploreService::sRunning) return {};
  QVExploreKey key;
  if (QVExploreService::sharedInstance()->keyForGuid(match.captured(1), &key) != 0) return {};
  return key;
}

void BRDebugInfoWindow::followLink(const QUrl& link) {
  const QVExploreKey key = linkTarget(link);
  if (key.isValid() && fOpen) fOpen(key);
}

QString BRDebugInfoWindow::plainText() const { return fBrowser->document()->toPlainText(); }

bool BRDebugInfoWindow::saveTo(const QString& path) const {
  // Through the save writer: a link is replaced as a name, a FIFO or folder refused.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  QVQtCF::Ref<CFDataRef> text(QVQtCF::createData(plainText().toUtf8()));
  // The checks run left to right, so the writer gets no null reference.
  return url && text && QVImageFormatSaveData(url.get(), text.get()) == 0;
}

void BRDebugInfoWindow::save() {
  const QString desktop = QVQtPathUtils::homeFolder() + QStringLiteral("/Desktop");
  QString safeName = fName;
  // A slash would be read as a folder: "a/b" is proposed as "a_b.txt".
  safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
  const QString proposed = desktop + QLatin1Char('/') + safeName + QStringLiteral(".txt");
  const QString chosen = sSaveAskHook ? sSaveAskHook(proposed)
                                      : QFileDialog::getSaveFileName(nullptr, tr("Save the debug output"), proposed);
  // A cancelled dialog returns an empty path, and nothing is written.
  if (!chosen.isEmpty()) saveTo(chosen);
}
