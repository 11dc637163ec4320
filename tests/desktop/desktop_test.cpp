// The desktop program's windows, driven in-process on Qt's offscreen
// platform: key buttons and PC keys into the queue, the LCD windows, the
// clipboard copy, the menu commands and the key-stroke movie, on virtual
// time but where a test says it needs the wall clock.
#include "desktop.h"
#include "host.h"
#include "keys.h"
#include "movie.h"
#include "../../firmware/firmware.h"
#include "../../firmware/host_ops.h"
#include "../../firmware/lcd_backend.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Takes everything out of the ring of 256 slots, oldest code first. The tail is advanced before
// the slot is read, so it names the slot read last, and the ring is empty when tail equals head.
// The mask wraps the index: after slot 255 comes slot 0.
std::vector<uint32_t> Drain() {
    std::vector<uint32_t> codes;
    while (KeyEventQueue.head != KeyEventQueue.tail) {
        KeyEventQueue.tail = (KeyEventQueue.tail + 1) & 255;
        codes.push_back(KeyEventQueue.slots[KeyEventQueue.tail]);
    }
    return codes;
}

// Counts the waiting codes without taking them. Adding 256 keeps the difference positive once the
// head has wrapped: head 2 and tail 250 give 2 - 250 + 256 = 8, while head 10 and tail 4 give 262,
// which the mask brings back to 6.
int QueueLength() { return (KeyEventQueue.head - KeyEventQueue.tail + 256) & 255; }

// initTestCase installs CountExit as DesktopExit, so an exit from the program is counted here and
// the test process goes on. init sets the count back to 0 for each test.
int ExitCalls = 0;
void CountExit() { ++ExitCalls; }

// Message boxes are answered from inside their modal loop.
struct BoxSeen {
    QString title, text;
};
// The boxes in the order they were answered. Tests index into this list and check its size to
// prove that a command asked nothing; init empties it and sets BoxAnswer back to Yes.
std::vector<BoxSeen> Boxes;
QMessageBox::StandardButton BoxAnswer = QMessageBox::Yes;

// Called by boxWatcher every 10 ms, mostly with nothing to do. The cast fails for any other modal
// window, such as a file dialog, which is then left alone. Title and text are noted before the
// click, because the click ends the box.
void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    Boxes.push_back({box->windowTitle(), box->text()});
    QAbstractButton* b = box->button(BoxAnswer);
    // A box that has no button for BoxAnswer is closed by its first button; left open, it would
    // keep the command that showed it waiting in its modal loop.
    if (!b) b = box->buttons().value(0);
    b->click();
}

// Separators are left out, so the expected lists hold only the entries with a text. The & marks
// stay in, which means a changed mnemonic fails a comparison too.
QStringList ActionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

// QImage comparison also looks at the format, so both sides of a comparison have to be brought to
// the same one.
QImage Rgb32(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

// A test pattern in the RGB mirror: every pixel different.
void FillLcdPattern() {
    // The two coordinates use separate bits: x, up to 319, takes bits 12 to 20 and y, up to 239,
    // takes bits 2 to 9. Pixel (17, 3) becomes 0xff01100c. A picture that is shifted, mirrored or
    // wrongly scaled therefore shows different values.
    for (int y = 0; y < LcdHeight; ++y)
        for (int x = 0; x < LcdWidth; ++x)
            LcdRgb[static_cast<size_t>(y * LcdWidth + x)] = 0xff000000u | (static_cast<uint32_t>(x) << 12) | (static_cast<uint32_t>(y) << 2);
}

QRgb LcdAt(int x, int y) { return LcdRgb[static_cast<size_t>(y * LcdWidth + x)]; }

// Moves virtual time on by n movie ticks of 50 ms each, so 3 ticks are 150 ms, and checks that
// MovieTick counted just that many. A failed QCOMPARE returns from this helper, not from the test
// that called it.
void WaitTicks(uint32_t n) {
    const uint32_t start = MovieTick;
    AdvanceVirtualTime(uint64_t{n} * 50);
    QCOMPARE(MovieTick, start + n);
}

struct Record {
    uint32_t code, tick;
    // QCOMPARE needs an equality operator to compare whole vectors of records, as the replay test
    // does.
    bool operator==(const Record&) const = default;
};

// Reads five-byte records: the code, then the tick with its lowest byte first. Bytes 11, 12, 1, 0,
// 0 are code 11 at tick 12 + 256 = 268. A missing file gives an empty list, and an incomplete
// record at the end is dropped because its read fails.
std::vector<Record> ReadMovie() {
    std::vector<Record> records;
    std::ifstream f("ZOLMARmv.dat", std::ios::binary);
    unsigned char r[5];
    // The top byte is widened to unsigned before its shift by 24, since a value of 128 or more
    // would not fit a signed int there.
    while (f.read(reinterpret_cast<char*>(r), 5))
        records.push_back({r[0], r[1] | (r[2] << 8) | (r[3] << 16) | (static_cast<uint32_t>(r[4]) << 24)});
    return records;
}

// The counterpart of ReadMovie. The code is cut to one byte, so it must be below 256. Code 5 at
// tick 100000 (0x186a0) is written as 05 a0 86 01 00. An empty list still creates the file, with
// no bytes in it.
void WriteMovie(const std::vector<Record>& records) {
    std::ofstream f("ZOLMARmv.dat", std::ios::binary | std::ios::trunc);
    for (const Record& rec : records) {
        unsigned char r[5] = {static_cast<unsigned char>(rec.code), static_cast<unsigned char>(rec.tick),
                              static_cast<unsigned char>(rec.tick >> 8), static_cast<unsigned char>(rec.tick >> 16),
                              static_cast<unsigned char>(rec.tick >> 24)};
        f.write(reinterpret_cast<const char*>(r), 5);
    }
}

// A power-on stand-in for the movie test: logs when it was switched on and
// which keys it read at which MovieTick, returns on POWER as the main menu
// does, and ends the run loop at its third power-on.
struct PowerOnLog {
    // MovieTick at the moment of the power-on. The replay test compares it with the tick recorded
    // for POWER.
    uint32_t tick;
    std::vector<Record> keys;
};
std::vector<PowerOnLog> PowerOns;
// Thrown from a power-on function to leave RunLoop, and caught in the test that called RunLoop.
struct StopRunLoop {};

void LoggingPowerOn() {
    // The size is checked before anything is added, so PowerOns ends with exactly two entries, one
    // for each complete round of the movie. The third power-on only stops the playback and leaves.
    if (PowerOns.size() == 2) {
        MainWindowCommand(CmdMoviePlay, 1);   // stop playback while the instrument is on
        throw StopRunLoop{};
    }
    PowerOns.push_back({MovieTick, {}});
    for (;;) {
        uint32_t code = GetKeyEvent();
        // Code 0 is POWER. It ends this power-on without being logged, so a run's keys are
        // compared with the movie less its first record.
        if (code == 0) return;
        PowerOns.back().keys.push_back({code, MovieTick});
    }
}

// A walk through the screens with the real firmware: power on, every item
// of the main menu with a few keys inside (a measurement with cursor, marker,
// offset and zoom on the TDR screens, item help), then power off. Key
// indexes as the key table has them, each followed by its wait in ms.
struct WalkStep {
    uint32_t key;
    int waitMs;
};

// Builds 184 steps: POWER, then 14 steps for each of the first nine menu items and 8 for each of
// the other seven, then POWER again. Each round closes with two Esc and a Down, so that the next
// one begins on the following item.
std::vector<WalkStep> ScreenWalk() {
    enum : uint32_t { Power = 0, F1 = 1, Up = 6, Esc = 8, Help = 10, Right = 11, Enter = 12, Down = 14, Start = 16 };
    std::vector<WalkStep> walk = {{Power, 2500}};
    for (int item = 0; item < 16; ++item) {
        walk.push_back({Help, 150});
        walk.push_back({Esc, 100});
        walk.push_back({Enter, 300});
        if (item < 9) {   // a TDR screen that measures at once (9 and 10 ask for a reference first)
            for (WalkStep s : {WalkStep{Start, 250}, {Right, 80}, {Right, 80}, {Enter, 80}, {Up, 80}, {F1, 80},
                               {Up, 200}, {Start, 150}})
                walk.push_back(s);
        } else {
            walk.push_back({Down, 100});
            walk.push_back({Enter, 250});
        }
        walk.push_back({Esc, 150});
        walk.push_back({Esc, 150});
        walk.push_back({Down, 80});
    }
    walk.push_back({Power, 1500});
    return walk;
}

struct StopWalk {};
// Set once the walk has sent its last key, the POWER that switches off. Until then WalkPowerOn
// returns normally and the run loop carries on.
bool WalkDone = false;

// The flag is looked at only after FirmwarePowerOn has returned, so the firmware finishes its own
// switch-off before the exception leaves the run loop.
void WalkPowerOn() {
    FirmwarePowerOn();
    if (WalkDone) throw StopWalk{};
}

// What the LCD windows should show now: the mirror, or black while off.
QImage ExpectedLcd() {
    // One copy is enough because rows of 320 four-byte pixels have no padding in a QImage, just as
    // in LcdRgb.
    QImage image(320, 240, QImage::Format_RGB32);
    if (ShownPage == 0)
        std::memcpy(image.bits(), LcdRgb.data(), LcdRgb.size() * 4);
    else
        image.fill(Qt::black);
    return image;
}

// What a window has on the screen (its backing store), not a fresh rendering.
QImage OnScreen(QWidget* window, QRect area) {
    QScreen* screen = window->screen();
    // The area is in the window's own coordinates, so a caller that wants a child widget maps its
    // corner with mapTo first. Unlike grab(), this paints nothing, so a part that a partial
    // repaint missed keeps its old pixels and shows up in the comparison.
    return screen->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// test and each data row. The tests share the process-wide state: the Desktop pointers, the key
// queue, the movie and LCD globals, the settings and the working directory. What init and cleanup
// do not put back, a test has to undo itself.
class DesktopTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Runs on the event loop, including the nested one of a modal box, which is how a box gets
    // answered while the command that opened it is still waiting.
    QTimer boxWatcher;

    // Replaces the main window, with the debug layout or without it. Desktop's members point into
    // the new window afterwards, so a pointer copied out before the call must not be used again.
    // The wait for exposure makes sure there is something on the screen for OnScreen to read.
    void Recreate(bool debug) {
        DestroyMainWindow();
        QVERIFY(CreateMainWindow(debug));
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.main));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);   // QSettings away from the user's own
        // Drops what an earlier run of the tests may have left behind, such as a remembered zoom.
        QSettings().clear();
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));   // the movie file lives in the working directory
        QObject::connect(&boxWatcher, &QTimer::timeout, AnswerOpenBox);
        boxWatcher.start(10);
        DesktopExit = CountExit;
    }

    void init() {
        HostResetForNewRun();
        QFile::remove("ZOLMARmv.dat");
        Boxes.clear();
        BoxAnswer = QMessageBox::Yes;
        ExitCalls = 0;
        // Set before Recreate because the window takes its zoom from this setting when it is
        // created. The sizes and positions in most tests are those of zoom 1.
        QSettings().setValue("zoom", 1);   // the screen would hold 2x
        Recreate(false);
        // Switched on after the window is exposed. From here time moves as the test moves it; a
        // test that measures real waiting turns virtual time off again.
        UseVirtualTime(true);
    }

    void cleanup() {
        UseVirtualTime(false);
        DestroyMainWindow();
        // Several tests put in a power-on function of their own, which must not reach the next
        // test.
        RunLoopPowerOn = FirmwarePowerOn;
    }

    void windowAndMenusFollowTheLayout() {
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo"));
        QCOMPARE(Desktop.panel->size(), QSize(340, 500));
        QCOMPARE(Desktop.main->minimumSize(), Desktop.main->maximumSize());   // no resizing
        QCOMPARE(Desktop.lcd->geometry(), QRect(10, 40, 320, 240));
        QCOMPARE(ActionTexts(Desktop.menuBar->actions()), (QStringList{"&File", "&View"}));
        QCOMPARE(Desktop.menuBar->cornerWidget(Qt::TopRightCorner), Desktop.helpBar);   // "&Help" at the right end
        QCOMPARE(ActionTexts(Desktop.helpBar->actions()), (QStringList{"&Help"}));
        QCOMPARE(ActionTexts(Desktop.helpBar->actions()[0]->menu()->actions()), (QStringList{"&Keyboard", "&About"}));
        QMenu* file = Desktop.menuBar->actions()[0]->menu();
        QCOMPARE(ActionTexts(file->actions()),
                 (QStringList{"&Display", "&Movie", "M&emory", "Open &Recent", "Save &Screenshot...", "E&xit"}));
        QCOMPARE(Desktop.screenshot->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(Desktop.exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(Desktop.openImage->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(Desktop.saveImage->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(Desktop.fullScreen->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(ActionTexts(Desktop.menuBar->actions()[1]->menu()->actions()),
                 (QStringList{"Zoom &1x", "Zoom &2x", "Zoom &3x", "Demo Display 2x", "Demo Display 3x",
                              "Demo Display &Full Screen", "Demo Display Full Screen &On or Off",
                              "Demo Display on &Screen"}));
        // Unlike the list of texts, this index counts separators too, so a separator placed before
        // Movie would shift it.
        QCOMPARE(ActionTexts(file->actions()[1]->menu()->actions()),
                 (QStringList{"&Play", "&Record", "&Delete", "&Open Movie...", "Save Recording &As...",
                              "A&ttract Mode (after 60 s)"}));
        // The Copy command belongs to the debug layout; without it the pointer is null.
        QCOMPARE(Desktop.copy, nullptr);

        Desktop.about->trigger();
        QCOMPARE(Boxes.size(), size_t{1});
        QCOMPARE(Boxes[0].title, QString("About"));
        QVERIFY(Boxes[0].text.startsWith("ZOLMAR\n\nTime Domain Reflectometer\n\nDemo program\n\nVersion: 4.10\n\n"
                                         "SOLVANTRICA\nTelecommunication Test Equipment\n"));

        Recreate(true);
        QCOMPARE(ActionTexts(Desktop.menuBar->actions()), (QStringList{"&File", "&View", "&Copy"}));
        QCOMPARE(ActionTexts(Desktop.helpBar->actions()), (QStringList{"&Help"}));
        // The debug layout draws a border of one pixel around the LCD. The widget is 2 larger each
        // way and starts 1 earlier, which leaves the LCD pixels themselves at (10, 40).
        QCOMPARE(Desktop.lcd->geometry(), QRect(9, 39, 322, 242));
    }

    void panelShowsItsPictureAroundTheKeysAndTheLcd() {
        // The panel is painted from its raw picture, made from the PNG at
        // build time.
        const QImage expected = QImage(":/zolmar/bkgnd.png").convertToFormat(QImage::Format_RGB32);
        // The panel does not have to start at the window's corner, so its position is mapped into
        // the window before the screen is read.
        const QImage shown = OnScreen(Desktop.main, QRect(Desktop.panel->mapTo(Desktop.main, QPoint(0, 0)), QSize(340, 500)));
        // What is left of this region after the children are taken away is the bare panel. Keys
        // and LCD paint over the picture and would differ from it.
        QRegion panel(0, 0, 340, 500);
        for (QObject* child : Desktop.panel->children())
            if (auto* w = qobject_cast<QWidget*>(child)) panel -= w->geometry();
        int compared = 0;
        for (const QRect& r : panel)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x, ++compared)
                    if (shown.pixel(x, y) != expected.pixel(x, y)) QFAIL(qPrintable(QString("panel differs at %1, %2").arg(x).arg(y)));
        // Guards against passing with hardly anything compared: at least a third of the 170000
        // panel pixels must have been left after taking out the keys and the LCD.
        QVERIFY(compared > 340 * 500 / 3);
    }

    void windowIconGivesWhatTheKeptIconGives() {
        // The window's icon decodes on demand; every size the platform sends
        // the window manager, and any other request, gives the same pixels
        // as the icon with every size kept.
        FinishStartUp();
        const QIcon shown = Desktop.main->windowIcon();
        const QIcon kept = KeptProgramIcon();
        QCOMPARE(shown.availableSizes(), kept.availableSizes());
        QCOMPARE(shown.availableSizes().size(), 7);
        QList<QSize> asked = kept.availableSizes();
        // These stand for requests other than the listed sizes, one of them not square, so scaling
        // is compared as well.
        asked << QSize(20, 20) << QSize(300, 300) << QSize(40, 30);
        for (const QSize& size : asked)
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage a = shown.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage b = kept.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
                // Two null images would be equal, so the check also asks for a picture.
                QVERIFY2(!a.isNull() && a == b, qPrintable(QString("%1 x %2, mode %3").arg(size.width()).arg(size.height()).arg(mode)));
                QCOMPARE(shown.actualSize(size, mode), kept.actualSize(size, mode));
            }
    }

    void clicksPutCodesByKeyKind() {
        QTest::mouseClick(Desktop.keys[1], Qt::LeftButton);
        QCOMPARE(Drain(), std::vector<uint32_t>{1});

        // Held F1 (Single): one code however long; the pressed picture shows.
        QTest::mousePress(Desktop.keys[1], Qt::LeftButton);
        // 700 ms is longer than the 500 ms after which a repeating key starts to repeat, so a
        // repeat of F1 would have come by now.
        QTest::qWait(700);
        QCOMPARE(Rgb32(Desktop.keys[1]->grab()), QImage(":/zolmar/key_201.png").convertToFormat(QImage::Format_RGB32));
        QTest::mouseRelease(Desktop.keys[1], Qt::LeftButton);
        QCOMPARE(Drain(), std::vector<uint32_t>{1});
        QCOMPARE(Rgb32(Desktop.keys[1]->grab()), QImage(":/zolmar/key_101.png").convertToFormat(QImage::Format_RGB32));

        // Held RIGHT (RepeatLong): 500 ms, then every 100 ms; the long code
        // from the eighth count on.
        QElapsedTimer held;
        held.start();
        QTest::mousePress(Desktop.keys[11], Qt::LeftButton);
        // The press gives the first code at once, the second follows after 500 ms and the tenth
        // after 500 + 8 x 100 = 1300 ms.
        QTRY_VERIFY_WITH_TIMEOUT(QueueLength() >= 10, 10000);
        QTest::mouseRelease(Desktop.keys[11], Qt::LeftButton);
        QVERIFY(held.elapsed() >= 1200);   // 500 + 8 x 100 ms, less the 5 % a coarse timer may fire early
        std::vector<uint32_t> codes = Drain();
        // Seven plain codes come first and long ones fill the rest: ten codes are seven times 11
        // and three times 111. The length is taken from what arrived, since one more repeat may
        // come in before the release.
        std::vector<uint32_t> expected(7, 11);
        expected.resize(codes.size(), 111);
        QCOMPARE(codes, expected);
        // Long enough for two more repeats at 100 ms each, had the release not stopped them.
        QTest::qWait(250);
        QCOMPARE(QueueLength(), 0);   // released: no more repeats
    }

    // One row for each key press; a code of -1 means that nothing may enter the queue. The text
    // matters as much as the key: Ctrl+M arrives with the text "\r" that Return has, and Ctrl+1
    // with a plain "1", so the modifiers have to be looked at before the text is. The keypad
    // modifier must not block a key.
    void pcKeysAndCharactersFollowTheKeyTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("F12 is POWER") << int(Qt::Key_F12) << 0 << QString() << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << QString() << 1;
        QTest::newRow("F4") << int(Qt::Key_F4) << 0 << QString() << 4;
        QTest::newRow("Backspace is F4") << int(Qt::Key_Backspace) << 0 << QString("\b") << 4;
        QTest::newRow("r") << int(Qt::Key_R) << 0 << QString("r") << 5;
        QTest::newRow("shift R") << int(Qt::Key_R) << int(Qt::ShiftModifier) << QString("R") << 5;
        QTest::newRow("ctrl M is the menus'") << int(Qt::Key_M) << int(Qt::ControlModifier) << QString("\r") << -1;
        QTest::newRow("ctrl C is no RCL") << int(Qt::Key_C) << int(Qt::ControlModifier) << QString("\x03") << -1;
        QTest::newRow("ctrl T is no STO") << int(Qt::Key_T) << int(Qt::ControlModifier) << QString("\x14") << -1;
        QTest::newRow("ctrl 1 is no F1") << int(Qt::Key_1) << int(Qt::ControlModifier) << QString("1") << -1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QString("\x1b") << 8;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << QString() << 9;
        QTest::newRow("? is HELP") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << QString("?") << 10;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QString("\r") << 12;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString("\r") << 12;
        QTest::newRow("t") << int(Qt::Key_T) << 0 << QString("t") << 13;
        QTest::newRow("c") << int(Qt::Key_C) << 0 << QString("c") << 15;
        QTest::newRow("s") << int(Qt::Key_S) << 0 << QString("s") << 16;
        QTest::newRow("digit 1 is F1") << int(Qt::Key_1) << 0 << QString("1") << 1;
        QTest::newRow("keypad 1 is F1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << QString("1") << 1;
        QTest::newRow("digit 5 is UP") << int(Qt::Key_5) << 0 << QString("5") << 6;
        QTest::newRow("keypad 0 is DOWN") << int(Qt::Key_0) << int(Qt::KeypadModifier) << QString("0") << 14;
        QTest::newRow("a is nothing") << int(Qt::Key_A) << 0 << QString("a") << -1;
        QTest::newRow("F5 is nothing") << int(Qt::Key_F5) << 0 << QString() << -1;
        QTest::newRow("alt R is the menu's") << int(Qt::Key_R) << int(Qt::AltModifier) << QString("r") << -1;
    }

    void pcKeysAndCharactersFollowTheKeyTable() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        // The event is built by hand and handed straight to the main window, so key, modifiers and
        // text are just those of the row. It has been dealt with when sendEvent returns, and the
        // queue can be read at once.
        QApplication::sendEvent(Desktop.main, &press);
        std::vector<uint32_t> expected;
        if (code >= 0) expected.push_back(static_cast<uint32_t>(code));
        QCOMPARE(Drain(), expected);
    }

    void heldArrowKeyRepeatsWithoutLongCode() {
        // The system's auto-repeat sends one message per repeat, each with
        // count 1.
        for (int i = 0; i < 12; ++i) {
            // The first press is a real one and the others carry the auto-repeat flag. Twelve is
            // past the eighth count, where a panel button held with the mouse changes to its long
            // code, yet a plain 6 is expected throughout.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0, 1);
            QApplication::sendEvent(Desktop.main, &press);
        }
        QCOMPARE(Drain(), std::vector<uint32_t>(12, 6));
    }

    void inputIsIgnoredDuringPlayback() {
        // The only record lies 100000 ticks ahead, 5000 seconds of movie time, so the player puts
        // nothing into the queue during the test and stays in playback. Any code found there would
        // come from the input below.
        WriteMovie({{5, 100000}});
        Desktop.play->trigger();
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        QTest::mouseClick(Desktop.keys[1], Qt::LeftButton);
        QTest::keyClick(Desktop.main, Qt::Key_F12);
        QTest::keyClick(Desktop.main, '1');
        QTest::keyClick(Desktop.main, Qt::Key_Right);
        QCOMPARE(QueueLength(), 0);
        QCOMPARE(RunState, int32_t{RunOff});

        Desktop.play->trigger();
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QTest::mouseClick(Desktop.keys[1], Qt::LeftButton);
        QCOMPARE(Drain(), std::vector<uint32_t>{1});
    }

    void lcdIsBlackWhileOffAndShowsTheSurfaceWhileOn() {
        // The mirror is filled before the off state is checked, so a black picture can only come
        // from ShownPage and not from an empty mirror.
        FillLcdPattern();
        ShownPage = -1;
        QImage off = Rgb32(Desktop.lcd->grab());
        QCOMPARE(off.size(), QSize(320, 240));
        QImage black(320, 240, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(off, black);

        ShownPage = 0;
        QImage on = Rgb32(Desktop.lcd->grab());
        // This image uses the memory of LcdRgb without copying it, so it shows the mirror as it is
        // at the time of the comparison.
        QImage surface(reinterpret_cast<const uchar*>(LcdRgb.data()), 320, 240, 320 * 4, QImage::Format_RGB32);
        QCOMPARE(on, surface);
    }

    void pumpRepaintsOnlyWhenAPixelChanged() {
        UseVirtualTime(false);   // the pump must block on the wall clock
        // The palette value has red in its lowest byte: 0x0000ff comes back below as the pixel
        // qRgb(0xff, 0, 0).
        LcdSetPaletteEntry(1, 0x0000ff);
        ShowLcdPage(0);
        // A few passes let the repaints still due from opening the window and showing the page
        // happen, so that the count taken next stands still.
        for (int i = 0; i < 3; ++i) PumpHostEvents();
        uint64_t before = LcdPaintCount;

        LcdWritePixel(5, 5, 1, 0);
        for (int i = 0; i < 3; ++i) PumpHostEvents();
        QCOMPARE(LcdPaintCount, before + 1);
        QCOMPARE(Rgb32(Desktop.lcd->grab()).pixel(5, 5), qRgb(0xff, 0, 0));

        before = LcdPaintCount;
        for (int i = 0; i < 5; ++i) {
            // Writing a value that is already there, or showing the page already shown, must cause
            // no repaint; the count after five such passes proves it.
            LcdWritePixel(5, 5, 1, 0);   // the same pixel again
            ShowLcdPage(0);
            PumpHostEvents();
        }
        QCOMPARE(LcdPaintCount, before);

        // The pump blocks: a delay of 120 ms takes at least that long.
        QElapsedTimer t;
        t.start();
        QCOMPARE(DelayMs(120), 1u);
        QVERIFY(t.elapsed() >= 119);
    }

    void redrawingOnEveryPassWaitsForTheTick() {
        // A continuous measurement changes pixels on every pass; the repaint
        // it causes must not end the next wait, or the pass would spin.
        UseVirtualTime(false);
        LcdSetPaletteEntry(1, 0x000000);
        ShowLcdPage(0);
        PumpHostEvents();
        uint64_t paintsBefore = LcdPaintCount;
        QElapsedTimer t;
        t.start();
        int passes = 0;
        while (t.elapsed() < 500) {
            // Switches the pixel between entries 1 and 2 by reading back what is there, so no pass
            // finds the value unchanged.
            LcdWritePixel(5, 7, LcdReadPixel(5, 7, 0) == 1 ? 2 : 1, 0);   // a changed pixel every pass
            KeyEventPending();
            ++passes;
        }
        // One pass for each 50 ms tick makes about 10 in 500 ms, with 3 allowed for the edges. If
        // a repaint ended the wait, there would be far more.
        QVERIFY2(passes <= 500 / 50 + 3, qPrintable(QString("%1 passes in 500 ms").arg(passes)));
        uint64_t paints = LcdPaintCount - paintsBefore;
        // About one repaint for each pass: with 10 passes, 8 to 11 are accepted. The 2 is added on
        // the left rather than taken off on the right because the numbers are unsigned and would
        // wrap below zero.
        QVERIFY2(paints + 2 >= static_cast<uint64_t>(passes) && paints <= static_cast<uint64_t>(passes) + 1,
                 qPrintable(QString("%1 paints for %2 redraws").arg(paints).arg(passes)));
    }

    void onlyCellsThatDifferFromTheWindowAreRepainted() {
        LcdSetPaletteEntry(1, 0x000000);
        LcdSetPaletteEntry(2, 0x0000ff);
        ShowLcdPage(0);
        Desktop.displayCommand->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.display));
        for (int i = 0; i < 3; ++i) PumpHostEvents();

        struct Case {
            const char* what;
            void (*draw)();
            QRect painted;   // LCD pixels; empty: nothing sent
        };
        // A painted area is the smallest rectangle around all that changed. The pixels (3, 4) and
        // (300, 9) give columns 3 to 300 and rows 4 to 9, which is 298 x 6. Run ends are
        // inclusive, so 100 to 103 is 4 wide.
        const Case cases[] = {
            {"a short run", [] { LcdHorizontalRun(100, 200, 103, 1, 0); }, QRect(100, 200, 4, 1)},
            {"two cells far apart", [] { LcdWritePixel(3, 4, 2, 0); LcdWritePixel(300, 9, 2, 0); }, QRect(3, 4, 298, 6)},
            {"changed and changed back", [] { LcdWritePixel(50, 50, 2, 0); LcdWritePixel(50, 50, 0, 0); }, QRect()},
            {"a wide change narrowed to what differs",
             [] {
                 // Fills a band and clears it again before the next pump, then sets one pixel.
                 // Only that pixel differs from what the window shows, so the area shrinks to 1 x
                 // 1.
                 LcdFillRect(0, 100, 319, 140, 2, 0);
                 LcdFillRect(0, 100, 319, 140, 0, 0);
                 LcdWritePixel(7, 120, 1, 0);
             },
             QRect(7, 120, 1, 1)},
        };
        for (const Case& c : cases) {
            // Both areas are emptied before the drawing, so they hold what this case painted and
            // nothing from the one before.
            LcdPaintedArea = DisplayPaintedArea = QRect();
            c.draw();
            for (int i = 0; i < 3; ++i) PumpHostEvents();
            QCOMPARE(LcdPaintedArea, c.painted);
            QCOMPARE(DisplayPaintedArea, c.painted);
        }
    }

    void displayOpensAtDoubleSizeBesideTheMainWindow() {
        FillLcdPattern();
        ShownPage = 0;
        Desktop.displayCommand->trigger();
        QVERIFY(Desktop.display);
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.display));
        QCOMPARE(Desktop.display->windowTitle(), QString("Demo Display"));
        QCOMPARE(Desktop.display->size(), QSize(640, 480));
        // The width including the window frame. Opening the demo display moves the main window to
        // this x, right beside it.
        int outerWidth = Desktop.display->frameGeometry().width();
        QVERIFY(outerWidth >= 640);
        QCOMPARE(Desktop.main->pos(), QPoint(outerWidth, 0));

        QImage big = Rgb32(Desktop.display->grab());
        QCOMPARE(big.size(), QSize(640, 480));
        // Each LCD pixel must fill a block of 2 x 2: pixel (17, 3) covers (34, 6), (35, 6), (34,
        // 7) and (35, 7).
        for (QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(160, 120), QPoint(319, 239)})
            for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                QCOMPARE(big.pixel(2 * p + d), LcdAt(p.x(), p.y()));
        ShownPage = -1;
        QCOMPARE(Rgb32(Desktop.display->grab()).pixel(200, 200), qRgb(0, 0, 0));

        Desktop.displayCommand->trigger();   // closes it; the main window stays
        QCOMPARE(Desktop.display, nullptr);
        QCOMPARE(Desktop.main->pos(), QPoint(outerWidth, 0));

        // Moved away first, to show that opening the demo display again puts the main window back
        // beside it.
        Desktop.main->move(100, 100);
        Desktop.displayCommand->trigger();
        QVERIFY(Desktop.display);
        QCOMPARE(Desktop.main->pos(), QPoint(outerWidth, 0));
        // Closing the display from its own window must clear Desktop.display just as the command
        // does, and must not count as an exit from the program.
        Desktop.display->close();   // by its own close button
        QCOMPARE(Desktop.display, nullptr);
        QCOMPARE(ExitCalls, 0);
    }

    void debugLayoutCopiesTheBorderedLcd() {
        Recreate(true);
        FillLcdPattern();
        ShownPage = 0;
        // FillLcdPattern writes straight into the mirror, which asks for no repaint, so the
        // pattern has to be painted before it is copied.
        Desktop.lcd->repaint();
        // Emptied first, so that an image left from earlier cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        Desktop.copy->trigger();
        QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), QSize(322, 242));
        QCOMPARE(copied.pixel(0, 0), qRgb(0, 0, 0));       // the border
        QCOMPARE(copied.pixel(321, 120), qRgb(0, 0, 0));
        // The border shifts everything by one: pixel (200, 100) of the copy is LCD pixel (199,
        // 99).
        QCOMPARE(copied.pixel(1, 1), LcdAt(0, 0));
        QCOMPARE(copied.pixel(200, 100), LcdAt(199, 99));

        // Partly off the desktop: only the visible part.
        QRect desk = Desktop.main->screen()->geometry();
        Desktop.main->move(desk.left() - 100, desk.top());
        QTest::qWait(20);
        QRect outer(Desktop.lcd->mapToGlobal(QPoint(0, 0)), Desktop.lcd->size());
        Desktop.copy->trigger();
        copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // The copy is as large as the part of the LCD that lies on the desktop. If the LCD began
        // 91 pixels left of the desktop, 231 of its 322 columns would remain. The left side is cut
        // off, so the last column is still the border and the one before it is LCD column 319.
        QCOMPARE(copied.size(), (outer & desk).size());
        QVERIFY(copied.width() < 322);
        QCOMPARE(copied.pixel(copied.width() - 1, 1), qRgb(0, 0, 0));   // the right border
        QCOMPARE(copied.pixel(copied.width() - 2, 1), LcdAt(319, 0));
    }

    void recordedMovieReplaysWithTheSameSpacingInALoop() {
        RunState = RunRunning;   // recording switches a running instrument off
        Desktop.record->trigger();
        QCOMPARE(MovieState, int32_t{MovieRecording});
        QVERIFY(Desktop.record->isChecked());
        QCOMPARE(RunState, int32_t{RunStopping});
        // No run loop is active here to act on the switch-off, so the test drops the codes it left
        // and sets the state to off by hand.
        KeyEventQueue = {};
        RunState = RunOff;

        // POWER late enough for the run loop to have drained the switch-off
        // codes when the movie starts over.
        WaitTicks(40);
        QTest::keyClick(Desktop.main, Qt::Key_F12);
        WaitTicks(3);
        QTest::mouseClick(Desktop.keys[1], Qt::LeftButton);
        WaitTicks(3);
        QTest::keyClick(Desktop.main, Qt::Key_Right);
        WaitTicks(3);
        QTest::keyClick(Desktop.main, '7');
        WaitTicks(2);
        Desktop.record->trigger();
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QVERIFY(!Desktop.record->isChecked());

        std::vector<Record> movie = ReadMovie();
        QCOMPARE(movie.size(), size_t{4});
        QCOMPARE(movie[0].code, 0u);
        QCOMPARE(movie[1].code, 1u);
        QCOMPARE(movie[2].code, 11u);
        // The character 7 is typed but code 9 is recorded: the movie holds front panel codes, not
        // PC keys.
        QCOMPARE(movie[3].code, 9u);
        for (size_t i = 1; i < movie.size(); ++i) QVERIFY(movie[i].tick > movie[i - 1].tick);

        // Drops what the recording left in the queue, so that the run loop sees only the keys that
        // the player puts in.
        KeyEventQueue = {};
        RunState = RunOff;
        Desktop.play->trigger();
        QVERIFY(Desktop.play->isChecked());
        PowerOns.clear();
        RunLoopPowerOn = LoggingPowerOn;
        try {
            // Plays the movie in a loop. Each played POWER leads to LoggingPowerOn, which logs two
            // rounds and throws at the start of the third.
            RunLoop();
        } catch (const StopRunLoop&) {
        }
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QVERIFY(!Desktop.play->isChecked());
        QCOMPARE(RunState, int32_t{RunStopping});   // stopping playback switched it off

        // The first record is the POWER that switches the instrument on; the log holds the keys
        // read after it.
        std::vector<Record> keys(movie.begin() + 1, movie.end());
        QCOMPARE(PowerOns.size(), size_t{2});
        for (const PowerOnLog& run : PowerOns) {
            // MovieTick has to start again with each round, or the second power-on would show a
            // later tick than the recorded one.
            QCOMPARE(run.tick, movie[0].tick);
            QCOMPARE(run.keys, keys);
        }
    }

    void emptyMovieFilePlaysAsNothing() {
        // A file without records is still a movie: playback starts and no box appears, unlike the
        // missing file in movieCommandsAskAndWarn.
        WriteMovie({});
        Desktop.play->trigger();
        QVERIFY(Desktop.play->isChecked());
        WaitTicks(6);
        QCOMPARE(QueueLength(), 0);
        QCOMPARE(RunState, int32_t{RunOff});
        QVERIFY(Boxes.empty());
        Desktop.play->trigger();
        QVERIFY(!Desktop.play->isChecked());
    }

    void movieCommandsAskAndWarn() {
        Desktop.play->trigger();   // no movie
        QCOMPARE(Boxes.size(), size_t{1});
        QCOMPARE(Boxes[0].title, QString("Play Movie"));
        QCOMPARE(Boxes[0].text, QString("Movie not found: ZOLMARmv.dat."));
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QVERIFY(!Desktop.play->isChecked());

        WriteMovie({{1, 3}});
        // No must leave everything as it was: the file stays, no recording starts and the check
        // mark goes away again.
        BoxAnswer = QMessageBox::No;
        Desktop.record->trigger();
        QCOMPARE(Boxes.size(), size_t{2});
        QCOMPARE(Boxes[1].text, QString("Delete existing movie?"));
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QVERIFY(!Desktop.record->isChecked());
        QCOMPARE(ReadMovie().size(), size_t{1});

        BoxAnswer = QMessageBox::Yes;
        Desktop.record->trigger();
        QCOMPARE(Boxes.size(), size_t{3});
        QCOMPARE(MovieState, int32_t{MovieRecording});
        QVERIFY(!QFile::exists("ZOLMARmv.dat"));
        QTest::keyClick(Desktop.main, Qt::Key_F1);
        Desktop.remove->trigger();   // ignored while recording
        Desktop.play->trigger();     // ignored while recording
        QCOMPARE(MovieState, int32_t{MovieRecording});
        // Triggering a checkable action flips its own check mark, so an ignored command has to put
        // the mark back. These checks make sure the marks follow the movie's state and not the
        // last click.
        QVERIFY(Desktop.record->isChecked());
        QVERIFY(!Desktop.play->isChecked());
        Desktop.record->trigger();
        QCOMPARE(ReadMovie().size(), size_t{1});

        Desktop.play->trigger();
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        Desktop.remove->trigger();   // ignored while playing
        Desktop.record->trigger();   // ignored while playing
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        QVERIFY(!Desktop.record->isChecked());
        // The commands refused during recording and playback must not ask anything either, so the
        // count of boxes stays at 3.
        QCOMPARE(Boxes.size(), size_t{3});
        QVERIFY(QFile::exists("ZOLMARmv.dat"));
        Desktop.play->trigger();

        Desktop.remove->trigger();
        QCOMPARE(Boxes.size(), size_t{4});
        QCOMPARE(Boxes[3].text, QString("Delete existing movie?"));
        QVERIFY(!QFile::exists("ZOLMARmv.dat"));
        Desktop.remove->trigger();   // no file: nothing visible
        QCOMPARE(Boxes.size(), size_t{4});
    }

    void pcKeysShowTheirKeyPressedWhileDownAndNameThemInTooltips() {
        const QImage pressed = QImage(":/zolmar/key_211.png").convertToFormat(QImage::Format_RGB32);
        const QImage released = QImage(":/zolmar/key_111.png").convertToFormat(QImage::Format_RGB32);
        QTest::keyPress(Desktop.main, Qt::Key_Right);
        QCOMPARE(Rgb32(Desktop.keys[11]->grab()), pressed);
        // While a key is held, the system may send key releases marked as auto-repeat between its
        // presses. Those must not let the pictured key go.
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);   // auto-repeat's key-up
        QApplication::sendEvent(Desktop.main, &repeat);
        QCOMPARE(Rgb32(Desktop.keys[11]->grab()), pressed);
        QTest::keyRelease(Desktop.main, Qt::Key_Right);
        QCOMPARE(Rgb32(Desktop.keys[11]->grab()), released);
        // If the window loses the focus while a key is down, the release goes to another window.
        // Deactivation therefore has to release the picture, or the key would look pressed from
        // then on.
        QTest::keyPress(Desktop.main, Qt::Key_Right);   // let go by leaving the window
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(Desktop.main, &deactivate);
        QCOMPARE(Rgb32(Desktop.keys[11]->grab()), released);
        Drain();

        QCOMPARE(Desktop.keys[0]->toolTip(), QString("POWER (PC: F12)"));
        QCOMPARE(Desktop.keys[4]->toolTip(), QString("F4 / DEL (PC: F4, Backspace)"));
        QCOMPARE(Desktop.keys[10]->toolTip(), QString("? / 8 tuv (PC: 8, ?)"));
    }

    void keyboardMapListsEveryKeyOfTheTable() {
        // The dialog has a parent, but the unique_ptr destroys it at the end of the test, before
        // cleanup destroys the main window. The parent then no longer lists it as a child and does
        // not delete it again.
        std::unique_ptr<QDialog> dialog(CreateKeyboardDialog(Desktop.main));
        auto* table = dialog->findChild<QTableWidget*>();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), int(FrontPanelKeyTable.size()));
        for (const FrontPanelKey& k : FrontPanelKeyTable) {
            // The row number is the key's index, so the map must be in index order whatever the
            // order of FrontPanelKeyTable.
            QCOMPARE(table->item(k.index, 0)->text(), QString::fromLatin1(k.face.data(), qsizetype(k.face.size())));
            // Every PC key listed presses this key.
            for (const QString& name : table->item(k.index, 1)->text().split(", ")) {
                // A listed name may be the name of a PC key or a single character, so both ways
                // are tried and one match is enough. HELP, for example, has index 10 and is
                // reached by the characters 8 and ?. The -1 of a failed search matches no key.
                int byKey = -1;
                for (size_t p = 1; p < PcKeyNames.size(); ++p)
                    if (name == QString::fromLatin1(PcKeyNames[p].data(), qsizetype(PcKeyNames[p].size())))
                        byKey = KeyForPcKey(static_cast<PcKey>(p));
                int byChar = name.size() == 1 ? KeyForChar(name[0].toLatin1()) : -1;
                QVERIFY2(byKey == k.index || byChar == k.index, qPrintable(name));
            }
        }
    }

    void lampIsLitOnlyWhileTheInstrumentIsOn() {
        const QRect lamp(OnLampX, OnLampY, OnLampSize, OnLampSize);
        const QImage panel = QImage(":/zolmar/bkgnd.png").convertToFormat(QImage::Format_RGB32);
        const QImage lit = QImage(":/zolmar/lamp_on.png").convertToFormat(QImage::Format_RGB32);
        // If the lit lamp looked like the bare panel, the comparisons below could not tell on from
        // off.
        QVERIFY(panel.copy(lamp) != lit);
        ShownPage = -1;
        // Setting ShownPage by itself informs no window; the two ticks give the program time to
        // notice the change and switch the lamp.
        WaitTicks(2);
        QCOMPARE(Rgb32(Desktop.panel->grab(lamp)), panel.copy(lamp));
        ShownPage = 0;
        WaitTicks(2);
        QCOMPARE(Rgb32(Desktop.panel->grab(lamp)), lit);
        ShownPage = -1;
        WaitTicks(2);
        QCOMPARE(Rgb32(Desktop.panel->grab(lamp)), panel.copy(lamp));
    }

    void playedKeysShowPressedForAClick() {
        // F1 at tick 3, RIGHT's repeats at 12, 14 and its long code at 16.
        WriteMovie({{1, 3}, {11, 12}, {11, 14}, {111, 16}});
        const QImage f1Down = QImage(":/zolmar/key_201.png").convertToFormat(QImage::Format_RGB32);
        const QImage rightDown = QImage(":/zolmar/key_211.png").convertToFormat(QImage::Format_RGB32);
        Desktop.play->trigger();
        std::vector<std::pair<uint32_t, bool>> f1, right;   // MovieTick, shown pressed
        QElapsedTimer t;
        t.start();
        // Up to the end of the file, where the player starts over.
        for (uint32_t last = 0; MovieState == MoviePlaying && MovieTick >= last && t.elapsed() < 10000;) {
            last = MovieTick;
            // Steps of 10 ms give about five samples for each tick of 50 ms.
            AdvanceVirtualTime(10);
            f1.push_back({MovieTick, Rgb32(Desktop.keys[1]->grab()) == f1Down});
            right.push_back({MovieTick, Rgb32(Desktop.keys[11]->grab()) == rightDown});
        }
        Desktop.play->trigger();
        // Sums up the samples of one tick: the first value tells whether the key looked pressed in
        // any of them, the second whether it did in all. The tests for "not pressed" need the
        // first to be false. A tick without samples gives false and true, so the steps must be
        // fine enough to hit each tick asked for.
        auto shownAt = [](const std::vector<std::pair<uint32_t, bool>>& seen, uint32_t tick) {
            bool any = false, all = true;
            for (auto [at, down] : seen)
                if (at == tick) {
                    any = any || down;
                    all = all && down;
                }
            return std::pair{any, all};
        };
        QCOMPARE(shownAt(f1, 2).first, false);
        QCOMPARE(shownAt(f1, 4).second, true);   // pressed through the click
        QCOMPARE(shownAt(f1, 6).first, false);   // and let go after it
        // RIGHT is played at ticks 12, 14 and 16. Each code must carry the pressed look on to the
        // next, with no gap in between.
        for (uint32_t tick = 13; tick <= 17; ++tick) QCOMPARE(shownAt(right, tick).second, true);   // repeats hold it down
        QCOMPARE(shownAt(right, 20).first, false);
        std::vector<uint32_t> codes = Drain();   // the codes went into the queue as ever
        QVERIFY(codes.size() >= 4);
        // Only the first four codes are compared, because the player may have begun its next round
        // before it was stopped.
        QCOMPARE(std::vector<uint32_t>(codes.begin(), codes.begin() + 4), (std::vector<uint32_t>{1, 11, 11, 111}));
    }

    void screenshotWritesTheLcdPixelsAndRemembersTheFolder() {
        FillLcdPattern();
        ShownPage = 0;
        const QString one = dir.filePath("one.png");
        QVERIFY(SaveLcdScreenshot(one, 1));
        QImage shot = QImage(one).convertToFormat(QImage::Format_RGB32);
        QImage surface(reinterpret_cast<const uchar*>(LcdRgb.data()), 320, 240, 320 * 4, QImage::Format_RGB32);
        QCOMPARE(shot, surface);

        // Through the menu, at the demo display's double size.
        QDir folder(dir.filePath("shots"));
        QVERIFY(folder.mkpath("."));
        QString defaultName;
        // The dialog runs its own event loop inside trigger(), so what fills it in has to be
        // queued beforehand. trigger() returns once the dialog has been accepted.
        QTimer::singleShot(100, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            defaultName = QFileInfo(d->selectedFiles().value(0)).fileName();
            // The second file type in the list saves at double size, which the 640 x 480 picture
            // below confirms.
            d->selectNameFilter(d->nameFilters().value(1));
            d->setDirectory(folder.absolutePath());   // the default name, in another folder
            // accept() is protected in QFileDialog, so it is called by its name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        Desktop.screenshot->trigger();
        // The suggested name carries the date and time, so its form is checked and not its value.
        QVERIFY2(QRegularExpression("^ZOLMAR_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$").match(defaultName).hasMatch(),
                 qPrintable(defaultName));
        QImage big = QImage(folder.filePath(defaultName)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(big.size(), QSize(640, 480));
        for (QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(319, 239)})
            for (QPoint d : {QPoint(0, 0), QPoint(1, 1)}) QCOMPARE(big.pixel(2 * p + d), LcdAt(p.x(), p.y()));
        QCOMPARE(QSettings().value("screenshotFolder").toString(), folder.absolutePath());

        ShownPage = -1;   // off: black, as the LCD shows
        QVERIFY(SaveLcdScreenshot(one, 1));
        QCOMPARE(QImage(one).pixel(100, 100), qRgb(0, 0, 0));
    }

    void zoomScalesPanelKeysAndLcdByWholeNumbersAndIsRemembered() {
        FillLcdPattern();
        ShownPage = 0;
        Desktop.zoom[1]->trigger();
        QCOMPARE(PanelZoom, 2);
        QVERIFY(Desktop.zoom[1]->isChecked());
        QCOMPARE(Desktop.panel->size(), QSize(680, 1000));
        QCOMPARE(Desktop.lcd->geometry(), QRect(20, 80, 640, 480));
        // At zoom 1 this key lies at (272, 425) and is 36 x 36. Position and size are both
        // doubled.
        QCOMPARE(Desktop.keys[16]->geometry(), QRect(544, 850, 72, 72));
        QImage lcd = Rgb32(Desktop.lcd->grab());
        for (QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(319, 239)})
            for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1)}) QCOMPARE(lcd.pixel(2 * p + d), LcdAt(p.x(), p.y()));
        const QImage key = QImage(":/zolmar/key_116.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Rgb32(Desktop.keys[16]->grab()), key.scaled(72, 72, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QCOMPARE(QSettings().value("zoom").toInt(), 2);

        // The remembered zoom where it fits; Zoom 3x does not fit the test
        // screen (1920 x 1200) and is offered disabled.
        Recreate(false);
        // Recreate does not set the zoom itself, so the new window must have found the 2 that the
        // zoom command stored.
        QCOMPARE(PanelZoom, 2);
        QVERIFY(!Desktop.zoom[2]->isEnabled());
        // Qt ignores trigger() on a disabled action, so the zoom stays at 2.
        Desktop.zoom[2]->trigger();
        QCOMPARE(PanelZoom, 2);
        QSettings().remove("zoom");
    }

    void demoDisplayScalesWholeAndCentresOnBlack() {
        FillLcdPattern();
        ShownPage = 0;
        Desktop.displaySizes[1]->trigger();   // 3x
        QVERIFY(Desktop.display);
        QCOMPARE(Desktop.display->size(), QSize(960, 720));
        QImage big = Rgb32(Desktop.display->grab());
        // At 3x, LCD pixel (17, 5) covers columns 51 to 53 and rows 15 to 17; this is the last
        // corner of that block.
        QCOMPARE(big.pixel(3 * 17 + 2, 3 * 5 + 2), LcdAt(17, 5));
        Desktop.displaySizes[2]->trigger();   // full screen
        QVERIFY(Desktop.display->isFullScreen());
        // The display uses the largest whole scale that fits both ways. 1000 / 320 would allow 3,
        // but 700 / 240 only 2, so the height decides and black margins remain on all sides.
        Desktop.display->resize(1000, 700);   // as a screen of that size would have it
        big = Rgb32(Desktop.display->grab());
        // 2x (1000 / 320 and 700 / 240 are both below 3), centred: 640 x 480 at (180, 110).
        QCOMPARE(big.pixel(179, 300), qRgb(0, 0, 0));
        QCOMPARE(big.pixel(180, 110), LcdAt(0, 0));
        QCOMPARE(big.pixel(181, 111), LcdAt(0, 0));
        QCOMPARE(big.pixel(180 + 639, 110 + 479), LcdAt(319, 239));
        QCOMPARE(big.pixel(500, 109), qRgb(0, 0, 0));
        Desktop.displaySizes[0]->trigger();   // 2x again
        QVERIFY(!Desktop.display->isFullScreen());
        QCOMPARE(Desktop.display->size(), QSize(640, 480));
        Desktop.display->close();
    }

    void partialRepaintsMatchAWholeOneAtEveryZoomAndDisplaySize() {
        LcdSetPaletteEntry(1, 0x000000);
        LcdSetPaletteEntry(2, 0x0000ff);
        LcdSetPaletteEntry(3, 0x00ff00);
        ShowLcdPage(0);
        Desktop.zoom[1]->trigger();   // 2x
        Desktop.displaySizes[1]->trigger();   // 3x
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.display));
        for (int i = 0; i < 3; ++i) PumpHostEvents();
        // In the debug layout the LCD pixels begin one pixel inside the widget, after the border.
        const int zoom = PanelZoom, inset = DebugLayout ? 1 : 0;
        for (int round = 0; round < 4; ++round) {
            // Each round moves the rectangle 10 pixels right and makes it one row taller: round 0
            // covers columns 0 to 37 and rows 7 to 9, round 1 columns 10 to 47 and rows 7 to 10.
            // It overlaps the one before in the other colour, so both new and overdrawn cells
            // change.
            LcdFillRect(10 * round, 7, 10 * round + 37, 9 + round, 2 + round % 2, 0);
            // Pixels in the last row, starting in the last column, test the far edge, where a
            // scaled rectangle could come out one pixel short.
            LcdWritePixel(319 - round, 239, 1 + round % 3, 0);
            for (int i = 0; i < 3; ++i) PumpHostEvents();
            // Delivers any repaint still posted, so that the screen is read after it.
            QCoreApplication::sendPostedEvents();
            const QImage expected = ExpectedLcd();
            const QPoint at = Desktop.lcd->mapTo(Desktop.main, QPoint(inset, inset));
            // scaled() repeats pixels unless told to smooth them, so a whole-number zoom gives
            // plain blocks, as the windows must show.
            QCOMPARE(OnScreen(Desktop.main, QRect(at, QSize(320, 240) * zoom)),
                     expected.scaled(320 * zoom, 240 * zoom));
            QCOMPARE(OnScreen(Desktop.display, QRect(0, 0, 960, 720)), expected.scaled(960, 720));
        }
        Desktop.display->close();
        QSettings().remove("zoom");
    }

    void paintedWindowsShowTheSurfaceAfterEveryKeyOfAWalk() {
        // Both windows repaint only what changed; after every key (and at
        // every check in between) what they have on the screen must be what
        // painting them whole would show.
        Desktop.displayCommand->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.display));
        const std::vector<WalkStep> walk = ScreenWalk();
        size_t next = 0;
        uint64_t keyAt = DesktopClockMs();
        uint64_t waitMs = 300;
        int checks = 0;
        QStringList failures;
        uint64_t lcdPaints = LcdPaintCount;
        // Compares both windows with a picture built from the mirror. Failures are collected and
        // not reported at once, because this runs deep inside the firmware's waits, where a failed
        // QCOMPARE would only leave the lambda.
        auto check = [&] {
            if (RunState >= RunStopping) return;   // no repaint while the firmware unwinds
            QCoreApplication::sendPostedEvents();
            const QImage expected = ExpectedLcd();
            const QPoint at = Desktop.lcd->mapTo(Desktop.main, QPoint(0, 0));
            if (OnScreen(Desktop.main, QRect(at, QSize(320, 240))) != expected)
                failures << QString("LCD window before key %1").arg(next);
            if (OnScreen(Desktop.display, QRect(0, 0, 640, 480)) != expected.scaled(640, 480))
                failures << QString("demo display before key %1").arg(next);
            ++checks;
        };
        // Called as virtual time advances in steps of 20 ms while RunLoop has control. Each call
        // checks the windows and then, once the wait of the previous key is over, presses the next
        // one, so each key's screen is checked several times on its way.
        SetVirtualTimeStep(20, [&] {
            check();
            if (next >= walk.size() || DesktopClockMs() - keyAt < waitMs) return;
            MainWindowCommand(CmdKeyFirst + static_cast<int32_t>(walk[next].key), 1);
            waitMs = static_cast<uint64_t>(walk[next].waitMs);
            keyAt = DesktopClockMs();
            // Set together with the last key, the switch-off, so that WalkPowerOn leaves the run
            // loop as soon as the firmware has returned from it.
            if (++next == walk.size()) WalkDone = true;
        });
        WalkDone = false;
        RunLoopPowerOn = WalkPowerOn;
        try {
            RunLoop();
        } catch (const StopWalk&) {
        }
        // The callback refers to local variables of this test, so it has to be removed before they
        // go away.
        SetVirtualTimeStep(0, nullptr);
        check();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join("; ")));
        // A walk that ended early, or a check that was skipped all the time, would leave no
        // failures; the count shows that the comparison really took place.
        QVERIFY2(checks > 300, qPrintable(QString("%1 checks").arg(checks)));
        QVERIFY(LcdPaintCount > lcdPaints);
    }

    void movieWrittenFromAScriptEndsOnTheHeadlessLcd() {
        // The headless tool writes the movie and the LCD its own run of the
        // script ends on; the desktop plays the movie on its own timeline.
        const QString script = "POWER wait:2900 ENTER wait:400 START wait:1500 RIGHT RIGHT RIGHT";
        // Succeeds only if the tool ends by itself within a minute with exit code 0. A program
        // that cannot be started counts as a failure too.
        auto tool = [](const QStringList& args) {
            QProcess p;
            p.start(ZOLMAR_HEADLESS_EXE, args);
            return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        // The tool inherits the temporary working directory, so it writes the movie just where the
        // desktop's player looks for it.
        QVERIFY(tool({"--keys", script, "--write-movie", "ZOLMARmv.dat"}));
        QVERIFY(tool({"--keys", script, "--png", "headless.png"}));
        QImage headless = QImage("headless.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(headless.size(), QSize(320, 240));

        // A fresh program run, as the headless one is; played once, as the
        // headless tool plays a movie, so that the instrument stays on its
        // last screen for the settle time; then switched off, which ends the
        // run loop.
        FirmwareResetForNewRun();
        MovieLoops = false;
        RunLoopPowerOn = [] {
            FirmwarePowerOn();
            throw StopRunLoop{};
        };
        QImage desktop;
        const uint64_t start = DesktopClockMs();
        uint64_t endedAt = 0;
        // Waits for the movie to end, notes the time, takes the picture one second later and
        // switches off with POWER. endedAt stays 0 until playback is over, and once there is a
        // picture the callback does nothing more, so only one POWER follows it.
        SetVirtualTimeStep(20, [&] {
            if (!desktop.isNull()) return;
            if (DesktopClockMs() - start > 60000) {   // the movie never ended: give up with no picture
                PutKeyEvent(0);
                return;
            }
            if (MovieState == MoviePlaying) return;
            if (endedAt == 0) endedAt = DesktopClockMs();
            if (DesktopClockMs() - endedAt < 1000) return;   // the headless settle time
            desktop = Rgb32(Desktop.lcd->grab());
            PutKeyEvent(0);
        });
        Desktop.play->trigger();
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        try {
            RunLoop();
        } catch (const StopRunLoop&) {
        }
        SetVirtualTimeStep(0, nullptr);
        // Without a picture the size is 0 x 0, so a movie that never ended fails here and not in
        // the pixel loop.
        QCOMPARE(desktop.size(), QSize(320, 240));
        // The status line's clock follows the PC's clock on the desktop.
        const QRect clock(0, 0, 102, 9);
        int differing = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (!clock.contains(x, y) && desktop.pixel(x, y) != headless.pixel(x, y)) ++differing;
        // On a mismatch the desktop's picture can be kept for a look by naming a folder in this
        // variable; the test's result does not depend on it.
        if (differing && qEnvironmentVariableIsSet("ZOLMAR_SCREEN_DIFF_DIR"))
            desktop.save(qEnvironmentVariable("ZOLMAR_SCREEN_DIFF_DIR") + "/desktop_movie.actual.png");
        QCOMPARE(differing, 0);
    }

    void recordingThatCannotStartSaysSo() {
        QVERIFY(QDir().mkdir("ZOLMARmv.dat"));   // a folder of the movie's name cannot be deleted
        Desktop.record->trigger();
        // The question comes first, answered with Yes, and the message about the failed deletion
        // follows it.
        QCOMPARE(Boxes.size(), size_t{2});
        QCOMPARE(Boxes[0].text, QString("Delete existing movie?"));
        QCOMPARE(Boxes[1].title, QString("Record Movie"));
        QVERIFY2(Boxes[1].text.startsWith("Cannot delete the movie file: "), qPrintable(Boxes[1].text));
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QVERIFY(!Desktop.record->isChecked());
        // init removes the movie with QFile::remove, which does not delete a folder, so it would
        // still be in the way of later tests.
        QVERIFY(QDir().rmdir("ZOLMARmv.dat"));
    }

    void closingOrExitEndsTheProgram() {
        Desktop.exit->trigger();
        QCOMPARE(ExitCalls, 1);
        // CountExit only counts, so the window is still there after the Exit command and can be
        // closed as a second way out.
        Desktop.main->close();
        QCOMPARE(ExitCalls, 2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class with its Q_OBJECT is
// defined in a .cpp file, so the code that moc generates for it has to be included at the end.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
