// The batch rename dialog: the template editor of the naming presets, the names made for every
// selected file and the checks they pass before the file-operation service renames them.
#include "HMBatchRenameDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSet>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "HMFileOpRecordSnapshot.h"
#include "HMFileUtils.h"
#include "HMRenameEngine.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoFont.h"
#include "ZarvoLabel.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTokenField.h"

namespace {

// Lets the user edit a naming template and turns it into a target path for each selected file. The
// constructor fills the editor from the stored rules; Apply or Return leads through onApply to
// apply, which reads the rules back, has namesFor make the paths and has check test them as a set.
// Only when all of them pass are the entries kept in fEntries, the rules stored and the dialog
// accepted; nothing is renamed here. A refusal shows a warning and leaves the dialog open with
// fEntries as it was.
constexpr qsizetype kBatchRulesMaxBytes = 1 << 20;
// The start number is held between 1 and this limit both when stored rules are read and when names
// are made.
constexpr int kBatchSequenceMax = 99999999;

void BatchRenameTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

// A widget's screen rectangle as "X Y W H".
QString BatchRenameRect(QWidget* widget) {
  // Mapping the widget's own origin gives screen coordinates whatever its parents are.
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

QString BatchRenameText(const char* text) { return QCoreApplication::translate("HMBatchRenameDialog", text); }

// The naming context of the file at path: its catalogue record, or a record of the file alone.
HMRenameEngine::RenameEngineContext BatchRenameContext(const QString& path) {
  HMRenameEngine::RenameEngineContext context;
  QVExploreBaseItem* item = nullptr;
  // The catalogue is asked only while its service runs; otherwise the file's path alone feeds the
  // template.
  if (QVExploreService::sRunning.load()) {
    const QVExploreKey key = HMFileOpRecordSnapshot::keyOf(path);
    // A failed read sets the item back to null, so the line below makes a record with an empty key
    // and just the path instead of using a half-read one.
    if (key.isValid() && QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item) != 0)
      item = nullptr;
  }
  QVRef<QVExploreBaseItem> record(item ? item : new QVExplorePhoto(QVExploreKey(), QVQtPath(path)));
  context.setPhoto(record.get());
  return context;
}

// The first field of pattern the engine cannot fill for context ("" when none is found).
QString BatchRenameFailedField(HMRenameEngine& engine, const QString& pattern,
                               const HMRenameEngine::RenameEngineContext& context) {
  // The pattern matches a pair of braces with no brace inside, so of nested braces the innermost
  // pair is taken. It is static and so built once.
  static const QRegularExpression field(QStringLiteral("\\{([^{}]*)\\}"));
  for (auto it = field.globalMatch(pattern); it.hasNext();) {
    const QString key = it.next().captured(1);
    QString value;
    // Each field is tried alone and its value dropped; the first nonzero code names the culprit.
    // In "{filename}_{x}", if only x fails, the result is "{x}".
    if (engine.processField(key, value, context) != 0) return QStringLiteral("{%1}").arg(key);
  }
  return QString();
}

// Why name cannot be a file's name in its folder ("" when it can): empty, "." or "..", hidden,
// or holding a "/", NUL or a control character.
bool BatchRenameUnsafe(const QString& name) {
  // The leading dot test covers ".", ".." and hidden names together. It also catches a template
  // that gives nothing: for a .jpg file the name is then ".jpg".
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return true;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

}  // namespace

HMBatchRenameDialog::HMBatchRenameDialog(QWidget* parent, const QList<QStringList>& groups)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fGroups(groups) {
  setObjectName(QStringLiteral("HMBatchRenameDialog"));
  setWindowTitle(BatchRenameText("Rename"));
  resize(500, 167);
  setMinimumWidth(500);
  setMaximumWidth(500);
  // The class name in the selector keeps the background from being applied to the child widgets.
  setStyleSheet(QStringLiteral("HMBatchRenameDialog { background-color: %1; }")
                    .arg(QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR).name()));
  setFont(ZarvoFont::mainFont());
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("verticalLayout_3"));
  auto* column = new QVBoxLayout();
  column->setObjectName(QStringLiteral("verticalLayout_2"));
  QMargins margins = column->contentsMargins();
  margins.setBottom(4);
  column->setContentsMargins(margins);
  outer->addLayout(column);
  // The stretch takes the spare height, so the content stays at the top.
  outer->addStretch(1);
  auto* title = new ZarvoLabel(this);
  title->setObjectName(QStringLiteral("title"));
  title->setText(BatchRenameText("Rename Files"));
  QFont large = ZarvoFont::mainFont();
  large.setPointSizeF(large.pointSizeF() + 3);
  title->setFont(large);
  column->addWidget(title);
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("holder"));
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  fRenameWidget = new HMRenameWidget(HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid, holder);
  holderLayout->addWidget(fRenameWidget);
  column->addWidget(holder);
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("widget"));
  buttons->setMinimumHeight(40);
  auto* row = new QHBoxLayout(buttons);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->addStretch(1);
  auto* cancel = new ZarvoButton(buttons);
  cancel->setObjectName(QStringLiteral("cancelBtn"));
  cancel->setText(BatchRenameText("Cancel"));
  cancel->setMinimumHeight(20);
  // A push button with auto-default on takes Return while it has the focus. With it off, the key
  // goes on to keyPressEvent, which applies the rules.
  cancel->setAutoDefault(false);
  row->addWidget(cancel);
  auto* ok = new ZarvoButton(buttons);
  ok->setObjectName(QStringLiteral("okBtn"));
  ok->setText(BatchRenameText("Apply"));
  ok->setMinimumSize(40, 20);
  ok->setAutoDefault(false);
  row->addWidget(ok);
  column->addWidget(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &HMBatchRenameDialog::onApply);

  int total = 0;
  // The total counts files over all groups, as namesFor does, so the example and the real names
  // are given the same total.
  for (const QStringList& group : fGroups) total += int(group.size());
  // The example is built from the first file of the first group; with no such file the widget gets
  // no context.
  if (!fGroups.isEmpty() && !fGroups.first().isEmpty()) {
    const QString first = fGroups.first().first();
    HMRenameWidget::ExampleContext_t context;
    context.extension = QFileInfo(first).suffix();
    context.totalCount = total;
    context.photo = BatchRenameContext(first);
    fRenameWidget->setContext(context);
  }
  // The last rules applied, else the file's own name.
  HMRenameRules* rules = readBatchNameRules();
  if (!rules) {
    rules = new HMRenameRules();
    rules->setRename(QStringLiteral("{filename}"));
  }
  setRenameRules(rules);
  rules->Release();
  // Connected after the first fill, so the trace reports later changes and not the initial values.
  connect(fRenameWidget, &HMRenameWidget::paramsChanged, this, [this] {
    if (!HMUtils::startupTraceEnabled()) return;
    if (QSpinBox* start = fRenameWidget->startNumberBox(); start->isVisible())
      BatchRenameTrace(QStringLiteral("rename: field start ") + BatchRenameRect(start));
    BatchRenameTrace(QStringLiteral("rename: example ") + fRenameWidget->exampleText());
  });
  fRenameWidget->setFocus();
}

HMBatchRenameDialog::~HMBatchRenameDialog() = default;

int HMBatchRenameDialog::showBatchRenameDialog() { return exec(); }

void HMBatchRenameDialog::setRenameRules(HMRenameRules* rules) {
  if (!rules) return;
  // The editor is filled before the example is refreshed, since the example has to show the new
  // rules.
  fRenameWidget->fillParams(rules);
  fRenameWidget->updateExample();
}

QList<HMBatchRenameDialog::RenameEntry> HMBatchRenameDialog::namesFor(const QList<QStringList>& groups,
                                                                       HMRenameRules* rules, int* errorCount,
                                                                       QString* failed) {
  QList<RenameEntry> entries;
  *errorCount = 0;
  if (!rules) return entries;
  const QString pattern = rules->rename();
  HMRenameEngine engine;
  int total = 0;
  for (const QStringList& group : groups) total += int(group.size());
  // The total and the start number must be set before the first call of process.
  engine.mTotal = total;
  // The clamp repeats the one in readBatchNameRules because these rules come from the editor: a
  // start of 0 becomes 1.
  engine.mSequence.store(std::clamp(rules->sequenceStart(), 1, kBatchSequenceMax));
  for (const QStringList& group : groups) {
    for (const QString& from : group) {
      const QFileInfo info(from);
      const HMRenameEngine::RenameEngineContext context = BatchRenameContext(from);
      QString name;
      // A file without a name is counted and left out, and the loop goes on, so errorCount covers
      // all files. Code 1007 is not logged.
      if (const int rc = engine.process(pattern, name, context); rc != 0) {
        if (rc != 1007) QVLogUTF8("Batch rename: no name for %s (%d).\n", from.toUtf8().constData(), rc);
        // The failing field is looked up once, for the first file that fails, and only if the
        // caller asked for it.
        if (++*errorCount == 1 && failed) *failed = BatchRenameFailedField(engine, pattern, context);
        continue;
      }
      // suffix() is the part after the last dot, so "a.tar.gz" gives "gz". The template supplies
      // the rest of the name and the extension is added here.
      QString extension = info.suffix();
      // The extension's case is always set: "IMG.JPG" gets ".jpg" unless the rules ask for
      // capitals. A file without an extension gets no dot.
      extension = rules->capitalizeExtension() ? extension.toUpper() : extension.toLower();
      if (!extension.isEmpty()) name += QLatin1Char('.') + extension;
      // The target stays in the source file's folder, so the batch gives new names without meaning
      // to move files.
      entries.append({from, info.absolutePath() + QLatin1Char('/') + name});
    }
    // Advanced once per group, not per file, so the files of one group, such as a raw photo and
    // its JPEG, are named from the same sequence state.
    engine.advance();
  }
  return entries;
}

qint64 HMBatchRenameDialog::countDuplicates(const QList<RenameEntry>& entries) {
  QHash<QString, qint64> counts;
  for (const RenameEntry& entry : entries) ++counts[entry.path];
  qint64 pairs = 0;
  // A path used n times adds n * (n - 1): one use adds 0, two add 2 and three add 6. The sum is
  // therefore 0 exactly when all paths differ.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) pairs += it.value() * (it.value() - 1);
  return pairs;
}

HMBatchRenameDialog::Refusal HMBatchRenameDialog::check(const QList<RenameEntry>& entries) {
  // Duplicates are tested first, because the "exists" test below relies on the targets being
  // distinct.
  if (countDuplicates(entries) > 0) {
    QSet<QString> seen;
    QString name;
    for (const RenameEntry& entry : entries) {
      // The first path met a second time gives the name reported in the refusal.
      if (seen.contains(entry.path)) {
        name = QFileInfo(entry.path).fileName();
        break;
      }
      seen.insert(entry.path);
    }
    return {QStringLiteral("duplicate"), name,
            BatchRenameText("The renamed files would contain duplicate filenames.\n\nPlease choose different renaming rules.")};
  }
  // The present paths of all entries. A target found among them is not refused as existing, since
  // that file is being renamed too: a to b and b to c may go together. If b kept its name, b would
  // be a target twice and the duplicate test would have caught it.
  QSet<QString> current;
  for (const RenameEntry& entry : entries) current.insert(entry.from);
  QHash<QString, bool> writable;
  for (const RenameEntry& entry : entries) {
    const QString folder = QFileInfo(entry.from).absolutePath();
    // Taken relative to the folder rather than as the last path part, so a "/" that the template
    // put into the name stays in it and is refused below.
    const QString name = entry.path.startsWith(folder + QLatin1Char('/')) ? entry.path.mid(folder.size() + 1) : entry.path;
    if (BatchRenameUnsafe(name) || name.contains(QChar(0)))
      return {QStringLiteral("unsafe"), name,
              BatchRenameText("The name %1 cannot be used for a file.\n\nPlease choose different renaming rules.").arg(name)};
    // The limit counts UTF-8 bytes, not characters: 130 letters of two bytes each make 260, and
    // the message gives the excess of 5.
    if (const qsizetype bytes = name.toUtf8().size(); bytes > 255)
      return {QStringLiteral("length"), name,
              BatchRenameText("The destination file name exceeds the maximum size allowed by %1.").arg(bytes - 255)};
    // A file that keeps its path passes, because the item found there would be the file itself.
    if (entry.path != entry.from && !current.contains(entry.path) && HMFileUtils::taken(entry.path))
      return {QStringLiteral("exists"), name,
              BatchRenameText("An item with the name %1 already exists.\n\nPlease choose different renaming rules.").arg(name)};
    auto known = writable.find(folder);
    // The answer is kept per folder, so many files in one folder cost a single test.
    if (known == writable.end()) known = writable.insert(folder, HMUtils::isPathWriteable(folder));
    if (!known.value())
      return {QStringLiteral("permission"), name,
              BatchRenameText("The item %1 cannot be renamed.\n\nPlease verify you have permission to rename item.").arg(name)};
  }
  return {};
}

HMRenameRules* HMBatchRenameDialog::readBatchNameRules() {
  const QByteArray stored = HMSettings::sharedInstance()->batchSettings();
  // Null means that nothing is stored, and the constructor then starts from "{filename}". Stored
  // data that is too large or unreadable still gives a rules object.
  if (stored.isEmpty()) return nullptr;
  auto* rules = new HMRenameRules();
  // The limit is 1 << 20, or 1048576 bytes; anything larger is logged and not parsed.
  if (stored.size() > kBatchRulesMaxBytes)
    QVLogUTF8("Batch rename: stored rules of %lld bytes ignored (1001).\n", static_cast<long long>(stored.size()));
  else if (const int rc = rules->deserialize(stored); rc != 0)
    QVLogUTF8("Batch rename: stored rules unreadable (%d).\n", rc);
  // Runs on every path, so rules that failed to load also end with a start number of at least 1.
  rules->setSequenceStart(std::clamp(rules->sequenceStart(), 1, kBatchSequenceMax));
  return rules;
}

void HMBatchRenameDialog::persistBatchNameRules(HMRenameRules* rules) {
  if (!rules) return;
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBatchSettings(rules->serialize());
  // Written to disk at once, so the next dialog can start from these rules even after a restart.
  settings->saveToDisk();
}

void HMBatchRenameDialog::onApply() {
  // An empty template is ignored without a message, and the dialog stays open.
  if (fRenameWidget->getRenameText().isEmpty()) return;
  apply();
}

void HMBatchRenameDialog::apply() {
  HMRenameRules* rules = new HMRenameRules();
  // The rules are read afresh from the editor on each attempt, so changes made after a refusal
  // count.
  fRenameWidget->getParams(rules);
  int errors = 0;
  QString failed;
  const QList<RenameEntry> entries = namesFor(fGroups, rules, &errors, &failed);
  Refusal refusal;
  // Errors are tested before the empty list: when every file fails, the list is empty too and the
  // user must still get the message. One failing file is enough to refuse the whole batch.
  if (errors > 0) {
    refusal = {QStringLiteral("expand"), failed,
               BatchRenameText("The renaming rules give no name for %1 of the files (%2).").arg(errors).arg(failed)};
  } else if (entries.isEmpty()) {
    rules->Release();
    return;
  } else {
    refusal = check(entries);
  }
  if (refusal.refused()) {
    // Each way out of this method releases the rules once; here it happens before the message box,
    // which needs only the refusal.
    rules->Release();
    BatchRenameTrace(QStringLiteral("rename: refused %1 %2").arg(refusal.reason, refusal.name));
    QWidget* window = ZarvoMainWindow::activeWindow();
    ZarvoMessageBox::warning(window ? window : this, BatchRenameText("Cannot rename"), refusal.message);
    return;
  }
  // Set only after all checks have passed, so that whoever opened the dialog finds a complete,
  // checked list once it is accepted.
  fEntries = entries;
  persistBatchNameRules(rules);
  rules->Release();
  accept();
}

void HMBatchRenameDialog::keyPressEvent(QKeyEvent* event) {
  // Return and the keypad's Enter both apply. Other keys go to QDialog, where Escape closes the
  // dialog as rejected.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    onApply();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HMBatchRenameDialog::showEvent(QShowEvent* event) {
  // The base class goes first, because it can still place the dialog and the trace below reports
  // screen positions.
  QDialog::showEvent(event);
  if (!HMUtils::startupTraceEnabled()) return;
  int files = 0;
  for (const QStringList& group : fGroups) files += int(group.size());
  BatchRenameTrace(QStringLiteral("dialog: shown HMBatchRenameDialog %1").arg(files));
  // Test tooling: where the template field and the first number lie on the screen.
  BatchRenameTrace(QStringLiteral("rename: field template ") + BatchRenameRect(fRenameWidget->templateEdit()));
  // The number box is reported only while visible, as a hidden one has no useful place on the
  // screen.
  if (fRenameWidget->startNumberBox()->isVisible())
    BatchRenameTrace(QStringLiteral("rename: field start ") + BatchRenameRect(fRenameWidget->startNumberBox()));
  BatchRenameTrace(QStringLiteral("rename: example ") + fRenameWidget->exampleText());
}
