// The import dialog as its source browsers see it: told when the check marks change, asked for
// its two source options, and handed the status of a source that could not be read.
#pragma once

class IBRImportDialogController {
 public:
  virtual ~IBRImportDialogController() = default;

  // After every change of check marks and after the grid was filled: the count is read again.
  virtual void countOrDownloadSelectionChanged() = 0;
  virtual bool isIncludeSubfoldersSelected() = 0;
  virtual bool isDoNotImportDuplicatesSelected() = 0;
  // The source could not be read (or its reading was cancelled: 1007): the dialog lets it go.
  virtual void cancelLoadingSource(int status) = 0;
};
