// zolmar-artgen: draws the front-panel artwork of zolmar-demo into
// resources/: the panel "BKGND" (bkgnd.png, 340 x 500, its ON lamp dark),
// the lit ON lamp (lamp_on.png, drawn over the panel while the instrument is
// on), the released and
// pressed picture of every key (key_1NN.png, key_2NN.png, at the key's size
// from the key table) and the program icon (icon_N.png).
//
//   cmake --build BUILD --target zolmar-artgen
//   BUILD/tools/zolmar-artgen resources [proof.png]
//
// The optional proof sheet shows the panel with all keys released beside
// the panel with all keys pressed. The output is committed; a build does not
// run this tool.
//
// Key pictures are cut from a rendering of the whole panel, so their corners
// continue the panel exactly. Legends are set in DejaVu Sans and DejaVu Sans
// Condensed (Debian packages fonts-dejavu-core and fonts-dejavu-extra; the
// DejaVu/Bitstream Vera font licence places no restriction on rendered
// pictures).
#include "keys.h"
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int PanelW = 340;
constexpr int PanelH = 500;
constexpr QRect LcdArea(10, 40, 320, 240);

// Colours of the housing.
const QColor BootLight(0xf0, 0xb8, 0x3a);
const QColor BootDark(0xc4, 0x86, 0x14);
const QColor PlateTop(0x3d, 0x43, 0x4a);
const QColor PlateBottom(0x2a, 0x2e, 0x33);
const QColor PlateEdge(0x17, 0x19, 0x1c);
const QColor Print(0xc9, 0xce, 0xd4);      // panel lettering
const QColor Accent(0xf0, 0xb8, 0x3a);     // yellow print on the plate

enum class Face { Power, Soft, Grey, Start };

struct KeyArt {
    Face face;
    std::string_view primary;     // first line; "^", "<", ">", "v" are arrows, "*" the power sign
    std::string_view secondary;   // small line under it, or a second line for START/STOP
};

// Per key index of the key table.
constexpr std::array<KeyArt, 17> KeyArtTable = {{
    {Face::Power, "*", ""},
    {Face::Soft, "F1", "1"},
    {Face::Soft, "F2", "2 abc"},
    {Face::Soft, "F3", "3 def"},
    {Face::Soft, "F4", "DEL"},
    {Face::Grey, "RANGE", "4 ghi"},
    {Face::Grey, "^", "5 jkl"},
    {Face::Grey, "SMOOTH", "6 mno"},
    {Face::Grey, "ESC", ""},
    {Face::Grey, "<", "7 pqrs"},
    {Face::Grey, "?", "8 tuv"},
    {Face::Grey, ">", "9 wxyz"},
    {Face::Grey, "ENTER", ""},
    {Face::Grey, "STO", ""},
    {Face::Grey, "v", "0 \u2423"},
    {Face::Grey, "RCL", ""},
    {Face::Start, "START", "STOP"},
}};
static_assert(KeyArtTable.size() == FrontPanelKeyTable.size());

struct FaceColours {
    QColor cap, ink, ink2;
};

FaceColours ColoursOf(Face f) {
    switch (f) {
    case Face::Power: return {QColor(0xc9, 0x3a, 0x2e), QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff)};
    case Face::Soft: return {QColor(0x56, 0x66, 0x78), QColor(0xff, 0xff, 0xff), QColor(0xf5, 0xd0, 0x5c)};
    case Face::Start: return {QColor(0x3b, 0x93, 0x4a), QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff)};
    case Face::Grey: break;
    }
    return {QColor(0xd6, 0xd9, 0xdd), QColor(0x1c, 0x1e, 0x21), QColor(0x1f, 0x4f, 0x96)};
}

QFont LegendFont(bool condensed, bool bold, double pixelSize) {
    QFont f(condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The largest font from start down to 6 px in which text fits width.
QFont FittingFont(const QString& text, bool bold, int start, double width) {
    for (int px = start; px > 6; --px) {
        for (bool condensed : {false, true}) {
            QFont f = LegendFont(condensed, bold, px);
            if (QFontMetricsF(f).horizontalAdvance(text) <= width) return f;
        }
        QFont tight = LegendFont(true, bold, px);   // a long word set a little tighter
        tight.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        if (QFontMetricsF(tight).horizontalAdvance(text) <= width) return tight;
    }
    return LegendFont(true, bold, 6);
}

// Draws text centred on x with its baseline at y.
void DrawCentred(QPainter& p, const QFont& f, const QString& text, double cx, double baseline, const QColor& c) {
    QFontMetricsF m(f);
    double w = m.horizontalAdvance(text);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QPointF(qRound(cx - w / 2), baseline), text);
}

void DrawArrow(QPainter& p, char dir, QPointF c, double size, const QColor& colour) {
    double h = size * 0.5;
    QPainterPath path;
    switch (dir) {
    case '^': path.moveTo(c.x(), c.y() - h * 0.8); path.lineTo(c.x() + h, c.y() + h * 0.6); path.lineTo(c.x() - h, c.y() + h * 0.6); break;
    case 'v': path.moveTo(c.x(), c.y() + h * 0.8); path.lineTo(c.x() + h, c.y() - h * 0.6); path.lineTo(c.x() - h, c.y() - h * 0.6); break;
    case '<': path.moveTo(c.x() - h * 0.8, c.y()); path.lineTo(c.x() + h * 0.6, c.y() - h); path.lineTo(c.x() + h * 0.6, c.y() + h); break;
    default: path.moveTo(c.x() + h * 0.8, c.y()); path.lineTo(c.x() - h * 0.6, c.y() - h); path.lineTo(c.x() - h * 0.6, c.y() + h); break;
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// The power symbol: a ring open at the top, a bar through the opening down
// to the ring's centre.
void DrawPowerSign(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPen pen(colour, 1.7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 125 * 16, 290 * 16);   // Qt counts counter-clockwise from 3 o'clock
    p.drawLine(QPointF(c.x(), c.y() - r - 1.5), QPointF(c.x(), c.y()));
}

// The largest font from start down to 6 px in which every word fits width,
// so that legends of one kind come out the same size.
QFont SharedFont(const QStringList& words, bool bold, int start, double width) {
    for (int px = start; px >= 6; --px)
        for (int variant = 0; variant < 3; ++variant) {
            QFont f = LegendFont(variant > 0, bold, px);
            if (variant == 2) f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);   // set a little tighter
            bool fits = true;
            for (const QString& w : words) fits = fits && QFontMetricsF(f).horizontalAdvance(w) <= width;
            if (fits) return f;
        }
    return LegendFont(true, bold, 6);
}

// Word legends alone on a key, and words over a small second line.
const QStringList SingleWords = {"ESC", "ENTER", "STO", "RCL"};
const QStringList UpperWords = {"RANGE", "SMOOTH"};

// One key in the panel: the cut-out well, the cap with its skirt, the legend.
void DrawKey(QPainter& p, const FrontPanelKey& k, bool pressed) {
    const KeyArt& art = KeyArtTable[k.index];
    FaceColours col = ColoursOf(art.face);
    QRectF r(k.x, k.y, k.width, k.height);

    // Well: the opening in the plate, darkest at the top where the plate's
    // edge shades it.
    QLinearGradient well(r.topLeft(), r.bottomLeft());
    well.setColorAt(0, QColor(0x0e, 0x10, 0x12));
    well.setColorAt(1, QColor(0x22, 0x25, 0x29));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawRoundedRect(r, 6, 6);

    double drop = pressed ? 2.0 : 0.0;
    QRectF cap(r.x() + 2, r.y() + 1 + drop, r.width() - 4, r.height() - 4);
    QColor capColour = pressed ? col.cap.darker(112) : col.cap;
    if (!pressed) {
        // The skirt: the cap's side, seen below its top face.
        p.setBrush(col.cap.darker(185));
        p.drawRoundedRect(cap.translated(0, 2), 5, 5);
    }
    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    face.setColorAt(0, capColour.lighter(pressed ? 103 : 114));
    face.setColorAt(0.55, capColour);
    face.setColorAt(1, capColour.darker(pressed ? 104 : 110));
    p.setBrush(face);
    p.setPen(QPen(capColour.darker(160), 1));
    p.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // Light from above catches the upper edge of a raised cap.
    p.setPen(QPen(pressed ? capColour.darker(118) : capColour.lighter(135), 1));
    p.drawLine(QPointF(cap.left() + 4, cap.top() + 1.5), QPointF(cap.right() - 4, cap.top() + 1.5));

    double cx = cap.center().x();
    QString primary = QString::fromUtf8(art.primary.data(), static_cast<int>(art.primary.size()));
    QString secondary = QString::fromUtf8(art.secondary.data(), static_cast<int>(art.secondary.size()));
    double inner = cap.width() - 3;
    if (art.face == Face::Power) {
        DrawPowerSign(p, QPointF(cx, cap.center().y() + 0.5), 5.0, col.ink);
    } else if (art.face == Face::Start) {
        QFont f = FittingFont("START", true, 9, inner);
        DrawCentred(p, f, primary, cx, cap.top() + 13, col.ink);
        DrawCentred(p, f, secondary, cx, cap.top() + 24, col.ink);
    } else if (secondary.isEmpty()) {
        QFont f = SharedFont(SingleWords, true, 11, inner);
        double ascent = QFontMetricsF(f).capHeight();
        DrawCentred(p, f, primary, cx, qRound(cap.center().y() + ascent / 2), col.ink);
    } else {
        if (primary.size() == 1 && QString("^v<>").contains(primary[0])) {
            DrawArrow(p, primary[0].toLatin1(), QPointF(cx, cap.top() + 10.5), 11, col.ink);
        } else {
            int start = primary == "?" ? 15 : (primary.size() <= 2 ? 12 : 10);
            QFont f = UpperWords.contains(primary) ? SharedFont(UpperWords, true, start, inner)
                                                   : FittingFont(primary, true, start, inner);
            DrawCentred(p, f, primary, cx, cap.top() + (primary == "?" ? 17 : 15), col.ink);
        }
        QFont small = FittingFont(secondary, false, 9, inner);
        DrawCentred(p, small, secondary, cx, cap.bottom() - 4, col.ink2);
    }
}

void DrawScrew(QPainter& p, QPointF c) {
    QRadialGradient g(c - QPointF(1.2, 1.2), 4.5);
    g.setColorAt(0, QColor(0x9a, 0xa0, 0xa6));
    g.setColorAt(1, QColor(0x4a, 0x4f, 0x55));
    p.setPen(QPen(QColor(0x14, 0x16, 0x18), 1));
    p.setBrush(g);
    p.drawEllipse(c, 3.6, 3.6);
    p.setPen(QPen(QColor(0x25, 0x28, 0x2c), 1.2));
    p.drawLine(c + QPointF(-2.2, 1.2), c + QPointF(2.2, -1.2));
}

// lit: the glass glows; unlit it is dark, as the lamps are while the
// instrument is off.
void DrawLamp(QPainter& p, QPointF c, QColor glass, const char* label, bool lit) {
    if (!lit) glass = glass.darker(330);
    p.setPen(QPen(QColor(0x12, 0x14, 0x16), 1));
    p.setBrush(QColor(0x55, 0x5b, 0x62));
    p.drawEllipse(c, 4.6, 4.6);   // chrome bezel
    QRadialGradient g(c - QPointF(1.3, 1.3), 4.0);
    g.setColorAt(0, glass.lighter(170));
    g.setColorAt(0.5, glass);
    g.setColorAt(1, glass.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 3.4, 3.4);
    QFont f = LegendFont(false, true, 8);
    p.setFont(f);
    p.setPen(Print);
    p.drawText(QPointF(c.x() + 8, c.y() + 3), label);
}

constexpr QRect OnLampArea(OnLampX, OnLampY, OnLampSize, OnLampSize);   // the bezel, cut as lamp_on.png
constexpr QPointF OnLamp(OnLampX + OnLampSize / 2.0 - 0.5, OnLampY + OnLampSize / 2.0 - 0.5);

void DrawHousing(QPainter& p, bool lampLit) {
    p.fillRect(QRect(0, 0, PanelW, PanelH), QColor(0x1e, 0x1f, 0x21));   // behind the rounded corners

    // Rubber boot.
    QLinearGradient boot(0, 0, PanelW, PanelH);
    boot.setColorAt(0, BootLight);
    boot.setColorAt(1, BootDark);
    p.setPen(QPen(QColor(0x7a, 0x52, 0x0a), 1));
    p.setBrush(boot);
    p.drawRoundedRect(QRectF(0.5, 0.5, PanelW - 1, PanelH - 1), 18, 18);

    // Front plate.
    QRectF plate(5, 5, PanelW - 10, PanelH - 12);
    QLinearGradient pg(plate.topLeft(), plate.bottomLeft());
    pg.setColorAt(0, PlateTop);
    pg.setColorAt(1, PlateBottom);
    p.setPen(QPen(PlateEdge, 1));
    p.setBrush(pg);
    p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
    p.setPen(QPen(QColor(0x56, 0x5d, 0x65), 1));
    p.drawLine(QPointF(18, 6.5), QPointF(PanelW - 18, 6.5));

    // Display window: dark glass around the LCD.
    QRectF glass(6, 34, PanelW - 12, 252);
    QLinearGradient gg(glass.topLeft(), glass.bottomRight());
    gg.setColorAt(0, QColor(0x1c, 0x20, 0x25));
    gg.setColorAt(0.45, QColor(0x0b, 0x0d, 0x10));
    gg.setColorAt(1, QColor(0x12, 0x15, 0x19));
    p.setPen(QPen(QColor(0x08, 0x09, 0x0b), 1));
    p.setBrush(gg);
    p.drawRoundedRect(glass.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(QPen(QColor(0x5e, 0x66, 0x70), 1));   // bevel catching the light
    p.drawLine(QPointF(11, 34.5), QPointF(PanelW - 11, 34.5));
    p.setPen(QPen(QColor(0x3a, 0x40, 0x47), 1));
    p.drawRect(QRectF(LcdArea).adjusted(-1.5, -1.5, 0.5, 0.5));
    p.fillRect(LcdArea, QColor(0x1a, 0x1f, 0x1c));

    // Model name, lamps and the POWER label on the top strip.
    QFont brand = LegendFont(false, true, 17);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    brand.setItalic(true);
    p.setFont(brand);
    p.setPen(QColor(0xf4, 0xf5, 0xf6));
    p.drawText(QPointF(15, 27), "ZOLMAR");
    double brandEnd = 15 + QFontMetricsF(brand).horizontalAdvance("ZOLMAR");
    QFont tdr = LegendFont(false, true, 9);
    p.setFont(tdr);
    p.setPen(Accent);
    p.drawText(QPointF(brandEnd + 5, 27), "TDR");
    p.fillRect(QRectF(15, 29, brandEnd + 5 + QFontMetricsF(tdr).horizontalAdvance("TDR") - 15, 1.5), Accent);

    DrawLamp(p, OnLamp, QColor(0x3d, 0xc0, 0x4a), "ON", lampLit);
    DrawLamp(p, QPointF(194, 21), QColor(0xf2, 0x9a, 0x1c), "CHG", true);   // the mains adapter is always connected

    QFont label = LegendFont(false, true, 8);
    p.setFont(label);
    p.setPen(Print);
    QString power = "POWER";
    p.drawText(QPointF(268 - QFontMetricsF(label).horizontalAdvance(power), 24), power);

    // Keypad membrane: a slightly raised field with an engraved edge.
    QRectF pad(20, 287, PanelW - 40, 180);
    p.setPen(QPen(QColor(0x1f, 0x22, 0x26), 1));
    p.setBrush(QColor(0x33, 0x38, 0x3e));
    p.drawRoundedRect(pad.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QPen(QColor(0x4a, 0x51, 0x59), 1));
    p.drawLine(QPointF(26, pad.bottom() + 0.5), QPointF(PanelW - 26, pad.bottom() + 0.5));

    // Bottom: what the instrument is, between two screws.
    QFont foot = LegendFont(false, true, 8);
    foot.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(foot);
    p.setPen(QColor(0x9c, 0xa4, 0xad));
    QString what = "TIME DOMAIN REFLECTOMETER";
    double w = QFontMetricsF(foot).horizontalAdvance(what);
    p.drawText(QPointF(qRound((PanelW - w) / 2), 484), what);
    DrawScrew(p, QPointF(22, 480));
    DrawScrew(p, QPointF(PanelW - 22, 480));
}

QImage RenderPanel(bool pressed, bool lampLit = false) {
    QImage img(PanelW, PanelH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawHousing(p, lampLit);
    for (const FrontPanelKey& k : FrontPanelKeyTable) DrawKey(p, k, pressed);
    return img;
}

// The icon: the instrument in its yellow boot, a trace with a reflection on
// its screen. One description, on a 64-unit square, for the PNG sizes and
// the scalable icon.
struct IconRect {
    QRectF r;
    double radius;
    QColor fill;
};
const QRectF IconBoot(10, 2, 44, 60);
constexpr double IconBootRadius = 8, IconBootPenWidth = 1.2;
const QColor IconBootPen(0x7a, 0x52, 0x0a);
const QColor IconTraceColour(0x6c, 0xf0, 0x7a);
constexpr double IconTraceWidth = 1.5, IconTraceWidthSmall = 2.4;   // the small sizes get a bolder trace

std::vector<IconRect> IconRects() {
    std::vector<IconRect> rects = {
        {QRectF(13.5, 5.5, 37, 53), 5, PlateTop},
        {QRectF(15.5, 10, 33, 25), 2, QColor(0x0b, 0x0d, 0x10)},
        {QRectF(17.5, 12, 29, 21), 0, QColor(0x1b, 0x2a, 0x22)},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            QColor c = row == 0 ? QColor(0x8a, 0x9a, 0xad) : QColor(0xd6, 0xd9, 0xdd);
            if (row == 2 && col == 3) c = QColor(0x3b, 0x93, 0x4a);
            rects.push_back({QRectF(16.5 + col * 8.3, 39 + row * 6.3, 6, 4.4), 1.2, c});
        }
    rects.push_back({QRectF(41, 6.5, 7, 2.6), 1, QColor(0xc9, 0x3a, 0x2e)});
    return rects;
}

// The trace: moves and lines, and one curve (three points).
QPainterPath IconTrace() {
    QPainterPath trace;
    trace.moveTo(18.5, 17);
    trace.lineTo(24, 17);
    trace.lineTo(25.5, 29);
    trace.cubicTo(28, 24, 31, 23, 34, 23);
    trace.lineTo(37, 23);
    trace.lineTo(38.5, 16);
    trace.lineTo(40, 23);
    trace.lineTo(45.5, 23);
    return trace;
}

QImage RenderIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient boot(0, 0, 64, 64);
    boot.setColorAt(0, BootLight);
    boot.setColorAt(1, BootDark);
    p.setPen(QPen(IconBootPen, IconBootPenWidth));
    p.setBrush(boot);
    p.drawRoundedRect(IconBoot, IconBootRadius, IconBootRadius);
    std::vector<IconRect> rects = IconRects();
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < 3; ++i) {
        p.setBrush(rects[i].fill);
        p.drawRoundedRect(rects[i].r, rects[i].radius, rects[i].radius);
    }
    p.setPen(QPen(IconTraceColour, size <= 24 ? IconTraceWidthSmall : IconTraceWidth, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(IconTrace());
    p.setPen(Qt::NoPen);
    for (size_t i = 3; i < rects.size(); ++i) {
        p.setBrush(rects[i].fill);
        p.drawRoundedRect(rects[i].r, rects[i].radius, rects[i].radius);
    }
    return img;
}

QString SvgRect(const IconRect& r) {
    return QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
        .arg(r.r.x()).arg(r.r.y()).arg(r.r.width()).arg(r.r.height()).arg(r.radius).arg(r.fill.name());
}

// The scalable icon, drawn in the PNGs' order.
QByteArray IconSvg() {
    QString svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
                  "  <defs><linearGradient id=\"boot\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"64\" "
                  "y2=\"64\">"
                  "<stop offset=\"0\" stop-color=\"" + BootLight.name() + "\"/><stop offset=\"1\" stop-color=\"" +
                  BootDark.name() + "\"/></linearGradient></defs>\n";
    svg += QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"url(#boot)\" stroke=\"%6\" "
                   "stroke-width=\"%7\"/>\n")
               .arg(IconBoot.x()).arg(IconBoot.y()).arg(IconBoot.width()).arg(IconBoot.height()).arg(IconBootRadius)
               .arg(IconBootPen.name()).arg(IconBootPenWidth);
    std::vector<IconRect> rects = IconRects();
    for (size_t i = 0; i < 3; ++i) svg += SvgRect(rects[i]);
    QString d;
    QPainterPath trace = IconTrace();
    for (int i = 0; i < trace.elementCount(); ++i) {
        QPainterPath::Element e = trace.elementAt(i);
        const char* op = e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : "";
        d += QString("%1%2 %3 ").arg(op).arg(e.x).arg(e.y);
    }
    svg += QString("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\"/>\n")
               .arg(d.trimmed()).arg(IconTraceColour.name()).arg(IconTraceWidth);
    for (size_t i = 3; i < rects.size(); ++i) svg += SvgRect(rects[i]);
    svg += "</svg>\n";
    return svg.toUtf8();
}

bool Save(const QImage& img, const QString& path) {
    if (img.save(path, "PNG")) return true;
    std::fprintf(stderr, "zolmar-artgen: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zolmar-artgen OUTDIR [PROOF.png]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "zolmar-artgen: no folder %s\n", argv[1]);
        return 2;
    }
    QImage released = RenderPanel(false);
    QImage pressed = RenderPanel(true);
    bool ok = Save(released, out.filePath("bkgnd.png"));
    ok &= Save(RenderPanel(false, true).copy(OnLampArea), out.filePath("lamp_on.png"));
    for (const FrontPanelKey& k : FrontPanelKeyTable) {
        QRect r(k.x, k.y, k.width, k.height);
        ok &= Save(released.copy(r), out.filePath(QString("key_%1.png").arg(k.releasedBitmap)));
        ok &= Save(pressed.copy(r), out.filePath(QString("key_%1.png").arg(k.pressedBitmap)));
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) ok &= Save(RenderIcon(size), out.filePath(QString("icon_%1.png").arg(size)));
    QFile svg(out.filePath("icon.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(IconSvg()) < 0) {
        std::fprintf(stderr, "zolmar-artgen: cannot write %s\n", svg.fileName().toLocal8Bit().constData());
        ok = false;
    }
    if (argc == 3) {
        QImage proof(2 * PanelW + 10, PanelH, QImage::Format_RGB32);
        proof.fill(Qt::white);
        QPainter p(&proof);
        p.drawImage(0, 0, released);
        p.drawImage(PanelW + 10, 0, pressed);
        p.end();
        ok &= Save(proof, QString::fromLocal8Bit(argv[2]));
    }
    return ok ? 0 : 1;
}
