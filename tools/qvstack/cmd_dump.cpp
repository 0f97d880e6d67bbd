// qvstack dump: a settings archive's groups, bundles, items and values as JSON, read through the
// model (a stack with the archive loaded), so what it shows is what a render would use.
#include <QFile>
#include <QJsonArray>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"

namespace qvstack {

namespace {

QJsonValue JSONValue(CFTypeRef value) {
  if (!value) return QJsonValue();
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFBooleanGetTypeID()) return bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) {
    double number = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
  }
  if (type == CFStringGetTypeID()) return QVQtCF::toQString(value);
  if (type == CFArrayGetTypeID()) {
    QJsonArray array;
    for (CFIndex i = 0; i < CFArrayGetCount(static_cast<CFArrayRef>(value)); ++i)
      array.append(JSONValue(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), i)));
    return array;
  }
  if (type == CFDictionaryGetTypeID()) {
    QJsonObject object;
    CFDictionaryRef dict = static_cast<CFDictionaryRef>(value);
    const CFIndex count = CFDictionaryGetCount(dict);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) object.insert(QVQtCF::toQString(keys[size_t(i)]), JSONValue(values[size_t(i)]));
    return object;
  }
  return QStringLiteral("<data>");
}

}  // namespace

int DumpCommand(const QStringList& args) {
  if (args.size() != 1) return Fail(QStringLiteral("dump S.plist"), 1006);
  QFile file(args[0]);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + args[0], 1059);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(file.read(PCStackArchive::kMaxArchiveBytes + 1)));
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  stack->configureModel();
  if (int err = stack->loadArchive(data.get())) return Fail(QStringLiteral("the archive does not load"), err);
  QJsonArray groups;
  for (int g = 0; g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    QJsonArray bundles;
    for (int b = 0; b < group->numBundles(); ++b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      QJsonObject entry{{"classID", bundle->classID()}, {"enabled", bundle->enabled()}};
      if (bundle->isOpaque()) {
        entry.insert("kept", true);  // a kind this model does not know, kept as read
      } else {
        QJsonObject items;
        for (int i = 0; i < bundle->numStackItems(); ++i) {
          QVQtCF::Ref<CFDictionaryRef> info(bundle->stackItemAtIndex(i)->createInfo());
          items.insert(bundle->stackItemAtIndex(i)->classID(), JSONValue(info.get()));
        }
        entry.insert("items", items);
        if (bundle->stateItem()) {
          QVQtCF::Ref<CFDictionaryRef> state(bundle->stateItem()->createInfo());
          entry.insert("state", JSONValue(state.get()));
        }
      }
      bundles.append(entry);
    }
    groups.append(QJsonObject{{"classID", group->classID()}, {"enabled", group->enabled()}, {"bundles", bundles}});
  }
  Print(QJsonObject{{"orientation", int(stack->orientation())}, {"groups", groups}});
  return 0;
}

}  // namespace qvstack
