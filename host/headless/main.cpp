// zolmar-headless: the firmware behind the headless host, driven by key
// scripts and movies, writing PNG snapshots and the screen's texts.
#include "headless.h"
#include "memory_image.h"
#include "program_image.h"
#include "shutdown.h"
#include "pc_environment.h"
#include "atomic_file.h"
#include "monkey.h"
#include "movie.h"
#include "gif.h"
#include "movie_text.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Turns a command line into one run of the firmware and an exit status. Each argument is looked up
// in one option table whose functions fill a single Options object; then the outputs are probed
// and compared and the memory image is opened, so that bad input is reported before the firmware
// starts. The run talks back through callbacks in the config: repaints feed the GIF, and a snap
// writes its files or throws to end the run. Afterwards the memory image is written before the
// GIF, the PNG and the screen text. Status 2 stands for bad input or a failed output, 1 for a
// broken invariant of the monkey.
static const char* const UsageHead = R"(usage: zolmar-headless [options]

Runs the instrument's firmware without windows, on a virtual clock.

)";

// Starts with a line break, because UsageText appends it straight after the last option's help and
// the blank line has to come from here.
static const char* const UsageTail = R"(
Bad input prints one line on stderr and exits with status 2 without writing
anything; so do two options naming the same file. Output files are written whole or not at all: when a write fails
(a full disk), the old file stays, one line goes to stderr and the status
is 2.
)";

// What the command line asks for.
struct Options {
    // Filled in place by the Apply functions and handed to HeadlessRun by Run, which adds the
    // callbacks just before.
    HeadlessConfig config;
    std::string pngPath, snapDir, memoryPath, gifPath, writeMoviePath, printMoviePath;
    // Kept apart from the paths so that an empty name, as in --png "", still counts as given and
    // goes through the checks instead of being ignored. --memory has no such flag, since
    // ApplyMemory refuses an empty name.
    bool pngGiven = false, snapDirGiven = false, gifGiven = false, writeMovieGiven = false, printMovieGiven = false;
    // Run turns 0 into scale 1; CheckOutputs uses the difference to refuse a --scale without
    // --gif.
    uint32_t gifScale = 0;   // 0: not given
    std::vector<uint8_t> memoryBody;   // of the image read, empty for a new memory
    bool screenText = false;
    bool help = false;
    bool version = false;
    // Set before the first option is applied, since ApplyPrintMovie reads it to see whether it
    // stands alone.
    int argumentCount = 0;
    // Summed over all --keys values, so that splitting a long script into several options does not
    // get round the size limit.
    size_t scriptBytes = 0;   // of every --keys
    bool monkey = false;
    uint32_t monkeySeed = 0;
    uint64_t monkeyCount = 0;
    std::string monkeyMovie;
};

// "SEED:COUNT", both decimal: a 32-bit seed and at most a billion events.
static bool ParseMonkey(const std::string& v, uint32_t& seed, uint64_t& count) {
    // The first colon splits the value. A second one is caught by the digit loop below, which
    // excuses this position only.
    size_t colon = v.find(':');
    // Both parts must be there and have at most 10 digits. The length limit keeps std::stoull from
    // throwing: 9999999999 fits easily in 64 bits.
    if (colon == std::string::npos || colon == 0 || colon + 1 == v.size() || colon > 10 || v.size() - colon - 1 > 10) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (i != colon && (v[i] < '0' || v[i] > '9')) return false;
    // "7:500" gives seed 7 and count 500. "4294967296:1" gets this far and is refused on the next
    // line, as its seed is 2^32. seed and count are assigned only once everything has passed.
    uint64_t s = std::stoull(v.substr(0, colon)), c = std::stoull(v.substr(colon + 1));
    if (s > 0xFFFFFFFFull || c == 0 || c > 1000000000ull) return false;
    seed = static_cast<uint32_t>(s);
    count = c;
    return true;
}

// A write that failed during the run: it ends the run at once.
struct OutputFailed {
    // Thrown by WriteSnap from inside the run and caught in Run, which keeps the text until the
    // memory image is written.
    std::string message;
};

// Prints the error line and hands back status 2 without exiting, so that a caller can return the
// result directly. Run also calls it without returning when a shutdown signal has to decide how
// the program ends.
static int Fail(const std::string& message) {
    std::fprintf(stderr, "zolmar-headless: %s\n", message.c_str());
    return 2;
}

// Uses stat, which follows symbolic links, so a link to a folder counts as a folder. A path that
// cannot be looked up answers false, the same as one that is a plain file.
static bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder that must exist before path can be created: "out/a" gives "out", "/a" gives "/" and a
// bare "a" gives ".", the current folder.
static std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ---- the command line ----

// Each option's work on its value; false with one line in error.
using OptionApply = bool (*)(Options& options, const std::string& value, std::string& error);

static bool ApplyKeys(Options& o, const std::string& v, std::string& error) {
    size_t before = o.config.script.size();
    // The bytes are added and checked before parsing, so an oversized script is turned down
    // without being parsed first.
    o.scriptBytes += v.size();
    if (!CheckScriptLimits(o.scriptBytes, o.config.script, error)) return false;
    if (!ParseScript(v, o.config.script, error)) return false;
    // ParseScript appends to the steps of earlier --keys, so an unchanged size means this value
    // held nothing but white space or comments. That is refused rather than run as an empty
    // script.
    if (o.config.script.size() != before) return true;
    error = "--keys " + QuotedForMessage(v) + " has no steps";
    return false;
}

static bool ApplyMovie(Options& o, const std::string& v, std::string& error) {
    std::vector<uint8_t> movie;
    if (!ReadMovieFile(v, movie, error)) return false;
    // The movie is read and checked here so that a bad one is refused before any output is
    // touched. The bytes are then dropped and only the path goes into the config; a second --movie
    // replaces the first.
    std::string problem = CheckMovie(movie.data(), movie.size());
    if (!problem.empty()) {
        error = "refusing movie file '" + v + "': " + problem;
        return false;
    }
    o.config.moviePath = v;
    return true;
}

static bool ApplyLocale(Options& o, const std::string& v, std::string& error) {
    if (!IsLocaleName(v)) {
        error = "malformed --locale " + QuotedForMessage(v) + " (expected a locale name such as de_DE.UTF-8 or C)";
        return false;
    }
    // Replaces the language that ParseArguments took from the environment.
    o.config.pcLanguage = LanguageFromLocaleName(v);
    return true;
}

static bool ApplyClock(Options& o, const std::string& v, std::string& error) {
    if (ParseClock(v, o.config.clock)) return true;
    error = "malformed --clock " + QuotedForMessage(v) + " (expected \"YYYY-MM-DD hh:mm:ss\" in 2000..2099)";
    return false;
}

static bool ApplySettle(Options& o, const std::string& v, std::string& error) {
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look wrong.
    errno = 0;
    unsigned long ms = std::strtoul(v.c_str(), &end, 10);
    // *end is not the terminator when text follows the digits, as in "10s". The minus sign needs
    // its own test because strtoul accepts it and wraps the number round. The limit is one day (24
    // * 60 * 60 * 1000), which also makes the cast to 32 bits below lossless.
    if (v.empty() || *end || errno || ms > 86400000UL || v[0] == '-') {
        error = "malformed --settle " + QuotedForMessage(v) + " (milliseconds expected, at most 86400000)";
        return false;
    }
    o.config.settleMs = static_cast<uint32_t>(ms);
    return true;
}

static bool ApplyMemory(Options& o, const std::string& v, std::string& error) {
    // An empty memoryPath means that no image is used, so --memory "" would otherwise run without
    // one and say nothing.
    if (v.empty()) {
        error = "--memory needs a file name";
        return false;
    }
    o.memoryPath = v;
    return true;
}

static bool ApplyTickCount(Options& o, const std::string& v, std::string& error) {
    char* end = nullptr;
    errno = 0;
    // Parsed in 64 bits, so that 4294967296 is seen as too large instead of being cut down to 0.
    // The other tests work as in ApplySettle.
    unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n > 0xFFFFFFFFull || v[0] == '-') {
        error = "malformed --tick-count " + QuotedForMessage(v) + " (0..4294967295 expected)";
        return false;
    }
    o.config.startTickCount = static_cast<uint32_t>(n);
    return true;
}

static bool ApplyMonkey(Options& o, const std::string& v, std::string& error) {
    // The seed and count land directly in the options. The name of the movie is settled later by
    // ParseArguments, when both --monkey and --monkey-movie have been seen in whichever order they
    // came.
    if (!ParseMonkey(v, o.monkeySeed, o.monkeyCount)) {
        error = "malformed --monkey " + QuotedForMessage(v) + " (expected SEED:COUNT, a seed below 2^32 and 1..1000000000 events)";
        return false;
    }
    o.monkey = true;
    return true;
}

static bool ApplyMonkeyMovie(Options& o, const std::string& v, std::string&) {
    o.monkeyMovie = v;
    return true;
}

static bool ApplyPng(Options& o, const std::string& v, std::string&) {
    o.pngPath = v;
    o.pngGiven = true;
    return true;
}

static bool ApplyGif(Options& o, const std::string& v, std::string&) {
    o.gifPath = v;
    o.gifGiven = true;
    return true;
}

static bool ApplyScale(Options& o, const std::string& v, std::string& error) {
    // With at most two characters, testing the first and the last covers them all, and std::stoul
    // can neither throw nor overflow. "07" gives 7 while "007" is refused for its length. The
    // empty test comes first because v[0] and v.back() need a character.
    bool digits = !v.empty() && v.size() <= 2 && std::isdigit(static_cast<unsigned char>(v[0])) &&
                  std::isdigit(static_cast<unsigned char>(v.back()));
    // Text that is not a number becomes 0, so the range test below reports both kinds of bad value
    // with one message.
    uint32_t scale = digits ? static_cast<uint32_t>(std::stoul(v)) : 0;
    if (scale < 1 || scale > GifMaxScale) {
        error = "malformed --scale " + QuotedForMessage(v) + " (1.." + std::to_string(GifMaxScale) + " expected)";
        return false;
    }
    o.gifScale = scale;
    return true;
}

static bool ApplyWriteMovie(Options& o, const std::string& v, std::string&) {
    o.writeMoviePath = v;
    o.writeMovieGiven = true;
    return true;
}

static bool ApplyPrintMovie(Options& o, const std::string& v, std::string& error) {
    // Two arguments are the option itself and its file name. Counting them, rather than looking at
    // flags, also catches options that come after this one.
    if (o.argumentCount != 2) {
        error = "--print-movie takes no other options";
        return false;
    }
    o.printMoviePath = v;
    o.printMovieGiven = true;
    return true;
}

static bool ApplySnapDir(Options& o, const std::string& v, std::string&) {
    o.snapDir = v;
    o.snapDirGiven = true;
    return true;
}

static bool ApplyScreenText(Options& o, const std::string&, std::string&) {
    o.screenText = true;
    return true;
}

static bool ApplyHelp(Options& o, const std::string&, std::string&) {
    o.help = true;
    return true;
}

static bool ApplyVersion(Options& o, const std::string&, std::string&) {
    o.version = true;
    return true;
}

// Every option, in the order --help lists them. value: the placeholder of
// its argument, or nullptr for a switch. help: lines of at most 58 columns.
struct HeadlessOption {
    const char* name;
    const char* value;
    const char* help;
    OptionApply apply;
};

// The parser and the help text both work from this table, so a new option needs one row and its
// Apply function. A non-null value makes ParseArguments take the next argument as the option's
// value; a null one makes it a switch.
constexpr HeadlessOption HeadlessOptionTable[] = {
    {"--keys", "SCRIPT",
     "key script to run (may be given more than once; the scripts\n"
     "run in order). Tokens, separated by white space:\n"
     "  POWER F1 F2 F3 F4 RANGE UP SMOOTH ESC LEFT HELP RIGHT\n"
     "  ENTER STO DOWN RCL START\n"
     "              press the key as one mouse click, then 100 ms\n"
     "  0..9        press the key the PC character maps to\n"
     "              (1 F1, 2 F2, 3 F3, 4 RANGE, 5 UP, 6 SMOOTH,\n"
     "              7 LEFT, 8 HELP, 9 RIGHT, 0 DOWN); a longer\n"
     "              digit token presses each digit in turn\n"
     "  wait:MS     let MS milliseconds pass\n"
     "  hold:KEY:MS hold KEY for MS milliseconds with the key\n"
     "              button's auto-repeat (counts at 0 ms, 500 ms,\n"
     "              then every 100 ms up to and including MS)\n"
     "  snap        write the LCD to DIR/NNN.png and its texts\n"
     "              to DIR/NNN.jsonl, numbered from 001\n"
     "  press:KEY:MS  press KEY, then MS milliseconds pass\n"
     "              (KEY alone is press:KEY:100)\n"
     "  long:KEY[:MS] the long-press code of UP, DOWN, LEFT or\n"
     "              RIGHT alone, as a held key sends it\n"
     "  # ...       a comment, to the end of the line",
     ApplyKeys},
    {"--movie", "FILE",
     "play a key-stroke movie once before the keys; a regular\n"
     "file of at most 20 000 000 records whose ticks ask for\n"
     "at most 10 virtual days",
     ApplyMovie},
    {"--locale", "NAME",
     "the PC locale, e.g. de_DE.UTF-8 or C (default: LC_ALL,\n"
     "LC_MESSAGES or LANG)",
     ApplyLocale},
    {"--clock", "\"YYYY-MM-DD hh:mm:ss\"",
     "the PC's local time at program start (default: now);\n"
     "with it a run is reproducible to the byte",
     ApplyClock},
    {"--settle", "MS",
     "virtual time after the script (default 1000, at most\n"
     "86400000); the script's own steps may take at most 10\n"
     "virtual days",
     ApplySettle},
    {"--png", "FILE",
     "write the LCD as a 320 x 240 PNG at the end (black while\n"
     "the instrument is off)",
     ApplyPng},
    {"--screen-text", nullptr,
     "print the texts on the screen at the end, one JSON object\n"
     "per line: {\"x\",\"y\",\"w\",\"h\",\"font\",\"fg\",\"bg\",\"text\"}",
     ApplyScreenText},
    {"--snap-dir", "DIR", "folder for \"snap\" (created if missing)", ApplySnapDir},
    {"--memory", "FILE",
     "the instrument's memory (settings, stored setups and\n"
     "results) from the memory image FILE, written back at the\n"
     "end of the run (and on SIGTERM, SIGHUP, SIGINT); a\n"
     "missing FILE starts an empty memory and is created. A\n"
     "damaged image, one another program holds or one that\n"
     "cannot be written is refused; before the power-on check\n"
     "repairs an image, the file is kept as FILE.bak. With\n"
     "--monkey every program run ends by writing FILE and the\n"
     "next one starts from it",
     ApplyMemory},
    {"--gif", "FILE",
     "write the whole run as an animated GIF of the LCD in\n"
     "virtual time, one frame per repaint",
     ApplyGif},
    {"--scale", "N", "the GIF's scale, 1..10 (default 1)", ApplyScale},
    {"--write-movie", "FILE",
     "write the keys of --keys as a movie file of the desktop\n"
     "program (ticks of 50 ms); runs the firmware only when an\n"
     "output above is asked for as well",
     ApplyWriteMovie},
    {"--print-movie", "FILE",
     "print a movie file as a key script that --write-movie\n"
     "turns back into the same file",
     ApplyPrintMovie},
    {"--tick-count", "N",
     "the 10-ms counter at program start (default 0), e.g.\n"
     "4294960000 to run across its wrap",
     ApplyTickCount},
    {"--monkey", "SEED:COUNT",
     "instead of a script: COUNT seeded random key events\n"
     "(presses, holds, storms, waits past the automatic\n"
     "switch-offs, power cycles, program runs starting near\n"
     "both ends of the calendar and the counter's wrap), the\n"
     "invariants checked after every event; status 1 and the\n"
     "seed, the event and the invariant when one breaks",
     ApplyMonkey},
    {"--monkey-movie", "FILE",
     "where a failing monkey run leaves a movie of the keys\n"
     "of its program run (default: monkey-SEED.dat)",
     ApplyMonkeyMovie},
    {"--help", nullptr, "this text, and exit", ApplyHelp},
    {"--version", nullptr, "print the program's version and exit", ApplyVersion},
};

// The help text, made from the table: the option and its value, then its
// help from column 21 (on a line of its own when the two do not fit).
static std::string UsageText() {
    // The width of the option column. "  --png FILE" has 12 characters and shares its line with
    // the help, while "  --write-movie FILE" has 20 and gets a line of its own.
    constexpr size_t HelpColumn = 20;
    std::string text = UsageHead;
    for (const HeadlessOption& o : HeadlessOptionTable) {
        std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        std::string_view help = o.help;
        bool first = true;
        // The added 1 keeps at least one blank between the option and its help. Once head is
        // cleared, the loop below indents every help line with blanks alone.
        if (head.size() + 1 > HelpColumn) {
            text += head + "\n";
            head.clear();
        }
        while (!help.empty()) {
            size_t nl = help.find('\n');
            std::string_view line = help.substr(0, nl);
            std::string lead = first && !head.empty() ? head : "";
            // resize pads with blanks up to the help column. It never cuts text off, since a head
            // that is too long has already been moved to its own line.
            lead.resize(HelpColumn, ' ');
            text += lead;
            text += line;
            text += '\n';
            first = false;
            // The last line has no newline after it. npos has to be tested here, because npos + 1
            // wraps to 0 and the loop would start over with the same text.
            help = nl == std::string_view::npos ? std::string_view() : help.substr(nl + 1);
        }
    }
    return text + UsageTail;
}

// Matches the whole argument, so "--png=FILE" and shortened names are unknown. The pointer refers
// to the static table and stays valid for the whole program; nullptr means no such option.
static const HeadlessOption* FindOption(const std::string& name) {
    for (const HeadlessOption& o : HeadlessOptionTable)
        if (name == o.name) return &o;
    // -h is an alias outside the table, so the help text does not list it. The inner call finds
    // the --help row and goes no deeper.
    if (name == "-h") return FindOption("--help");
    return nullptr;
}

// Reads argv into options; false with one line in error on bad input. Input
// files (the movie) are read and checked here, before anything runs.
static bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    HeadlessConfig& config = options.config;
    // The defaults go in before the loop, so that --locale and --clock can replace them wherever
    // they stand on the command line.
    config.pcLanguage = LanguageFromEnvironment();
    config.clock = PcLocalTimeNow();
    options.argumentCount = argc - 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const HeadlessOption* option = FindOption(arg);
        if (!option) {
            error = "unknown argument " + QuotedForMessage(arg) + " (see --help)";
            return false;
        }
        std::string value;
        if (option->value) {
            // The next argument is taken as it is, even when it looks like an option: "--png
            // --gif" names a file called "--gif".
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!option->apply(options, value, error)) return false;
        // --help and --version answer at once, whatever follows.
        if (options.help || options.version) return true;
    }
    // Tested after the loop, so the order of the options does not matter. --write-movie is missing
    // here but cannot slip through: the script is empty under --monkey, and CheckOutputs refuses
    // --write-movie without --keys.
    if (options.monkey && (!config.script.empty() || !config.moviePath.empty() || options.pngGiven ||
                           options.snapDirGiven || options.screenText || options.gifGiven)) {
        error = "--monkey makes its own keys: no --keys, --movie, --png, --snap-dir, --screen-text or --gif with it";
        return false;
    }
    if (options.monkey && options.monkeyMovie.empty())
        options.monkeyMovie = "monkey-" + std::to_string(options.monkeySeed) + ".dat";
    // ApplyKeys checks the steps before it parses its own value, so the steps of the last --keys
    // are first measured here.
    return CheckScriptLimits(options.scriptBytes, config.script, error);
}

// ---- the outputs, checked before the run ----

// Every output can be written, as far as that can be known before writing:
// a full disk is found only by the write itself. Creates the snap folder.
static bool CheckOutputs(const Options& options, std::string& error) {
    bool hasSnap = false;
    for (const ScriptStep& s : options.config.script)
        if (s.kind == ScriptStep::Kind::Snap) hasSnap = true;
    // This file is written only when a monkey run fails, perhaps after hours of work, so it is
    // probed now like the outputs that are certain to be written.
    if (options.monkey && !CheckFileWritable(options.monkeyMovie.c_str(), &error)) return false;
    if (hasSnap && !options.snapDirGiven) {
        error = "the script has 'snap' but no --snap-dir was given";
        return false;
    }
    if (options.pngGiven && !CheckFileWritable(options.pngPath.c_str(), &error)) return false;
    if (options.gifScale != 0 && !options.gifGiven) {
        error = "--scale needs --gif";
        return false;
    }
    if (options.gifGiven && !CheckFileWritable(options.gifPath.c_str(), &error)) return false;
    if (options.writeMovieGiven) {
        if (options.config.script.empty()) {
            error = "--write-movie needs --keys";
            return false;
        }
        if (!options.config.moviePath.empty()) {
            error = "--write-movie writes the keys of --keys only, not of --movie";
            return false;
        }
        if (!CheckFileWritable(options.writeMoviePath.c_str(), &error)) return false;
    }
    // Last of the checks, because it is the one that may create something: a refusal above leaves
    // no new folder behind.
    if (options.snapDirGiven) {
        const std::string& dir = options.snapDir;
        // Either the folder exists, or nothing of that name exists and its parent does. mkdir
        // creates a single level, so "a/b" needs an existing "a"; a plain file of that name is
        // refused.
        bool usable = !dir.empty() && (IsDirectory(dir) || (access(dir.c_str(), F_OK) != 0 && IsDirectory(ParentOf(dir))));
        if (!usable) {
            error = "cannot write to snap folder '" + dir + "'";
            return false;
        }
        // A folder is created only when the script has a snap to put in it. Otherwise a missing
        // folder stays missing, and the probe below is skipped.
        if (hasSnap && !IsDirectory(dir) && mkdir(dir.c_str(), 0777) != 0) {
            error = "cannot create snap folder '" + dir + "': " + std::strerror(errno);
            return false;
        }
        // The name of the first snap stands in for all of them, since they go to the same folder.
        if (IsDirectory(dir) && !CheckFileWritable((dir + "/001.png").c_str(), &error)) {
            error = "cannot write to snap folder '" + dir + "': " + error;
            return false;
        }
    }
    return true;
}

// No output may be written over an input or another output: the files of
// the options (the image is both), and the snaps' NNN.png and NNN.jsonl.
static bool CheckNoFileTwice(const Options& options, std::string& error) {
    struct Named {
        const char* option;
        const std::string* path;
    };
    std::vector<Named> files;
    if (!options.config.moviePath.empty()) files.push_back({"--movie", &options.config.moviePath});
    if (!options.memoryPath.empty()) files.push_back({"--memory", &options.memoryPath});
    if (options.pngGiven) files.push_back({"--png", &options.pngPath});
    if (options.gifGiven) files.push_back({"--gif", &options.gifPath});
    if (options.writeMovieGiven) files.push_back({"--write-movie", &options.writeMoviePath});
    if (options.monkey) files.push_back({"--monkey-movie", &options.monkeyMovie});
    // Each pair is compared once, using SameFile rather than the text of the names, because one
    // file can be spelled in several ways, such as "a.png" and "./a.png".
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (SameFile(*files[i].path, *files[j].path)) {
                error = std::string(files[i].option) + " and " + files[j].option + " name the same file " +
                        QuotedForMessage(*files[j].path);
                return false;
            }
    // Snaps are numbered from 1 without gaps, so the count alone tells which file names the run
    // will write.
    size_t snaps = 0;
    for (const ScriptStep& s : options.config.script)
        if (s.kind == ScriptStep::Kind::Snap) ++snaps;
    if (!options.snapDirGiven || snaps == 0) return true;
    for (const Named& f : files)
        for (size_t n = 1; n <= snaps; ++n)
            for (const char* ext : {".png", ".jsonl"}) {
                char name[32];
                // Must build the same names as WriteSnap, or a clash goes unseen. Three digits are
                // a minimum: snap 7 gives "/007.png" and snap 1000 gives "/1000.png".
                std::snprintf(name, sizeof name, "/%03zu%s", n, ext);
                if (SameFile(*f.path, options.snapDir + name)) {
                    error = std::string(f.option) + " names the file " + QuotedForMessage(*f.path) +
                            " that a snap of --snap-dir writes";
                    return false;
                }
            }
    return true;
}

// ---- the run ----

static void WriteSnap(const std::string& dir, uint32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%03u", n);
    std::string base = dir + name;
    std::string error;
    // Throwing is the way out of the firmware from inside the callback, as onSnap returns nothing.
    // The PNG comes first, so a failure of the texts leaves this snap's picture in place.
    if (!WriteLcdPng(base + ".png", error)) throw OutputFailed{error};
    std::string text = ScreenTextJsonLines();
    if (!WriteFileAtomically((base + ".jsonl").c_str(), text.data(), text.size(), &error)) throw OutputFailed{error};
}

// A movie file printed as a key script, read and checked as --movie reads it.
static int PrintMovie(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::vector<MovieRecord> records;
    std::string error, problem;
    if (!ReadMovieFile(path, bytes, error)) return Fail(error);
    // Parsing alone is not enough: CheckMovie then applies the same limits as --movie, so a file
    // that prints here is also one that can be played.
    if (!ParseMovie(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), records, problem))
        return Fail("'" + path + "' is not a movie: " + problem);
    problem = CheckMovie(bytes.data(), bytes.size());
    if (!problem.empty()) return Fail("refusing movie file '" + path + "': " + problem);
    std::fputs(MovieToScript(records).c_str(), stdout);
    // Output to stdout is buffered, so a full disk may show up only at the flush. Without this
    // check a cut-off script would end with status 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail(std::string("cannot write the script: ") + std::strerror(errno));
    return 0;
}

// The keys of --keys as a movie file.
static int WriteMovie(const Options& options) {
    std::vector<MovieRecord> records;
    std::string error;
    // Steps that a movie cannot express are reported through error, and then nothing has been
    // written yet.
    if (!ScriptToMovie(options.config.script, records, error)) return Fail(error);
    std::string bytes = MovieBytes(records);
    if (!WriteFileAtomically(options.writeMoviePath.c_str(), bytes.data(), bytes.size(), &error)) return Fail(error);
    return 0;
}

static int RunMonkeyOptions(const Options& options) {
    // The monkey gets the image's path, not the body that OpenMemory read, because each of its
    // program runs loads the file afresh.
    MonkeyReport r = RunMonkey(options.monkeySeed, options.monkeyCount, options.monkeyMovie, options.memoryPath);
    // Comes before the report, so a run cut short by a signal is not announced as one in which
    // every invariant held. The image is released first because EndBySignal ends the program and
    // main does not get to its own release.
    if (ShutdownSignal() != 0) {   // the image is as the last program run left it
        ReleaseProgramImage();
        EndBySignal(ShutdownSignal());
    }
    if (!r.failure.empty()) {
        std::fprintf(stderr, "zolmar-headless: monkey seed %u %s; replay: %s\n", options.monkeySeed, r.failure.c_str(),
                     r.replay.c_str());
        // Status 1 is kept for a broken invariant, so that a script can tell it from bad input or
        // a failed write, which give 2.
        return 1;
    }
    std::printf("monkey %u:%llu: %llu events in %llu program runs, %.1f virtual hours, every invariant held\n",
                options.monkeySeed, static_cast<unsigned long long>(options.monkeyCount),
                static_cast<unsigned long long>(r.events), static_cast<unsigned long long>(r.programRuns),
                static_cast<double>(r.virtualMs) / 3600000.0);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

static int Run(Options& options) {
    if (options.monkey) return RunMonkeyOptions(options);
    if (options.writeMovieGiven) {
        if (int status = WriteMovie(options); status != 0) return status;
        bool hasSnap = false;
        for (const ScriptStep& s : options.config.script)
            if (s.kind == ScriptStep::Kind::Snap) hasSnap = true;
        // Without another output the movie file is the whole job. --memory counts as an output
        // because the run changes the image, while a --snap-dir without any snap in the script
        // does not.
        if (!options.pngGiven && !options.gifGiven && options.memoryPath.empty() && !options.screenText && !hasSnap)
            return 0;   // nothing to run for
    }
    if (options.gifGiven) {
        // The encoder has to be started before the run, since GifCapture is called from the
        // repaints during it.
        GifStart(options.gifScale ? options.gifScale : 1);
        options.config.onRepaint = GifCapture;
    }
    if (!options.snapDir.empty()) {
        // The lambda holds its own copy of the folder name, while the one for onStart below refers
        // to options, which lives in main and outlasts the run.
        options.config.onSnap = [dir = options.snapDir](uint32_t n) { WriteSnap(dir, n); };
    }
    // The body goes in through onStart because HeadlessRun resets the firmware first and would
    // wipe anything applied earlier. It is empty when there is no --memory or the file is new, and
    // the run then starts from the reset state.
    if (!options.memoryBody.empty()) options.config.onStart = [&options] { ApplyMemoryImageBody(options.memoryBody); };

    std::string snapFailure;
    try {
        HeadlessRun(options.config);
    } catch (const OutputFailed& failed) {
        // Only noted here and reported further down, so that a full snap folder does not cost the
        // user the instrument's memory.
        snapFailure = failed.message;
    }
    // The memory first: a failure of another output must not lose it. A
    // shutdown signal ends the run early: the image is written, nothing else.
    std::string error;
    if (!WriteProgramImage(&error)) {
        // After a signal the error is printed but the function goes on, so that the program still
        // ends by that signal and not with status 2.
        if (ShutdownSignal() != 0) Fail(error);
        else return Fail(error);
    }
    if (ShutdownSignal() != 0) {
        ReleaseProgramImage();
        EndBySignal(ShutdownSignal());
    }
    // A failed snap cut the run short, so no GIF, PNG or screen text is made from the
    // half-finished state.
    if (!snapFailure.empty()) return Fail(snapFailure);
    if (options.gifGiven) {
        std::string bytes, error;
        // The end time is passed in because the last repaint may lie well before the end of the
        // run, for instance when the settle time changes nothing on the screen.
        if (!GifFinish(HeadlessNowMs(), bytes, error) ||
            !WriteFileAtomically(options.gifPath.c_str(), bytes.data(), bytes.size(), &error))
            return Fail(error);
    }
    if (options.pngGiven) {
        std::string error;
        if (!WriteLcdPng(options.pngPath, error)) return Fail(error);
    }
    if (options.screenText) {
        std::fputs(ScreenTextJsonLines().c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail(std::string("cannot write the screen text: ") + std::strerror(errno));
    }
    return 0;
}

// Takes the image of --memory: locked for the run, writable at its end, a
// backup kept when the power-on check is going to repair it.
static bool OpenMemory(Options& options, std::string& error) {
    if (options.memoryPath.empty()) return true;
    // Opened after the command line and the other outputs have passed. A refused image ends the
    // program with the file left to its owner.
    ProgramImageOpening opening = OpenProgramImage(options.memoryPath, false);
    if (opening.read == MemoryImageRead::Refused) {
        error = opening.error;
        return false;
    }
    // A notice and not an error: the run goes on with the image, and the user learns where the
    // untouched copy is.
    if (!opening.backupPath.empty())
        std::fprintf(stderr,
                     "zolmar-headless: memory image '%s' does not hold up, and the power-on check repairs it; the file as "
                     "it was is kept as '%s'\n",
                     options.memoryPath.c_str(), opening.backupPath.c_str());
    // Moves the body out of opening, so the call below must not count on finding it there. Run
    // applies it when the firmware starts.
    options.memoryBody = std::move(opening.body);
    HoldProgramImage(options.memoryPath, opening);
    return true;
}

int main(int argc, char** argv) {
    // From here on a shutdown signal writes the image before the end, and a
    // file size limit fails a write instead of killing the program.
    InstallShutdownSignals();
    // Set before OpenMemory, which is where the image gets locked.
    LockOwnerName = "zolmar-headless";
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) return Fail(error);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (options.version) {
        std::printf("zolmar-headless %s\n", ZOLMAR_SOFTWARE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (options.printMovieGiven) return PrintMovie(options.printMoviePath);
    // The order matters: || stops at the first failure, and the image is taken last, so no other
    // check can fail while it is held.
    if (!CheckOutputs(options, error) || !CheckNoFileTwice(options, error) || !OpenMemory(options, error)) return Fail(error);
    int status = Run(options);
    // The normal way out. The paths that end by a signal never come back here and release the
    // image themselves.
    ReleaseProgramImage();
    return status;
}
