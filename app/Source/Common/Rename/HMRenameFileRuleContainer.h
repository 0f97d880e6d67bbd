// A column of older naming rule rows, never fewer than one once filled, with the name they give a
// sample file shown under them; the host gives it the frame for the rows and the preview label.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <CoreFoundation/CFArray.h>

#include "HMBatchNameEditor.h"

class HMBatchNameRule;
class QFrame;
class QLabel;

class HMRenameFileRuleContainer : public QWidget {
  Q_OBJECT

 public:
  explicit HMRenameFileRuleContainer(QWidget* parent);

  // Rows from stored rule dictionaries, or from rules; none gives one "Current Name" row.
  void initializeFileRuleContainer(CFArrayRef dictionaries);
  void initializeFileRuleContainer(const QList<HMBatchNameRule*>& rules);
  // A new row at position (appended when negative); null without the rows' frame.
  HMBatchNameEditor* insertNameEditor(int position);
  void removeNameEditor(int index, bool notify);
  int nameEditorPosition(HMBatchNameEditor* editor) const;
  void clear();
  QList<HMBatchNameEditor*> editors() const { return fEditors; }
  // The rows' rules: an array holding a reference to each (the caller releases it), copies the
  // caller owns, or the rows' own rules with one reference more each.
  CFArrayRef nameRulesCopy() const;
  void makeNameRules(QList<HMBatchNameRule*>& rules) const;
  void getNameRules(QList<HMBatchNameRule*>& rules) const;
  // Whether a rule of the array is a current-name rule.
  static bool nameEditorUsesFilename(CFArrayRef rules);
  void setPath(const QString& path);
  const QString& path() const { return fPath; }
  static void setLabelElidedText(QLabel* label, const QString& text);
  // The column has no upper limit of rows.
  void updateNameEditorAddState() {}

 signals:
  void ruleCountChanged(int count);
  void changed();

 public slots:
  void insertAfterNameEditor(HMBatchNameEditor* editor);
  void removeNameEditor(HMBatchNameEditor* editor);
  // The preview of the sample name, then changed().
  void ruleChanged();

 private:
  QFrame* frame() const;
  QLabel* previewLabel() const;
  QString fPath;
  QList<HMBatchNameEditor*> fEditors;
  QString fPreviewLabelName = QStringLiteral("labelFileNamePreview");
  QString fEditorFrameName = QStringLiteral("frameNameEditor");
  HMRenameContainerSkin fSkin = kRenameSkinFull;
};
