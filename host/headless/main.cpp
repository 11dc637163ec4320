// zolmar-headless: the firmware behind the headless host, driven by key
// scripts and movies, writing PNG snapshots and the screen's texts.
#include "headless.h"
#include "memory_image.h"
#include "atomic_file.h"
#include "gif.h"
#include "movie_text.h"
#include "pc_environment.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char* const Usage = R"(usage: zolmar-headless [options]

Runs the instrument's firmware without windows, on a virtual clock.

  --keys SCRIPT     key script to run (may be given more than once; the scripts
                    run in order). Tokens, separated by white space:
                      POWER F1 F2 F3 F4 RANGE UP SMOOTH ESC LEFT HELP RIGHT
                      ENTER STO DOWN RCL START
                                  press the key as one mouse click, then 100 ms
                      0..9        press the key the PC character maps to
                                  (1 F1, 2 F2, 3 F3, 4 RANGE, 5 UP, 6 SMOOTH,
                                  7 LEFT, 8 HELP, 9 RIGHT, 0 DOWN); a longer
                                  digit token presses each digit in turn
                      wait:MS     let MS milliseconds pass
                      hold:KEY:MS hold KEY for MS milliseconds with the key
                                  button's auto-repeat (counts at 0 ms, 500 ms,
                                  then every 100 ms up to and including MS)
                      snap        write the LCD to DIR/NNN.png and its texts
                                  to DIR/NNN.jsonl, numbered from 001
                      press:KEY:MS  press KEY, then MS milliseconds pass
                                  (KEY alone is press:KEY:100)
                      long:KEY[:MS] the long-press code of UP, DOWN, LEFT or
                                  RIGHT alone, as a held key sends it
                      # ...       a comment, to the end of the line
  --movie FILE      play a key-stroke movie once before the keys
  --locale NAME     the PC locale, e.g. de_DE.UTF-8 (default: LC_ALL,
                    LC_MESSAGES or LANG)
  --clock "YYYY-MM-DD hh:mm:ss"
                    the PC's local time at program start (default: now);
                    with it a run is reproducible to the byte
  --settle MS       virtual time after the script (default 1000)
  --png FILE        write the LCD as a 320 x 240 PNG at the end (black while
                    the instrument is off)
  --screen-text     print the texts on the screen at the end, one JSON object
                    per line: {"x","y","w","h","font","fg","bg","text"}
  --snap-dir DIR    folder for "snap" (created if missing)
  --memory FILE     the instrument's memory (settings, stored setups and
                    results) from the memory image FILE, written back at the
                    end of the run; a missing FILE starts an empty memory and
                    is created. A damaged image is refused.
  --gif FILE        write the whole run as an animated GIF of the LCD in
                    virtual time, one frame per repaint
  --scale N         the GIF's scale, 1..10 (default 1)
  --write-movie FILE
                    write the keys of --keys as a movie file of the desktop
                    program (ticks of 50 ms); runs the firmware only when an
                    output above is asked for as well
  --print-movie FILE
                    print a movie file as a key script that --write-movie
                    turns back into the same file
  --help            this text

Bad input prints one line on stderr and exits with status 2 without writing
anything.
)";

static int Fail(const std::string& message) {
    std::fprintf(stderr, "zolmar-headless: %s\n", message.c_str());
    return 2;
}

static bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writable without writing anything yet: an existing writable file, or a new
// one in a writable folder.
static bool CanWriteFile(const std::string& path) {
    if (path.empty() || IsDirectory(path)) return false;
    if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
    std::string parent = ParentOf(path);
    return IsDirectory(parent) && access(parent.c_str(), W_OK) == 0;
}

static bool CanUseDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return access(path.c_str(), W_OK) == 0;
    if (access(path.c_str(), F_OK) == 0) return false;
    std::string parent = ParentOf(path);
    return IsDirectory(parent) && access(parent.c_str(), W_OK) == 0;
}

static bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
    HeadlessConfig config;
    config.pcLanguage = LanguageFromEnvironment();
    config.clock = PcLocalTimeNow();
    std::string pngPath, snapDir, memoryPath, gifPath, writeMoviePath, printMoviePath;
    uint32_t gifScale = 0;
    bool screenText = false, hasSnap = false;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--screen-text") {
            screenText = true;
        } else if (arg == "--keys" || arg == "--movie" || arg == "--locale" || arg == "--clock" || arg == "--settle" ||
                   arg == "--png" || arg == "--snap-dir" || arg == "--memory" || arg == "--gif" || arg == "--scale" ||
                   arg == "--write-movie" || arg == "--print-movie") {
            if (!value(v)) return Fail("option " + arg + " needs a value");
            if (arg == "--keys") {
                std::string error;
                if (!ParseScript(v, config.script, error)) return Fail(error);
            } else if (arg == "--movie") {
                FILE* f = IsDirectory(v) ? nullptr : std::fopen(v.c_str(), "rb");
                if (!f) return Fail("cannot read movie file '" + v + "': " + std::strerror(errno ? errno : EISDIR));
                std::fclose(f);
                config.moviePath = v;
            } else if (arg == "--locale") {
                config.pcLanguage = LanguageFromLocaleName(v);
            } else if (arg == "--clock") {
                if (!ParseClock(v, config.clock))
                    return Fail("malformed --clock '" + v + "' (expected \"YYYY-MM-DD hh:mm:ss\" in 2000..2099)");
            } else if (arg == "--settle") {
                char* end = nullptr;
                errno = 0;
                unsigned long ms = std::strtoul(v.c_str(), &end, 10);
                if (v.empty() || *end || errno || ms > 86400000UL || v[0] == '-')
                    return Fail("malformed --settle '" + v + "' (milliseconds expected)");
                config.settleMs = static_cast<uint32_t>(ms);
            } else if (arg == "--png") {
                pngPath = v;
            } else if (arg == "--memory") {
                memoryPath = v;
            } else if (arg == "--gif") {
                gifPath = v;
            } else if (arg == "--scale") {
                if (v.size() > 2 || v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) ||
                    !std::isdigit(static_cast<unsigned char>(v.back())) || std::stoul(v) < 1 || std::stoul(v) > GifMaxScale)
                    return Fail("malformed --scale '" + v + "' (1.." + std::to_string(GifMaxScale) + " expected)");
                gifScale = static_cast<uint32_t>(std::stoul(v));
            } else if (arg == "--write-movie") {
                writeMoviePath = v;
            } else if (arg == "--print-movie") {
                printMoviePath = v;
            } else {
                snapDir = v;
            }
        } else {
            return Fail("unknown argument '" + arg + "' (see --help)");
        }
    }

    if (!printMoviePath.empty()) {
        if (argc != 3) return Fail("--print-movie takes no other options");
        std::vector<MovieRecord> records;
        std::string error;
        if (!ReadMovieFile(printMoviePath, records, error)) return Fail(error);
        std::fputs(MovieToScript(records).c_str(), stdout);
        return 0;
    }
    if (gifScale != 0 && gifPath.empty()) return Fail("--scale needs --gif");
    if (!gifPath.empty() && !CanWriteFile(gifPath)) return Fail("cannot write GIF file '" + gifPath + "'");
    std::string movieBytes;
    if (!writeMoviePath.empty()) {
        if (config.script.empty()) return Fail("--write-movie needs --keys");
        if (!config.moviePath.empty()) return Fail("--write-movie writes the keys of --keys only, not of --movie");
        if (!CanWriteFile(writeMoviePath)) return Fail("cannot write movie file '" + writeMoviePath + "'");
        std::vector<MovieRecord> records;
        std::string error;
        if (!ScriptToMovie(config.script, records, error)) return Fail(error);
        movieBytes = MovieBytes(records);
    }

    for (const ScriptStep& s : config.script)
        if (s.kind == ScriptStep::Kind::Snap) hasSnap = true;
    if (hasSnap && snapDir.empty()) return Fail("the script has 'snap' but no --snap-dir was given");
    if (!pngPath.empty() && !CanWriteFile(pngPath)) return Fail("cannot write PNG file '" + pngPath + "'");
    if (!snapDir.empty() && !CanUseDirectory(snapDir)) return Fail("cannot write to snap folder '" + snapDir + "'");

    std::vector<uint8_t> memoryBody;
    if (!memoryPath.empty()) {
        std::string error;
        if (ReadMemoryImageFile(memoryPath, &memoryBody, &error) == MemoryImageRead::Refused) return Fail(error);
        // The image is replaced through a new file beside it.
        if (IsDirectory(memoryPath) || access(ParentOf(memoryPath).c_str(), W_OK) != 0)
            return Fail("cannot write memory image '" + memoryPath + "'");
        if (!memoryBody.empty()) config.onStart = [&] { ApplyMemoryImageBody(memoryBody); };
    }

    std::string snapError;
    if (hasSnap) {
        if (!IsDirectory(snapDir) && mkdir(snapDir.c_str(), 0777) != 0)
            return Fail("cannot create snap folder '" + snapDir + "'");
        config.onSnap = [&](uint32_t n) {
            if (!snapError.empty()) return;
            char name[32];
            std::snprintf(name, sizeof name, "/%03u", n);
            std::string base = snapDir + name;
            std::string error;
            if (!WriteLcdPng(base + ".png", error)) snapError = error;
            else if (!WriteText(base + ".jsonl", ScreenTextJsonLines())) snapError = "cannot write '" + base + ".jsonl'";
        };
    }

    if (!writeMoviePath.empty()) {
        std::string error;
        if (!WriteFileAtomically(writeMoviePath.c_str(), movieBytes.data(), movieBytes.size(), &error))
            return Fail(error);
        if (pngPath.empty() && gifPath.empty() && memoryPath.empty() && !screenText && !hasSnap) return 0;   // nothing to run for
    }
    if (!gifPath.empty()) {
        GifStart(gifScale ? gifScale : 1);
        config.onRepaint = GifCapture;
    }

    HeadlessRun(config);

    // The memory first: a failure of another output must not lose it.
    bool memoryFailed = false;
    if (!memoryPath.empty()) {
        std::string error;
        if (!WriteMemoryImageFile(memoryPath, &error)) {
            std::fprintf(stderr, "zolmar-headless: %s\n", error.c_str());
            memoryFailed = true;
        }
    }
    if (!gifPath.empty()) {
        std::string bytes, error;
        if (!GifFinish(HeadlessNowMs(), bytes, error) ||
            !WriteFileAtomically(gifPath.c_str(), bytes.data(), bytes.size(), &error)) {
            std::fprintf(stderr, "zolmar-headless: %s\n", error.c_str());
            return 1;
        }
    }

    if (!snapError.empty()) {
        std::fprintf(stderr, "zolmar-headless: %s\n", snapError.c_str());
        return 1;
    }
    if (!pngPath.empty()) {
        std::string error;
        if (!WriteLcdPng(pngPath, error)) {
            std::fprintf(stderr, "zolmar-headless: %s\n", error.c_str());
            return 1;
        }
    }
    if (screenText) std::fputs(ScreenTextJsonLines().c_str(), stdout);
    return memoryFailed ? 1 : 0;
}
