// The dialog that lists catalogued folders gone from disk and lets the user point each at its new
// place ("Locate...") or take it out of the catalogue ("❌"); "Done" is the only way out.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QFont;
class QKeyEvent;
class QTableWidget;
class QVExploreFolder;
class QVExploreService;
class ZarvoButton;

class HMMissingFoldersDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMMissingFoldersDlg(QWidget* parent);

  // Fills the table with the folders (kept alive by the caller), "Done" disabled until every row
  // is handled unless allowEarlyDone or the list is empty, and runs the dialog modally.
  void run(QVExploreService* service, bool allowEarlyDone, const QList<QVExploreFolder*>& folders);
  // Fills the table as run does without running the dialog (tests, and run itself).
  void fill(QVExploreService* service, bool allowEarlyDone, const QList<QVExploreFolder*>& folders);

  // Why a chosen folder cannot be a missing folder's new place (empty when it can): not a folder,
  // reached through a link that leads out of the chosen tree, or not readable.
  static QString locationProblem(const QString& path);

  QTableWidget* table() const { return mMissingTable; }
  ZarvoButton* doneButton() const { return mDone; }
  int handledRows() const { return mHandled; }
  // A row's mark: remove (its button), located (once found): the coloured sign where the font
  // draws it, else a plain one of the same meaning (never a blank box).
  enum class Mark { kRemove, kLocated };
  static QString markText(Mark mark, const QFont& font);
  // Tests: the folder chooser's answer (empty: cancelled); empty shows the chooser.
  static std::function<QString()> sChooseHook;

 public slots:
  void onDone();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void locate(int row, QAbstractButton* locateButton, QAbstractButton* mark, QVExploreFolder* folder);
  void remove(int row, QAbstractButton* locateButton, QAbstractButton* mark, QVExploreFolder* folder);
  void handled(QAbstractButton* locateButton, QAbstractButton* mark, const QString& markText);

  QVExploreService* mService = nullptr;
  QList<QVExploreFolder*> mFolders;
  bool mAllowEarlyDone = false;
  int mHandled = 0;
  QTableWidget* mMissingTable = nullptr;
  ZarvoButton* mDone = nullptr;
};
