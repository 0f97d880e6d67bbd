// A client of the preview service: told of finished and failed previews on the service's
// threads. The base holds the client id the service assigns (-1 until then) and a name.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

#include "QVPreviewSvcInfo.h"

class IPreviewSvcListener {
 public:
  explicit IPreviewSvcListener(const QString& name = QString()) : fPreviewClientName(name) {}
  virtual ~IPreviewSvcListener() = default;
  virtual void previewReady(const QVPreviewSvcInfo& info) = 0;
  virtual void previewError(const QVPreviewSvcInfo& info) = 0;

  int32_t previewClientID() const { return fPreviewClientID.load(); }
  void setPreviewClientID(int32_t id) { fPreviewClientID.store(id); }
  QString previewClientName() const { return fPreviewClientName; }

 private:
  std::atomic<int32_t> fPreviewClientID{-1};
  QString fPreviewClientName;
};
