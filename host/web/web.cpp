// The web back-end: the firmware in a browser page, built with emscripten.
//
// The firmware stays blocking code. The pump suspends it (Asyncify) until
// the next host event is due or the page has input, and hands control back
// to the browser meanwhile. Time is one timeline of milliseconds since the
// page started (host_clock.h), paced by the browser's clock: the 1-s timer,
// the ticks something waits for, the delay timer, the key buttons'
// auto-repeat and the steps of a key script are all due at fixed points of
// it and run in the same order as in the headless host; the page sleeps
// through the ticks nobody waits for. A page with a key script and a start clock therefore draws
// the same pictures as zolmar-headless with the same script and clock.
//
// The page's input (page.js) waits in a queue on the JavaScript side, as
// window messages wait for the desktop pump, and is taken from there only
// here; nothing calls into the firmware while it is suspended.
#include "host.h"
#include "host_clock.h"
#include "key_script.h"
#include "keys.h"
#include "memory_image.h"
#include "memory_image_format.h"
#include "movie.h"
#include "movie_text.h"
#include "pc_environment.h"
#include "platform.h"
#include "screen_reading.h"
#include "../../firmware/host_view.h"
#include "../../firmware/lcd_backend.h"
#include <emscripten.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// ---- the page's side (page.js owns the state behind these) ----

EM_ASYNC_JS(void, WebWait, (double ms), { await ZolmarPage.wait(ms); });
EM_JS(int, WebTakeInput, (int32_t * out), {
    const e = ZolmarPage.takeInput();
    if (!e) return 0;
    HEAP32[out >> 2] = e[0];
    HEAP32[(out >> 2) + 1] = e[1];
    return 1;
});
// RGBA of the rectangle x, y, w, h of the canvas; on: the LCD shows the
// surface (not dark).
EM_JS(void, WebPaint, (const uint8_t* rgba, int32_t x, int32_t y, int32_t w, int32_t h, bool on),
      { ZolmarPage.paint(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), x, y, on); });
EM_JS(void, WebSnap, (uint32_t number, double ms), { ZolmarPage.snap(number, ms); });
EM_JS(void, WebKeyLogged, (double ms, int32_t key, int32_t count), { ZolmarPage.keyLogged(ms, key, count); });
EM_JS(void, WebMovieState, (int32_t state), { ZolmarPage.movieState(state); });
EM_JS(void, WebScriptDone, (double ms), { ZolmarPage.scriptDone(ms); });
// A key button; pcKeys: the KeyboardEvent.key names that press it, pcNames:
// the PC keys as the desktop's tooltip names them.
EM_JS(void, WebAddKey, (int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t released, int32_t pressed,
                        const char* face, const char* pcKeys, const char* pcNames),
      {
          ZolmarPage.addKey(index, x, y, w, h, released, pressed, UTF8ToString(face), UTF8ToString(pcKeys),
                            UTF8ToString(pcNames));
      });
EM_JS(void, WebAddLamp, (int32_t x, int32_t y, int32_t size), { ZolmarPage.addLamp(x, y, size); });
// The start of the timeline, the LCD's size, and the numbers page.js posts
// for each kind of input and sees for a playing movie.
EM_JS(void, WebReady, (double startReal, int32_t width, int32_t height, const int32_t* kinds, int32_t playing,
                       double imageLimit), {
    const k = (i) => HEAP32[(kinds >> 2) + i];
    ZolmarPage.ready(startReal, width, height, {
        ButtonDown: k(0), ButtonUp: k(1), PcKey: k(2), MovieLoaded: k(3), MovieStop: k(4), ReleaseAll: k(5), SnapAt: k(6),
        Record: k(7), MemoryOpen: k(8), MemoryClear: k(9), MemorySave: k(10), MemoryKeepNow: k(11)
    }, playing, imageLimit);
});
EM_JS(void, WebError, (const char* text), { ZolmarPage.error(UTF8ToString(text)); });
// A key shown pressed because the movie played its code, or not any more.
EM_JS(void, WebKeyPlayed, (int32_t index, bool pressed), { ZolmarPage.keyPlayed(index, pressed); });
EM_JS(void, WebLamp, (bool on), { ZolmarPage.lamp(on); });
EM_JS(bool, WebConfirm, (const char* text), { return window.confirm(UTF8ToString(text)); });
EM_JS(void, WebWarn, (const char* text), { window.alert(UTF8ToString(text)); });
// The screen's texts for the page's text alternative: the status line, then
// each line (highlighted: the chosen item), then the end.
EM_JS(void, WebScreenTextBegin, (const char* status), { ZolmarPage.screenTextBegin(UTF8ToString(status)); });
EM_JS(void, WebScreenTextLine, (const char* text, bool highlighted),
      { ZolmarPage.screenTextLine(UTF8ToString(text), !!highlighted); });
EM_JS(void, WebScreenTextEnd, (), { ZolmarPage.screenTextEnd(); });
// Only the status line changed (its clock, once a second): the lines stand.
EM_JS(void, WebScreenStatus, (const char* status), { ZolmarPage.screenStatus(UTF8ToString(status)); });
// The language the instrument's screens are in, as a language tag.
EM_JS(void, WebLanguage, (const char* tag), { ZolmarPage.language(UTF8ToString(tag)); });
// A recording ended: the movie's bytes and the key script that replays it.
EM_JS(void, WebRecorded, (const uint8_t* bytes, int32_t size, const char* script),
      { ZolmarPage.recorded(HEAPU8.slice(bytes, bytes + size), UTF8ToString(script)); });
// Memory images. The browser deflates and inflates (zlib format) with its
// Compression Streams; inflating stops past capacity bytes. Both answer the
// bytes written to out, or -1.
EM_ASYNC_JS(int32_t, WebDeflate, (const uint8_t* data, int32_t size, uint8_t* out, int32_t capacity), {
    const r = await ZolmarPage.deflate(HEAPU8.slice(data, data + size), capacity);
    if (!r) return -1;
    HEAPU8.set(r, out);
    return r.length;
});
EM_ASYNC_JS(int32_t, WebInflate, (const uint8_t* data, int32_t size, uint8_t* out, int32_t capacity), {
    const r = await ZolmarPage.inflate(HEAPU8.slice(data, data + size), capacity);
    if (!r) return -1;
    HEAPU8.set(r, out);
    return r.length;
});
// The image kept in the browser's storage: its size (0: none), then its
// bytes; and a new one to keep.
EM_ASYNC_JS(int32_t, WebKeptImageSize, (), { return await ZolmarPage.keptImageSize(); });
EM_JS(void, WebKeptImage, (uint8_t * out), { HEAPU8.set(ZolmarPage.keptImage(), out); });
EM_JS(void, WebKeepImage, (const uint8_t* data, int32_t size), { ZolmarPage.keepImage(HEAPU8.slice(data, data + size)); });
EM_JS(void, WebSaveImage, (const uint8_t* data, int32_t size), { ZolmarPage.saveImage(HEAPU8.slice(data, data + size)); });
// An image from outside (opened, or the demonstration's): taken, or refused
// with the reason; kept: it was refused from the browser's storage.
EM_JS(void, WebMemoryOpened, (const char* name), { ZolmarPage.memoryOpened(UTF8ToString(name)); });
EM_JS(void, WebMemoryRefused, (const char* name, const char* why, bool kept),
      { ZolmarPage.memoryRefused(UTF8ToString(name), UTF8ToString(why), !!kept); });
// A URL parameter (empty when missing): its UTF-8 size with the final NUL,
// and the text copied into buf.
EM_JS(int32_t, WebParameterSize, (const char* name),
      { return lengthBytesUTF8(ZolmarPage.parameter(UTF8ToString(name))) + 1; });
EM_JS(void, WebParameter, (const char* name, char* buf, int32_t size),
      { stringToUTF8(ZolmarPage.parameter(UTF8ToString(name)), buf, size); });
EM_JS(void, WebBrowserLanguage, (char* buf, int32_t size), { stringToUTF8(navigator.language || "", buf, size); });
EM_JS(void, WebLocalTime, (int32_t * out), {
    const d = new Date();
    const v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = v[i];
});

namespace {

// Input kinds of the page's queue, handed to page.js by WebReady.
enum InputKind : int32_t {
    InputNone = 0,
    InputButtonDown = 1,   // a: key index
    InputButtonUp = 2,     // a: key index
    InputPcKey = 3,        // a: key index, one count as the desktop's key messages
    InputMovieLoaded = 4,  // the movie file was written into the file system
    InputMovieStop = 5,
    InputReleaseAll = 6,   // the page lost the focus
    InputSnapAt = 7,       // a: virtual ms
    InputRecord = 8,       // Record, or Stop while recording
    InputMemoryOpen = 9,   // an image was written to OpenedImagePath; a: 1 for the demonstration's
    InputMemoryClear = 10,
    InputMemorySave = 11,      // the memory as an image, downloaded
    InputMemoryKeepNow = 12,   // the page is being left: keep the memory now
};
constexpr std::array<int32_t, 12> InputKindsForPage = {
    InputButtonDown, InputButtonUp,  InputPcKey,       InputMovieLoaded, InputMovieStop,  InputReleaseAll,
    InputSnapAt,     InputRecord,    InputMemoryOpen,  InputMemoryClear, InputMemorySave, InputMemoryKeepNow};

constexpr uint64_t Never = ScriptNever;
// Behind by more than this (a sleeping computer, a tab the browser froze),
// the missed time is dropped instead of caught up, as a desktop timer would
// skip it.
constexpr double MaxCatchUpMs = 600000;
// While catching up, the page gets control back at least this often.
constexpr double MaxBusyMs = 100;

double StartReal = 0;     // emscripten_get_now() at the start of the timeline
double LastYield = 0;
uint64_t DelayDueAt = Never;

uint64_t Now() { return HostClock.nowMs; }

// The key script of the URL, run as the headless host runs one.
std::vector<ScriptStep> Script;
ScriptRunner ScriptRun;
bool ScriptFinished = false;
std::vector<uint64_t> SnapsAt;   // asked for by the page, in virtual ms

// A movie given before the script ended starts when it ends.
bool MovieWaiting = false;

// Key buttons held with the mouse or a finger: the desktop button's timer,
// 500 ms to the first repeat, then every 100 ms.
struct HeldButton {
    bool down = false;
    uint32_t count = 0;
    uint64_t nextAt = Never;
};
std::array<HeldButton, 17> Held{};

// The browser's names of the PC keys (KeyboardEvent.key). Letters are
// matched whatever the shift state: page.js looks them up in lower case.
struct DomKeyName {
    const char* name;
    PcKey pcKey;
};
constexpr std::array<DomKeyName, 17> DomKeyNames = {{
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F12", PcKey::F12},
    {"Backspace", PcKey::Backspace},
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Enter", PcKey::Enter},
    {"Escape", PcKey::Escape},
    {"r", PcKey::LetterR},
    {"m", PcKey::LetterM},
    {"t", PcKey::LetterT},
    {"c", PcKey::LetterC},
    {"s", PcKey::LetterS},
}};

// Keys shown pressed for a played movie code: ticks left, as long as a
// click would show them.
constexpr uint32_t PlayedPressTicks = 2;
std::array<uint32_t, 17> PlayedTicks{};
bool LampLit = false;

// The changed rectangle on its way to the canvas, and the page last sent.
std::array<uint8_t, LcdWidth * LcdHeight * 4> Rgba{};
int32_t PaintedPage = -2;

double RealMs() { return emscripten_get_now() - StartReal; }

// ---- files in the page's own file system ----

constexpr const char* PlayedMoviePath = "/ZOLMARmv.dat";   // a movie to play, from the page
constexpr const char* RecordingPath = "/recording.dat";    // what Record writes
constexpr const char* OpenedImagePath = "/opened.img";     // a memory image to open, from the page

std::vector<uint8_t> ReadWhole(const char* path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

// ---- the memory kept in the browser ----
//
// The instrument's memory is kept in the browser's storage as a memory
// image, so a visit goes on with the settings, setups and results of the
// last. It is kept once the keys have been quiet for a while, when the page
// is left, and after an image was opened or the memory cleared; a link that
// plays a demonstration (keys or movie) runs on a memory of its own.

bool KeepMemory = false;
bool KeepSoon = false;
uint64_t LastKeyAt = 0;
constexpr uint64_t KeepAfterQuietMs = 2000;
std::vector<uint8_t> KeptBody;   // what the storage holds

// The body as an image, deflated by the browser; empty if that failed.
std::vector<uint8_t> ImageOfBody(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> packed(MemoryImagePackedLimit(body.size()));
    int32_t n = WebDeflate(body.data(), static_cast<int32_t>(body.size()), packed.data(), static_cast<int32_t>(packed.size()));
    if (n < 0) return {};
    packed.resize(static_cast<size_t>(n));
    std::vector<uint8_t> image = MemoryImageHeaderFor(body, packed.size());
    image.insert(image.end(), packed.begin(), packed.end());
    return image;
}

void KeepMemoryNow() {
    KeepSoon = false;
    if (!KeepMemory) return;
    std::vector<uint8_t> body = EncodeMemoryImageBody();
    if (body == KeptBody) return;
    std::vector<uint8_t> image = ImageOfBody(body);
    if (image.empty()) return;
    WebKeepImage(image.data(), static_cast<int32_t>(image.size()));
    KeptBody = std::move(body);
}

void KeepAfterQuiet() {
    if (KeepSoon && Now() >= LastKeyAt + KeepAfterQuietMs) KeepMemoryNow();
}

// The checks of the desktop's reader, the browser inflating the body.
bool CheckImage(const std::vector<uint8_t>& image, std::vector<uint8_t>& body, std::string& error) {
    MemoryImageHeader header;
    if (!ReadMemoryImageHeader(image, &header, &error)) return false;
    // One byte more than the header says: a stream that gives more shows.
    std::vector<uint8_t> inflated(header.bodyBytes + 1);
    int32_t n = WebInflate(image.data() + header.headerBytes, static_cast<int32_t>(header.packedBytes), inflated.data(),
                           static_cast<int32_t>(inflated.size()));
    if (n < 0 || static_cast<size_t>(n) != header.bodyBytes) {
        error = MemoryImageBodyDamage(header);
        return false;
    }
    inflated.resize(header.bodyBytes);
    return TakeMemoryImageBody(header, inflated, &body, &error);
}

void LoadKeptMemory() {
    int32_t size = KeepMemory ? WebKeptImageSize() : 0;
    if (size <= 0) return;
    std::vector<uint8_t> image(static_cast<size_t>(size)), body;
    WebKeptImage(image.data());
    std::string error;
    if (!CheckImage(image, body, error)) {
        WebMemoryRefused("", error.c_str(), true);
        return;
    }
    ApplyMemoryImageBody(body);
    KeptBody = std::move(body);
}

void MemoryChanged() {
    if (FirmwareRunning()) {
        // Made once the instrument has switched off; kept after that.
        KeepSoon = true;
        LastKeyAt = Now();
    } else {
        KeepMemoryNow();
    }
}

void OpenImage() {
    std::vector<uint8_t> image = ReadWhole(OpenedImagePath), body;
    std::remove(OpenedImagePath);
    std::string error;
    if (!CheckImage(image, body, error)) {
        WebMemoryRefused("", error.c_str(), false);   // the memory stays as it is
        return;
    }
    LoadMemoryWhenOff(std::move(body));
    MemoryChanged();
    WebMemoryOpened("");
}

void SaveImage() {
    std::vector<uint8_t> image = ImageOfBody(EncodeMemoryImageBody());
    if (!image.empty()) WebSaveImage(image.data(), static_cast<int32_t>(image.size()));
}

// ---- key events, movies and recordings ----

void KeyEvent(uint32_t index, uint32_t count) {
    if (MovieState == MoviePlaying) return;   // the movie alone drives the instrument
    WebKeyLogged(static_cast<double>(Now()), static_cast<int32_t>(index), static_cast<int32_t>(count));
    KeyButtonEvent(index, count);
    KeepSoon = true;
    LastKeyAt = Now();
}

bool MoviePlayingNow() { return MovieState == MoviePlaying; }

// Record switches a running instrument off, as the desktop's does, so the
// recording starts from the instrument switched off, as a page does.
void RecordCommand() {
    if (MovieState == MoviePlaying) return;
    if (MovieState == MovieRecording) {
        MovieRecordCommand();
        std::vector<uint8_t> bytes = ReadWhole(RecordingPath);
        std::vector<MovieRecord> records;
        std::string error, script;
        if (ParseMovie(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), records, error))
            script = MovieToScript(records);
        WebRecorded(bytes.data(), static_cast<int32_t>(bytes.size()), script.c_str());
        return;
    }
    MovieFilePath = RecordingPath;
    std::remove(RecordingPath);
    MovieRecordCommand();
}

void StartMovie() {
    if (MovieState == MovieRecording) return;   // the page offers no movie meanwhile
    MovieFilePath = PlayedMoviePath;
    MovieLoops = true;
    if (MovieState == MoviePlaying) MoviePlayCommand();   // stops the old one
    // Checked as the headless tool and the desktop check it; the reason
    // stands on the page instead of a panel that ignores its keys.
    std::string problem = MoviePlayProblem(MovieFilePath);
    if (!problem.empty()) {
        WebError(("movie: " + problem).c_str());
        return;
    }
    MoviePlayCommand();
}

void FinishScriptIfDone() {
    if (ScriptFinished || !ScriptRunOver(ScriptRun, Script)) return;
    ScriptFinished = true;
    WebScriptDone(static_cast<double>(ScriptRun.stepAt));
    if (MovieWaiting) {
        MovieWaiting = false;
        StartMovie();
    }
}

void RunDueSteps() {
    RunDueScriptSteps(ScriptRun, Script, Now(), MoviePlayingNow,
                      [](uint32_t number, uint64_t ms) { WebSnap(number, static_cast<double>(ms)); });
    FinishScriptIfDone();
}

void RunHeldButtons() {
    for (size_t i = 0; i < Held.size(); ++i) {
        HeldButton& b = Held[i];
        while (b.down && b.nextAt <= Now()) {
            uint32_t count = b.count + 1;   // 256 once the count has saturated
            b.count = std::min<uint32_t>(count, 255);
            b.nextAt += 100;
            KeyEvent(static_cast<uint32_t>(i), count);
        }
    }
}

void RunDueSnaps() {
    for (size_t i = 0; i < SnapsAt.size();) {
        if (SnapsAt[i] <= Now()) {
            WebSnap(0, static_cast<double>(SnapsAt[i]));
            SnapsAt.erase(SnapsAt.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

uint64_t NextDue() {
    uint64_t t = std::min(HostClockNextDue(), DelayDueAt);
    t = std::min(t, ScriptNextDue(ScriptRun, Script, Now(), MoviePlayingNow()));
    for (const HeldButton& b : Held)
        if (b.down) t = std::min(t, b.nextAt);
    for (uint64_t s : SnapsAt) t = std::min(t, std::max(s, Now()));
    // The memory is kept once the keys have been quiet, even with nothing
    // else due.
    if (KeepSoon && KeepMemory) t = std::min(t, std::max(LastKeyAt + KeepAfterQuietMs, Now()));
    return t;
}

bool AnyKeyPlayed() {
    return std::any_of(PlayedTicks.begin(), PlayedTicks.end(), [](uint32_t t) { return t != 0; });
}

// The ON lamp is lit while the LCD shows the instrument's screen.
void UpdateLamp() {
    bool on = ShownPage == 0;
    if (on == LampLit) return;
    LampLit = on;
    WebLamp(on);
}

// Everything due at ms, in the headless host's order.
void RunDue(uint64_t ms) {
    HostClockRunTo(ms);
    KeepAfterQuiet();
    if (DelayDueAt <= Now()) {
        DelayDueAt = Never;
        OnDelayElapsed();
    }
    RunScriptHold(ScriptRun, Now());
    RunHeldButtons();
    RunDueSteps();
    RunDueSnaps();
}

void ReleaseButton(uint32_t index) {
    if (index < Held.size()) Held[index] = HeldButton{};
}

void DispatchInput(const std::array<int32_t, 4>& in) {
    uint32_t a = static_cast<uint32_t>(in[1]);
    switch (in[0]) {
    case InputButtonDown:
        if (a >= Held.size()) return;
        Held[a] = HeldButton{true, 1, Now() + 500};
        KeyEvent(a, 1);
        break;
    case InputButtonUp:
        ReleaseButton(a);
        break;
    case InputPcKey:
        if (a < Held.size()) KeyEvent(a, 1);
        break;
    case InputMovieLoaded:
        if (ScriptFinished)
            StartMovie();
        else
            MovieWaiting = true;
        break;
    case InputMovieStop:
        MovieWaiting = false;
        if (MovieState == MoviePlaying) MoviePlayCommand();
        break;
    case InputReleaseAll:
        for (uint32_t i = 0; i < Held.size(); ++i) ReleaseButton(i);
        break;
    case InputSnapAt:
        SnapsAt.push_back(static_cast<uint64_t>(in[1]));
        break;
    case InputRecord:
        RecordCommand();
        break;
    case InputMemoryOpen:
        OpenImage();
        break;
    case InputMemoryClear:
        ClearMemoryWhenOff();
        MemoryChanged();
        break;
    case InputMemorySave:
        SaveImage();
        break;
    case InputMemoryKeepNow:
        if (KeepSoon) KeepMemoryNow();
        break;
    default:
        break;
    }
}

std::string Parameter(const char* name) {
    std::vector<char> buf(static_cast<size_t>(WebParameterSize(name)));
    WebParameter(name, buf.data(), static_cast<int32_t>(buf.size()));
    return buf.data();
}

PcLocalTime StartClock{2026, 1, 1, 12, 0, 0};
uint32_t StartLanguage = 0;

void ReadParameters() {
    std::string keys = Parameter("keys");
    if (!keys.empty()) {
        // The headless tool's limits: a script past them would not end, or
        // would take the page's memory.
        std::string error;
        std::vector<ScriptStep> steps;
        if (CheckScriptLimits(keys.size(), steps, error) && ParseScript(keys, steps, error) &&
            CheckScriptLimits(keys.size(), steps, error))
            Script = std::move(steps);
        else
            WebError(("keys: " + error).c_str());
    }
    std::string clock = Parameter("clock");
    std::array<int32_t, 6> now{};
    WebLocalTime(now.data());
    StartClock = {static_cast<uint32_t>(now[0]), static_cast<uint32_t>(now[1]), static_cast<uint32_t>(now[2]),
                  static_cast<uint32_t>(now[3]), static_cast<uint32_t>(now[4]), static_cast<uint32_t>(now[5])};
    if (!clock.empty()) {
        // The URL form has a "T" between date and time.
        std::string spaced = clock;
        if (spaced.size() == 19 && spaced[10] == 'T') spaced[10] = ' ';
        if (spaced.size() != 19 || clock[10] != 'T' || !ParseClock(spaced, StartClock))
            WebError(("clock: " + QuotedForMessage(clock) + " is not YYYY-MM-DDThh:mm:ss in 2000..2099").c_str());
    }
    std::string lang = Parameter("lang");
    if (lang.empty()) {
        std::vector<char> buf(64);
        WebBrowserLanguage(buf.data(), static_cast<int32_t>(buf.size()));
        lang = buf.data();
    } else if (std::none_of(ScreenLanguages().begin(), ScreenLanguages().end(),
                            [&](const ScreenLanguage& row) { return lang == row.locale; })) {
        const std::span<const ScreenLanguage> languages = ScreenLanguages();
        std::string known;
        for (size_t i = 0; i < languages.size(); ++i)
            known += std::string(i == 0 ? "" : i + 1 == languages.size() ? " or " : ", ") + languages[i].locale;
        WebError(("lang: " + QuotedForMessage(lang) + " is not " + known).c_str());
        lang.clear();
    }
    // Browsers name languages as "de-AT"; the locale mapping reads "de_AT".
    std::replace(lang.begin(), lang.end(), '-', '_');
    StartLanguage = LanguageFromLocaleName(lang);
}

void AnnounceKeys() {
    for (const FrontPanelKey& k : FrontPanelKeyTable) {
        // The PC keys and characters that press this key, for page.js, and
        // the tooltip that names them as the desktop's does.
        std::string pc, names;
        for (const DomKeyName& d : DomKeyNames)
            if (KeyForPcKey(d.pcKey) == k.index) pc += std::string(d.name) + " ";
        for (PcKey p : k.pcKeys)
            if (p != PcKey::None) names += (names.empty() ? "" : ", ") + std::string(PcKeyNames[static_cast<size_t>(p)]);
        for (char c : k.chars) {
            if (c == 0) continue;
            pc += std::string(1, c) + " ";
            names += (names.empty() ? "" : ", ") + std::string(1, c);
        }
        std::string face(k.face);
        WebAddKey(k.index, k.x, k.y, k.width, k.height, k.releasedBitmap, k.pressedBitmap, face.c_str(), pc.c_str(),
                  names.c_str());
    }
    WebAddLamp(OnLampX, OnLampY, OnLampSize);
}

}  // namespace

// ---- the platform part of the pump ----

void PlatformWaitAndDispatch() {
    for (;;) {
        double real = RealMs();
        uint64_t t = NextDue();
        if (static_cast<double>(t) + MaxCatchUpMs < real) {
            // Too far behind: the timeline jumps to now.
            StartReal += real - static_cast<double>(t);
            real = static_cast<double>(t);
        }
        if (real - LastYield > MaxBusyMs) {
            WebWait(0);
            LastYield = RealMs();
            continue;
        }
        if (static_cast<double>(t) <= real) {
            RunDue(std::max(Now(), t));
            return;
        }
        std::array<int32_t, 4> in{};
        if (WebTakeInput(in.data())) {
            // Before t: no tick or second falls between, only the moment moves.
            HostClockRunTo(std::max(Now(), static_cast<uint64_t>(real)));
            DispatchInput(in);
            while (WebTakeInput(in.data())) DispatchInput(in);
            return;
        }
        WebWait(std::ceil(static_cast<double>(t) - real));
        LastYield = RealMs();
    }
}

namespace {

// The screen's texts and language for the page, when they change.
ScreenReading ReadOut;
bool ReadOutOnce = false;
uint32_t ReportedLanguage = ~0u;

void ReportScreenText() {
    ScreenReading r = ShownPage == 0 ? ReadScreen() : ScreenReading{};
    if (ReadOutOnce && r == ReadOut) return;
    if (ReadOutOnce && r.lines == ReadOut.lines) {
        ReadOut.statusLine = std::move(r.statusLine);
        WebScreenStatus(ReadOut.statusLine.c_str());
        return;
    }
    ReadOutOnce = true;
    ReadOut = std::move(r);
    WebScreenTextBegin(ReadOut.statusLine.c_str());
    for (const ScreenReadingLine& l : ReadOut.lines) WebScreenTextLine(l.text.c_str(), l.highlighted);
    WebScreenTextEnd();
}

uint32_t PcLanguageSlot() {
    for (uint32_t slot = 0; slot < ScreenLanguages().size(); ++slot)
        if (ScreenLanguages()[slot].pcLanguage == StartLanguage) return slot;
    return 0;
}

// Until the instrument has set up its parameters, its screens will come up
// in the PC's language.
void ReportLanguage() {
    uint32_t slot = ScreenLanguageAsAtStart() ? PcLanguageSlot() : ScreenLanguageNow();
    if (slot == ReportedLanguage) return;
    ReportedLanguage = slot;
    WebLanguage(ScreenLanguages()[slot].locale);
}

}  // namespace

void PlatformInvalidateLcd() {
    UpdateLamp();
    // Only the cells that differ from what the canvas was last sent: a
    // measuring pass clears and redraws the same trace, and a frame equal to
    // the one on screen costs the browser nothing. The back-end finds them as
    // they are written; dark or lit, the whole canvas changes.
    LcdRect r = LcdTakeChanges();
    if (ShownPage != PaintedPage) r = {0, 0, LcdWidth - 1, LcdHeight - 1};
    PaintedPage = ShownPage;
    if (r.Empty()) return;
    ReportLanguage();
    ReportScreenText();
    const int32_t w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    uint8_t* out = Rgba.data();
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            uint32_t v = ShownPage == 0 ? LcdRgb[static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x)] : 0xff000000u;
            *out++ = static_cast<uint8_t>(v >> 16);
            *out++ = static_cast<uint8_t>(v >> 8);
            *out++ = static_cast<uint8_t>(v);
            *out++ = 0xff;
        }
    }
    WebPaint(Rgba.data(), r.x1, r.y1, w, h, ShownPage == 0);
}

bool PlatformStartDelayTimer(uint32_t ms) {
    DelayDueAt = Now() + ms;
    return true;
}

void PlatformStopDelayTimer() { DelayDueAt = Never; }

bool PlatformConfirm(const char*, const char* text) { return WebConfirm(text); }
void PlatformWarn(const char*, const char* text) { WebWarn(text); }
void PlatformMovieStateChanged() { WebMovieState(MovieState); }

// Before each tick's movie step: played presses run out. After it: the lamp.
void PlatformBeforeTick() {
    for (size_t i = 0; i < PlayedTicks.size(); ++i)
        if (PlayedTicks[i] != 0 && --PlayedTicks[i] == 0) WebKeyPlayed(static_cast<int32_t>(i), false);
}
void PlatformAfterTick() { UpdateLamp(); }
uint64_t PlatformTickDueAt() { return AnyKeyPlayed() || (ShownPage == 0) != LampLit ? HostClock.nextTickAt : Never; }

void PlatformMovieKeyPlayed(uint32_t code) {
    KeepSoon = true;
    LastKeyAt = Now();
    uint32_t index = code >= 100 ? code - 100 : code;
    if (index >= PlayedTicks.size()) return;
    if (PlayedTicks[index] == 0) WebKeyPlayed(static_cast<int32_t>(index), true);
    PlayedTicks[index] = PlayedPressTicks;
}

PcLocalTime GetPcLocalTime() { return StartClock; }
uint32_t GetPcLanguage() { return StartLanguage; }

int main() {
    ReadParameters();
    // A link that plays a demonstration runs on a memory of its own.
    KeepMemory = Parameter("keys").empty() && Parameter("movie").empty();
    LoadKeptMemory();
    AnnounceKeys();
    StartReal = emscripten_get_now();
    WebReady(StartReal, LcdWidth, LcdHeight, InputKindsForPage.data(), MoviePlaying,
             static_cast<double>(MemoryImageFileLimit()));
    LastYield = 0;
    FinishScriptIfDone();   // an empty script is done at once
    RunLoop();
}
