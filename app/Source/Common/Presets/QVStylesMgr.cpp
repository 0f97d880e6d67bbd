// The styles manager: a preset-service category of user styles and its menu.
#include "QVStylesMgr.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUuid>

#include "IQVStyleMgrDelegate.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

const QString kUpdateCommand = QStringLiteral("update_style_menu_command");
const QString kSaveCommand = QStringLiteral("save_style_menu_command");
const QString kDeleteCommand = QStringLiteral("delete_style_menu_command");

int StylesLog(int err, int line) {
  if (err != 0) QVLogUTF8("Event (%d) on line %d of %s", err, line, "QVStylesMgr.cpp");
  return err;
}

}  // namespace

QVStylesMgr::QVStylesMgr(QObject* parent) : QObject(parent) {}

QVStylesMgr::~QVStylesMgr() = default;

int QVStylesMgr::initialize(IQVStyleMgrDelegate* delegate, const QVStyleMgrSetupInfo& setup) {
  fDelegate = delegate;
  fSetup = setup;
  if (setup.categoryKey.isEmpty()) return StylesLog(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  QVNDPresetCategory* category = nullptr;
  if (const int err =
          service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, setup.categoryKey, setup.pluginID, category))
    return StylesLog(err, __LINE__);
  if (category) {
    category->Release();
    return 0;
  }
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  made->setUuid(setup.categoryKey);
  made->setName(setup.categoryName);
  made->setVisibleToUser(!delegate || delegate->isStyleVisibleToUser());
  made->setPluginIDs(setup.pluginID.isEmpty() ? QStringList() : QStringList{setup.pluginID});
  return StylesLog(service->saveCategory(made.get(), QString()), __LINE__);
}

QList<QPair<QString, QString>> QVStylesMgr::userStyles() const {
  QList<QPair<QString, QString>> styles;
  QVNDService* service = QVNDService::sharedInstance();
  QVNDPresetCategory* category = nullptr;
  StylesLog(
      service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, fSetup.categoryKey, fSetup.pluginID, category),
      __LINE__);
  if (!category) return styles;
  QList<QVNDPresetWrapper*> presets;
  StylesLog(service->presetsByCategoryCopy(category, true, presets), __LINE__);
  category->Release();
  for (QVNDPresetWrapper* preset : presets) {
    if (!preset->factory()) styles.append({preset->name(), preset->uuid()});
    preset->Release();
  }
  return styles;
}

QVNDPresetWrapper* QVStylesMgr::findStyleByIDCopy(const QString& uuid) const {
  if (uuid.isEmpty()) return nullptr;
  QVNDPresetWrapper* style = nullptr;
  if (QVNDService::sharedInstance()->getPresetCopy(uuid, style) != 0) return nullptr;
  // Only a style of this category answers.
  if (style && !style->categories().contains(fSetup.categoryKey)) {
    style->Release();
    return nullptr;
  }
  return style;
}

void QVStylesMgr::initStylesMenu(QMenu* menu) {
  if (!menu) return;
  menu->clear();
  const QList<QPair<QString, QString>> styles = userStyles();
  for (const auto& [name, uuid] : styles) menu->addAction(name)->setData(uuid);
  if (!styles.isEmpty()) menu->addSeparator();
  bool currentIsStyle = false;
  if (fDelegate) {
    QVRef<QVNDPresetWrapper> current(findStyleByIDCopy(fDelegate->currentStyleID()));
    currentIsStyle = current.get() != nullptr;
  }
  auto command = [menu](const QString& text, const QString& data, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setData(data);
    action->setEnabled(enabled);
  };
  if (fSetup.showUpdateStyle) command(tr("Update Style With Current Settings"), kUpdateCommand, currentIsStyle);
  if (fSetup.showSaveStyle) command(tr("Save New Style..."), kSaveCommand, true);
  if (fSetup.showDeleteStyle) command(tr("Delete a Style..."), kDeleteCommand, !styles.isEmpty());
}

bool QVStylesMgr::isUpdateStyleCommand(const QString& text) { return text == kUpdateCommand; }
bool QVStylesMgr::isSaveStyleCommand(const QString& text) { return text == kSaveCommand; }
bool QVStylesMgr::isDeleteStyleCommand(const QString& text) { return text == kDeleteCommand; }

QString QVStylesMgr::saveStyle(const QString& name) {
  const QString trimmed = name.trimmed();
  if (!fDelegate || trimmed.isEmpty()) return {};
  for (const auto& style : userStyles())
    if (style.first.compare(trimmed, Qt::CaseInsensitive) == 0) return {};
  CFDataRef data = nullptr;
  if (fDelegate->createCurrentStyleData(data) != 0 || !data) return {};
  QVQtCF::Ref<CFDataRef> owned(data);
  QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(QVQtCF::toByteArray(data), QString()));
  style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  style->setFactory(false);
  style->setName(trimmed);
  style->setVisibleToUser(fDelegate->isStyleVisibleToUser());
  style->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  style->setCategories({fSetup.categoryKey});
  style->setPluginIDs(fSetup.pluginID.isEmpty() ? QStringList() : QStringList{fSetup.pluginID});
  if (StylesLog(QVNDService::sharedInstance()->savePreset(style.get(), true, QString()), __LINE__) != 0) return {};
  fDelegate->setCurrentStyleID(style->uuid());
  updateStyleModifiedState();
  return style->uuid();
}

int QVStylesMgr::updateCurrentStyle() {
  if (!fDelegate) return StylesLog(1005, __LINE__);
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(fDelegate->currentStyleID()));
  if (!style || style->factory()) return StylesLog(1016, __LINE__);
  CFDataRef data = nullptr;
  if (const int err = fDelegate->createCurrentStyleData(data)) return StylesLog(err, __LINE__);
  QVQtCF::Ref<CFDataRef> owned(data);
  style->setData(QVQtCF::toByteArray(data));
  const int err = StylesLog(QVNDService::sharedInstance()->savePreset(style.get(), true, QString()), __LINE__);
  updateStyleModifiedState();
  return err;
}

int QVStylesMgr::deleteStyle(const QString& uuid) {
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(uuid));
  if (!style || style->factory()) return StylesLog(1016, __LINE__);
  if (const int err = QVNDService::sharedInstance()->deletePreset(uuid, true, QString()))
    return StylesLog(err, __LINE__);
  if (fDelegate && fDelegate->currentStyleID() == uuid) {
    fDelegate->setCurrentStyleID(fDelegate->defaultStyleID());
    fDelegate->updateStyleText(QString(), QString(), false);
  }
  return 0;
}

void QVStylesMgr::doUpdateStyle(QWidget* parent) {
  if (!fDelegate) return;
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(fDelegate->currentStyleID()));
  if (!style) return;
  ZarvoMessageBox box(tr("Update Style"), tr("Update Style?"), parent);
  box.setInformativeText(tr("Would you like to update the %1 style with the current settings?").arg(style->name()));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.button(QMessageBox::Save)->setText(tr("Update"));
  if (box.exec() != QMessageBox::Save) return;
  updateCurrentStyle();
}

void QVStylesMgr::doSaveStyle(QWidget* parent) {
  QString name;
  // Asked again until the name is one to keep or the person cancels.
  for (;;) {
    bool ok = false;
    name = QInputDialog::getText(parent, tr("Save New Style"), tr("Style name:"), QLineEdit::Normal, name, &ok);
    if (!ok) return;
    if (!saveStyle(name).isEmpty()) return;
    ZarvoMessageBox box(tr("Save New Style"),
                        name.trimmed().isEmpty() ? tr("Please type a name for the style.")
                                                 : tr("A style named %1 already exists.").arg(name.trimmed()),
                        parent);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  }
}

void QVStylesMgr::doDeleteStyle(QWidget* parent) {
  const QList<QPair<QString, QString>> styles = userStyles();
  if (styles.isEmpty()) return;
  QStringList names;
  for (const auto& style : styles) names << style.first;
  bool ok = false;
  const QString picked = QInputDialog::getItem(parent, tr("Delete a Style"),
                                               tr("Select the style to delete (this cannot be undone):"), names, 0,
                                               false, &ok);
  if (!ok) return;
  const int index = int(names.indexOf(picked));
  if (index >= 0) deleteStyle(styles[index].second);
}

void QVStylesMgr::updateStyleModifiedState() {
  if (!fDelegate) return;
  const QString id = fDelegate->currentStyleID();
  if (id.isEmpty()) return;
  QVRef<QVNDPresetWrapper> style(findStyleByIDCopy(id));
  if (!style) return;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
  const bool equal = fDelegate->isEqualWithCurrent(data.get());
  fDelegate->updateStyleText(id, style->name(), !equal);
}
