// Animated GIF of the LCD, encoded with giflib into memory.
#include "gif.h"
#include "host.h"
#include "../../firmware/lcd_backend.h"
#include <gif_lib.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Width = LcdWidth;
constexpr int Height = LcdHeight;
constexpr uint32_t Black = 0xff000000u;
constexpr int MaxDelayCs = 65535;   // a frame's delay field, in 1/100 s

using Frame = std::array<uint32_t, Width * Height>;   // 0xffRRGGBB, as LcdRgb

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct GifState {
    uint32_t scale = 1;
    Frame shown{};     // what a viewer shows after the frames written so far
    Frame pending{};   // the newest state, not written yet
    bool anyWritten = false;
    bool hasPending = false;
    uint64_t pendingFromMs = 0;
    std::vector<uint8_t> bytes;
    GifFileType* gif = nullptr;
    int gifError = 0;
    std::vector<GifPixelType> line;
};
std::unique_ptr<GifState> Gif;

// The firmware's own palette is the global colour map; a frame with other
// colours carries a local one.
std::array<uint32_t, 16> GlobalColours() {
    std::array<uint32_t, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        uint32_t v = DefaultPalette[i];   // red + 256 green + 65536 blue
        colours[i] = Black | ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff);
    }
    return colours;
}

std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> MakeMap(const std::vector<uint32_t>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    std::vector<GifColorType> entries(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i)
        entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
    return {GifMakeMapObject(size, entries.data()), GifFreeMapObject};
}

int AppendBytes(GifFileType* gif, const GifByteType* data, int size) {
    auto* state = static_cast<GifState*>(gif->UserData);
    state->bytes.insert(state->bytes.end(), data, data + size);
    return size;
}

void CurrentScreen(Frame& out) {
    if (ShownPage == 0) std::copy(LcdRgb.begin(), LcdRgb.end(), out.begin());
    else out.fill(Black);
}

bool SameAsScreen(const Frame& f) {
    if (ShownPage == 0) return std::memcmp(f.data(), LcdRgb.data(), sizeof f) == 0;
    return std::all_of(f.begin(), f.end(), [](uint32_t v) { return v == Black; });
}

// The rectangle where pending differs from shown; the whole screen for the
// first frame, one pixel when nothing differs (a frame that only carries time).
Rect ChangedRect(const GifState& g) {
    if (!g.anyWritten) return {0, 0, Width, Height};
    int x0 = Width, y0 = Height, x1 = -1, y1 = -1;
    for (int y = 0; y < Height; ++y) {
        const uint32_t* a = &g.shown[static_cast<size_t>(y) * Width];
        const uint32_t* b = &g.pending[static_cast<size_t>(y) * Width];
        if (std::memcmp(a, b, Width * sizeof(uint32_t)) == 0) continue;
        y0 = std::min(y0, y);
        y1 = y;
        int l = 0, r = Width - 1;
        while (a[l] == b[l]) ++l;
        while (a[r] == b[r]) --r;
        x0 = std::min(x0, l);
        x1 = std::max(x1, r);
    }
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool PutFrame(GifState& g, const Rect& r, int delayCs) {
    // Colours of the rectangle as indexes of the global map, or of a local
    // map when one is missing from it.
    static const std::array<uint32_t, 16> global = GlobalColours();
    std::vector<GifPixelType> indexes(static_cast<size_t>(r.w) * r.h);
    // grow: colours missing from the map are added (up to 256), else fail.
    auto indexAll = [&](std::vector<uint32_t>& colours, bool grow) {
        uint32_t lastColour = 0;
        GifPixelType lastIndex = 0;
        bool any = false;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                uint32_t c = g.pending[static_cast<size_t>(r.y + y) * Width + r.x + x];
                if (!any || c != lastColour) {
                    auto it = std::find(colours.begin(), colours.end(), c);
                    if (it == colours.end()) {
                        if (!grow || colours.size() == 256) return false;
                        it = colours.insert(colours.end(), c);
                    }
                    any = true;
                    lastColour = c;
                    lastIndex = static_cast<GifPixelType>(it - colours.begin());
                }
                indexes[static_cast<size_t>(y) * r.w + x] = lastIndex;
            }
        }
        return true;
    };
    std::vector<uint32_t> colours(global.begin(), global.end());
    bool local = !indexAll(colours, false);
    if (local) {
        colours.clear();
        if (!indexAll(colours, true)) return false;
    }

    GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, delayCs, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(g.gif, GRAPHICS_EXT_FUNC_CODE, sizeof ext, ext) != GIF_OK) return false;
    auto map = local ? MakeMap(colours) : std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>(nullptr, GifFreeMapObject);
    const int s = static_cast<int>(g.scale);
    if (EGifPutImageDesc(g.gif, r.x * s, r.y * s, r.w * s, r.h * s, false, map.get()) != GIF_OK) return false;
    g.line.resize(static_cast<size_t>(r.w) * s);
    for (int y = 0; y < r.h; ++y) {
        const GifPixelType* src = &indexes[static_cast<size_t>(y) * r.w];
        for (int x = 0; x < r.w; ++x) std::fill_n(&g.line[static_cast<size_t>(x) * s], s, src[x]);
        for (int k = 0; k < s; ++k)
            if (EGifPutLine(g.gif, g.line.data(), r.w * s) != GIF_OK) return false;
    }
    return true;
}

// Writes the pending state, shown from pendingFromMs to untilMs.
bool WritePending(GifState& g, uint64_t untilMs) {
    // Rounded per moment, not per frame, so the delays add up to the run.
    int64_t delay = static_cast<int64_t>((untilMs + 5) / 10) - static_cast<int64_t>((g.pendingFromMs + 5) / 10);
    Rect r = ChangedRect(g);
    do {
        int now = static_cast<int>(std::min<int64_t>(delay, MaxDelayCs));
        if (!PutFrame(g, r, now)) return false;
        g.anyWritten = true;
        g.shown = g.pending;
        delay -= now;
        r = {0, 0, 1, 1};   // the rest of a long delay: unchanged one-pixel frames
    } while (delay > 0);
    g.hasPending = false;
    return true;
}

bool OpenGif(GifState& g) {
    g.gif = EGifOpen(&g, AppendBytes, &g.gifError);
    if (!g.gif) return false;
    EGifSetGifVersion(g.gif, true);
    static const std::array<uint32_t, 16> global = GlobalColours();
    auto map = MakeMap(std::vector<uint32_t>(global.begin(), global.end()));
    const int s = static_cast<int>(g.scale);
    if (EGifPutScreenDesc(g.gif, Width * s, Height * s, 8, 0, map.get()) != GIF_OK) return false;
    // Loop for ever.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(g.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(g.gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(g.gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(g.gif) == GIF_OK;
}

}  // namespace

void GifStart(uint32_t scale) {
    if (Gif && Gif->gif) EGifCloseFile(Gif->gif, nullptr);
    Gif = std::make_unique<GifState>();
    Gif->scale = std::clamp<uint32_t>(scale, 1, GifMaxScale);
    if (!OpenGif(*Gif) && Gif->gifError == 0) Gif->gifError = Gif->gif ? Gif->gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM;
}

void GifCapture(uint64_t ms) {
    if (!Gif || Gif->gifError) return;
    GifState& g = *Gif;
    if ((g.hasPending || g.anyWritten) && SameAsScreen(g.pending)) return;
    if (g.hasPending && ms - g.pendingFromMs >= GifMinFrameMs) {
        if (!WritePending(g, ms)) {
            g.gifError = g.gif->Error ? g.gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM;
            return;
        }
        g.pendingFromMs = ms;
    }
    // A state shown too briefly is replaced and its time goes to this one;
    // the very first state starts the animation at 0.
    CurrentScreen(g.pending);
    g.hasPending = true;
}

bool GifFinish(uint64_t endMs, std::string& bytes, std::string& error) {
    if (!Gif) GifStart(1);
    GifState& g = *Gif;
    if (!g.gifError && !g.hasPending && !g.anyWritten) GifCapture(0);
    if (!g.gifError && g.hasPending && !WritePending(g, std::max(endMs, g.pendingFromMs)))
        g.gifError = g.gif->Error ? g.gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM;
    int closeError = 0;
    if (g.gif && EGifCloseFile(g.gif, &closeError) != GIF_OK && !g.gifError) g.gifError = closeError;
    g.gif = nullptr;
    bool ok = g.gifError == 0;
    if (ok) bytes.assign(g.bytes.begin(), g.bytes.end());
    else error = std::string("cannot encode the GIF: ") + (GifErrorString(g.gifError) ? GifErrorString(g.gifError) : "error");
    Gif.reset();
    return ok;
}
