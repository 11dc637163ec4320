// zolmar-demo's command line: every option sets what a menu sets, read with
// QCommandLineParser before any window exists, so that --help, --version and
// a bad option answer without a display.
#include "desktop.h"
#include "attract.h"
#include "memory_image.h"
#include "movie.h"
#include "../../firmware/host_view.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Joined from the same table that --language is looked up in, so the help and the error text list
// exactly the codes that are accepted.
QString LanguageCodes() {
    QStringList codes;
    for (const ScreenLanguage& row : ScreenLanguages()) codes << QString::fromLatin1(row.locale);
    return codes.join('|');
}

// A whole number within lo..hi, or nothing.
bool WholeNumber(const QString& text, int lo, int hi, int32_t& value) {
    bool ok = false;
    int n = text.toInt(&ok, 10);
    // toInt also fails on overflow and on trailing text such as "2x", and it would accept "+2",
    // hence the separate test for the sign. value is written only on success, so a caller's
    // default survives a refusal.
    if (!ok || n < lo || n > hi || text.startsWith('+')) return false;
    value = n;
    return true;
}

// Qt's own options, which QApplication takes out of argv: left to Qt.
constexpr const char* QtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                              "qwindowgeometry", "qwindowtitle", "qwindowicon", "display",
                                              "geometry", "style", "stylesheet", "session", "name", "title",
                                              "visual", "ncols", "dialogs", "fontengine"};
// These take no value, so the argument after one of them is left alone: in "-reverse FILE", FILE
// stays ours.
constexpr const char* QtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

// argv without Qt's options (qt: false), or the program and Qt's options
// alone (qt: true). Only the one-dash forms are Qt's: --display is ours.
QStringList SplitQtOptions(const QStringList& arguments, bool wantQt) {
    QStringList kept, qtOnes;
    // The program name goes into both lists, here and through the i > 0 test below, because
    // QApplication and QCommandLineParser each treat the first entry as the program.
    if (!arguments.isEmpty()) qtOnes << arguments[0];
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        bool qt = false;
        if (i > 0 && a.startsWith('-') && !a.startsWith("--")) {
            // Cut at the first '=', so that "-style=fusion" and "-style fusion" both give the name
            // "style".
            const QString name = a.mid(1).section('=', 0, 0);
            for (const char* o : QtOptionsWithValue)
                if (name == QLatin1String(o)) {
                    qt = true;
                    qtOnes << a;
                    // Stepping i here keeps the value out of kept as well: "-style fusion FILE"
                    // sends two arguments to Qt and leaves FILE. An option that comes last goes to
                    // Qt without a value.
                    if (!a.contains('=') && i + 1 < arguments.size()) qtOnes << arguments[++i];   // its value
                }
            for (const char* o : QtSwitches)
                if (name == QLatin1String(o)) {
                    qt = true;
                    qtOnes << a;
                }
        }
        if (!qt) kept << a;
    }
    return wantQt ? qtOnes : kept;
}

QStringList WithoutQtOptions(const QStringList& arguments) { return SplitQtOptions(arguments, false); }

}  // namespace

QStringList QtArguments(const QStringList& arguments) { return SplitQtOptions(arguments, true); }

bool FileIsMemoryImage(const QString& path) {
    QFile f(path);
    // A directory or a missing path answers false here, the same as a file of another kind.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    // A file shorter than the magic gives fewer bytes and so compares unequal.
    return f.read(sizeof MemoryImageMagic) == QByteArray(MemoryImageMagic, sizeof MemoryImageMagic);
}

// Checks run in a fixed order and the first failure returns, so on Error options may be partly
// filled in. On Run, text is left untouched.
CommandLineResult ParseCommandLine(const QStringList& arguments, DesktopOptions& options, QString& text) {
    // The defaults stand for "not given" (-1 or 0, depending on the field), and the checks below
    // rely on starting from them.
    options = DesktopOptions{};
    QCommandLineParser parser;
    // Makes "-zoom 2" mean --zoom 2; by default Qt would read it as the single letters z, o, o and
    // m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "The ZOLMAR time-domain reflectometer's front panel, with the instrument's firmware behind it.\n"
        "Every option sets what a menu sets; what the menus choose is remembered.\n"
        "Qt's own options (-platform, -style, -reverse and the others) are passed to Qt.");
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the program's version and exit.");
    const QCommandLineOption memory("memory", "Keep the instrument's memory in the memory image FILE (made at exit if missing).", "FILE");
    const QCommandLineOption play("play", "Play MOVIE in the endless loop from its start.", "MOVIE");
    const QCommandLineOption display("display", "Open the Demo Display at SIZE: 2, 3 or full (alone: 2).", "SIZE");
    const QCommandLineOption screen("screen", "Put the Demo Display on screen N (1 is the first).", "N");
    const QCommandLineOption zoom("zoom", "Draw the panel at zoom N (1..3), where it fits.", "N");
    const QCommandLineOption language("language", "The PC language: " + LanguageCodes() + ".", "CODE");
    const QCommandLineOption attract("attract",
                                     "Attract mode: after SECONDS (" + QString::number(AttractMinSeconds) + ".." +
                                         QString::number(AttractMaxSeconds) +
                                         ") without input play the movie; 0 turns it off.",
                                     "SECONDS");
    const QCommandLineOption debug("d", "The debug layout: the LCD in a border, and Copy on the menu bar.");
    parser.addOptions({help, version, memory, play, display, screen, zoom, language, attract, debug});
    parser.addPositionalArgument("FILE", "A memory image to keep the memory in, or a movie to play.", "[FILE]");

    // --display alone (last, or before another option) is --display 2.
    QStringList args = WithoutQtOptions(arguments);
    // The parser would otherwise take whatever comes next as SIZE: "--display --zoom 2" becomes
    // "--display=2 --zoom 2". A following word without a dash is still read as the size, so
    // "--display FILE" is refused as malformed.
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i] == "--display" && (i + 1 == args.size() || args[i + 1].startsWith('-'))) args[i] = "--display=2";

    // parse() only reports failure, whereas process() would print a message and end the program
    // itself.
    if (!parser.parse(args)) {
        text = parser.errorText();
        return CommandLineResult::Error;
    }
    // Tested before any value is checked, so "--help --zoom 9" still shows the help; an unknown
    // option has already failed above.
    if (parser.isSet(help)) {
        text = parser.helpText();
        // Qt names the program there as it was started, possibly with its path.
        text.replace(QRegularExpression("^Usage: \\S+"), "Usage: zolmar-demo");
        return CommandLineResult::Help;
    }
    if (parser.isSet(version)) {
        text = "zolmar-demo " ZOLMAR_SOFTWARE_VERSION "\n";
        return CommandLineResult::Version;
    }
    options.debug = parser.isSet(debug);
    if (parser.isSet(memory)) options.memory = parser.value(memory).toStdString();
    // Empty when not given, so "--play=" counts as no movie, while "--memory=" does set its
    // optional.
    options.play = parser.value(play);
    if (parser.isSet(display)) {
        const QString v = parser.value(display);
        if (v != "2" && v != "3" && v != "full") {
            text = "malformed --display '" + v + "' (2, 3 or full expected)";
            return CommandLineResult::Error;
        }
        // "full" becomes 0, and "2" and "3" their numbers; -1 remains when the option is absent.
        options.display = v == "full" ? 0 : v.toInt();
    }
    // Only the number's form and range are checked here, not whether such a screen is connected.
    if (parser.isSet(screen) && !WholeNumber(parser.value(screen), 1, 99, options.screen)) {
        text = "malformed --screen '" + parser.value(screen) + "' (a screen number from 1 expected)";
        return CommandLineResult::Error;
    }
    if (parser.isSet(zoom) && !WholeNumber(parser.value(zoom), 1, MaxPanelZoom, options.zoom)) {
        text = "malformed --zoom '" + parser.value(zoom) + "' (1.." + QString::number(MaxPanelZoom) + " expected)";
        return CommandLineResult::Error;
    }
    if (parser.isSet(language)) {
        const QString v = parser.value(language);
        for (const ScreenLanguage& row : ScreenLanguages())
            if (v == QString::fromLatin1(row.locale)) options.pcLanguage = static_cast<int64_t>(row.pcLanguage);
        // Still the default -1 when no row's locale equals v exactly, upper and lower case
        // included.
        if (options.pcLanguage < 0) {
            text = "malformed --language '" + v + "' (" + LanguageCodes() + " expected)";
            return CommandLineResult::Error;
        }
    }
    if (parser.isSet(attract)) {
        int32_t s = 0;
        // Two ranges in one test: 0 passes as "off", while 1 up to AttractMinSeconds - 1 is
        // refused although WholeNumber accepts it.
        if (!WholeNumber(parser.value(attract), 0, AttractMaxSeconds, s) || (s != 0 && s < static_cast<int32_t>(AttractMinSeconds))) {
            text = "malformed --attract '" + parser.value(attract) + "' (0 or " + QString::number(AttractMinSeconds) +
                   ".." + QString::number(AttractMaxSeconds) + " seconds expected)";
            return CommandLineResult::Error;
        }
        options.attractSeconds = s;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        text = "more than one FILE: '" + files[1] + "' (see --help)";
        return CommandLineResult::Error;
    }
    if (!files.isEmpty()) {
        // Known by its content, as the desktop's MIME types know it.
        const QString& f = files[0];
        // A FILE that is missing or unreadable counts as a movie, and ReadMovieFile below then has
        // to open it. A memory image that does not exist yet can therefore be named only with
        // --memory.
        if (FileIsMemoryImage(f)) {
            if (options.memory) {
                text = "a memory image both as FILE and as --memory";
                return CommandLineResult::Error;
            }
            options.memory = f.toStdString();
        } else {
            if (!options.play.isEmpty()) {
                text = "a movie both as FILE and as --play";
                return CommandLineResult::Error;
            }
            options.play = f;
        }
    }
    if (!options.play.isEmpty()) {
        // The bytes are dropped again: this read only checks the movie, from --play or FILE, so
        // that a bad one is reported before a window opens.
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadMovieFile(options.play.toStdString(), bytes, error)) {
            text = QString::fromStdString(error);
            return CommandLineResult::Error;
        }
    }
    return CommandLineResult::Run;
}
