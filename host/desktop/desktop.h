// The Qt 6 Widgets back-end of the host shell: the front-panel window with
// its key buttons and menu bar, the LCD windows, the clipboard copy and the
// platform half of the pump (platform.h).
//
// Every window is a HostWindow, a QWidget that hands each event first to a
// plain procedure of its kind (main window, panel, key button, LCD, demo
// display); the state those procedures keep lives in the globals below.
// The program never enters QApplication::exec(): the windows run nested in
// PumpHostEvents, which blocks in Qt's event dispatcher until an event is
// there. Procedures only enqueue key codes, count time and change host
// state; they never call the firmware.
#pragma once
#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include "../../firmware/lcd_backend.h"   // LcdWidth, LcdHeight

class QAction;
class QDialog;
class QIcon;
class QMenu;
class QMenuBar;
class QMimeData;
class QString;
struct FrontPanelKey;

// A box over the main window with a plain text (a file name may hold what
// would read as markup): OK alone, or Yes and No with No the default.
void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text);
bool AskBox(QMessageBox::Icon icon, const QString& title, const QString& text);

struct HostWindow : QWidget {
    using Procedure = bool (*)(HostWindow& window, QEvent& event);   // true: handled
    HostWindow(Procedure procedure, int32_t id, QWidget* parent, Qt::WindowFlags flags = {});
    bool event(QEvent* event) override;
    Procedure procedure;
    int32_t id;   // command id of a key button (20 + index), else 0
};

// Command ids of the main window: key buttons and menu entries.
constexpr int32_t CmdKeyFirst = 20;   // 20..36: key button 0..16, with its press count
constexpr int32_t CmdKeyLast = 36;
constexpr int32_t CmdScreenshot = 80;
constexpr int32_t CmdZoom1 = 81;   // 81..83: View > Zoom 1x..3x
constexpr int32_t CmdZoom2 = 82;
constexpr int32_t CmdZoom3 = 83;
constexpr int32_t CmdDisplay2 = 84;   // demo display at 2x, 3x, full screen
constexpr int32_t CmdDisplay3 = 85;
constexpr int32_t CmdDisplayFull = 86;
constexpr int32_t CmdKeyboard = 87;
constexpr int32_t CmdCopy = 90;
constexpr int32_t CmdMovieDelete = 91;
constexpr int32_t CmdMoviePlay = 92;
constexpr int32_t CmdMovieRecord = 93;
constexpr int32_t CmdMemoryOpen = 94;
constexpr int32_t CmdMemorySave = 95;
constexpr int32_t CmdMemoryClear = 96;
constexpr int32_t CmdDisplay = 97;
constexpr int32_t CmdAbout = 98;
constexpr int32_t CmdExit = 99;
constexpr int32_t CmdMovieOpen = 70;     // File > Movie > Open Movie...
constexpr int32_t CmdMovieSaveAs = 71;   // File > Movie > Save Recording As...
constexpr int32_t CmdAttract = 72;       // File > Movie > Attract Mode
constexpr int32_t CmdMemoryDemo = 73;    // File > Memory > Open Demonstration
constexpr int32_t CmdFullScreen = 74;    // F11: the demo display full screen or back
constexpr int32_t CmdScreenFirst = 100;  // 100..: View > Demo Display on Screen 1..

constexpr int PanelWidth = 340;
constexpr int PanelHeight = 500;
constexpr int32_t MaxPanelZoom = 3;

// The main window's whole zoom: panel, keys and LCD are drawn at PanelZoom
// times their pixels (on top of Qt's whole device pixel ratio).
extern int32_t PanelZoom;

struct DesktopWindowSet {
    HostWindow* main = nullptr;      // top-level: menu bar above the panel
    HostWindow* panel = nullptr;     // the 340 x 500 client area with "BKGND"
    HostWindow* lcd = nullptr;       // LCD child of the panel
    HostWindow* display = nullptr;   // "Demo Display", while open
    std::array<HostWindow*, 17> keys{};
    QMenuBar* menuBar = nullptr;
    QMenuBar* helpBar = nullptr;   // "&Help", in the right corner of menuBar
    QAction* displayCommand = nullptr;   // "&Display"
    QAction* play = nullptr;
    QAction* record = nullptr;
    QAction* remove = nullptr;
    QAction* openImage = nullptr;     // File > Memory
    QAction* saveImage = nullptr;
    QAction* clearMemory = nullptr;
    QAction* exit = nullptr;
    QAction* copy = nullptr;         // only in the debug layout
    QAction* about = nullptr;
    QAction* screenshot = nullptr;   // "Save &Screenshot..."
    QAction* keyboard = nullptr;     // "&Keyboard"
    std::array<QAction*, 3> zoom{};          // "Zoom &1x".."Zoom &3x"
    std::array<QAction*, 3> displaySizes{};  // demo display 2x, 3x, full screen
    QAction* openMovie = nullptr;
    QAction* saveRecording = nullptr;
    QAction* attract = nullptr;
    QAction* openDemo = nullptr;
    QAction* fullScreen = nullptr;   // F11
    QMenu* recent = nullptr;         // File > Open Recent
    QMenu* screens = nullptr;        // View > Demo Display on Screen
};
extern DesktopWindowSet Desktop;
extern bool DebugLayout;

// Ends the process with status 0 at once, from inside whatever firmware wait
// is running (closing the main window, File/Exit). Tests put a stand-in here.
extern void (*DesktopExit)();

// Paints of the LCD window and the demo display, for tests and measurements,
// and the LCD pixels they have painted (united; a test clears them).
extern uint64_t LcdPaintCount;
extern uint64_t DisplayPaintCount;
extern QRect LcdPaintedArea;
extern QRect DisplayPaintedArea;

// What must be set before the QApplication exists: integer high-DPI
// scaling, and no GL integration (the windows paint with the raster engine).
void DesktopPrepareApplication();

// Creates the main window with the panel, the LCD window, the key buttons,
// the menu bar and the two host timers, centres it on the desktop and shows
// it. debug: the "-d" layout.
bool CreateMainWindow(bool debug);
// What the first frame does not need (the window icon), once it is shown.
void FinishStartUp();
// The window's icon, which decodes a size when asked and keeps none, and
// the same icon with every size decoded and kept, as QIcon keeps files.
QIcon ProgramIcon();
QIcon KeptProgramIcon();
// Destroys every window and stops the timers (tests create a fresh set).
void DestroyMainWindow();

// The main window's command handler: key button ids with their press count,
// menu ids with count 1.
void MainWindowCommand(int32_t id, uint32_t count);

// The DelayMs timer runs on the main window; its timer event lands here.
// True when timerId was the delay timer (which is then over).
bool DelayTimerFired(int timerId);

// The timeline (host_clock.h) on the monotonic clock, from the main window's
// creation on: the pump sleeps on one timer until the next moment something
// is due there. Started by CreateMainWindow, stopped by DestroyMainWindow;
// the timeline goes on from where it was.
void StartDesktopClock();
void StopDesktopClock();
// Runs the timeline up to now.
void DesktopRunClock();
// True when timerId was the wake timer.
bool WakeTimerFired(int timerId);
bool IsWakeTimer(int timerId);
// Where the desktop's timeline takes its milliseconds from: the monotonic
// clock since StartDesktopClock, or the virtual clock.
extern uint64_t (*DesktopClockMs)();
// The memory image's look (write it if the memory changed): run two seconds
// after a key or a switch on or off, and again two seconds later; never
// while nothing happens. LookAtImageSoon: as after a key.
void KeepLookingAtImage(void (*look)());
void LookAtImageSoon();

// Virtual time, for tests: the clock stands still, and the pump, once it has
// dispatched every event there is, moves it at once to the next moment due
// (the timeline's, the delay's, the image's, the step's) instead of
// sleeping; only with nothing due at all does it wait for an event. The key
// buttons' auto-repeat and Qt's own timers stay on the wall clock.
void UseVirtualTime(bool on);
// Moves the virtual clock on by ms, through every moment due on the way,
// dispatching events at each (for a test outside the pump).
void AdvanceVirtualTime(uint64_t ms);
// Runs step every everyMs of virtual time from now on (0: no step).
void SetVirtualTimeStep(uint64_t everyMs, std::function<void()> step);

// The LCD as a PNG of 320 x 240 times scale (black while off), written
// whole or not at all; false with one line in *error (when not null) when
// the file could not be written.
bool SaveLcdScreenshot(const QString& path, int scale, std::string* error = nullptr);
// The keyboard map of Help > Keyboard, made from the key table.
QDialog* CreateKeyboardDialog(QWidget* parent);
QString PcKeysText(const FrontPanelKey& key);

// LCD windows (lcd_windows.cpp).
HostWindow* CreateLcdWindow(QWidget* panel, bool debug);
// Places the LCD window on the panel at the current zoom.
void PlaceLcdWindow();
// Opens the demo display (or resizes it) at a whole scale; 0: full screen,
// at the largest whole scale the screen holds, centred on black.
void SetDemoDisplayScale(int32_t scale);
void InvalidateLcdWindows();
void ToggleDemoDisplay();
void CopyLcdToClipboard();

// The command line (command_line.cpp): what the menus set, given at start.
struct DesktopOptions {
    bool debug = false;
    std::optional<std::string> memory;   // --memory FILE, or a memory image as FILE
    QString play;            // --play MOVIE, or a movie as FILE
    int32_t display = -1;    // --display: 2, 3, 0 full screen; -1 not given
    int32_t screen = 0;      // --screen N from 1; 0 not given
    int32_t zoom = 0;        // --zoom 1..3; 0 not given
    int64_t pcLanguage = -1;   // --language as the PC's language id; -1 the locale's
    int32_t attractSeconds = -1;   // --attract: 0 off; -1 not given
};
enum class CommandLineResult { Run, Help, Version, Error };
// Reads arguments (argv as strings, the program first). Help and Version
// leave their text in text, Error one line saying why.
CommandLineResult ParseCommandLine(const QStringList& arguments, DesktopOptions& options, QString& text);
// The program and Qt's own options (-platform, -style...) of arguments:
// what QApplication gets, since Qt would take --display for its own.
QStringList QtArguments(const QStringList& arguments);
// The file starts with a memory image's magic.
bool FileIsMemoryImage(const QString& path);

// The desktop's texts in the user's language (translations/*.ts, through
// Qt Linguist): Ui::tr("&File").
struct Ui {
    Q_DECLARE_TR_FUNCTIONS(Ui)
};
// The PC language the firmware gets (GetPcLanguage): --language, else the
// locale's; -1 for the locale's.
extern int64_t DesktopPcLanguage;
// Installs the desktop's and Qt's own catalogues of the PC language.
void InstallTranslations();

// The stand (stand.cpp): attract mode, the movie files, recent files,
// drops, the demo display's screen, and the command line applied.
void StandCommand(int32_t id);
void AddRecentFile(const QString& path);
void RebuildRecentMenu();
void RebuildScreenMenu();
// Opens a file dropped, chosen from Open Recent or given on the command
// line by what it holds: a memory image (after asking, when ask) or a movie.
void OpenFileByContent(const QString& path, bool ask);
// The one local file a drag carries, or "".
QString DroppedFile(const QMimeData* data);
// The largest zoom at which the main window fits its screen's free area.
int32_t LargestFittingZoom();
// View > Zoom: at most what fits; remembered when remember.
void SetPanelZoom(int32_t zoom, bool remember);
// The remembered movie, attract mode and demo display, then the command
// line's choices over them; after the memory image is open.
void ApplyStartOptions(const DesktopOptions& options);
// Swallows a visitor's first input while attract mode plays (QApplication
// event filter, installed by ApplyStartOptions).
void InstallAttractInput();
void ShowAttractInMenu();
// File > Memory > Open Demonstration: the installed demonstration image,
// or "" when there is none.
QString DemonstrationImagePath();
void OpenDemonstration();
// Opens path as the memory image, as Open Image... does.
void OpenMemoryImageFile(const QString& path);

// Where the demo display goes (a pure function, for tests): on the panel's
// screen both side by side inside its free area, the display at the left;
// on another screen the display centred in that one's free area and the
// panel where it is. fits is false when they cannot be placed so.
struct StandPlacement {
    QRect display;       // outer rectangle
    QPoint panel;        // the panel window's outer top-left
    bool fits;
};
StandPlacement PlaceStand(const QRect& displayScreenFree, bool panelScreen, const QSize& displayOuter,
                          const QSize& panelOuter, const QPoint& panelNow);
// The demo display's scale (2, 3, 0 full screen) and screen (index into
// QGuiApplication::screens(), -1 the panel's).
extern int32_t DemoDisplayScale;
extern int32_t DemoDisplayScreen;
void SetDemoDisplayScreen(int32_t screen);
// F11: full screen, or back to the size before it.
void ToggleDemoDisplayFullScreen();
// The display fits at scale (0: full screen always does) where it would go.
bool DemoDisplaySizeFits(int32_t scale);
// The display sizes and zoom steps that fit are enabled, the chosen ones
// checked.
void UpdateViewMenu();

// File > Memory (memory_menu.cpp): the memory image of --memory FILE, read
// once the windows exist (a refused image is reported and the memory starts
// empty; one held by another program or that cannot be written opens
// read-only, the title says so), shown in the title, written back within
// two seconds of every change and before the program ends.
void OpenMemoryImageAtStart(const std::optional<std::string>& path);
// SIGTERM, SIGHUP and SIGINT write the image before the program ends by
// them, so does the end Qt makes when the display goes away; SIGXFSZ is
// ignored. Once, in main.
void KeepMemoryImageThroughShutdown();
void AddMemoryMenu(QMenu* file);
void MemoryCommand(int32_t id);
void ShowMemoryImageInTitle();
// False when the image could not be written and the user chose to stay;
// otherwise the image is let go.
bool WriteMemoryBeforeExit();
// Asks for the file to open or to save to (a file dialog; an empty answer
// cancels). Tests put a stand-in here.
extern QString (*ChooseImageFile)(bool forSaving);
