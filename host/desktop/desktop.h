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
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include "../../firmware/lcd_backend.h"   // LcdWidth, LcdHeight

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QString;
struct FrontPanelKey;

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
// The file starts with a memory image's magic.
bool FileIsMemoryImage(const QString& path);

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
