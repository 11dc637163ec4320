// The LCD windows: the LCD child of the panel, the double-size "Demo
// Display" and the clipboard copy of the debug layout.
//
// Both windows paint LcdRgb, the RGB32 mirror the back-end keeps of the
// cells, wrapped in a QImage without copying: painting an indexed image
// would make Qt convert it on every paint. The windows are marked for
// repaint only when a pixel or the shown page changed, so an idle pump
// costs the X server nothing.
#include "desktop.h"
#include "host.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

uint64_t LcdPaintCount = 0;
uint64_t DisplayPaintCount = 0;

static int32_t PaintedPage = -2;   // what the windows were last asked to show
static int32_t DemoDisplayScale = 2;   // 0: full screen
static uint64_t PaintedChange = 0;

static QImage LcdImage() {
    return QImage(reinterpret_cast<const uchar*>(LcdRgb.data()), LcdWidth, LcdHeight, LcdWidth * 4,
                  QImage::Format_RGB32);
}

// In the debug layout the window is one pixel larger on every side and
// draws its border there.
static bool LcdProc(HostWindow& w, QEvent& e) {
    if (e.type() != QEvent::Paint) return false;
    QPainter p(&w);
    int inset = DebugLayout ? 1 : 0;
    if (DebugLayout) {
        int wd = w.width(), ht = w.height();
        p.fillRect(0, 0, wd, 1, Qt::black);
        p.fillRect(0, ht - 1, wd, 1, Qt::black);
        p.fillRect(0, 0, 1, ht, Qt::black);
        p.fillRect(wd - 1, 0, 1, ht, Qt::black);
    }
    QRect lcd(inset, inset, LcdWidth * PanelZoom, LcdHeight * PanelZoom);
    if (ShownPage == 0)
        p.drawImage(lcd, LcdImage());   // no smoothing: whole blocks per LCD pixel
    else
        p.fillRect(lcd, Qt::black);
    ++LcdPaintCount;
    return true;
}

static bool DisplayProc(HostWindow& w, QEvent& e) {
    switch (e.type()) {
    case QEvent::Paint: {
        // The largest whole scale the window holds, centred on black; no
        // smoothing: every LCD pixel becomes a square block.
        QPainter p(&w);
        int scale = std::max(1, std::min(w.width() / LcdWidth, w.height() / LcdHeight));
        QRect lcd((w.width() - scale * LcdWidth) / 2, (w.height() - scale * LcdHeight) / 2, scale * LcdWidth,
                  scale * LcdHeight);
        p.fillRect(w.rect(), Qt::black);
        if (ShownPage == 0) p.drawImage(lcd, LcdImage());
        ++DisplayPaintCount;
        return true;
    }
    case QEvent::Close:
        // Closed by its own button or by "&Display": forget it. The main
        // window stays where it was moved.
        if (Desktop.display == &w) Desktop.display = nullptr;
        w.deleteLater();
        return false;
    default:
        return false;
    }
}

HostWindow* CreateLcdWindow(QWidget* panel, bool debug) {
    HostWindow* w = new HostWindow(LcdProc, 0, panel);
    if (debug)
        w->setGeometry(9, 39, LcdWidth + 2, LcdHeight + 2);
    else
        w->setGeometry(10, 40, LcdWidth, LcdHeight);
    w->setAttribute(Qt::WA_OpaquePaintEvent);   // no background erase: no flicker
    w->setFocusPolicy(Qt::NoFocus);
    PaintedPage = -2;
    DemoDisplayScale = 2;
    return w;
}

void PlaceLcdWindow() {
    if (!Desktop.lcd) return;
    int inset = DebugLayout ? 1 : 0;   // the debug layout's border
    Desktop.lcd->setGeometry(10 * PanelZoom - inset, 40 * PanelZoom - inset, LcdWidth * PanelZoom + 2 * inset,
                             LcdHeight * PanelZoom + 2 * inset);
}

void InvalidateLcdWindows() {
    // A redraw with the same pixels, or any drawing while the LCD is dark,
    // changes nothing on the screen.
    if (ShownPage == PaintedPage && (ShownPage != 0 || LcdChangeCount == PaintedChange)) return;
    PaintedPage = ShownPage;
    PaintedChange = LcdChangeCount;
    if (Desktop.lcd) Desktop.lcd->update();
    if (Desktop.display) Desktop.display->update();
}


static void SizeDemoDisplay(HostWindow& d) {
    if (DemoDisplayScale == 0) {
        d.setMinimumSize(0, 0);
        d.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        d.showFullScreen();
        return;
    }
    if (d.isFullScreen()) d.showNormal();
    d.setFixedSize(DemoDisplayScale * LcdWidth, DemoDisplayScale * LcdHeight);
}

void SetDemoDisplayScale(int32_t scale) {
    DemoDisplayScale = scale;
    if (!Desktop.display) {
        ToggleDemoDisplay();
        return;
    }
    SizeDemoDisplay(*Desktop.display);
    Desktop.display->update();
}

void ToggleDemoDisplay() {
    if (Desktop.display) {
        Desktop.display->close();
        return;
    }
    if (!Desktop.main) return;
    // The window manager decorates both windows alike, so the main window's
    // frame tells the demo display's outer width before it exists.
    int decoration = Desktop.main->frameGeometry().width() - Desktop.main->width();
    int outerWidth = std::max(DemoDisplayScale, 2) * LcdWidth + decoration;
    Desktop.main->move(outerWidth, 0);

    HostWindow* d = new HostWindow(DisplayProc, 0, Desktop.main,
                                   Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    d->setWindowTitle("Demo Display");
    d->setAttribute(Qt::WA_OpaquePaintEvent);
    d->setFocusPolicy(Qt::NoFocus);
    // Its sizes on a right click, as in View.
    d->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* a : Desktop.displaySizes)
        if (a) d->addAction(a);
    d->move(0, 0);
    Desktop.display = d;
    if (DemoDisplayScale != 0) {
        d->setFixedSize(DemoDisplayScale * LcdWidth, DemoDisplayScale * LcdHeight);
        d->show();
    } else {
        SizeDemoDisplay(*d);
    }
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
