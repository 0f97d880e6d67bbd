// The column of older naming rule rows: rows added after one another and taken away (the last one
// stays), their rules handed out, and the sample name they give.
#include "HMRenameFileRuleContainer.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "HMBatchNameRule.h"
#include "QVExploreKey.h"
#include "ZarvoLabel.h"

// Keeps a list of row widgets in step with the layout of a frame found by object name, and turns
// the rows' rules into lists, an array and a sample name. Rows come in through insertNameEditor,
// whether from stored dictionaries, given rules or a signal of a row, and go out through the index
// form of removeNameEditor. The order of fEditors is the order in which the rules are handed out
// and the sample name is built. Row signals lead to ruleChanged, which rebuilds the preview and
// then emits changed. The frame has to exist below this widget before rows are added.
HMRenameFileRuleContainer::HMRenameFileRuleContainer(QWidget* parent) : QWidget(parent) {}

// Looked up on each call and not kept, so the host may make the frame after this object; null
// until then.
QFrame* HMRenameFileRuleContainer::frame() const { return findChild<QFrame*>(fEditorFrameName); }

QLabel* HMRenameFileRuleContainer::previewLabel() const { return findChild<QLabel*>(fPreviewLabelName); }

// Rows already present stay, and the new ones are appended after them.
void HMRenameFileRuleContainer::initializeFileRuleContainer(CFArrayRef dictionaries) {
  const CFIndex count = dictionaries ? CFArrayGetCount(dictionaries) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    const void* value = CFArrayGetValueAtIndex(dictionaries, i);
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
    rule->load(static_cast<CFDictionaryRef>(value));
    if (HMBatchNameEditor* row = insertNameEditor(-1)) row->load(rule.get());
  }
  // Tests the rows made, not the count given: an array holding only entries of other types also
  // ends with one default row.
  if (fEditors.isEmpty()) {
    QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
    if (HMBatchNameEditor* row = insertNameEditor(-1)) row->load(rule.get());
  }
  ruleChanged();
}

void HMRenameFileRuleContainer::initializeFileRuleContainer(const QList<HMBatchNameRule*>& rules) {
  for (HMBatchNameRule* rule : rules)
    if (HMBatchNameEditor* row = insertNameEditor(-1)) row->load(rule);
  if (rules.isEmpty()) {
    QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
    if (HMBatchNameEditor* row = insertNameEditor(-1)) row->load(rule.get());
  }
  ruleChanged();
}

HMBatchNameEditor* HMRenameFileRuleContainer::insertNameEditor(int position) {
  QFrame* holder = frame();
  if (!holder) return nullptr;
  auto* row = new HMBatchNameEditor(holder, fSkin);
  connect(row, &HMBatchNameEditor::insertAfterNameEditor, this,
          qOverload<HMBatchNameEditor*>(&HMRenameFileRuleContainer::insertAfterNameEditor));
  // removeNameEditor has two overloads; the one taking a row is picked because it keeps the last
  // row, which the index form does not.
  connect(row, &HMBatchNameEditor::removeNameEditor, this,
          qOverload<HMBatchNameEditor*>(&HMRenameFileRuleContainer::removeNameEditor));
  connect(row, &HMBatchNameEditor::ruleChanged, this, &HMRenameFileRuleContainer::ruleChanged);
  // Null when the frame has a layout of another kind; a row then goes to that layout's end,
  // whatever its position in fEditors.
  auto* layout = qobject_cast<QVBoxLayout*>(holder->layout());
  if (!holder->layout()) {
    layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  if (position < 0 || position > fEditors.size()) {
    holder->layout()->addWidget(row);
    fEditors.append(row);
  } else {
    // One index serves both the layout and fEditors, so the two agree as long as the layout holds
    // nothing but the rows.
    if (layout)
      layout->insertWidget(position, row);
    else
      holder->layout()->addWidget(row);
    fEditors.insert(position, row);
  }
  row->show();
  holder->resize(holder->width(), holder->height() + row->height());
  row->update();
  // Only the count is announced here. Callers run ruleChanged themselves once the row has its
  // rule, so the preview is not built from a half-filled column.
  emit ruleCountChanged(int(fEditors.size()));
  return row;
}

void HMRenameFileRuleContainer::removeNameEditor(int index, bool notify) {
  if (index < 0 || index >= fEditors.size()) return;
  QFrame* holder = frame();
  if (!holder) return;
  // The row leaves the list and is hidden but not deleted; it stays a child of the frame. This can
  // run inside a signal sent by that same row, where deleting it at once would pull it away from
  // under its own call.
  HMBatchNameEditor* row = fEditors.takeAt(index);
  if (holder->layout()) holder->layout()->removeWidget(row);
  row->hide();
  holder->resize(holder->width(), std::max(0, holder->height() - row->height()));
  holder->update();
  if (notify) emit changed();
}

void HMRenameFileRuleContainer::removeNameEditor(HMBatchNameEditor* editor) {
  if (fEditors.size() <= 1) return;
  const int position = nameEditorPosition(editor);
  if (position < 0) return;
  // Listeners get changed twice: here, with the preview still old, and again from ruleChanged.
  removeNameEditor(position, true);
  ruleChanged();
  emit ruleCountChanged(int(fEditors.size()));
}

void HMRenameFileRuleContainer::insertAfterNameEditor(HMBatchNameEditor* editor) {
  const int position = nameEditorPosition(editor);
  if (position < 0) return;
  insertNameEditor(position + 1);
  ruleChanged();
}

int HMRenameFileRuleContainer::nameEditorPosition(HMBatchNameEditor* editor) const {
  return editor ? int(fEditors.indexOf(editor)) : -1;
}

void HMRenameFileRuleContainer::clear() {
  const QList<HMBatchNameEditor*> rows = fEditors;
  // From last to first, so each index still holds as the list shrinks: 2, 1, 0 for three rows.
  // Passing false leaves ruleChanged to emit changed once for them all.
  for (int i = int(rows.size()) - 1; i >= 0; --i) removeNameEditor(i, false);
  ruleChanged();
  emit ruleCountChanged(int(fEditors.size()));
}

CFArrayRef HMRenameFileRuleContainer::nameRulesCopy() const {
  // The array is new but its entries are the rows' own rules; makeNameRules gives detached copies.
  CFMutableArrayRef rules = CFArrayCreateMutable(nullptr, fEditors.size(), &CBaseCore::sArrayCallbacks);
  for (HMBatchNameEditor* row : fEditors) CFArrayAppendValue(rules, row->rule());
  return rules;
}

void HMRenameFileRuleContainer::makeNameRules(QList<HMBatchNameRule*>& rules) const {
  rules.clear();
  for (HMBatchNameEditor* row : fEditors) rules.append(row->rule()->makeCopy());
}

void HMRenameFileRuleContainer::getNameRules(QList<HMBatchNameRule*>& rules) const {
  // Clearing drops pointers without releasing them, so a caller reusing the list has to release
  // the earlier references first.
  rules.clear();
  for (HMBatchNameEditor* row : fEditors) {
    row->rule()->AddRef();
    rules.append(row->rule());
  }
}

bool HMRenameFileRuleContainer::nameEditorUsesFilename(CFArrayRef rules) {
  const CFIndex count = rules ? CFArrayGetCount(rules) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    // The cast is unchecked: the array must hold rule objects, as nameRulesCopy makes it, not the
    // dictionaries that initializeFileRuleContainer takes.
    const auto* rule = static_cast<const HMBatchNameRule*>(CFArrayGetValueAtIndex(rules, i));
    if (rule && rule->type() == HMBatchNameRule::kCurrentName) return true;
  }
  return false;
}

void HMRenameFileRuleContainer::setPath(const QString& path) {
  fPath = path;
  // The path shares the label with the sample name, so the next ruleChanged replaces it.
  setLabelElidedText(previewLabel(), path);
}

void HMRenameFileRuleContainer::setLabelElidedText(QLabel* label, const QString& text) {
  if (!label) return;
  // The kit's label elides in the middle as its width changes; another label shows the whole text.
  if (auto* elided = qobject_cast<ZarvoLabel*>(label))
    elided->setElidedText(text, Qt::ElideMiddle);
  else
    label->setText(text);
}

void HMRenameFileRuleContainer::ruleChanged() {
  // Borrowed pointers, with no reference added; the list is used only within this call.
  QList<HMBatchNameRule*> rules;
  for (HMBatchNameEditor* row : fEditors) rules.append(row->rule());
  const QString name = HMBatchNameRule::createNameFromRules(QCoreApplication::translate("HMRenameFileRuleContainer", "MyFile"),
                                                             QVExploreKey(), rules, true, true);
  setLabelElidedText(previewLabel(), name);
  emit changed();
}
