// A sharing service as the plug-in framework offers it: a reference-counted object with a name
// and an icon that says whether it can take a number of images and shares a text with files.
// The operating system's services are KTZMacShareService; this platform's are the program's own.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>

struct __CFURL;

class KTZShareService {
 public:
  KTZShareService(const QString& name, const QImage& icon) : fName(name), fIcon(icon) {}
  KTZShareService(const KTZShareService&) = delete;
  KTZShareService& operator=(const KTZShareService&) = delete;

  void retain() { fRefs.fetch_add(1); }
  void release() {
    if (fRefs.fetch_sub(1) == 1) delete this;
  }
  int refCount() const { return fRefs.load(); }

  QString name() const { return fName; }
  QImage image() const { return fIcon; }
  // Whether the service takes that many images.
  virtual bool canShare(int count) const = 0;
  // Hands the text and the files over; the service reports through the share manager's signals.
  virtual void share(const QString& text, const QList<const __CFURL*>& urls) = 0;
  // Whether the files must outlive the share (an application reads them later): they are then
  // left to the next start's clean-up of the scratch folder.
  virtual bool keepsFiles() const { return false; }

 protected:
  virtual ~KTZShareService() = default;

 private:
  std::atomic<int> fRefs{1};
  QString fName;
  QImage fIcon;
};

// The operating system's kind of service, the only kind the host's share menu lists.
class KTZMacShareService : public KTZShareService {
 public:
  using KTZShareService::KTZShareService;
};
