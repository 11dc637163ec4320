// The desktop's key-to-paint time on Qt's offscreen platform: a PC key
// event posted to the main window, read by the keypad layer in a firmware
// key loop, a character drawn, until the LCD window has painted it.
#include "desktop.h"
#include "host.h"
#include "../../firmware/display/text.h"
#include "../../firmware/firmware.h"
#include "../../firmware/keypad/keypad.h"
#include "../../firmware/lcd_backend.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <utility>

namespace {

QElapsedTimer Clock;
qint64 PaintedAt = 0;

// Stamps each paint of the LCD window.
struct PaintStamp : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) PaintedAt = Clock.nsecsElapsed();
        return false;
    }
};

benchmark::State* Running = nullptr;
struct Done {};

void TypeAndWaitForEachPaint() {
    benchmark::State& state = *Running;
    LcdSetPaletteEntry(0, 0xe0e0e0);
    LcdSetPaletteEntry(1, 0x000000);
    SelectFont(Font9x11);
    uint32_t x = 10;
    for (auto _ : state) {
        const uint64_t paints = LcdPaintCount;
        const qint64 sent = Clock.nsecsElapsed();
        QCoreApplication::postEvent(Desktop.main, new QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2"));
        const KeyCode key = GetKey();
        GotoXY(x, 100);
        PutChar(uint8_t(key));
        x += CharWidth(uint8_t(key));
        if (x > 290) {   // the next line over the first, in the other colours, so pixels change
            x = 10;
            std::swap(ForegroundColour, BackgroundColour);
        }
        while (LcdPaintCount == paints) PumpHostEvents();
        state.SetIterationTime(double(PaintedAt - sent) * 1e-9);
    }
    throw Done{};
}

void BM_DesktopKeyToPaint(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesktopPrepareApplication();
    int argc = 1;
    char name[] = "zolmar-desktop-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    HostResetForNewRun();
    CreateMainWindow(false);
    while (!Desktop.main->windowHandle() || !Desktop.main->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    PaintStamp stamp;
    Desktop.lcd->installEventFilter(&stamp);
    Clock.start();
    Running = &state;
    RunLoopPowerOn = TypeAndWaitForEachPaint;
    PutKeyEvent(0);   // POWER: the run loop powers the stand-in on
    try {
        RunLoop();
    } catch (const Done&) {
    }
    RunLoopPowerOn = FirmwarePowerOn;
    DestroyMainWindow();
}

}  // namespace

BENCHMARK(BM_DesktopKeyToPaint)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
