// The default content of the sandboxed build: its archive ("DevContent.zip" among the program's
// resources) unpacked into the product family's shared folder and its sample photos copied to
// Pictures, whenever the archive differs from the one installed last ("DefaultSettingsDate").
#pragma once

#include <QString>
#include <QThread>

class HMDefaultPresets : public QThread {
 public:
  HMDefaultPresets() = default;

  // Installs when the archive's time differs from the one stored (main thread): 0, or the
  // resources folder's lookup failure. The time is stored once an installation has unpacked
  // every entry; a failed one is tried again at the next start.
  int update();
  // Runs the installation on the thread behind the progress window; returns when it has ended.
  void install();
  // The results of the last installation's two steps.
  int extractResult() const { return fExtractResult; }
  int samplesResult() const { return fSamplesResult; }

  // The archive's entries unpacked through the core's checked extraction (names that leave the
  // target refused) into target: 0, or the first failure's code.
  static int extractArchive(const QString& archive, const QString& target);
  // Copies the files of samples (its tree) into pictures, never over a file there: 0, or the
  // first failure's code.
  static int copySamples(const QString& samples, const QString& pictures);

  // Tests: the resources folder looked in (empty: the program's own).
  static void setResourcesFolderForTesting(const QString& folder);

 protected:
  void run() override;

 private:
  int extractDefaultPresets();
  int copyZarvoSamples();

  QString fArchive;
  int fExtractResult = 0;
  int fSamplesResult = 0;
  int fHandle = 0;
};
