// The front-panel window: panel picture, seventeen key buttons with their
// press-and-hold auto-repeat, the PC-key mapping, the menu bar and the two
// host timers.
#include "desktop.h"
#include "host.h"
#include "keys.h"
#include "movie.h"
#include "platform.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

DesktopWindowSet Desktop;
bool DebugLayout = false;

static void ExitProcessNow() {
    // Nothing is saved and no firmware clean-up runs; Qt's own teardown is
    // skipped as well, since the firmware's stack is still below us.
    std::fflush(nullptr);
    std::_Exit(0);
}
void (*DesktopExit)() = ExitProcessNow;

HostWindow::HostWindow(Procedure procedure_, int32_t id_, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), procedure(procedure_), id(id_) {}

bool HostWindow::event(QEvent* e) {
    if (procedure && procedure(*this, *e)) return true;
    return QWidget::event(e);
}

// ---- PC keys ----

struct QtKeyMapping {
    int qtKey;
    PcKey pcKey;
};

// Letters match by key whatever the shift state (Qt reports the upper-case
// key for both). Both Enter keys are ENTER.
constexpr std::array<QtKeyMapping, 18> QtKeyTable = {{
    {Qt::Key_F1, PcKey::F1},
    {Qt::Key_F2, PcKey::F2},
    {Qt::Key_F3, PcKey::F3},
    {Qt::Key_F4, PcKey::F4},
    {Qt::Key_F12, PcKey::F12},
    {Qt::Key_Backspace, PcKey::Backspace},
    {Qt::Key_Up, PcKey::Up},
    {Qt::Key_Down, PcKey::Down},
    {Qt::Key_Left, PcKey::Left},
    {Qt::Key_Right, PcKey::Right},
    {Qt::Key_Return, PcKey::Enter},
    {Qt::Key_Enter, PcKey::Enter},
    {Qt::Key_Escape, PcKey::Escape},
    {Qt::Key_R, PcKey::LetterR},
    {Qt::Key_M, PcKey::LetterM},
    {Qt::Key_T, PcKey::LetterT},
    {Qt::Key_C, PcKey::LetterC},
    {Qt::Key_S, PcKey::LetterS},
}};

static PcKey PcKeyFor(int qtKey) {
    for (const QtKeyMapping& m : QtKeyTable)
        if (m.qtKey == qtKey) return m.pcKey;
    return PcKey::None;
}

// A key-down is matched by its key first, then by its character (digits from
// both keyboards, '?'); the key of a digit itself matches nothing.
static bool HandleKeyPress(QKeyEvent& e) {
    if (MovieState == MoviePlaying) return false;
    if (e.modifiers() & Qt::AltModifier) return false;   // menu mnemonics
    uint32_t count = e.count() > 0 ? static_cast<uint32_t>(e.count()) : 1;
    int key = KeyForPcKey(PcKeyFor(e.key()));
    if (key < 0) {
        QString text = e.text();
        if (text.size() == 1 && text[0].unicode() < 128) key = KeyForChar(static_cast<char>(text[0].unicode()));
    }
    if (key < 0) return false;
    KeyButtonEvent(static_cast<uint32_t>(key), count);
    return true;
}

// ---- key buttons ----

// Pictures are held in optionals: a QPixmap may not even be constructed
// before the QApplication exists.
struct KeyButtonState {
    uint32_t pressCount = 0;   // 0 = released
    int timerId = 0;
    std::optional<QPixmap> released, pressed;
};
static std::array<KeyButtonState, 17> KeyButtons;

static void ReleaseKeyButton(HostWindow& w, KeyButtonState& s) {
    if (s.pressCount == 0) return;
    s.pressCount = 0;
    if (s.timerId) w.killTimer(s.timerId);
    s.timerId = 0;
    w.update();
}

static bool KeyButtonProc(HostWindow& w, QEvent& e) {
    KeyButtonState& s = KeyButtons[static_cast<size_t>(w.id - CmdKeyFirst)];
    switch (e.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:   // a quick second click is a press like the first
        if (static_cast<QMouseEvent&>(e).button() != Qt::LeftButton) return false;
        if (s.timerId) w.killTimer(s.timerId);
        s.pressCount = 1;
        s.timerId = w.startTimer(500);
        w.update();
        MainWindowCommand(w.id, 1);
        return true;
    case QEvent::Timer: {
        if (static_cast<QTimerEvent&>(e).timerId() != s.timerId || s.pressCount == 0) return false;
        if (s.pressCount == 1) {
            w.killTimer(s.timerId);
            s.timerId = w.startTimer(100);
        }
        uint32_t count = s.pressCount + 1;   // 256 once the count has saturated
        s.pressCount = std::min<uint32_t>(count, 255);
        MainWindowCommand(w.id, count);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent&>(e).button() != Qt::LeftButton) return false;
        ReleaseKeyButton(w, s);
        return true;
    case QEvent::Hide:
        ReleaseKeyButton(w, s);
        return false;
    case QEvent::Paint: {
        QPainter p(&w);
        const std::optional<QPixmap>& picture = s.pressCount ? s.pressed : s.released;
        if (!picture || picture->isNull())
            p.fillRect(w.rect(), s.pressCount ? Qt::black : Qt::white);
        else
            p.drawPixmap(0, 0, *picture);
        return true;
    }
    default:
        return false;
    }
}

// The mouse is no longer ours (another window became active): every held
// button lets go, as when the capture is lost.
static void ReleaseAllKeyButtons() {
    for (size_t i = 0; i < Desktop.keys.size(); ++i)
        if (Desktop.keys[i]) ReleaseKeyButton(*Desktop.keys[i], KeyButtons[i]);
}

// ---- panel and main window ----

static std::optional<QPixmap> PanelPicture;
static int SecondTimerId = 0;
static int TickTimerId = 0;

static bool PanelProc(HostWindow& w, QEvent& e) {
    if (e.type() != QEvent::Paint) return false;
    QPainter p(&w);
    QRect r = static_cast<QPaintEvent&>(e).rect();
    if (!PanelPicture || PanelPicture->isNull())
        p.fillRect(r, Qt::black);
    else
        p.drawPixmap(r, *PanelPicture, r);
    return true;
}

static bool MainWindowProc(HostWindow&, QEvent& e) {
    switch (e.type()) {
    case QEvent::Timer: {
        int id = static_cast<QTimerEvent&>(e).timerId();
        if (id == SecondTimerId) {
            OnSecondTimer();
            return true;
        }
        if (id == TickTimerId) {
            OnTickTimer();
            return true;
        }
        return DelayTimerFired(id);
    }
    case QEvent::KeyPress:
        return HandleKeyPress(static_cast<QKeyEvent&>(e));
    case QEvent::WindowDeactivate:
        ReleaseAllKeyButtons();
        return false;
    case QEvent::Close:
        e.ignore();
        DesktopExit();
        return true;
    default:
        return false;
    }
}

static const char* const AboutText =
    "ZOLMAR\n\n"
    "Time Domain Reflectometer\n\n"
    "Demo program\n\n"
    "Version: " ZOLMAR_SOFTWARE_VERSION "\n\n"
    "SOLVANTRICA\n"
    "Telecommunication Test Equipment\n"
    "Harbour Works, 27 Ferrier Street\n"
    "Kellbridge KB4 7QT\n"
    "United Kingdom\n"
    "Phone: +44 1632 960418\n"
    "Fax: +44 1632 960419\n"
    "E-mail: sales@solvantrica.example\n"
    "Web: www.solvantrica.example";

static void ShowAboutBox() {
    QMessageBox box(QMessageBox::NoIcon, "About", AboutText, QMessageBox::Ok, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(QPixmap(":/zolmar/icon_64.png"));
    box.exec();
}

void MainWindowCommand(int32_t id, uint32_t count) {
    switch (id) {
    case CmdCopy:
        CopyLcdToClipboard();
        break;
    case CmdMovieDelete:
        MovieDeleteCommand();
        break;
    case CmdMoviePlay:
        MoviePlayCommand();
        break;
    case CmdMovieRecord:
        MovieRecordCommand();
        break;
    case CmdDisplay:
        ToggleDemoDisplay();
        break;
    case CmdAbout:
        ShowAboutBox();
        break;
    case CmdExit:
        if (Desktop.main) Desktop.main->close();
        break;
    default:
        if (id >= CmdKeyFirst && id <= CmdKeyLast && MovieState != MoviePlaying)
            KeyButtonEvent(static_cast<uint32_t>(id - CmdKeyFirst), count);
        break;
    }
    // A checkable menu entry toggles itself when chosen; the marks follow the
    // movie state instead, also when the command was ignored.
    if (id == CmdMoviePlay || id == CmdMovieRecord) PlatformMovieStateChanged();
}

static QAction* AddCommand(QMenu* menu, const char* text, int32_t id, bool checkable = false) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setCheckable(checkable);
    QObject::connect(a, &QAction::triggered, [id] { MainWindowCommand(id, 1); });
    return a;
}

static void BuildMenuBar(bool debug) {
    QMenuBar* bar = new QMenuBar(Desktop.main);
    QMenu* file = bar->addMenu("&File");
    Desktop.displayCommand = AddCommand(file, "&Display", CmdDisplay);
    QMenu* movie = file->addMenu("&Movie");
    Desktop.play = AddCommand(movie, "&Play", CmdMoviePlay, true);
    Desktop.record = AddCommand(movie, "&Record", CmdMovieRecord, true);
    Desktop.remove = AddCommand(movie, "&Delete", CmdMovieDelete);
    Desktop.exit = AddCommand(file, "E&xit", CmdExit);
    if (debug) {
        Desktop.copy = bar->addAction("&Copy");
        QObject::connect(Desktop.copy, &QAction::triggered, [] { MainWindowCommand(CmdCopy, 1); });
    }
    // "&Help" stands at the right end of the bar, in a bar of its own in the
    // corner, since a Qt menu bar lays all its menus out from the left.
    QMenuBar* right = new QMenuBar(bar);
    QMenu* help = right->addMenu("&Help");
    Desktop.about = AddCommand(help, "&About", CmdAbout);
    bar->setCornerWidget(right, Qt::TopRightCorner);
    Desktop.menuBar = bar;
    Desktop.helpBar = right;
}

static QPixmap LoadPicture(uint32_t id) {
    char path[40];
    std::snprintf(path, sizeof path, ":/zolmar/key_%03u.png", static_cast<unsigned>(id));
    return QPixmap(QString::fromLatin1(path));
}

static QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/zolmar/icon_%1.png").arg(size), QSize(size, size));
    return icon;
}

void DesktopPrepareApplication() {
    // Whole-number device pixel ratios only: the panel and the LCD are
    // scaled by pixel replication, never blurred.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The windows paint with the raster engine; loading a GL driver would
    // only cost start-up time and memory.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setApplicationName("zolmar-demo");
}

// The pictures' object file sits in a static library where nothing refers
// to it, so it registers itself only when asked to.
static void RegisterPictures() { Q_INIT_RESOURCE(zolmar_demo); }

bool CreateMainWindow(bool debug) {
    DebugLayout = debug;
    RegisterPictures();
    QGuiApplication::setDesktopFileName("zolmar-demo");
    PanelPicture.emplace(":/zolmar/bkgnd.png");

    Desktop.main = new HostWindow(MainWindowProc, 0, nullptr,
                                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowCloseButtonHint);
    Desktop.main->setWindowTitle("ZOLMAR  Demo");
    Desktop.main->setWindowIcon(ProgramIcon());
    Desktop.main->setFocusPolicy(Qt::StrongFocus);
    Desktop.main->setAttribute(Qt::WA_OpaquePaintEvent);

    Desktop.panel = new HostWindow(PanelProc, 0, Desktop.main);
    Desktop.panel->setFixedSize(PanelWidth, PanelHeight);
    Desktop.panel->setAttribute(Qt::WA_OpaquePaintEvent);
    Desktop.panel->setFocusPolicy(Qt::NoFocus);

    BuildMenuBar(debug);
    QVBoxLayout* layout = new QVBoxLayout(Desktop.main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(Desktop.menuBar);
    layout->addWidget(Desktop.panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // no resizing

    Desktop.lcd = CreateLcdWindow(Desktop.panel, debug);
    for (const FrontPanelKey& k : FrontPanelKeyTable) {
        KeyButtonState& s = KeyButtons[k.index];
        s = KeyButtonState{};
        s.released = LoadPicture(k.releasedBitmap);
        s.pressed = LoadPicture(k.pressedBitmap);
        HostWindow* b = new HostWindow(KeyButtonProc, CmdKeyFirst + k.index, Desktop.panel);
        b->setGeometry(k.x, k.y, k.width, k.height);
        b->setAttribute(Qt::WA_OpaquePaintEvent);
        b->setFocusPolicy(Qt::NoFocus);
        Desktop.keys[k.index] = b;
    }

    SecondTimerId = Desktop.main->startTimer(1000);
    TickTimerId = Desktop.main->startTimer(50);

    Desktop.main->adjustSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect desk = screen->geometry();
        int x = std::max(0, (desk.width() - Desktop.main->width()) / 2);
        int y = std::max(0, (desk.height() - Desktop.main->height()) / 2);
        Desktop.main->move(desk.x() + x, desk.y() + y);
    }
    Desktop.main->show();
    Desktop.main->activateWindow();
    Desktop.main->setFocus();
    PlatformMovieStateChanged();
    return true;
}

void DestroyMainWindow() {
    if (!Desktop.main) return;
    PlatformStopDelayTimer();
    Desktop.main->killTimer(TickTimerId);
    Desktop.main->killTimer(SecondTimerId);
    TickTimerId = SecondTimerId = 0;
    delete Desktop.main;   // its children and the demo display with it
    Desktop = DesktopWindowSet{};
    for (KeyButtonState& s : KeyButtons) s = KeyButtonState{};
    PanelPicture.reset();
}
