// The desktop half of the host seams (platform.h, and the PC's locale and
// clock of host_ops.h).
//
// The pump blocks in Qt's event dispatcher until an event is there, so a
// firmware wait never spins: the 50-ms tick is what wakes it when nothing
// else happens. Because the program never returns to an event loop of its
// own, deferred deletes are sent by hand after every pump.
#include "desktop.h"
#include "host.h"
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

void PlatformWaitAndDispatch() {
    // Paints and other window-system events do not end the wait: returning
    // after the repaint the firmware has just asked for would let a screen
    // that redraws on every pass (a continuous measurement) spin.
    const uint64_t seen = HostEventCount;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
