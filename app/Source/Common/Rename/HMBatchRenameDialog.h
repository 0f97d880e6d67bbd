// The dialog that renames several selected files in one step from a naming template: every file's
// new name made and checked before anything moves, a raw and its JPEG twin one number.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class HMRenameRules;
class HMRenameWidget;
class QKeyEvent;
class QShowEvent;

class HMBatchRenameDialog : public QDialog {
  Q_OBJECT

 public:
  // One file's rename: its current path and its new full path (same folder).
  struct RenameEntry {
    QString from;
    QString path;
  };
  // What the checks found: nothing (empty reason), or the trace's reason (duplicate, exists,
  // length, unsafe, permission, expand) with the message for the user.
  struct Refusal {
    QString reason;
    QString name;
    QString message;
    bool refused() const { return !reason.isEmpty(); }
  };

  // groups: the selected files in the selection's order, split into the groups that share one
  // number (a raw with the JPEG twin shot with it), each group's photo first.
  HMBatchRenameDialog(QWidget* parent, const QList<QStringList>& groups);
  ~HMBatchRenameDialog() override;

  // Runs modally: 1 after a successful apply, 0 otherwise.
  int showBatchRenameDialog();
  // The new path of every selected file after a successful apply (empty before), in the order of
  // the groups' files.
  QList<RenameEntry> renamed() const { return fEntries; }
  HMRenameWidget* renameWidget() const { return fRenameWidget; }
  void setRenameRules(HMRenameRules* rules);

  // The names the rules give every file of groups, without a window: the template expanded per
  // file with one number per group, the extension (each file's own) in the rules' case. The total
  // tokens count every file. A file whose template fails is left out: errorCount of them, the
  // first failing token in *failed.
  static QList<RenameEntry> namesFor(const QList<QStringList>& groups, HMRenameRules* rules, int* errorCount,
                                     QString* failed);
  // The first reason the entries cannot be used, checked before any file moves: two files given
  // one name, a name that is not a file's name in its folder, longer than the file system takes,
  // taken by a file that is not renamed here, or in a folder this user cannot write.
  static Refusal check(const QList<RenameEntry>& entries);
  // Ordered pairs of different entries with one new path (two equal paths count 2), counted by hash.
  static qint64 countDuplicates(const QList<RenameEntry>& entries);
  // The last rules applied, stored in the settings (null when none are; the caller releases).
  static HMRenameRules* readBatchNameRules();
  static void persistBatchNameRules(HMRenameRules* rules);

  // Apply: the names made and checked; a refusal is told and the dialog stays open.
  void apply();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void onApply();
  QList<QStringList> fGroups;
  QList<RenameEntry> fEntries;
  HMRenameWidget* fRenameWidget = nullptr;
  bool fRulesRead = false;
};
