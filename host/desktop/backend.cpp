// The desktop half of the host seams (platform.h, and the PC's locale and
// clock of host_ops.h).
//
// The pump blocks in Qt's event dispatcher until an event is there, so a
// firmware wait never spins. Nothing wakes it every 50 ms: one timer is set
// for the next moment the timeline has something due (the tick the firmware
// waits for, the next second, the movie's next record), and input, the key
// buttons' repeats and the delay timer wake it by themselves. Because the
// program never returns to an event loop of its own, deferred deletes are
// sent by hand after every pump.
#include "desktop.h"
#include "host.h"
#include "host_clock.h"
#include "movie.h"
#include "pc_environment.h"
#include "platform.h"
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <chrono>
#include <climits>

static int DelayTimerId = 0;
static bool StartUpFinished = false;   // the first frame is on the screen

// ---- the timeline ----

static std::chrono::steady_clock::time_point ClockEpoch;
static bool ClockRunning = false;
static int WakeTimerId = 0;
static uint64_t WakeTimerAt = HostNever;

static uint64_t SteadyClockMs() {
    const auto since = std::chrono::steady_clock::now() - ClockEpoch;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
uint64_t (*DesktopClockMs)() = SteadyClockMs;

static void SetWakeTimer();

void StartDesktopClock() {
    // Goes on from where the timeline is (a window made again in a test).
    ClockEpoch = std::chrono::steady_clock::now() - std::chrono::milliseconds(HostClock.nowMs);
    ClockRunning = true;
    SetWakeTimer();
}

static void StopWakeTimer() {
    if (WakeTimerId != 0 && Desktop.main) Desktop.main->killTimer(WakeTimerId);
    WakeTimerId = 0;
    WakeTimerAt = HostNever;
}

void StopDesktopClock() {
    StopWakeTimer();
    ClockRunning = false;
}

// The timer is set again after every run of the clock, so the timeline runs
// under any event loop (a message box's, a test's) as the timers did.
void DesktopRunClock() {
    if (!ClockRunning) return;
    HostClockRunTo(DesktopClockMs());
    SetWakeTimer();
}

bool WakeTimerFired(int timerId) {
    if (timerId == 0 || timerId != WakeTimerId) return false;
    StopWakeTimer();   // one-shot
    DesktopRunClock();
    return true;
}

// One precise timer for the next moment due, set again only when it moves.
static void SetWakeTimer() {
    if (!ClockRunning || !Desktop.main) return;
    const uint64_t due = HostClockNextDue();
    if (due == WakeTimerAt) return;
    StopWakeTimer();
    if (due == HostNever) return;
    const uint64_t now = DesktopClockMs();
    const uint64_t wait = due > now ? due - now : 0;
    WakeTimerId = Desktop.main->startTimer(std::chrono::milliseconds(std::min<uint64_t>(wait, INT_MAX)), Qt::PreciseTimer);
    WakeTimerAt = WakeTimerId != 0 ? due : HostNever;
}

void PlatformWaitAndDispatch() {
    // Paints and other window-system events do not end the wait: returning
    // after the repaint the firmware has just asked for would let a screen
    // that redraws on every pass (a continuous measurement) spin.
    const uint64_t seen = HostEventCount;
    do {
        DesktopRunClock();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        DesktopRunClock();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!StartUpFinished && LcdPaintCount > 0) {
            StartUpFinished = true;
            FinishStartUp();
        }
    } while (HostEventCount == seen);
}

void PlatformInvalidateLcd() { InvalidateLcdWindows(); }

bool PlatformStartDelayTimer(uint32_t ms) {
    if (!Desktop.main) return false;
    PlatformStopDelayTimer();
    // Qt's timers take an int; a longer delay waits about 24 days.
    int interval = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    DelayTimerId = Desktop.main->startTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
    return DelayTimerId != 0;
}

void PlatformStopDelayTimer() {
    if (DelayTimerId != 0 && Desktop.main) Desktop.main->killTimer(DelayTimerId);
    DelayTimerId = 0;
}

bool DelayTimerFired(int timerId) {
    if (timerId == 0 || timerId != DelayTimerId) return false;
    PlatformStopDelayTimer();   // one-shot
    OnDelayElapsed();
    return true;
}

bool PlatformConfirm(const char* title, const char* text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title), QString::fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void PlatformWarn(const char* title, const char* text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title), QString::fromUtf8(text), QMessageBox::Ok,
                    Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void PlatformMovieStateChanged() {
    if (Desktop.play) Desktop.play->setChecked(MovieState == MoviePlaying);
    if (Desktop.record) Desktop.record->setChecked(MovieState == MovieRecording);
}

PcLocalTime GetPcLocalTime() { return PcLocalTimeNow(); }
uint32_t GetPcLanguage() { return LanguageFromEnvironment(); }
