// Application utilities shared by the whole application: settings stores of products, resource
// bytes, data and extras folders, writability, file tests, the clipboard of photos, the export
// menu, small texts and image helpers.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFURL.h>

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "HMUtilsBase.h"
#include "QVCoreTypes.h"
#include "QVQtPath.h"

class KTZHost;
class KTZSettings;
class QComboBox;
class QAction;
class QMenu;
class QUrl;
class QVExploreKey;
class QVPhotoLocation;
struct _KTZRunInfoPhoto;
class QWidget;
typedef struct __QVColorProfile* QVColorProfileRef;
typedef struct __QVImage* QVImageRef;
typedef struct __QVSmartRSRC* QVSmartRSRCRef;

namespace HMUtils {

// A product's settings store and a resource's bytes: HMUtilsBase.h.

// ---- Clipboard of photos (HMUtilsClipboard.cpp); user-interface thread only ----
// Puts the keys on the clipboard: the file URLs of those with a file of their own on this
// device (not sync previews, not versions) when any has one, else the catalogue-key payload
// of all of them. An empty list leaves the clipboard as it was.
void copyKeysToPasteBuffer(const QList<QVExploreKey>& keys);
// Whether the clipboard holds URLs of any kind or a catalogue-key payload.
bool hasPasteItems();
// Whether the clipboard holds a catalogue-key payload.
bool clipboardIsLocationData();
// The existing local files and folders among the clipboard's URLs, in its order.
QList<QVQtPath> clipboardPaths();
// Replaces paths with clipboardPaths(); 0.
int getClipboardPaths(QList<QVQtPath>& paths);
// Replaces locations with those of the clipboard's keys or else of its paths; the caller
// releases them (QVPhotoLocationUtil::Release).
void getClipboardLocations(QList<QVPhotoLocation*>& locations);
// The local path of a URL, a file-reference path ("/.file...") resolved to the real one.
QString urlToQString(const QUrl& url);

// ---- Export-with-preset menu (HMExportPresetMenu.cpp) ----
// Appends an "Export with Preset" submenu to parent (themed when styled) that lists the
// export presets anew at each showing; a choice calls callback with the preset's identifier.
QMenu* createExportWithPresetMenu(QMenu* parent, bool styled, const std::function<void(const std::string&)>& callback);

// ---- data folders, extras, writability and lists of files (HMUtilsPaths.cpp) ----
// The user application-data (shared data) folder of the layered-editor product as a new URL
// the caller releases: 0, or -1 with outURL untouched when there is none.
int userAppDataPath(CFURLRef& outURL);
// Moves what an earlier release left directly in the XDG data home ("DovraBrowseCache",
// "TempShareFolder", "CorruptFiles.log", "LastRunCorruptFiles.log") into the application-data
// folder (QVQtPathUtils::getUserAppDataPath), each only where the new place holds nothing of that
// name; a link is never followed. The number moved.
int moveLegacyAppData();
int systemDataPath(CFURLRef& outURL);
// The extras root of the product family: the user's (user true) or the one all users share; nothing
// is created. An empty path when the product is not known.
QVQtPath extrasRootPath(bool user);
// Whether path lies in the user (user true) or factory extras root, by whole components. The
// roots are fetched once (a root still empty is fetched again) under a lock: any thread.
bool isExtrasPath(const QVQtPath& path, bool user);
// The catalogue keeps no container for anything inside the factory extras.
bool isContainerExcludePath(const QVQtPath& path);
// The name of the first folder, walking up from path inside the chosen extras root, that is
// a registered asset category; empty outside the root. At most 64 levels, stopping at "/".
QString getExtrasCategoryForPath(const QVQtPath& path, bool user);
// "<translated asset name>.<suffix>" for a file of a category in the factory extras; else "".
QString getFactoryExtrasDisplayName(const QVQtPath& path);
// Whether a folder browser lists path: not "/." or "/.." endings, nor a path in an extras root
// with a component "Small" (the reduced-size copies). User-interface thread only.
bool isPathDisplayable(const QVQtPath& path);
// Whether the application may write there: never into the extras; a file or missing path is
// judged by its nearest existing folder; "" is not writable.
bool isPathWriteable(const QString& path);
bool isPathWriteable(const QVQtPath& path);
// The absolute form of every entry, in order, unfiltered.
QStringList getFileSystemEntitiesInList(const QList<QString>& paths);
// The locations, in order, that stand for files; no reference counts change.
QList<QVPhotoLocation*> getFilesInList(QList<QVPhotoLocation*>& locations);
// The run photos, in order, whose locations stand for files; no reference counts change.
QList<_KTZRunInfoPhoto> getFilesInList(const QList<_KTZRunInfoPhoto>& photos);

// ---- file tests (HMUtilsFiles.cpp) ----
// The format type of the file's extension; 0 when unknown or the path makes no URL.
int fileFormatType(const QString& path);
// The smart-document record of a Photoshop document (read for its metadata only), or null;
// the caller releases it with QVSmartRSRCRelease.
QVSmartRSRCRef getSmartRSRCCopy(QVQtPath& path);
bool isSmart(QVQtPath& path);
// Whether the file is a layered photo document saved as a scaled-down proxy.
bool fileIsProxy(QVQtPath& path);
// Whether the file opens (metadata only) as an RGB document.
bool fileSupportedForEdit(QVQtPath& path);

// ---- texts, keys and widgets (HMUtilsTexts.cpp) ----
// Translated when initializeStrings has run (context "HMUtils"); empty before.
extern QString kEditableProxyNotAvailable;
extern QString kEditableProxyNotAvailableOffline;
extern QString kImportColorProfileMenuItemText;
void initializeStrings();
// "Untitled", translated in the context "HMUtils".
QString untitled();
// The core string "Untitled" (borrowed, untranslated); the flag is not consulted.
CFStringRef untitled(bool unused);
// The current state of the keyboard as the window system reports it, one modifier each.
bool isOptionKeyPressed();
bool isShiftKeyPressed();
// Whether ancestor is found walking up from widget's parent; a widget is not its own ancestor.
bool isAncestorWidget(QWidget* widget, QWidget* ancestor);
// The style sheet of a borderless tool button drawn from ":/DovraLayers/<name>" and its
// "_disabled" and "_pressed" images.
QString createImageToolButtonStyleSheet(const QString& imageName);

// ---- images (HMUtilsImages.cpp) ----
// The source centred on a checkerboard (5 px cells in grey 0.8) or transparent background in
// a new image of size (*outThumbnail, the caller releases it): 0, or the first failing call's
// code with *outThumbnail null.
int CreateThumbnailImage(_QVSize size, QVImageRef source, QVImageRef* outThumbnail, bool transparent);
// The squares of a tileSize grid that cover area, each clipped to clip, rows top to bottom and
// left to right; empty ones are left out.
QList<_QVRect> getIntersectedTiles(const _QVRect& area, const _QVRect& clip, int tileSize);

// ---- screen colour profiles and profile choosers (HMUtilsColorProfiles.cpp); user-interface thread ----
// The name of the colour profile of the screen that shows widget: the screen's profile is
// registered with the core under its display name (replacing one of that name), or, when the
// screen publishes none or it has no name, the built-in sRGB's display name. 0, or the
// registration's code (logged unless 1007; name still set).
int GetWidgetColorProfileName(QWidget* widget, QString& name);
// That profile as a new reference (the caller releases it); on failure the code is logged
// (unless 1007) and profile is left as it was.
int GetWidgetColorProfile(QWidget* widget, QVColorProfileRef& profile);
// Appends the installed profiles with a display name (only display profiles when
// displayOnly), the ProPhoto (2.2) one shown as "Camera Calibration Space", and selects the
// last whose name equals currentName ignoring case, else the first entry. 0 or the listing's
// code (the chooser untouched).
int fillColorProfilePopup(QComboBox* chooser, const QString& currentName, bool displayOnly);
// The entry shown as name (exact text), else the working colour space's entry, else -1.
int findColorProfileInMenu(QComboBox* chooser, const QString& name);
// When chosenText is the import entry's text: imports a profile, adds its entry before the
// import entry's neighbour, and selects the imported, else the previous, else the working
// profile, with the chooser's signals blocked.
void checkForColorProfileImport(QWidget* dialog, QComboBox* chooser, const QString& chosenText,
                                const QString& previousName);
// Asks for an ICC file (HMChooser), imports it as a user profile and hands it to the sync
// connection when that is enabled. The profile's display name, or "" after a cancel or an error
// (errors are shown over dialog and logged).
QString importColorProfile(QWidget* dialog);

// ---- preview sizes (HMUtilsPreviewSizes.cpp) ----
// One screen's size in logical pixels and its device pixel ratio.
struct ScreenPixels {
  int width;
  int height;
  double devicePixelRatio;
};
// The standard and large preview sizes for these screens: squares of (M - 25) / divisor with
// M the largest side in device pixels, else 830 x 854 (no screen, or a divisor below 1); then
// each side rounded up past the next multiple of 8 (830 → 832, 1704 → 1712).
void calculateMaxPreviewSize(const QList<ScreenPixels>& screens, double standardDivisor, double largeDivisor,
                             _QVSize& standardSize, _QVSize& largeSize);
// The same over the application's screens and the divisors of the settings
// ("MagicSizePreviewFactor", "MagicSizePreviewFactorBig").
void calculateMaxPreviewSize(_QVSize& standardSize, _QVSize& largeSize);
// The box a grid asks its previews at when its largest picture box is cell (device pixels): a
// square of the cell's longer side rounded up to a multiple of kPreviewCellStep, so a cell that
// grows a little keeps its pictures, and never more than largest (the standard size above);
// largest itself when no cell is known (an empty cell).
inline constexpr int kPreviewCellStep = 128;
QSize previewSizeForCells(const QSize& cell, const QSize& largest);

// ---- hand-offs and the log (HMUtilsHandOffs.cpp) ----
// Ends or hides the application once a host's job is complete: 250 ms later the window is
// minimised ("LeaveOpenAfterConduitCompletes" on, read now) or the application quits.
void conduitQuitOrHideApp();
// The main window as the helpers and the folders below it reach it, set by the window while it
// exists: the parent of their questions, its minimising after a host's hand-back, the window as
// the modules' host, and its question before documents close.
struct MainWindowHooks {
  std::function<QWidget*()> hostWindow;
  std::function<void()> minimize;
  std::function<KTZHost*()> host;
  std::function<bool()> verifyWithUser;
};
void setMainWindowHooks(MainWindowHooks hooks);
QWidget* mainHostWindow();
// Null without a window.
KTZHost* mainHost();
// The window's answer; true without a window.
bool mainWindowVerifyWithUser();
// Shows the first path in the desktop's file manager (org.freedesktop.FileManager1 on the session
// bus, 5 s), else opens the folder that holds it; nothing for an empty list. User-interface thread.
void showInFileBrowser(const QList<QVQtPath>& paths);
// Opens the edition's log file in the user's default application: 0, -1 when the desktop refuses,
// or the code of the log path's look-up.
int openLog();
// Writes text to the log as one entry of plain text (never as a format); 0.
int QVLogQString(const QString& text);
// The photo-library helper's login item, a desktop autostart entry
// ("<config home>/autostart/<helper service name>.desktop", 0600, running the ZelkHelper beside
// this program): on, the entry is written and a helper started when none runs; off, the entry is
// removed and a helper this process started is ended (SIGTERM). Each request writes a log line.
void setApplePhotosHelperEnabled(bool enabled);
// The autostart entry's path and the helper it runs.
QString applePhotosHelperEntryPath();
QString applePhotosHelperPath();
// Brings the peer catalogue application to the front: none runs beside this system; 0.
int bringLightroomToFront();
// Checks the photo-library helper's published server data against this application's version;
// a helper that published none, or another version, is disabled. 0.
int validateApplePhotosHelper(struct __QVProduct* product);

// ---- catalogue items (HMUtilsCatalogItems.cpp); any thread ----
// Whether the key's photo is a layered photo document of more than one layer; false when it
// cannot be read.
bool isMultiLayerZelk(const QVExploreKey& key);
// Whether the key's photo stands for a synced photo whose original lives on another device;
// false when it cannot be read.
bool isCloudProxy(const QVExploreKey& key);
// Whether a settings sidecar may be written beside the photo with catalogue identifier guid:
// false for a cloud proxy and for a version of one, true otherwise (also for a photo the catalogue
// does not hold). Read errors other than 1007 are logged.
bool canWriteSidecar(const QString& guid);
// The photo's stored edit settings: data (null first) gets a new reference the caller releases,
// writer the first module that wrote them (unchanged when none is named). 0 also when the photo
// has none; 1063 without a running catalogue, 1016 for a key without an identifier, or the
// look-up's code (logged unless 1007).
int getPhotoSettings(const QVExploreKey& key, QString& writer, const __CFData*& data);
// Whether the raw engine fully supports the photo's camera, in answer (false first): a DNG when it
// holds raw data, another raw file by its catalogued make and model. 0; 1026 for a null location;
// the DNG test's or the catalogue read's code (logged unless 1007).
int isTier1Raw(QVPhotoLocation* location, bool& answer);
// The scale of a photo's proxy for the sync connection from its longer side in pixels (0 or less:
// unknown, as for an album): 2000 / side up to 3999 (at most 1), 0.5 from 4000 to 8001, 4000 /
// side from 8002 on.
double proxyScale(int longSide);
// The proxy scale of the key's catalogue item: proxyScale of the larger of its metadata's width
// and height for a photo or version, 0.5 otherwise; code gets the read's (logged unless 1007).
double proxyScaleForKey(const QVExploreKey& key, int& code);
// The editable proxy of a photo for the sync connection, in outData (null first): the item is
// read (its scale taken) and a location made for the key, each failure logged (unless 1007) and
// returned; the document saver that renders the proxy is not built yet, so then 1025 and no
// data. Any thread.
int createProxyForDevivIzuvara(const QVExploreKey& key, int size, struct __QVProgress* progress,
                               const __CFData*& outData);

// ---- cloud-drive folders (HMUtilsCloudDrives.cpp) ----
// The local folder of OneDrive, Google Drive or Dropbox in path: the one chosen in the
// preferences while it is a folder, else the service's usual place under the system's home
// folder ($ZELK_HOME when set), Google Drive also as a volume named exactly "Google Drive". path
// is emptied first and stays empty when the answer is false. Google Drive is looked up once per process; user-interface
// thread.
bool getOneDrivePath(QString& path);
bool getGooglePath(QString& path);
bool getDropboxPath(QString& path);
// Forgets Google Drive's answer, so the next call looks again (tests).
void forgetGooglePath();

// ---- confirmations (HMUtilsConfirm.cpp) ----
// Whether to work on sync previews of photos whose originals are elsewhere: true without asking
// while "ShowSyncPreviewWarning" is off; OK stores the box's "don't show" choice, Cancel nothing.
bool useSyncPreviewDataDlg();
// The same, asked only when a key (a location's key) is a sync preview; true for none.
bool useSyncPreviewDataDlg(const QList<QVExploreKey>& keys);
bool useSyncPreviewDataDlg(const QList<QVPhotoLocation*>& locations);
// Whether to reset all of a photo's settings in the edit or the resize module; Shift alone
// answers true without asking.
bool allowResetAllPhotoSettingsEdit();
bool allowResetAllPhotoSettingsResize();
// Whether to duplicate items of a read-only location: true only for "Duplicate".
bool continueAndMakeCopies(QWidget* parent);

// ---- start-up diagnostics (HMUtilsStartup.cpp) ----
// Called before each start-up step with "<class> <step>>". Records nothing unless
// ZELK_STARTUP_TRACE is set and not empty: then "<ms since the process started> <text>\n"
// goes to standard error in one write, without a lock.
void extraLoggingForStartupCrash(const QString& text);
// Whether ZELK_STARTUP_TRACE asks for the trace.
bool startupTraceEnabled();
// The text of the last trace line written ("" before the first, or without the trace).
QString lastStartupBreadcrumb();
// With the trace on, once the shown menu is placed: "<prefix> TEXT|X Y W H enabled|disabled" of
// each of its entries (of only that one when given), in screen coordinates (HMUtilsMenuTrace.cpp).
void traceMenuEntries(QMenu* menu, const QString& prefix, QAction* only = nullptr);

}  // namespace HMUtils
