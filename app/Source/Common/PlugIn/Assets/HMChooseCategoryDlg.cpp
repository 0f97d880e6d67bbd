// The choice of an extras import's category.
#include "HMChooseCategoryDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include "HMCategoryNameDlg.h"
#include "QVNaturalStringCompare.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoMessageBox.h"

namespace {
// Offers the categories in a combo box whose first two rows are fixed: row 0 makes a new category
// and row 1 is a separator, so real categories start at row 2. initialize() fills the box and
// run() shows it. Choosing row 0 fires the index slot, which asks for a name, makes the folder,
// adds and selects the entry and emits categoryAdded(). fLastIndex remembers the last row other
// than 0, so a cancelled or failed attempt can return to it.
constexpr int kFirstCategory = 2;
}  // namespace

HMChooseCategoryDlg::HMChooseCategoryDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("HMChooseCategoryDlg"));
  setWindowTitle(tr("Choose Category"));
  resize(268, 84);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  const QMargins margins = layout->contentsMargins();
  layout->setContentsMargins(12, 12, 12, margins.bottom());
  fPopup = new QComboBox(this);
  fPopup->setObjectName(QStringLiteral("popupCategory"));
  layout->addWidget(fPopup);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &HMChooseCategoryDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connects on_popupCategory_currentIndexChanged() by name, so the combo box must already be a
  // child named "popupCategory"; renaming either one breaks the link.
  QMetaObject::connectSlotsByName(this);
}

QString HMChooseCategoryDlg::run(const QString& topic, const QStringList& categories, const QString& selected,
                                 const QString& folder, const QString& suggested) {
  initialize(topic, categories, selected, folder, suggested);
  return exec() == QDialog::Accepted ? fPopup->currentText() : QString();
}

void HMChooseCategoryDlg::initialize(const QString& topic, const QStringList& categories, const QString& selected,
                                     const QString& folder, const QString& suggested) {
  fFolder = folder;
  fTopic = topic;
  fSuggested = suggested;
  fLastIndex = 0;
  // The first category, unless selected is found below: among A, B and C with B selected, i is 1
  // and current becomes 3.
  int current = kFirstCategory;
  {
    // The first entry added to an empty combo box becomes current. Unblocked, that would reach the
    // slot as a choice of row 0 and open the name dialog during filling.
    QVQtSignalBlocker blocked({fPopup});
    fPopup->clear();
    fPopup->addItem(tr("Add Category..."));
    fPopup->insertSeparator(1);
    for (int i = 0; i < categories.size(); ++i) {
      fPopup->addItem(categories[i]);
      if (categories[i] == selected) current = kFirstCategory + i;
    }
    // Takes back the automatic choice of row 0. With no categories the box then stays without a
    // choice, and accept() finds an empty text.
    fPopup->setCurrentIndex(-1);
  }
  // Without categories there is no entry to make current.
  if (current < fPopup->count()) fPopup->setCurrentIndex(current);
}

// Counts on initialize() having put the two fixed rows in.
int HMChooseCategoryDlg::categoryCount() const { return fPopup->count() - kFirstCategory; }

int HMChooseCategoryDlg::insertSorted(const QString& name) {
  // An insertion above the current entry shifts the current index, which Qt would report as a
  // change.
  QVQtSignalBlocker blocked({fPopup});
  for (int i = kFirstCategory; i < fPopup->count(); ++i) {
    // The first entry that sorts after name gives the place: "Set 3" goes between "Set 2" and "Set
    // 10". An equal name would go behind the one already there.
    if (NaturalStringCompare(name, fPopup->itemText(i), Qt::CaseInsensitive) < 0) {
      fPopup->insertItem(i, name);
      return i;
    }
  }
  fPopup->addItem(name);
  return fPopup->count() - 1;
}

// The search covers the fixed rows too, so 0 means either no match or the text of "Add
// Category..."; callers compare the result with kFirstCategory. The separator's text is empty, so
// an empty name must be ruled out beforehand.
int HMChooseCategoryDlg::indexOfText(const QString& name) const {
  for (int i = 0; i < fPopup->count(); ++i)
    if (fPopup->itemText(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

void HMChooseCategoryDlg::accept() {
  if (fPopup->currentText().isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Choose Category"), tr("A category needs to be created or chosen before continuing."),
                             QMessageBox::Ok);
    return;
  }
  QDialog::accept();
}

void HMChooseCategoryDlg::on_popupCategory_currentIndexChanged(int index) {
  if (index != 0) {
    fLastIndex = index;
    return;
  }
  // Back to where the user was, signals blocked so the last index stays.
  const auto back = [this] {
    QVQtSignalBlocker blocked({fPopup});
    // With no earlier category the index becomes -1, not 0: row 0 has a text, and accept() would
    // take "Add Category..." for a category.
    fPopup->setCurrentIndex(fLastIndex >= kFirstCategory ? fLastIndex : -1);
  };
  HMCategoryNameDlg ask(this);
  QString name;
  if (!ask.run(fSuggested, name)) {
    back();
    return;
  }
  name = name.trimmed();
  // "." and ".." name folders that exist anywhere, and a slash would reach into another folder.
  // The dialog's validator stops a typed slash, but a runner set in its place can return any text.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/')) {
    back();
    return;
  }
  // A listed category of that name, whatever its case, is chosen; a folder of that name that is
  // not listed is no category to make.
  const int listed = indexOfText(name);
  if (listed >= kFirstCategory) {
    // Enters this slot again with a row of 2 or more, which only records it in fLastIndex.
    fPopup->setCurrentIndex(listed);
    return;
  }
  const QDir folder(fFolder);
  if (folder.exists(name)) {
    back();
    return;
  }
  // An empty folder is refused because QDir would take it for the current directory. mkpath()
  // comes first, as the kind's folder may not exist yet and mkdir() makes a single level only.
  if (fFolder.isEmpty() || !QDir().mkpath(fFolder) || !folder.mkdir(name)) {
    back();
    return;
  }
  // Only the owner gets access; on a folder the execute right is what allows entering it.
  QFile::setPermissions(folder.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  fPopup->setCurrentIndex(insertSorted(name));
  // Sent last, when the folder exists and its entry is already the current one.
  emit categoryAdded(fTopic, name);
}
