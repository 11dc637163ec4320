// The LCD windows: the LCD child of the panel, the double-size "Demo
// Display" and the clipboard copy of the debug layout.
//
// Both windows paint LcdRgb, the RGB32 mirror the back-end keeps of the
// cells, wrapped in a QImage without copying: painting an indexed image
// would make Qt convert it on every paint.
//
// A window is repainted only where what it should show differs from what it
// showed at the last repaint request: the back-end finds those cells as they
// are written (LcdTakeChanges), so a screen drawn back with the same pixels
// (a continuous measurement of an unchanged cable) is not sent at all, and
// the status-line clock sends only the digits that changed. Whatever Qt adds
// (an expose, a zoom) it paints from the mirror as it is then; a change after
// that is in the next request.
#include "desktop.h"
#include "host.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

uint64_t LcdPaintCount = 0;
uint64_t DisplayPaintCount = 0;
QRect LcdPaintedArea;
QRect DisplayPaintedArea;

int32_t DemoDisplayScale = 2;    // 0: full screen
int32_t DemoDisplayScreen = -1;  // -1: the panel's screen
static int32_t DemoDisplayWindowedScale = 2;   // F11 goes back to it

namespace {

int32_t RequestedPage = -2;   // the page of the last repaint request

QImage LcdImage() {
    return QImage(reinterpret_cast<const uchar*>(LcdRgb.data()), LcdWidth, LcdHeight, LcdWidth * 4,
                  QImage::Format_RGB32);
}

// Where a window shows the LCD: its top-left corner and whole scale.
struct LcdPlace {
    QPoint origin;
    int scale;
    QRect Area() const { return QRect(origin, QSize(LcdWidth, LcdHeight) * scale); }
    // The window pixels of cells r.
    QRect Of(const QRect& r) const { return QRect(origin + r.topLeft() * scale, r.size() * scale); }
    // The cells under window pixels r, rounded outwards.
    QRect Under(QRect r) const {
        r = r.translated(-origin) & QRect(QPoint(0, 0), QSize(LcdWidth, LcdHeight) * scale);
        if (r.isEmpty()) return QRect();
        return QRect(QPoint(r.left() / scale, r.top() / scale), QPoint(r.right() / scale, r.bottom() / scale));
    }
};

// In the debug layout the LCD window is one pixel larger on every side and
// draws its border there.
LcdPlace LcdWindowPlace() {
    const int inset = DebugLayout ? 1 : 0;
    return {QPoint(inset, inset), PanelZoom};
}

// The demo display: the largest whole scale the window holds, centred on
// black.
LcdPlace DisplayPlace(const QWidget& w) {
    int scale = std::max(1, std::min(w.width() / LcdWidth, w.height() / LcdHeight));
    return {QPoint((w.width() - scale * LcdWidth) / 2, (w.height() - scale * LcdHeight) / 2), scale};
}

QRect ToQRect(const LcdRect& r) { return QRect(QPoint(r.x1, r.y1), QPoint(r.x2, r.y2)); }

// Paints the cells under the window pixels painted; answers the cells.
QRect PaintLcd(QPainter& p, const LcdPlace& place, const QRect& painted) {
    const QRect area = place.Under(painted);
    if (area.isEmpty()) return area;
    const QRect target = place.Of(area);
    if (ShownPage == 0) p.drawImage(target, LcdImage(), area);   // no smoothing: whole blocks per LCD pixel
    else p.fillRect(target, Qt::black);
    return area;
}

bool LcdProc(HostWindow& w, QEvent& e) {
    if (e.type() != QEvent::Paint) return false;
    QPainter p(&w);
    if (DebugLayout) {
        int wd = w.width(), ht = w.height();
        p.fillRect(0, 0, wd, 1, Qt::black);
        p.fillRect(0, ht - 1, wd, 1, Qt::black);
        p.fillRect(0, 0, 1, ht, Qt::black);
        p.fillRect(wd - 1, 0, 1, ht, Qt::black);
    }
    LcdPaintedArea |= PaintLcd(p, LcdWindowPlace(), static_cast<QPaintEvent&>(e).rect());
    ++LcdPaintCount;
    return true;
}

bool DisplayProc(HostWindow& w, QEvent& e) {
    switch (e.type()) {
    case QEvent::Paint: {
        QPainter p(&w);
        const LcdPlace place = DisplayPlace(w);
        const QRegion& region = static_cast<QPaintEvent&>(e).region();
        for (const QRect& r : region - QRegion(place.Area())) p.fillRect(r, Qt::black);   // the margins
        DisplayPaintedArea |= PaintLcd(p, place, static_cast<QPaintEvent&>(e).rect());
        ++DisplayPaintCount;
        return true;
    }
    case QEvent::Close:
        // Closed by its own button or by "&Display": forget it. The main
        // window stays where it was moved.
        if (Desktop.display == &w) Desktop.display = nullptr;
        w.deleteLater();
        UpdateViewMenu();
        return false;
    default:
        return false;
    }
}

}  // namespace

HostWindow* CreateLcdWindow(QWidget* panel, bool debug) {
    HostWindow* w = new HostWindow(LcdProc, 0, panel);
    if (debug)
        w->setGeometry(9, 39, LcdWidth + 2, LcdHeight + 2);
    else
        w->setGeometry(10, 40, LcdWidth, LcdHeight);
    w->setAttribute(Qt::WA_OpaquePaintEvent);   // no background erase: no flicker
    w->setFocusPolicy(Qt::NoFocus);
    RequestedPage = -2;
    DemoDisplayScale = 2;
    DemoDisplayWindowedScale = 2;
    DemoDisplayScreen = -1;
    return w;
}

void PlaceLcdWindow() {
    if (!Desktop.lcd) return;
    int inset = DebugLayout ? 1 : 0;   // the debug layout's border
    Desktop.lcd->setGeometry(10 * PanelZoom - inset, 40 * PanelZoom - inset, LcdWidth * PanelZoom + 2 * inset,
                             LcdHeight * PanelZoom + 2 * inset);
}

void InvalidateLcdWindows() {
    LcdRect changed = LcdTakeChanges();
    if (ShownPage != RequestedPage) changed = {0, 0, LcdWidth - 1, LcdHeight - 1};   // dark or lit: all of it
    RequestedPage = ShownPage;
    if (changed.Empty()) return;
    if (Desktop.lcd) Desktop.lcd->update(LcdWindowPlace().Of(ToQRect(changed)));
    if (Desktop.display) Desktop.display->update(DisplayPlace(*Desktop.display).Of(ToQRect(changed)));
}

StandPlacement PlaceStand(const QRect& free, bool panelScreen, const QSize& display, const QSize& panel,
                          const QPoint& panelNow) {
    if (!panelScreen) {
        // A screen of its own (a projector): centred there.
        const QPoint at(free.x() + std::max(0, (free.width() - display.width()) / 2),
                        free.y() + std::max(0, (free.height() - display.height()) / 2));
        return {QRect(at, display), panelNow, display.width() <= free.width() && display.height() <= free.height()};
    }
    // Side by side from the free area's top-left corner, as the two
    // windows are meant to stand: never over a panel or a menu bar of the
    // desktop.
    const bool fits = display.width() + panel.width() <= free.width() &&
                      std::max(display.height(), panel.height()) <= free.height();
    return {QRect(free.topLeft(), display), QPoint(free.x() + display.width(), free.y()), fits};
}

static QScreen* DemoDisplayScreenNow() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (DemoDisplayScreen >= 0 && DemoDisplayScreen < screens.size()) return screens[DemoDisplayScreen];
    return Desktop.main && Desktop.main->screen() ? Desktop.main->screen() : QGuiApplication::primaryScreen();
}

// The display's outer size at a scale: the window manager decorates both
// windows alike, so the main window's frame tells it before it exists.
static QSize DisplayOuterSize(int32_t scale) {
    const QSize frame = Desktop.main ? Desktop.main->frameGeometry().size() - Desktop.main->size() : QSize();
    return QSize(scale * LcdWidth, scale * LcdHeight) + frame;
}

static StandPlacement PlacementAt(int32_t scale) {
    QScreen* screen = DemoDisplayScreenNow();
    const bool same = !Desktop.main || screen == Desktop.main->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize panel = Desktop.main ? Desktop.main->frameGeometry().size() : QSize();
    const QPoint now = Desktop.main ? Desktop.main->frameGeometry().topLeft() : QPoint();
    return PlaceStand(free, same, DisplayOuterSize(scale), panel, now);
}

bool DemoDisplaySizeFits(int32_t scale) { return scale == 0 || PlacementAt(scale).fits; }

// Puts the display (and on one screen the panel beside it) in place at the
// current scale; full screen fills the chosen screen.
static void PlaceDemoDisplay(HostWindow& d) {
    QScreen* screen = DemoDisplayScreenNow();
    if (DemoDisplayScale == 0) {
        if (d.isFullScreen() && d.screen() == screen) return;
        if (d.isFullScreen()) d.showNormal();
        d.setMinimumSize(0, 0);
        d.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (screen) {
            d.setScreen(screen);
            d.move(screen->geometry().topLeft());
        }
        d.showFullScreen();
        return;
    }
    if (d.isFullScreen()) d.showNormal();
    d.setFixedSize(DemoDisplayScale * LcdWidth, DemoDisplayScale * LcdHeight);
    const StandPlacement p = PlacementAt(DemoDisplayScale);
    if (screen) d.setScreen(screen);
    d.move(p.display.topLeft());
    if (Desktop.main && p.panel != Desktop.main->frameGeometry().topLeft()) Desktop.main->move(p.panel);
}

void SetDemoDisplayScale(int32_t scale) {
    DemoDisplayScale = scale;
    if (scale != 0) DemoDisplayWindowedScale = scale;
    if (!Desktop.display) {
        ToggleDemoDisplay();
        return;
    }
    PlaceDemoDisplay(*Desktop.display);
    Desktop.display->show();
    Desktop.display->update();
    UpdateViewMenu();
}

void ToggleDemoDisplayFullScreen() {
    SetDemoDisplayScale(Desktop.display && DemoDisplayScale == 0 ? DemoDisplayWindowedScale : 0);
}

void SetDemoDisplayScreen(int32_t screen) {
    DemoDisplayScreen = screen;
    if (Desktop.display) {
        PlaceDemoDisplay(*Desktop.display);
        Desktop.display->show();
    }
    UpdateViewMenu();
}

void ToggleDemoDisplay() {
    if (Desktop.display) {
        Desktop.display->close();
        return;
    }
    if (!Desktop.main) return;
    HostWindow* d = new HostWindow(DisplayProc, 0, Desktop.main,
                                   Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    d->setWindowTitle(Ui::tr("Demo Display"));
    d->setAttribute(Qt::WA_OpaquePaintEvent);
    d->setFocusPolicy(Qt::NoFocus);
    // Its sizes on a right click, as in View; F11 and the menus' shortcuts
    // work there too.
    d->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* a : Desktop.displaySizes)
        if (a) d->addAction(a);
    if (Desktop.fullScreen) d->addAction(Desktop.fullScreen);
    if (Desktop.exit) d->addAction(Desktop.exit);
    Desktop.display = d;
    PlaceDemoDisplay(*d);
    d->show();
    UpdateViewMenu();
}

void CopyLcdToClipboard() {
    HostWindow* lcd = Desktop.lcd;
    if (!lcd) return;
    QScreen* screen = lcd->screen();
    if (!screen) return;
    QRect desk = screen->geometry();
    QRect outer(lcd->mapToGlobal(QPoint(0, 0)), lcd->size());
    QRect visible = outer & desk;
    if (visible.isEmpty()) return;

    // What the screen shows there, windows lying over the LCD included.
    QImage image;
    QPixmap shot = screen->grabWindow(0, visible.x() - desk.x(), visible.y() - desk.y(), visible.width(),
                                      visible.height());
    if (!shot.isNull()) {
        image = shot.toImage();
        image.setDevicePixelRatio(1);
        // On a high-DPI screen the grab holds whole-number multiples of
        // every pixel; taking one of each gives back the LCD's own pixels.
        if (image.size() != visible.size())
            image = image.scaled(visible.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        // Where a program may not read the screen (Wayland), the LCD
        // window's own rendering with its border stands in.
        QImage own(lcd->size(), QImage::Format_RGB32);
        own.fill(Qt::black);
        lcd->render(&own);
        image = own.copy(visible.translated(-outer.topLeft()));
    }
    if (image.isNull()) return;   // no bitmap, nothing copied
    QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB32));
}
