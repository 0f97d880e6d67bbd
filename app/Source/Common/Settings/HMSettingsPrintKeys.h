// The key table of the print dialog's remembered printer and pane flags: direct keys at the
// top level of the store (the per-printer records have accessors of their own).
#pragma once

// Direct rows as in HMSettingsToolKeys.h.
#define HM_SETTINGS_PRINT_DIRECT_KEYS(X)                                                                  \
  X(String, printGroupName, setPrintGroupName, "PrintGroupNameV2", QString())                             \
  X(Bool, printPrinterPaneExpanded, setPrinterPaneExpanded, "PrintAreaPrinterPaneExpanded", true)         \
  X(Bool, printPrintAreaPaneExpanded, setPrintAreaPaneExpanded, "PrintAreaPrintAreaPaneExpanded", true)   \
  X(Bool, printAreaCustomExpanded, setPrintAreaCustomExpanded, "PrintAreaCustomExpanded", false)          \
  X(Bool, printWatermarkPaneExpanded, setPrintWatermarkPaneExpanded, "PrintWatermarkPaneExpanded", false) \
  X(Bool, printSharpeningPaneExpanded, setPrintSharpeningPaneExpanded, "PrintSharpeningPaneExpanded", false)
