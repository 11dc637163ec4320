// The front-panel window: panel picture with its ON lamp, seventeen key
// buttons with their press-and-hold auto-repeat, the PC-key mapping, the menu
// bar with the screenshot, zoom and keyboard map, and the two host timers.
#include "desktop.h"
#include "atomic_file.h"
#include "host.h"
#include "host_clock.h"
#include "keys.h"
#include "movie.h"
#include "platform.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

DesktopWindowSet Desktop;
bool DebugLayout = false;
int32_t PanelZoom = 1;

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
    // What a key or a click does happens at its moment on the timeline: the
    // ticks and seconds until then are run first (a key recorded into a
    // movie carries the tick it came at).
    // The wake timer runs the clock itself.
    if (e->type() != QEvent::Paint &&
        !(e->type() == QEvent::Timer && IsWakeTimer(static_cast<QTimerEvent*>(e)->timerId())))
        DesktopRunClock();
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

// A key event is matched by its key first, then by its character (digits
// from both keyboards, '?'); the key of a digit itself matches nothing.
static int KeyIndexFor(const QKeyEvent& e) {
    // Ctrl and Alt combinations are the menus' (Ctrl+C is no RCL).
    if (e.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return -1;
    int key = KeyForPcKey(PcKeyFor(e.key()));
    if (key < 0) {
        QString text = e.text();
        if (text.size() == 1 && text[0].unicode() < 128) key = KeyForChar(static_cast<char>(text[0].unicode()));
    }
    return key;
}

// The names of PcKeyNames that are words, for the translations.
static const char* const PcKeyWords[] = {
    QT_TRANSLATE_NOOP("PcKey", "Backspace"), QT_TRANSLATE_NOOP("PcKey", "Up"),    QT_TRANSLATE_NOOP("PcKey", "Down"),
    QT_TRANSLATE_NOOP("PcKey", "Left"),      QT_TRANSLATE_NOOP("PcKey", "Right"), QT_TRANSLATE_NOOP("PcKey", "Enter"),
    QT_TRANSLATE_NOOP("PcKey", "Esc"),
};

// The PC keys of a front-panel key, as the keyboard map and the tooltips
// list them.
QString PcKeysText(const FrontPanelKey& k) {
    QStringList names;
    for (PcKey p : k.pcKeys)
        if (p != PcKey::None) {
            std::string_view n = PcKeyNames[static_cast<size_t>(p)];
            const std::string name(n);
            bool word = false;
            for (const char* w : PcKeyWords) word = word || name == w;
            names << (word ? QCoreApplication::translate("PcKey", name.c_str()) : QString::fromStdString(name));
        }
    for (char c : k.chars)
        if (c != 0) names << QString(QChar::fromLatin1(c));
    return names.join(", ");
}

static void ShowKeyHeld(uint32_t index, bool held);

static bool HandleKeyPress(QKeyEvent& e) {
    if (MovieState == MoviePlaying) return false;
    int key = KeyIndexFor(e);
    if (key < 0) return false;
    uint32_t count = e.count() > 0 ? static_cast<uint32_t>(e.count()) : 1;
    KeyButtonEvent(static_cast<uint32_t>(key), count);
    ShowKeyHeld(static_cast<uint32_t>(key), true);
    return true;
}

static bool HandleKeyRelease(QKeyEvent& e) {
    int key = KeyIndexFor(e);
    if (key < 0) return false;
    if (!e.isAutoRepeat()) ShowKeyHeld(static_cast<uint32_t>(key), false);
    return true;
}

// ---- key buttons ----

static QPixmap LoadPicture(uint32_t id) {
    char path[40];
    std::snprintf(path, sizeof path, ":/zolmar/key_%03u.png", static_cast<unsigned>(id));
    return QPixmap(QString::fromLatin1(path));
}

// Pictures are held in optionals: a QPixmap may not even be constructed
// before the QApplication exists.
// The pressed picture is decoded when the key is first pressed: the first
// frame needs only the released ones.
struct KeyButtonState {
    uint32_t pressCount = 0;   // 0 = released
    int timerId = 0;
    bool pcHeld = false;        // its PC key is down
    uint32_t playedTicks = 0;   // ticks a code played from the movie still shows it pressed
    uint32_t pressedId = 0;     // decoded when first shown: the first frame needs only the released ones
    std::optional<QPixmap> released, pressed;
};
static std::array<KeyButtonState, 17> KeyButtons;
// The keys whose playedTicks are running, one bit each: while none is, the
// tick touches none of the keys' memory.
static uint32_t PlayedKeys = 0;
static_assert(KeyButtons.size() <= 32);

// A played code shows its key pressed for two ticks, as long as a click
// holds it; auto-repeat codes 100 ms apart keep it down.
constexpr uint32_t PlayedPressTicks = 2;

static bool ShownPressed(const KeyButtonState& s) { return s.pressCount != 0 || s.pcHeld || s.playedTicks != 0; }

static void ShowKeyHeld(uint32_t index, bool held) {
    if (index >= KeyButtons.size() || KeyButtons[index].pcHeld == held) return;
    KeyButtons[index].pcHeld = held;
    if (Desktop.keys[index]) Desktop.keys[index]->update();
}

void PlatformMovieKeyPlayed(uint32_t code) {
    uint32_t index = code >= LongPressCodeBase ? code - LongPressCodeBase : code;
    if (index >= KeyButtons.size()) return;
    KeyButtons[index].playedTicks = PlayedPressTicks;
    PlayedKeys |= 1u << index;
    if (Desktop.keys[index]) Desktop.keys[index]->update();
}

// Before each tick's movie step: played presses run out.
void PlatformBeforeTick() {
    for (uint32_t left = PlayedKeys; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        if (--KeyButtons[static_cast<size_t>(i)].playedTicks != 0) continue;
        PlayedKeys &= ~(1u << i);
        if (Desktop.keys[static_cast<size_t>(i)]) Desktop.keys[static_cast<size_t>(i)]->update();
    }
}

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
        const bool down = ShownPressed(s);
        if (down && !s.pressed) s.pressed = LoadPicture(s.pressedId);
        const std::optional<QPixmap>& picture = down ? s.pressed : s.released;
        if (!picture || picture->isNull()) {
            p.fillRect(w.rect(), down ? Qt::black : Qt::white);
        } else {
            p.scale(PanelZoom, PanelZoom);   // pixel replication: no smoothing
            p.drawPixmap(0, 0, *picture);
        }
        return true;
    }
    default:
        return false;
    }
}

// The mouse is no longer ours (another window became active): every held
// button lets go, as when the capture is lost.
static void ReleaseAllKeyButtons() {
    for (size_t i = 0; i < Desktop.keys.size(); ++i) {
        if (Desktop.keys[i]) ReleaseKeyButton(*Desktop.keys[i], KeyButtons[i]);
        ShowKeyHeld(static_cast<uint32_t>(i), false);   // its key-up goes elsewhere now
    }
}

// ---- panel and main window ----

static std::optional<QPixmap> LampPicture;
static bool LampLit = false;   // as last painted

// The panel's picture in runs of one colour, made from its PNG at build
// time (tools/rawpicture): a twelfth of its pixels' memory, and nothing to
// decode from a file for the first frame.
extern const int32_t PanelPixelsWidth, PanelPixelsHeight;
extern const uint32_t PanelPixelsColours[], PanelPixelsRuns[], PanelPixelsRowRuns[];

static bool PanelRunsFit() { return PanelPixelsWidth == PanelWidth && PanelPixelsHeight == PanelHeight; }

// The PNG decoded, only where the runs do not fit the panel.
static std::optional<QImage> PanelFallback;
static bool PanelShown = false;   // between CreateMainWindow and DestroyMainWindow

// Panel pixels x1..x2-1 of row y into out.
static void DecodePanelRow(int32_t y, int32_t x1, int32_t x2, uint32_t* out) {
    int32_t x = 0;
    for (uint32_t i = PanelPixelsRowRuns[y]; i < PanelPixelsRowRuns[y + 1] && x < x2; ++i) {
        const uint32_t run = PanelPixelsRuns[i];
        const int32_t end = x + static_cast<int32_t>(run & 0xffff);
        if (end > x1) std::fill(out + (std::max(x, x1) - x1), out + (std::min(end, x2) - x1), PanelPixelsColours[run >> 16]);
        x = end;
    }
}

// The part of the panel's picture under area (in panel pixels), drawn a
// band of rows at a time from the runs.
constexpr int32_t PanelBandPixels = PanelWidth * 24;
static std::array<uint32_t, PanelBandPixels> PanelBand;

static void DrawPanelRuns(QPainter& p, const QRect& area) {
    const int32_t width = area.width();
    const int32_t bandRows = PanelBandPixels / width;
    for (int32_t y = area.top(); y <= area.bottom(); y += bandRows) {
        const int32_t rows = std::min(bandRows, area.bottom() + 1 - y);
        for (int32_t row = 0; row < rows; ++row)
            DecodePanelRow(y + row, area.left(), area.left() + width, PanelBand.data() + row * width);
        p.drawImage(area.left(), y,
                    QImage(reinterpret_cast<const uchar*>(PanelBand.data()), width, rows, width * 4, QImage::Format_RGB32));
    }
}

// The ON lamp is lit while the instrument is on, that is while the LCD shows
// the surface.
static bool InstrumentOn() { return ShownPage == 0; }

static bool PanelProc(HostWindow& w, QEvent& e) {
    if (e.type() != QEvent::Paint) return false;
    QPainter p(&w);
    const QRegion& region = static_cast<QPaintEvent&>(e).region();
    if (!PanelShown || (!PanelRunsFit() && (!PanelFallback || PanelFallback->isNull()))) {
        for (const QRect& r : region) p.fillRect(r, Qt::black);
        return true;
    }
    LampLit = InstrumentOn();
    // Rectangle by rectangle, each as the only clip: with the children cut
    // out the update region is complex, and Qt would then blend the picture
    // span by span on a pool of threads instead of copying it.
    for (const QRect& r : region) {
        p.resetTransform();
        p.setClipRect(r);
        p.scale(PanelZoom, PanelZoom);   // pixel replication: no smoothing
        if (PanelRunsFit()) {
            const QRect area = QRect(QPoint(r.left() / PanelZoom, r.top() / PanelZoom),
                                     QPoint(r.right() / PanelZoom, r.bottom() / PanelZoom))
                                   .intersected(QRect(0, 0, PanelWidth, PanelHeight));
            if (!area.isEmpty()) DrawPanelRuns(p, area);
        } else {
            p.drawImage(0, 0, *PanelFallback);
        }
        if (LampLit && LampPicture) p.drawPixmap(OnLampX, OnLampY, *LampPicture);
    }
    return true;
}

// After each tick: the lamp follows the instrument.
void PlatformAfterTick() {
    if (InstrumentOn() == LampLit || !Desktop.panel) return;
    Desktop.panel->update(OnLampX * PanelZoom, OnLampY * PanelZoom, OnLampSize * PanelZoom, OnLampSize * PanelZoom);
}

// The next tick while a played key shows pressed or the lamp is to change.
uint64_t PlatformTickDueAt() {
    const bool lampDue = Desktop.panel && InstrumentOn() != LampLit;
    return PlayedKeys != 0 || lampDue ? HostClock.nextTickAt : HostNever;
}

static bool MainWindowProc(HostWindow&, QEvent& e) {
    switch (e.type()) {
    case QEvent::Timer: {
        int id = static_cast<QTimerEvent&>(e).timerId();
        return WakeTimerFired(id) || DelayTimerFired(id);
    }
    case QEvent::KeyPress:
        return HandleKeyPress(static_cast<QKeyEvent&>(e));
    case QEvent::KeyRelease:
        return HandleKeyRelease(static_cast<QKeyEvent&>(e));
    case QEvent::WindowDeactivate:
        ReleaseAllKeyButtons();
        return false;
    case QEvent::DragEnter: {
        auto& d = static_cast<QDragEnterEvent&>(e);
        if (!DroppedFile(d.mimeData()).isEmpty()) d.acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto& d = static_cast<QDropEvent&>(e);
        const QString path = DroppedFile(d.mimeData());
        if (path.isEmpty()) return true;
        d.acceptProposedAction();
        // Not from inside the drop: the source waits for it to end.
        QTimer::singleShot(0, Desktop.main, [path] { OpenFileByContent(path, true); });
        return true;
    }
    case QEvent::Close:
        e.ignore();
        if (WriteMemoryBeforeExit()) DesktopExit();
        return true;
    default:
        return false;
    }
}

// The maker's block stays as the maker writes it, in every language.
static const char* const AboutMaker =
    "SOLVANTRICA\n"
    "Telecommunication Test Equipment\n"
    "Harbour Works, 27 Ferrier Street\n"
    "Kellbridge KB4 7QT\n"
    "United Kingdom\n"
    "Phone: +44 1632 960418\n"
    "Fax: +44 1632 960419\n"
    "E-mail: sales@solvantrica.example\n"
    "Web: www.solvantrica.example";

static QString AboutText() {
    return "ZOLMAR\n\n" + Ui::tr("Time Domain Reflectometer") + "\n\n" + Ui::tr("Demo program") + "\n\n" +
           Ui::tr("Version: %1").arg(ZOLMAR_SOFTWARE_VERSION) + "\n\n" + AboutMaker;
}

static void ShowAboutBox() {
    QMessageBox box(QMessageBox::NoIcon, Ui::tr("About"), AboutText(), QMessageBox::Ok, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(QPixmap(":/zolmar/icon_64.png"));
    box.exec();
}

// ---- screenshot, zoom, keyboard map ----

bool SaveLcdScreenshot(const QString& path, int scale, std::string* error) {
    QImage image(LcdWidth, LcdHeight, QImage::Format_RGB32);
    if (ShownPage == 0)
        image = QImage(reinterpret_cast<const uchar*>(LcdRgb.data()), LcdWidth, LcdHeight, LcdWidth * 4,
                       QImage::Format_RGB32)
                    .copy();
    else
        image.fill(Qt::black);   // as the LCD shows while off
    if (scale > 1) image = image.scaled(LcdWidth * scale, LcdHeight * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Written as every output is: whole or not at all, never into a FIFO or
    // a device of that name, a link followed to its file.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        if (error) *error = "cannot encode the PNG";
        return false;
    }
    return WriteFileAtomically(QFile::encodeName(path).constData(), png.constData(), static_cast<size_t>(png.size()), error);
}

static QStringList ScreenshotSizes() {
    return {Ui::tr("LCD, 320 x 240 (*.png)"), Ui::tr("Demo Display, 640 x 480 (*.png)")};
}

static void SaveScreenshotCommand() {
    QSettings settings;
    QString folder = settings.value("screenshotFolder", QDir::currentPath()).toString();
    QString name = QDateTime::currentDateTime().toString("'ZOLMAR_'yyyy-MM-dd_HH-mm-ss'.png'");
    QFileDialog dialog(Desktop.main, Ui::tr("Save Screenshot"), QDir(folder).filePath(name));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);   // the same dialog on every desktop
    dialog.setNameFilters(ScreenshotSizes());
    dialog.setDefaultSuffix("png");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().first();
    int scale = dialog.selectedNameFilter() == ScreenshotSizes()[1] ? 2 : 1;
    settings.setValue("screenshotFolder", QFileInfo(path).absolutePath());
    std::string error;
    if (!SaveLcdScreenshot(path, scale, &error))
    {
        ShowBox(QMessageBox::Critical, Ui::tr("Save Screenshot"),
                Ui::tr("The screenshot could not be written: %1.").arg(QString::fromStdString(error)));
    }
}

// The whole zoom at which the main window, frame and menu bar included, fits
// the screen's free area; 1 when none does.
int32_t LargestFittingZoom() {
    QScreen* screen = Desktop.main ? Desktop.main->screen() : QGuiApplication::primaryScreen();
    if (!screen || !Desktop.main) return 1;
    QRect free = screen->availableGeometry();
    QSize frame = Desktop.main->frameGeometry().size() - Desktop.main->size();
    int menu = Desktop.menuBar ? Desktop.menuBar->sizeHint().height() : 0;
    for (int32_t z = MaxPanelZoom; z > 1; --z)
        if (PanelWidth * z + frame.width() <= free.width() && PanelHeight * z + menu + frame.height() <= free.height())
            return z;
    return 1;
}

// Centres the main window, frame included, on the screen's free area.
static void CentreMainWindow() {
    QScreen* screen = Desktop.main->screen();
    if (!screen) return;
    QRect free = screen->availableGeometry();
    QSize outer = Desktop.main->frameGeometry().size();
    Desktop.main->move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
                       free.y() + std::max(0, (free.height() - outer.height()) / 2));
}

static void ApplyZoom(int32_t zoom) {
    PanelZoom = std::clamp<int32_t>(zoom, 1, MaxPanelZoom);
    Desktop.panel->setFixedSize(PanelWidth * PanelZoom, PanelHeight * PanelZoom);
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        Desktop.keys[k.index]->setGeometry(k.x * PanelZoom, k.y * PanelZoom, k.width * PanelZoom, k.height * PanelZoom);
    PlaceLcdWindow();
    Desktop.main->adjustSize();
    UpdateViewMenu();
}

void SetPanelZoom(int32_t zoom, bool remember) {
    // Never more than fits (the start-up rule).
    ApplyZoom(std::min(zoom, LargestFittingZoom()));
    if (remember) QSettings().setValue("zoom", PanelZoom);
    CentreMainWindow();
}

static void ZoomCommand(int32_t zoom) { SetPanelZoom(zoom, true); }

QDialog* CreateKeyboardDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(Ui::tr("Keyboard"));
    auto* table = new QTableWidget(static_cast<int>(FrontPanelKeyTable.size()), 2, dialog);
    table->setHorizontalHeaderLabels({Ui::tr("Key"), Ui::tr("PC keys")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    for (const FrontPanelKey& k : FrontPanelKeyTable) {
        table->setItem(k.index, 0, new QTableWidgetItem(QString::fromLatin1(k.face.data(), static_cast<qsizetype>(k.face.size()))));
        table->setItem(k.index, 1, new QTableWidgetItem(PcKeysText(k)));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(Ui::tr("Digits work on both keyboards."), dialog));
    layout->addWidget(table);
    layout->addWidget(buttons);
    int height = table->horizontalHeader()->height() + 4;
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    table->setMinimumHeight(height);
    table->setMinimumWidth(table->horizontalHeader()->length() + 40);
    return dialog;
}

static void ShowKeyboardDialog() {
    QDialog* dialog = CreateKeyboardDialog(Desktop.main);
    dialog->exec();
    delete dialog;
}

void MainWindowCommand(int32_t id, uint32_t count) {
    switch (id) {
    case CmdScreenshot:
        SaveScreenshotCommand();
        break;
    case CmdZoom1:
    case CmdZoom2:
    case CmdZoom3:
        ZoomCommand(id - CmdZoom1 + 1);
        break;
    case CmdDisplay2:
    case CmdDisplay3:
        SetDemoDisplayScale(id - CmdDisplay2 + 2);
        QSettings().setValue("display/scale", DemoDisplayScale);
        break;
    case CmdDisplayFull:
        SetDemoDisplayScale(0);
        QSettings().setValue("display/scale", DemoDisplayScale);
        break;
    case CmdKeyboard:
        ShowKeyboardDialog();
        break;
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
    case CmdMemoryOpen:
    case CmdMemorySave:
    case CmdMemoryClear:
        MemoryCommand(id);
        break;
    case CmdExit:
        if (Desktop.main) Desktop.main->close();
        break;
    case CmdMovieOpen:
    case CmdMovieSaveAs:
    case CmdAttract:
    case CmdMemoryDemo:
    case CmdFullScreen:
        StandCommand(id);
        break;
    default:
        if (id >= CmdScreenFirst) SetDemoDisplayScreen(id - CmdScreenFirst);
        if (id >= CmdKeyFirst && id <= CmdKeyLast && MovieState != MoviePlaying)
            KeyButtonEvent(static_cast<uint32_t>(id - CmdKeyFirst), count);
        break;
    }
    // A checkable menu entry toggles itself when chosen; the marks follow the
    // movie state instead, also when the command was ignored.
    if (id == CmdMoviePlay || id == CmdMovieRecord || id == CmdAttract) PlatformMovieStateChanged();
}

static QAction* AddCommand(QMenu* menu, const QString& text, int32_t id, bool checkable = false) {
    QAction* a = menu->addAction(text);
    a->setCheckable(checkable);
    QObject::connect(a, &QAction::triggered, [id] { MainWindowCommand(id, 1); });
    return a;
}

static void BuildMenuBar(bool debug) {
    QMenuBar* bar = new QMenuBar(Desktop.main);
    QMenu* file = bar->addMenu(Ui::tr("&File"));
    Desktop.displayCommand = AddCommand(file, Ui::tr("&Display"), CmdDisplay);
    QMenu* movie = file->addMenu(Ui::tr("&Movie"));
    Desktop.play = AddCommand(movie, Ui::tr("&Play"), CmdMoviePlay, true);
    Desktop.record = AddCommand(movie, Ui::tr("&Record"), CmdMovieRecord, true);
    Desktop.remove = AddCommand(movie, Ui::tr("&Delete"), CmdMovieDelete);
    movie->addSeparator();
    Desktop.openMovie = AddCommand(movie, Ui::tr("&Open Movie..."), CmdMovieOpen);
    Desktop.saveRecording = AddCommand(movie, Ui::tr("Save Recording &As..."), CmdMovieSaveAs);
    Desktop.attract = AddCommand(movie, Ui::tr("A&ttract Mode"), CmdAttract, true);
    AddMemoryMenu(file);
    Desktop.recent = file->addMenu(Ui::tr("Open &Recent"));
    Desktop.screenshot = AddCommand(file, Ui::tr("Save &Screenshot..."), CmdScreenshot);
    Desktop.screenshot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Desktop.exit = AddCommand(file, Ui::tr("E&xit"), CmdExit);
    Desktop.exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* view = bar->addMenu(Ui::tr("&View"));
    auto* zooms = new QActionGroup(view);
    for (int32_t z = 1; z <= MaxPanelZoom; ++z) {
        QAction* a = AddCommand(view, Ui::tr("Zoom &%1x").arg(z), CmdZoom1 + z - 1, true);
        zooms->addAction(a);
        Desktop.zoom[static_cast<size_t>(z - 1)] = a;
    }
    view->addSeparator();
    auto* sizes = new QActionGroup(view);
    Desktop.displaySizes[0] = AddCommand(view, Ui::tr("Demo Display 2x"), CmdDisplay2, true);
    Desktop.displaySizes[1] = AddCommand(view, Ui::tr("Demo Display 3x"), CmdDisplay3, true);
    Desktop.displaySizes[2] = AddCommand(view, Ui::tr("Demo Display &Full Screen"), CmdDisplayFull, true);
    for (QAction* a : Desktop.displaySizes) sizes->addAction(a);
    Desktop.fullScreen = AddCommand(view, Ui::tr("Demo Display Full Screen &On or Off"), CmdFullScreen);
    Desktop.fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    Desktop.screens = view->addMenu(Ui::tr("Demo Display on &Screen"));
    if (debug) {
        Desktop.copy = bar->addAction(Ui::tr("&Copy"));
        QObject::connect(Desktop.copy, &QAction::triggered, [] { MainWindowCommand(CmdCopy, 1); });
    }
    // "&Help" stands at the right end of the bar, in a bar of its own in the
    // corner, since a Qt menu bar lays all its menus out from the left.
    QMenuBar* right = new QMenuBar(bar);
    QMenu* help = right->addMenu(Ui::tr("&Help"));
    Desktop.keyboard = AddCommand(help, Ui::tr("&Keyboard"), CmdKeyboard);
    Desktop.about = AddCommand(help, Ui::tr("&About"), CmdAbout);
    bar->setCornerWidget(right, Qt::TopRightCorner);
    Desktop.menuBar = bar;
    Desktop.helpBar = right;
    RebuildRecentMenu();
    RebuildScreenMenu();
}

// The program's icon. The window manager keeps its own copy of every size
// once the window has it, so the window's icon decodes a size only when
// asked and keeps nothing: seven decoded sizes (360 KiB) would stay in
// memory for no one.
constexpr std::array<int, 7> ProgramIconSizes{16, 24, 32, 48, 64, 128, 256};

static QString ProgramIconFile(int size) { return QString(":/zolmar/icon_%1.png").arg(size); }

QIcon KeptProgramIcon() {
    QIcon icon;
    for (int size : ProgramIconSizes) icon.addFile(ProgramIconFile(size), QSize(size, size));
    return icon;
}

namespace {

struct ProgramIconEngine : QIconEngine {
    // One of the sizes in the normal look at scale 1, what the window's icon
    // is made of: that size's picture as QIcon decodes it, put into no cache.
    // Anything else as the kept icon gives it.
    static bool OneOfTheSizes(const QSize& size, QIcon::Mode mode, QIcon::State state) {
        return mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height() &&
               std::find(ProgramIconSizes.begin(), ProgramIconSizes.end(), size.width()) != ProgramIconSizes.end();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (OneOfTheSizes(size, mode, state)) return QPixmap::fromImage(QImage(ProgramIconFile(size.width())));
        return KeptProgramIcon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (scale <= 1.0) return pixmap(size, mode, state);
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return KeptProgramIcon().pixmap(logical, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return KeptProgramIcon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : ProgramIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        KeptProgramIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

void DesktopPrepareApplication() {
    // Whole-number device pixel ratios only (below): the panel and the LCD
    // are scaled by pixel replication, never blurred.
    // The windows paint with the raster engine; loading a GL driver would
    // only cost start-up time and memory.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The second's repaint sends a few digits. Through a shared-memory image
    // the backing store would first wait for the X server to answer a round
    // trip (it must not draw into pixels the server may still be reading):
    // two more wake-ups a second, two threads woken, for a few hundred bytes
    // that the socket carries as cheaply.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // The menu bar belongs to the window, above the panel, even where the
    // desktop offers a global one; asking the desktop for one would also
    // start a session-bus thread before the first frame.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QCoreApplication::setApplicationName("zolmar-demo");
    QCoreApplication::setOrganizationName("zolmar");   // where QSettings keeps zoom and screenshot folder
    // Whole device pixel ratios, rounded down: a desktop scaled by 150 %
    // gets 1, at which the panel still fits a 1080-pixel screen, and the zoom
    // below brings it up where there is room. A fractional QT_SCALE_FACTOR
    // is taken at its nearest whole value, so LCD pixels stay even.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        bool ok = false;
        double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        long whole = ok && std::isfinite(factor) ? std::max(1L, std::lround(factor)) : 1L;
        qputenv("QT_SCALE_FACTOR", QByteArray::number(static_cast<qlonglong>(whole)));
    }
}

// The pictures' object file sits in a static library where nothing refers
// to it, so it registers itself only when asked to.
static void RegisterPictures() { Q_INIT_RESOURCE(zolmar_demo); }

bool CreateMainWindow(bool debug) {
    DebugLayout = debug;
    RegisterPictures();
    QGuiApplication::setDesktopFileName("example.zolmar.Demo");
    if (!PanelRunsFit()) PanelFallback.emplace(QImage(":/zolmar/bkgnd.png").convertToFormat(QImage::Format_RGB32));
    PanelShown = true;
    LampPicture.emplace(":/zolmar/lamp_on.png");
    LampLit = false;

    Desktop.main = new HostWindow(MainWindowProc, 0, nullptr,
                                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowCloseButtonHint);
    ShowMemoryImageInTitle();
    Desktop.main->setFocusPolicy(Qt::StrongFocus);
    Desktop.main->setAcceptDrops(true);   // movies and memory images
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
    PlayedKeys = 0;
    for (const FrontPanelKey& k : FrontPanelKeyTable) {
        KeyButtonState& s = KeyButtons[k.index];
        s = KeyButtonState{};
        s.released = LoadPicture(k.releasedBitmap);
        s.pressedId = k.pressedBitmap;
        HostWindow* b = new HostWindow(KeyButtonProc, CmdKeyFirst + k.index, Desktop.panel);
        b->setGeometry(k.x, k.y, k.width, k.height);
        b->setToolTip(Ui::tr("%1 (PC: %2)").arg(QString::fromLatin1(k.face.data(), static_cast<qsizetype>(k.face.size())),
                                                 PcKeysText(k)));
        b->setAttribute(Qt::WA_OpaquePaintEvent);
        b->setFocusPolicy(Qt::NoFocus);
        Desktop.keys[k.index] = b;
    }

    StartDesktopClock();

    // The remembered zoom, or the largest that fits; never more than fits.
    ApplyZoom(1);
    Desktop.main->show();
    const int32_t fits = LargestFittingZoom();
    const int32_t wanted = QSettings().value("zoom", fits).toInt();
    ApplyZoom(std::min(wanted, fits));
    CentreMainWindow();
    Desktop.main->activateWindow();
    Desktop.main->setFocus();
    PlatformMovieStateChanged();
    return true;
}

void FinishStartUp() {
    // Seven sizes to decode, and nothing of them in the first frame.
    if (Desktop.main && Desktop.main->windowIcon().isNull()) Desktop.main->setWindowIcon(ProgramIcon());
}

void DestroyMainWindow() {
    if (!Desktop.main) return;
    PlatformStopDelayTimer();
    StopDesktopClock();
    delete Desktop.main;   // its children and the demo display with it
    Desktop = DesktopWindowSet{};
    for (KeyButtonState& s : KeyButtons) s = KeyButtonState{};
    PlayedKeys = 0;
    PanelFallback.reset();
    PanelShown = false;
    LampPicture.reset();
    PanelZoom = 1;
}
