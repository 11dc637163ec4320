// What a stand needs around the panel: attract mode, the movie files (Open
// Movie..., Save Recording As..., Open Recent, drops), the demo display's
// screen and sizes in the View menu, the desktop's languages, and the
// command line applied over what the menus remembered.
#include "desktop.h"
#include "atomic_file.h"
#include "attract.h"
#include "host.h"
#include "memory_image.h"
#include "movie.h"
#include "pc_environment.h"
#include "platform.h"
#include "../../firmware/host_view.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QTranslator>
#include <QUrl>
#include <cstdio>

namespace {

// Menu commands, picked files and start options meet here in a few shared globals: the movie's
// path and state, the attract settings, and the demo display's screen and scale. A movie from the
// dialog, the recent list or the command line ends in UseMovieFile, which checks it, stops the old
// one and starts the new one. Choices made in the menus go to QSettings, and ApplyStartOptions
// reads them back before the command line overrides them. The menus are redrawn from the globals,
// so code that changes a global has to call the matching update function afterwards.
constexpr int MaxRecentFiles = 8;

QString MovieFilter() { return Ui::tr("Movies (*.dat);;All files (*)"); }

void Warn(const QString& title, const QString& text) { ShowBox(QMessageBox::Critical, title, text); }

bool Ask(const QString& title, const QString& text) { return AskBox(QMessageBox::Question, title, text); }

QString MovieFolder() { return QFileInfo(QString::fromStdString(MovieFilePath)).absolutePath(); }

// Makes path the movie and plays it in its loop. False, after saying why,
// when it is no movie that can be played.
bool UseMovieFile(const QString& path, const QString& title) {
    // This and the check below come before any change, so a refused file leaves the path, the
    // settings and the playback as they were.
    if (MovieState == MovieRecording) {
        Warn(title, Ui::tr("A recording is running: stop it with File > Movie > Record first."));
        return false;
    }
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    std::string problem = MoviePlayProblem(file);
    if (!problem.empty()) {
        Warn(title, Ui::tr("Cannot play '%1': %2.").arg(path, QString::fromStdString(problem)));
        return false;
    }
    // MoviePlayCommand both stops and starts, so it runs here under the old path and again once
    // MovieFilePath names the new file. Without this call, the later one would stop the old movie
    // instead of starting the new one.
    if (MovieState == MoviePlaying) MoviePlayCommand();   // the old one stops
    MovieFilePath = file;
    QSettings().setValue("movie", QString::fromStdString(file));
    AddRecentFile(QString::fromStdString(file));
    MoviePlayCommand();
    PlatformMovieStateChanged();
    return true;
}

void OpenMovie() {
    const QString path =
        QFileDialog::getOpenFileName(Desktop.main, Ui::tr("Open Movie"), MovieFolder(), MovieFilter());
    if (!path.isEmpty()) UseMovieFile(path, Ui::tr("Open Movie"));
}

// The movie written so far, copied whole to another file, which becomes
// the movie.
void SaveRecordingAs() {
    const QString title = Ui::tr("Save Recording As");
    std::vector<uint8_t> bytes;
    std::string error;
    // Reading comes before the dialog, so a missing recording is reported without first asking for
    // a name.
    if (!ReadMovieFile(MovieFilePath, bytes, error)) {
        Warn(title, Ui::tr("There is no recording to save: %1.").arg(QString::fromStdString(error)));
        return;
    }
    QFileDialog dialog(Desktop.main, title, QDir(MovieFolder()).filePath("ZOLMARmv.dat"), MovieFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("dat");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    // Choosing the movie's own file changes nothing: it already holds these bytes.
    if (path == QFileInfo(QString::fromStdString(MovieFilePath)).absoluteFilePath()) return;
    if (!WriteFileAtomically(QFile::encodeName(path).constData(), bytes.data(), bytes.size(), &error)) {
        Warn(title, Ui::tr("The recording could not be saved: %1.").arg(QString::fromStdString(error)));
        return;
    }
    // The path moves only after the write succeeded; a failed save leaves the old file as the
    // movie.
    MovieFilePath = path.toStdString();
    QSettings().setValue("movie", path);
    AddRecentFile(path);
}

// Nothing is saved here. The menu command writes the settings itself, so an attract option on the
// command line is not remembered merely by starting with it.
void SetAttract(bool on, uint32_t seconds) {
    AttractSet(on, seconds);
    ShowAttractInMenu();
}

// A visitor's key press or click: attract mode sees it first and keeps the
// one that stops its loop from the panel.
struct AttractInputFilter : QObject {
    // Installed on the application, the filter sees events before the objects they are meant for.
    // Answering true ends the delivery. Double clicks are listed because Qt sends them in place of
    // the second press.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            return AttractInput();
        default:
            return false;
        }
    }
};

// Screens are remembered by name because their indexes can shift when one is plugged in or
// removed. The answer -1 makes the View menu fall back to the panel's screen.
int32_t ScreenIndexNamed(const QString& name) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i]->name() == name) return static_cast<int32_t>(i);
    return -1;
}

// The language the menus follow: the firmware's PC language, as a row of
// the language table.
const ScreenLanguage* DesktopLanguage() {
    // A language set in DesktopPcLanguage wins over the environment. If the table has no row for
    // the number, the answer is null and the texts stay untranslated.
    const uint32_t pc = DesktopPcLanguage >= 0 ? static_cast<uint32_t>(DesktopPcLanguage) : LanguageFromEnvironment();
    for (const ScreenLanguage& row : ScreenLanguages())
        if (row.pcLanguage == pc) return &row;
    return nullptr;
}

}  // namespace

// Negative means no language was set. The 64-bit type keeps -1 apart from every uint32_t language
// number.
int64_t DesktopPcLanguage = -1;

void InstallTranslations() {
    const ScreenLanguage* row = DesktopLanguage();
    // The test goes by position, so English must stay the table's first row.
    if (!row || row == &ScreenLanguages()[0]) return;   // English is the source
    const QString code = QString::fromLatin1(row->locale);
    if (DesktopPcLanguage >= 0) QLocale::setDefault(QLocale(code));
    // Qt does not take ownership of installed translators, so they are static to outlive this
    // call. The one installed last is searched first, which puts the program's own texts ahead of
    // Qt's. Texts already fetched with tr do not change, so this has to run before the menus are
    // built.
    static QTranslator qt, own;
    if (qt.load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    if (own.load(":/i18n/zolmar-demo_" + code)) QCoreApplication::installTranslator(&own);
}

void StandCommand(int32_t id) {
    switch (id) {
    case CmdMovieOpen: OpenMovie(); break;
    case CmdMovieSaveAs: SaveRecordingAs(); break;
    case CmdAttract:
        SetAttract(!AttractEnabled, AttractSeconds);
        QSettings().setValue("attract/on", AttractEnabled);
        QSettings().setValue("attract/seconds", AttractSeconds);
        break;
    case CmdMemoryDemo: OpenDemonstration(); break;
    case CmdFullScreen: ToggleDemoDisplayFullScreen(); break;
    default: break;
    }
}

void ShowAttractInMenu() {
    if (!Desktop.attract) return;
    Desktop.attract->setChecked(AttractEnabled);
    Desktop.attract->setText(Ui::tr("A&ttract Mode (after %1 s)").arg(AttractSeconds));
    // Both movie items are grey during a recording, so this also has to run when a recording
    // starts or stops, not just when attract mode changes.
    if (Desktop.saveRecording) Desktop.saveRecording->setEnabled(MovieState != MovieRecording);
    if (Desktop.openMovie) Desktop.openMovie->setEnabled(MovieState != MovieRecording);
}

void AddRecentFile(const QString& path) {
    QSettings settings;
    QStringList files = settings.value("recentFiles").toStringList();
    const QString full = QFileInfo(path).absoluteFilePath();
    // Removing the path first moves a reopened file to the top instead of listing it twice: a, b,
    // c becomes c, a, b after opening c. A ninth file pushes out the oldest.
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > MaxRecentFiles) files.removeLast();
    settings.setValue("recentFiles", files);
    RebuildRecentMenu();
}

void RebuildRecentMenu() {
    if (!Desktop.recent) return;
    Desktop.recent->clear();
    const QStringList files = QSettings().value("recentFiles").toStringList();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // The path is filled in last, so a "%2" inside it is not taken for a placeholder. With at
        // most 8 entries, each shortcut is a single digit.
        QAction* a = Desktop.recent->addAction(QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        QObject::connect(a, &QAction::triggered, [path] {
            // The file can vanish after the menu was built, so it is looked for at the click, and
            // a dead entry is dropped from the list.
            if (!QFileInfo(path).isFile()) {
                Warn(Ui::tr("Open Recent"), Ui::tr("'%1' is no longer there.").arg(path));
                QSettings settings;
                QStringList left = settings.value("recentFiles").toStringList();
                left.removeAll(path);
                settings.setValue("recentFiles", left);
                RebuildRecentMenu();
                return;
            }
            OpenFileByContent(path, false);
        });
    }
    if (!files.isEmpty()) Desktop.recent->addSeparator();
    QAction* clear = Desktop.recent->addAction(Ui::tr("&Clear Menu"));
    clear->setEnabled(!files.isEmpty());
    QObject::connect(clear, &QAction::triggered, [] {
        QSettings().remove("recentFiles");
        RebuildRecentMenu();
    });
}

void RebuildScreenMenu() {
    if (!Desktop.screens) return;
    Desktop.screens->clear();
    auto* group = new QActionGroup(Desktop.screens);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        QAction* a = Desktop.screens->addAction(
            Ui::tr("Screen &%1 (%2 x %3)").arg(i + 1).arg(g.width()).arg(g.height()));
        a->setCheckable(true);
        group->addAction(a);
        const int32_t index = static_cast<int32_t>(i);
        QObject::connect(a, &QAction::triggered, [index] {
            MainWindowCommand(CmdScreenFirst + index, 1);
            QSettings().setValue("display/screen", QGuiApplication::screens().value(index)->name());
        });
    }
    // The new actions start unchecked; this call ticks the one in use.
    UpdateViewMenu();
}

void UpdateViewMenu() {
    // Without a main window there is no size to measure against, so every zoom is offered.
    const int32_t fits = Desktop.main ? LargestFittingZoom() : MaxPanelZoom;
    for (size_t i = 0; i < Desktop.zoom.size(); ++i) {
        if (!Desktop.zoom[i]) continue;
        const int32_t z = static_cast<int32_t>(i) + 1;
        Desktop.zoom[i]->setChecked(z == PanelZoom);
        // The zoom in use stays enabled even when it no longer fits, so the ticked item is never
        // grey.
        Desktop.zoom[i]->setEnabled(z <= fits || z == PanelZoom);
    }
    // The order must match Desktop.displaySizes, since both are read with the same index.
    constexpr int32_t scales[3] = {2, 3, 0};
    for (size_t i = 0; i < Desktop.displaySizes.size(); ++i) {
        if (!Desktop.displaySizes[i]) continue;
        Desktop.displaySizes[i]->setChecked(scales[i] == DemoDisplayScale);
        Desktop.displaySizes[i]->setEnabled(scales[i] == DemoDisplayScale || DemoDisplaySizeFits(scales[i]));
    }
    if (Desktop.screens) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        int32_t shown = DemoDisplayScreen;
        // An index of -1, or 2 when two screens are left, names no screen, so the panel's own is
        // ticked.
        if (shown < 0 || shown >= screens.size())
            shown = Desktop.main ? static_cast<int32_t>(screens.indexOf(Desktop.main->screen())) : 0;
        const QList<QAction*> actions = Desktop.screens->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == shown);
    }
}

QString DroppedFile(const QMimeData* data) {
    // Just one local file counts; several files, a folder or a web link give an empty string.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) return {};
    const QString path = data->urls()[0].toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

// The content decides, not the file's extension. Whatever is no memory image goes to UseMovieFile,
// which explains why it cannot be played. With ask false, a memory image is opened without the
// question.
void OpenFileByContent(const QString& path, bool ask) {
    if (FileIsMemoryImage(path)) {
        if (ask && !Ask(Ui::tr("Open Memory Image"),
                        Ui::tr("Replace the instrument's memory with the memory image '%1'?\n\n"
                               "The memory in use is written to its own image first, if it has one.")
                            .arg(QFileInfo(path).fileName())))
            return;
        OpenMemoryImageFile(path);
        return;
    }
    UseMovieFile(path, Ui::tr("Open Movie"));
}

QString DemonstrationImagePath() {
    QStringList candidates = {QCoreApplication::applicationDirPath() + "/../share/zolmar-demo/demo-memory.img"};
#ifdef ZOLMAR_SOURCE_DEMO_IMAGE
    candidates << QStringLiteral(ZOLMAR_SOURCE_DEMO_IMAGE);   // a run from the build tree
#endif
    // The first existing candidate wins, so an installed image comes before the build tree's. The
    // canonical path removes the ".." and resolves links.
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) return QFileInfo(c).canonicalFilePath();
    return {};
}

void InstallAttractInput() {
    static AttractInputFilter* filter = nullptr;
    // One filter is enough; a second would pass the same key press to AttractInput again.
    if (filter) return;
    filter = new AttractInputFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void ApplyStartOptions(const DesktopOptions& options) {
    QSettings settings;
    const QString movie = settings.value("movie").toString();
    if (!movie.isEmpty()) MovieFilePath = movie.toStdString();
    bool attractOn = settings.value("attract/on", false).toBool();
    uint32_t seconds = settings.value("attract/seconds", AttractDefaultSeconds).toUInt();
    // Zero switches attract mode off, a positive number switches it on with that delay, and a
    // negative one keeps what was remembered. With "on, 120" stored, 0 gives off and 30 gives on
    // after 30 s.
    if (options.attractSeconds == 0) attractOn = false;
    if (options.attractSeconds > 0) {
        attractOn = true;
        seconds = static_cast<uint32_t>(options.attractSeconds);
    }
    SetAttract(attractOn, seconds);
    InstallAttractInput();

    static bool watching = false;
    // Connecting again on a later call would rebuild the menu several times for one screen change.
    if (!watching) {
        watching = true;
        QObject::connect(qApp, &QGuiApplication::screenAdded, [] { RebuildScreenMenu(); });
        QObject::connect(qApp, &QGuiApplication::screenRemoved, [] { RebuildScreenMenu(); });
    }
    DemoDisplayScreen = ScreenIndexNamed(settings.value("display/screen").toString());
    // The option counts from 1, so 2 selects index 1.
    if (options.screen > 0) {
        const qsizetype count = QGuiApplication::screens().size();
        if (options.screen <= count) DemoDisplayScreen = options.screen - 1;
        else
            std::fprintf(stderr, "zolmar-demo: there is no screen %d (%d found); the Demo Display stays on the panel's\n",
                         options.screen, static_cast<int>(count));
    }
    const int32_t scale = settings.value("display/scale", 2).toInt();
    // A stored number other than 2, 3 or 0, say 7, becomes 2. A 3 that does not fit also falls
    // back to 2 below, while 0 is not tested for size.
    DemoDisplayScale = scale == 3 || scale == 0 ? scale : 2;
    if (DemoDisplayScale != 0 && !DemoDisplaySizeFits(DemoDisplayScale)) DemoDisplayScale = 2;
    if (options.zoom > 0) SetPanelZoom(options.zoom, false);
    // Zero is a valid scale here, so a negative value means the option was not given; for the zoom
    // above, zero already means that.
    if (options.display >= 0) SetDemoDisplayScale(options.display);
    // Unlike the attract option, this movie is remembered, because UseMovieFile saves its path.
    if (!options.play.isEmpty()) UseMovieFile(options.play, Ui::tr("Play Movie"));
    RebuildScreenMenu();
    // RebuildScreenMenu returns early when there is no screen menu, so the zoom and size items
    // need this call of their own.
    UpdateViewMenu();
    ShowAttractInMenu();
}
