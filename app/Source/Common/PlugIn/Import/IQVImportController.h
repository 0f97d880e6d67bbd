// A source browser as the import dialog drives it: the count of items checked for import, all or
// none checked, the duplicates filter, the source's subfolders, and the end of its showing.
#pragma once

class IQVImportController {
 public:
  virtual ~IQVImportController() = default;

  // The items checked for import.
  virtual int selectImportCount() = 0;
  virtual void selectImportAll() = 0;
  virtual void selectImportNone() = 0;
  // The items imported before unchecked (on) or checked again (off).
  virtual void doNotImportDuplicates(bool skip) = 0;
  virtual void shutdown() = 0;
  // The source shown again with or without its subfolders.
  virtual void includeSubfolders(bool include) = 0;
};
