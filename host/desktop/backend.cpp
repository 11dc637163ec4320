// The desktop half of the host seams (platform.h, and the PC's locale and
// clock of host_ops.h).
//
// The pump blocks in Qt's event dispatcher until an event is there, so a
// firmware wait never spins. Nothing wakes it every 50 ms: one timer is set
// for the next moment the timeline has something due (the tick the firmware
// waits for, the next second, the movie's next record, a look at the memory
// image after a key), and input, the key buttons' repeats and the delay
// timer wake it by themselves. While the firmware waits for every tick (a
// continuous measurement) that timer repeats every 50 ms instead of being
// killed and started again at each one. Because the program never returns to an event
// loop of its own, deferred deletes are sent by hand after every pump.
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
#include <algorithm>
#include <climits>
#include <functional>

static int DelayTimerId = 0;
static bool StartUpFinished = false;   // the first frame is on the screen

// ---- the timeline ----

static std::chrono::steady_clock::time_point ClockEpoch;
static bool ClockRunning = false;
static int WakeTimerId = 0;
static uint64_t WakeTimerAt = HostNever;   // its next firing
static bool WakeTimerRepeats = false;      // every HostTickMs from WakeTimerAt on

// Virtual time (tests): the clock stands still until the pump, with nothing
// left to dispatch, moves it to the next moment due.
static bool VirtualTime = false;
static uint64_t VirtualNowMs = 0;
static uint64_t VirtualDelayAt = HostNever;   // the delay timer's end
static std::function<void()> VirtualStep;
static uint64_t VirtualStepMs = 0, VirtualStepAt = HostNever;

// The memory image is looked at only after something may have changed it:
// a key (the firmware changes the memory only in answer to one), the
// instrument switched on or off. Two looks, two seconds apart, so that a
// change the firmware makes a moment after the key is caught too.
constexpr uint64_t ImageLookMs = 2000;
constexpr int ImageLooksAfterChange = 2;
static void (*ImageLook)() = nullptr;
static uint64_t ImageLookAt = HostNever;
static int ImageLooksLeft = 0;
static uint64_t KeysSeen = 0;
static int32_t RunStateSeen = RunOff;

static uint64_t SteadyClockMs() {
    if (VirtualTime) return VirtualNowMs;
    const auto since = std::chrono::steady_clock::now() - ClockEpoch;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
uint64_t (*DesktopClockMs)() = SteadyClockMs;

static void SetWakeTimer(bool keepEarlier = false);

void StartDesktopClock() {
    // Goes on from where the timeline is (a window made again in a test).
    ClockEpoch = std::chrono::steady_clock::now() - std::chrono::milliseconds(HostClock.nowMs);
    VirtualNowMs = HostClock.nowMs;
    ClockRunning = true;
    SetWakeTimer();
}

static void StopWakeTimer() {
    if (WakeTimerId != 0 && Desktop.main) Desktop.main->killTimer(WakeTimerId);
    WakeTimerId = 0;
    WakeTimerAt = HostNever;
    WakeTimerRepeats = false;
}

void StopDesktopClock() {
    StopWakeTimer();
    ClockRunning = false;
    VirtualDelayAt = HostNever;
}

void KeepLookingAtImage(void (*look)()) {
    ImageLook = look;
    ImageLookAt = HostNever;
    ImageLooksLeft = 0;
}

void LookAtImageSoon() {
    ImageLooksLeft = ImageLooksAfterChange;
    ImageLookAt = DesktopClockMs() + ImageLookMs;
}

static void RunImageLook(uint64_t now) {
    if (KeyEventsPut != KeysSeen || RunState != RunStateSeen) {
        KeysSeen = KeyEventsPut;
        RunStateSeen = RunState;
        LookAtImageSoon();
    }
    if (ImageLookAt > now) return;
    ImageLookAt = --ImageLooksLeft > 0 ? now + ImageLookMs : HostNever;
    if (ImageLook) ImageLook();
}

// The timer is set again after every run of the clock, so the timeline runs
// under any event loop (a message box's, a test's) as the timers did.
// keepEarlier: a repeating timer that fires before the next moment due may
// go on; the firmware is about to run and pump again, and the pump sets it
// right before it sleeps.
static void RunClock(bool keepEarlier) {
    if (!ClockRunning) return;
    const uint64_t now = DesktopClockMs();
    HostClockRunTo(now);
    if (ImageLook) RunImageLook(now);
    SetWakeTimer(keepEarlier);
}

void DesktopRunClock() { RunClock(false); }

bool IsWakeTimer(int timerId) { return timerId != 0 && timerId == WakeTimerId; }

bool WakeTimerFired(int timerId) {
    if (!IsWakeTimer(timerId)) return false;
    if (WakeTimerRepeats) {
        WakeTimerAt += HostTickMs;
        // A whole tick late, Qt counts the next firing from now: off the
        // ticks, so it is set anew.
        if (DesktopClockMs() >= WakeTimerAt) StopWakeTimer();
    } else {
        StopWakeTimer();   // one-shot
    }
    // A firing that woke the firmware leaves a repeating timer alone: the
    // firmware's next wait is most likely for the next tick, where it fires
    // next. One that woke nobody (the firmware busy elsewhere, a message
    // box's loop) sets it to what is due.
    const uint64_t seen = HostEventCount;
    RunClock(true);
    if (HostEventCount == seen) SetWakeTimer();
    return true;
}

static uint64_t NextDue() { return std::min(HostClockNextDue(), ImageLook ? ImageLookAt : HostNever); }

// The tick the firmware waits for is due within (49, 50] ms: a 50-ms timer
// started now fires first within the millisecond after it, as a timer for
// the whole milliseconds until it would.
static bool OneTickAhead(uint64_t due) {
    if (DesktopClockMs != SteadyClockMs) return false;
    const auto since = std::chrono::steady_clock::now() - ClockEpoch;
    const int64_t left = static_cast<int64_t>(due * 1000) -
                         std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return left > static_cast<int64_t>(HostTickMs - 1) * 1000 && left <= static_cast<int64_t>(HostTickMs) * 1000;
}

// One precise timer for the next moment due, set again only when it moves.
// A tick one tick ahead starts a repeating timer: Qt keeps its phase (the
// next firing is one interval after the last one due, not after the late
// one), so it goes on firing within the millisecond after each tick.
static void SetWakeTimer(bool keepEarlier) {
    if (!ClockRunning || !Desktop.main || VirtualTime) return;
    const uint64_t due = NextDue();
    if (due == WakeTimerAt) return;
    if (keepEarlier && WakeTimerRepeats && due > WakeTimerAt) return;
    const uint64_t now = DesktopClockMs();
    StopWakeTimer();
    if (due == HostNever) return;
    const bool repeats = due == HostClock.nextTickAt && OneTickAhead(due);
    const uint64_t wait = repeats ? HostTickMs : due > now ? due - now : 0;
    WakeTimerId = Desktop.main->startTimer(std::chrono::milliseconds(std::min<uint64_t>(wait, INT_MAX)), Qt::PreciseTimer);
    WakeTimerAt = WakeTimerId != 0 ? due : HostNever;
    WakeTimerRepeats = WakeTimerId != 0 && repeats;
}

// ---- virtual time ----

void UseVirtualTime(bool on) {
    if (on == VirtualTime) return;
    VirtualNowMs = DesktopClockMs();
    VirtualTime = on;
    VirtualDelayAt = HostNever;
    VirtualStep = nullptr;
    VirtualStepAt = HostNever;
    if (on) StopWakeTimer();
    else ClockEpoch = std::chrono::steady_clock::now() - std::chrono::milliseconds(VirtualNowMs);
    SetWakeTimer();
}

void SetVirtualTimeStep(uint64_t everyMs, std::function<void()> step) {
    VirtualStepMs = everyMs;
    VirtualStep = everyMs != 0 ? std::move(step) : nullptr;
    VirtualStepAt = VirtualStep ? VirtualNowMs + everyMs : HostNever;
}

static uint64_t NextVirtualMoment() { return std::min({NextDue(), VirtualDelayAt, VirtualStepAt}); }

// Moves the virtual clock to ms and runs what is due there.
static void RunVirtualMoment(uint64_t ms) {
    VirtualNowMs = std::max(VirtualNowMs, ms);
    DesktopRunClock();
    if (VirtualDelayAt <= VirtualNowMs) {
        VirtualDelayAt = HostNever;
        OnDelayElapsed();
    }
    if (VirtualStepAt <= VirtualNowMs) {
        VirtualStepAt = VirtualNowMs + VirtualStepMs;
        VirtualStep();
    }
}

void AdvanceVirtualTime(uint64_t ms) {
    const uint64_t end = VirtualNowMs + ms;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const uint64_t next = NextVirtualMoment();
        if (next > end) break;
        RunVirtualMoment(next);
    }
    RunVirtualMoment(end);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---- the pump ----

void PlatformWaitAndDispatch() {
    // Paints and other window-system events do not end the wait: returning
    // after the repaint the firmware has just asked for would let a screen
    // that redraws on every pass (a continuous measurement) spin.
    const uint64_t seen = HostEventCount;
    do {
        DesktopRunClock();
        // On virtual time the pump sleeps on nothing but input: with the
        // events dispatched, the clock goes on to the next moment due.
        const uint64_t next = VirtualTime ? NextVirtualMoment() : HostNever;
        const bool wait = !VirtualTime || next == HostNever;
        QCoreApplication::processEvents(wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        // Back to the firmware, whose next wait sets the timer before it sleeps.
        RunClock(HostEventCount != seen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!StartUpFinished && LcdPaintCount > 0) {
            StartUpFinished = true;
            FinishStartUp();
        }
        if (!wait && HostEventCount == seen) RunVirtualMoment(NextVirtualMoment());
    } while (HostEventCount == seen);
}

void PlatformInvalidateLcd() { InvalidateLcdWindows(); }

bool PlatformStartDelayTimer(uint32_t ms) {
    if (!Desktop.main) return false;
    PlatformStopDelayTimer();
    if (VirtualTime) {
        VirtualDelayAt = VirtualNowMs + ms;
        return true;
    }
    // Qt's timers take an int; a longer delay waits about 24 days.
    int interval = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    DelayTimerId = Desktop.main->startTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
    return DelayTimerId != 0;
}

void PlatformStopDelayTimer() {
    VirtualDelayAt = HostNever;
    if (DelayTimerId != 0 && Desktop.main) Desktop.main->killTimer(DelayTimerId);
    DelayTimerId = 0;
}

bool DelayTimerFired(int timerId) {
    if (timerId == 0 || timerId != DelayTimerId) return false;
    PlatformStopDelayTimer();   // one-shot
    OnDelayElapsed();
    return true;
}

// A box text of the host core in the user's language: the texts of
// MovieBoxTexts (movie.h), whole or before ": " and a cause; other texts
// come translated already.
static QString BoxText(const char* text) {
    QString t = QString::fromUtf8(text);
    const qsizetype colon = t.indexOf(": ");
    const QString head = colon < 0 ? t : t.left(colon);
    for (const char* known : MovieBoxTexts)
        if (head == QLatin1String(known)) return QCoreApplication::translate("Movie", known) + t.mid(head.size());
    return t;
}

// The texts of MovieBoxTexts, for the translations.
[[maybe_unused]] static const char* const MovieBoxWords[] = {
    QT_TRANSLATE_NOOP("Movie", "Play Movie"),
    QT_TRANSLATE_NOOP("Movie", "Record Movie"),
    QT_TRANSLATE_NOOP("Movie", "Delete Movie"),
    QT_TRANSLATE_NOOP("Movie", "Movie Recording"),
    QT_TRANSLATE_NOOP("Movie", "Delete existing movie?"),
    QT_TRANSLATE_NOOP("Movie", "Movie not found"),
    QT_TRANSLATE_NOOP("Movie", "Cannot read the movie file"),
    QT_TRANSLATE_NOOP("Movie", "Cannot play the movie file"),
    QT_TRANSLATE_NOOP("Movie", "Cannot delete the movie file"),
    QT_TRANSLATE_NOOP("Movie", "Cannot record: cannot write the movie file"),
    QT_TRANSLATE_NOOP("Movie", "Recording stopped: cannot write the movie file"),
};

bool PlatformConfirm(const char* title, const char* text) {
    QMessageBox box(QMessageBox::Warning, BoxText(title), BoxText(text),
                    QMessageBox::Yes | QMessageBox::No, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void PlatformWarn(const char* title, const char* text) {
    ShowBox(QMessageBox::Critical, BoxText(title), BoxText(text));
}

void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void PlatformMovieStateChanged() {
    if (Desktop.play) Desktop.play->setChecked(MovieState == MoviePlaying);
    if (Desktop.record) Desktop.record->setChecked(MovieState == MovieRecording);
    ShowAttractInMenu();
}

PcLocalTime GetPcLocalTime() { return PcLocalTimeNow(); }
uint32_t GetPcLanguage() {
    return DesktopPcLanguage >= 0 ? static_cast<uint32_t>(DesktopPcLanguage) : LanguageFromEnvironment();
}
