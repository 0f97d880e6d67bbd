// The colour table filter "QVCoreFilterColorTable" of a LUT bundle: which table of the colour
// table collection it applies (found through the application's finder) and the table read.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QVCoreStackItem;
struct QVStackColorTable;

class QVCoreFilterColorTable {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterColorTable";
  // The application's road to its colour table collection: the file of the table of that
  // category, name and side; false when the collection holds none.
  using Finder = std::function<bool(const QString& category, const QString& name, bool user, QString& path)>;
  static void setFinder(Finder finder);
  static bool find(const QString& category, const QString& name, bool user, QString& path);

  // The item's chosen table ("ColorTableCategory", "ColorTableName", "ColorTableUser").
  static QString category(const QVCoreStackItem* item);
  static QString name(const QVCoreStackItem* item);
  static bool user(const QVCoreStackItem* item);
  // The chosen table read: 0 and *out; 1005 for a name the collection no longer holds or a file
  // that is refused (one log line, *why says why); an item without a name gives 0 and no table.
  static int loadTable(const QVCoreStackItem* item, std::shared_ptr<const QVStackColorTable>& out,
                       QString* why = nullptr);
  // Whether the table of that category, name and side can be used: 0, or 1005 with *why.
  static int check(const QString& category, const QString& name, bool user, QString* why = nullptr);
  // Whether a table's text (".3dl" when threeDL, else ".cube") is one the filter can apply, read
  // by the parser the filter reads tables with: 0, or 1005 with *why.
  static int checkText(const QByteArray& text, bool threeDL, QString* why = nullptr);
};
