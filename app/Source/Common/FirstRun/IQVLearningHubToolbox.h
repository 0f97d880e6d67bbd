// What the learning-hub window asks of the application's toolbox: the address to show and
// whether an address can be reached.
#pragma once

#include <QString>
#include <QUrl>

class IQVLearningHubToolbox {
 public:
  virtual QUrl getLearningHubUrl() = 0;
  virtual bool isUrlReachable(const QString& address) = 0;
  virtual ~IQVLearningHubToolbox() = default;
};
