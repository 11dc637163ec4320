// zolmar-startprobe: time from launching a program to its first painted
// frame, seen from outside through the X server's DAMAGE extension: the
// probe watches the root window, starts the program and stops the clock at
// the first drawing of at least --pixels pixels (default 10,000, more than
// any cursor or frame line). The program is then ended. One line per round,
// then the median.
//
//     zolmar-startprobe [--rounds N] [--pixels P] PROGRAM [ARGS...]
//
// The DAMAGE requests are sent through Xlib's request macros, so the probe
// needs no library beyond Xlib.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
// Xlib's internal header defines min and max as macros: after the C++ ones.
#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>

namespace {

int DamageMajor = 0, DamageEventBase = 0;
constexpr int ReportRawRectangles = 0;

// The damaged area travels in the event's spare room.
constexpr int AreaSlot = 20;

Bool WireToDamage(Display*, XEvent* event, xEvent* wire) {
    auto* d = reinterpret_cast<xDamageNotifyEvent*>(wire);
    event->type = d->type & 0x7f;
    event->pad[AreaSlot] = static_cast<long>(d->area.width) * d->area.height;
    return True;
}

bool SetUpDamage(Display* dpy) {
    int error = 0;
    if (!XQueryExtension(dpy, DAMAGE_NAME, &DamageMajor, &DamageEventBase, &error)) return false;
    XESetWireToEvent(dpy, DamageEventBase + XDamageNotify, WireToDamage);
    LockDisplay(dpy);
    xDamageQueryVersionReq* q;
    GetReq(DamageQueryVersion, q);
    q->reqType = static_cast<CARD8>(DamageMajor);
    q->damageReqType = X_DamageQueryVersion;
    q->majorVersion = DAMAGE_MAJOR;
    q->minorVersion = DAMAGE_MINOR;
    xDamageQueryVersionReply reply;
    bool ok = _XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xTrue);
    if (ok) {
        xDamageCreateReq* c;
        GetReq(DamageCreate, c);
        c->reqType = static_cast<CARD8>(DamageMajor);
        c->damageReqType = X_DamageCreate;
        c->damage = static_cast<CARD32>(XAllocID(dpy));
        c->drawable = static_cast<CARD32>(DefaultRootWindow(dpy));
        c->level = ReportRawRectangles;
    }
    UnlockDisplay(dpy);
    SyncHandle();
    XSync(dpy, False);
    return ok;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One launch: ms to the first big enough drawing, or a negative value.
double Round(Display* dpy, char** argv, long pixels) {
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
    }
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    double found = -1;
    while (found < 0 && MsSince(t0) < 10000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == DamageEventBase + XDamageNotify && e.pad[AreaSlot] >= pixels && found < 0) found = MsSince(t0);
        }
        if (found >= 0) break;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    usleep(200000);   // let the server settle before the next round
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    long pixels = 10000;
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--pixels") == 0) pixels = std::atol(argv[i + 1]);
        else break;
    }
    if (i >= argc || rounds < 1) {
        std::fprintf(stderr, "usage: zolmar-startprobe [--rounds N] [--pixels P] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy || !SetUpDamage(dpy)) {
        std::fprintf(stderr, "zolmar-startprobe: no X display with the DAMAGE extension\n");
        return 2;
    }
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        double ms = Round(dpy, argv + i, pixels);
        if (ms < 0) {
            std::fprintf(stderr, "zolmar-startprobe: no frame within 10 s\n");
            return 1;
        }
        std::printf("round %d: %.1f ms\n", r + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("median: %.1f ms\n", times[times.size() / 2]);
    return 0;
}
