// The shortcut list.
#include "QVShortcutsDlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "IQVDialogSettings.h"
#include "QVShortcutManager.h"
#include "ZarvoToolButton.h"

namespace {

// A menu entry's or button's text as the user reads it: no mnemonic marks.
QString ShortcutsDlgPlainText(QString text) {
  const QChar kept(1);
  text.replace(QLatin1String("&&"), QString(kept));
  text.remove(QLatin1Char('&'));
  text.replace(kept, QLatin1Char('&'));
  return text;
}

}  // namespace

QVShortcutsDlg::QVShortcutsDlg(IQVDialogSettings* settings, QWidget* parent) : QDialog(parent), fSettings(settings) {
  setObjectName(QStringLiteral("QVShortcutsDlg"));
  setWindowTitle(tr("Keyboard Shortcuts"));
  auto* layout = new QVBoxLayout(this);
  fTree = new QTreeWidget(this);
  fTree->setColumnCount(2);
  fTree->setHeaderLabels({tr("Command"), tr("Shortcut")});
  fTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(fTree);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 600);
  fill();
  if (fSettings) fSettings->restoreGeometry(this);
}

QVShortcutsDlg::~QVShortcutsDlg() = default;

void QVShortcutsDlg::fill() {
  QVShortcutManager* manager = QVShortcutManager::instance();
  const auto add = [this](QTreeWidgetItem* parent, const QString& group, const QString& name,
                          const QKeySequence& sequence) {
    const Row row{group, name, sequence.toString(QKeySequence::NativeText)};
    fRows.append(row);
    new QTreeWidgetItem(parent, {row.name, row.sequence});
  };
  for (QMenu* menu : manager->registeredMenus()) {
    const QString group = ShortcutsDlgPlainText(menu->title());
    auto* top = new QTreeWidgetItem(fTree, {group});
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action->menu()) continue;
      add(top, group, ShortcutsDlgPlainText(action->text()), action->shortcut());
    }
  }
  const QList<ZarvoToolButton*> buttons = manager->registeredButtons();
  if (!buttons.isEmpty()) {
    const QString group = tr("Tools");
    auto* top = new QTreeWidgetItem(fTree, {group});
    for (ZarvoToolButton* button : buttons) {
      QString name = button->toolTip();
      if (name.isEmpty()) name = button->text();
      if (name.isEmpty()) name = button->objectName();
      add(top, group, ShortcutsDlgPlainText(name), button->shortcut());
    }
  }
  fTree->expandAll();
}

void QVShortcutsDlg::done(int result) {
  if (fSettings) fSettings->saveGeometry(this);
  QDialog::done(result);
}
