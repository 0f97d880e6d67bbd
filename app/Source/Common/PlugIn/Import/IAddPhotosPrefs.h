// The interface state of the import dialog and its panes (window size, splitter, pane choices),
// read and written by section and key, whatever keeps it.
#pragma once

#include <QString>
#include <QVariant>

class IAddPhotosPrefs {
 public:
  // The sections, one per writer: the dialog, then its panes.
  static inline const QString kDialog = QStringLiteral("dialog");
  static inline const QString kDestination = QStringLiteral("destination");
  static inline const QString kMetadata = QStringLiteral("metadata");
  static inline const QString kCaptureDate = QStringLiteral("capture_date");
  static inline const QString kNdePreset = QStringLiteral("nde_preset");
  static inline const QString kRename = QStringLiteral("rename");

  virtual ~IAddPhotosPrefs() = default;

  // Fills value (cleared first) when the section holds the key: true; otherwise false.
  virtual bool get(const QString& section, const QString& key, QVariant& value) = 0;
  virtual void set(const QString& section, const QString& key, const QVariant& value) = 0;
};
