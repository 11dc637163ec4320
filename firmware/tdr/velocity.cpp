// Propagation velocity: the page, its exits, and the calculation by known
// distance.
#include "velocity.h"
#include "trace_plot.h"
#include "trace_source.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../keypad/editors.h"
#include "../keypad/keypad.h"
#include "../params/params.h"
#include <array>
#include <cmath>

namespace {

constexpr uint32_t FixedNoValue = 0x8000;   // NoValue in the low half of a Fixed value

// Limits in the user's unit and the text that states them.
struct VelocityLimits {
    double min, max;
    TextId text;
};
struct VelocityUnit {
    uint32_t unit;
    VelocityLimits nonLoaded, loaded;
};
constexpr std::array<VelocityUnit, 2> VelocityUnits = {{
    {OptPvUnitVHalf, {45, 149, Text::VHalfLimits}, {1.2, 30, Text::VHalfLoadedLimits}},
    {OptPvUnitVop, {30, 99.9, Text::VopLimits}, {0.8, 20, Text::VopLoadedLimits}},
}};

// The formula drawn at the top of the page, one layout per PV UNIT.
struct FormulaLayout {
    uint32_t unit;
    TextId title;
    TextId label;                // ends at labelRight on row 60
    int32_t labelRight;
    int32_t fractionCentre;      // numerator on row 53, denominator on row 67
    TextId denominator;
    TextId unitText;
    int32_t unitX, unitY;
    int32_t frameX, frameWidth;  // the frame is rows 49..80
    int32_t barX, barLength;     // the fraction bar is row 65
};
constexpr std::array<FormulaLayout, 2> FormulaLayouts = {{
    // "HALF PROPAGATION VELOCITY  V/2": V/2 = (WAVE VELOCITY IN CABLE / 2) m/us.
    // The unit may be 32 pixels wide (Russian "м/мкс"): from x 284 it ends
    // where "m/us" does; the bar stops three columns short of it.
    {OptPvUnitVHalf, Text::HalfPropagationVelocity, Text::VHalfEquals, 38, 160, Text::FormulaTwo, Text::FormulaMPerUs,
     284, 58, 8, 310, 40, 241},
    // "VELOCITY OF PROPAGATION (VOP)": VOP = (WAVE VELOCITY / LIGHT VELOCITY) x100%.
    // "x100%" is 35 pixels wide: from x 280 it ends a blank column before the
    // frame line at 317; the bar stops short of it.
    {OptPvUnitVop, Text::VelocityOfPropagation, Text::VopEquals, 32, 160, Text::LightVelocityInSpace, Text::Times100Percent,
     280, 60, 2, 316, 35, 243},
}};
constexpr int32_t FrameY = 49;
constexpr int32_t FrameHeight = 32;

constexpr int32_t ValueX = 140;
constexpr int32_t ValueY = 118;

const VelocityUnit& CurrentUnit() {
    uint32_t unit = ParamGet(ParamIdPvUnit);
    for (const VelocityUnit& u : VelocityUnits)
        if (u.unit == unit) return u;
    return VelocityUnits[0];   // as VelocityParam counts an unknown unit
}

const VelocityLimits& CurrentLimits() {
    const VelocityUnit& u = CurrentUnit();
    return ParamGet(ParamIdCable) == OptCableLoaded ? u.loaded : u.nonLoaded;
}

const FormulaLayout& CurrentLayout() {
    uint32_t unit = ParamGet(ParamIdPvUnit);
    for (const FormulaLayout& l : FormulaLayouts)
        if (l.unit == unit) return l;
    return FormulaLayouts[0];
}

void TextAt(TextId id, int32_t x, int32_t y) {
    GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    PrintText(id);
}
void TextCentredAt(TextId id, int32_t x, int32_t y) {
    GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    PrintTextCentred(id);
}
void TextEndingAt(TextId id, int32_t x, int32_t y) {
    GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    PrintTextRight(id);
}

// What the page remembers on entry: ESC puts it back, Finish part of it.
struct PageEntry {
    double velocity;
    uint32_t pvUnit, cable, pulse, range;
};

void DrawVelocityPage() {
    const FormulaLayout& f = CurrentLayout();
    ClearScreen();
    TextCentredAt(f.title, 160, 10);
    TextEndingAt(f.label, f.labelRight, 60);
    TextCentredAt(Text::WaveVelocityInCable, f.fractionCentre, 53);
    TextCentredAt(f.denominator, f.fractionCentre, 67);
    TextAt(f.unitText, f.unitX, f.unitY);
    DrawFrame(f.frameX, FrameY, f.frameWidth, FrameHeight, 1);
    DrawHLine(f.barX, 65, f.barLength, 1);

    GotoXY(2, 211);
    PrintText(ParamGet(ParamIdCable));
    DrawSoftKey(1, Text::CableLabel);
    TextCentredAt(Text::CalculationBy, 240, 199);
    TextCentredAt(Text::KnownDistance, 240, 211);
    TextEndingAt(Text::ActualValue, 132, ValueY);
    DrawSoftKey(2, Text::EditKey);
    DrawSoftKey(3, Text::Cursor);
    DrawSoftKey(4, Text::CurMar);
}

void DrawValueLine() {
    FillRect(ValueX, ValueY, LcdWidth - ValueX, FontHeight, 0);
    ParamPrintValueById(VelocityParam(), ValueX, ValueY);   // leaves the cursor after the unit
    PrintText(CurrentLimits().text);
}

// PULSE and RANGE back as they were, with the option lists they belong to.
void RestorePulseAndRange(const PageEntry& entry) {
    ParamSet(ParamIdPulse, entry.pulse);
    ParamSet(ParamIdRange, entry.range);
    ParamsInit(false);
}

// Every exit but ESC. A CABLE toggled away and back may have forced PULSE
// and RANGE into the loaded lists; a CABLE really changed changes the time
// base, so the trace no longer fits its distances.
void Finish(const PageEntry& entry) {
    if (ParamGet(ParamIdCable) == entry.cable) RestorePulseAndRange(entry);
    else Traces.traceValid = false;
    // The velocity is no longer the one of a library cable.
    if (char* type = ParamTextBuffer(ParamIdCableType)) type[0] = 0;
    ParamSet(ParamIdCableDiameter, FixedNoValue);
}

void RestoreEntry(const PageEntry& entry) {
    ParamSet(ParamIdPvUnit, entry.pvUnit);
    ParamSet(ParamIdCable, entry.cable);
    StoreVelocity(entry.velocity);
    RestorePulseAndRange(entry);
}

// EDIT: asks again until the value is within the limits. False when the
// entry was cancelled.
bool EditVelocity() {
    for (;;) {
        int32_t typed = EditNumber(NoValue, 1, 0, 9999, ValueX, ValueY);
        if (typed == NoValue) return false;
        double value = typed / 10.0;
        if (value < VelocityMin() || value > VelocityMax()) continue;
        StoreVelocity(value);
        return true;
    }
}

// The keys the page answers; every other key is ignored.
KeyCode WaitForPageKey() {
    for (;;) {
        KeyCode key = GetKey();
        if (key == KeyF1 || key == KeyF2 || key == KeyF3 || key == KeyF4 || key == KeyEnter || key == KeyEsc) return key;
    }
}

double PowerOfTen(uint32_t n) {
    double p = 1;
    for (uint32_t i = 0; i < n; ++i) p *= 10;
    return p;
}

void DrawCalculationPage(bool useMarker) {
    ClearScreen();
    TextCentredAt(Text::CalculationByKnownDistance, 160, 10);   // centred in every language
    TextCentredAt(Text::EnterKnownDistance, 160, 170);
    TextEndingAt(Text::Acceptable, 150, 210);
    TextEndingAt(useMarker ? Text::CursorMarker : Text::DistanceToCursor, 195, 190);
    DrawHLine(0, 32, LcdWidth, 1);
    DrawHLine(0, 162, LcdWidth, 1);
    View.markerShown = useMarker ? 1 : 0;
    DrawDistanceScale();
    ForgetPlotArea();   // ClearScreen has painted over the plot
    RedrawPlot(false);
}

}  // namespace

double CurrentVelocity() { return ParamFixedValue(ParamGet(VelocityParam())) * 0.1; }
double VelocityMin() { return CurrentLimits().min; }
double VelocityMax() { return CurrentLimits().max; }

void StoreVelocity(double value) {
    ParamSet(VelocityParam(), static_cast<uint32_t>(static_cast<int32_t>(std::floor(value * 10 + 0.5))));
    ParamsInit(false);
}

void RunVelocityPage() {
    const PageEntry entry = {CurrentVelocity(), ParamGet(ParamIdPvUnit), ParamGet(ParamIdCable), ParamGet(ParamIdPulse),
                             ParamGet(ParamIdRange)};
    DrawVelocityPage();
    for (;;) {
        DrawValueLine();
        const KeyCode key = WaitForPageKey();
        if (key == KeyF1) {
            ParamSet(ParamIdCable, ParamGet(ParamIdCable) == OptCableLoaded ? OptCableNonLoaded : OptCableLoaded);
            ParamsInit(false);
            DrawVelocityPage();
        } else if (key == KeyF2) {
            if (!EditVelocity()) continue;
            Finish(entry);
            return;
        } else if (key == KeyEsc) {
            RestoreEntry(entry);
            return;
        } else {
            Finish(entry);
            if (key == KeyF3 || key == KeyF4) RunDistanceCalculation(key == KeyF4);
            return;
        }
    }
}

void RunDistanceCalculation(bool useMarker) {
    for (;;) {
        DrawCalculationPage(useMarker);
        int32_t samples = useMarker ? (View.marker > View.cursor ? View.marker - View.cursor : View.cursor - View.marker)
                                    : View.cursor;
        int32_t intervals = View.pointCount > 1 ? View.pointCount - 1 : static_cast<int32_t>(TraceSamples) - 1;
        const float measured = static_cast<float>(samples * WindowDistance() / intervals);
        const double velocity = CurrentVelocity();
        const double lo = VelocityMin() * measured / velocity;
        const double hi = VelocityMax() * measured / velocity;
        const uint32_t decimals = hi < 100 ? 2 : hi < 1000 ? 1 : 0;

        GotoXY(150, 210);
        PrintFiguresF("%7.*f", static_cast<int>(decimals), lo);
        PutString(" ");
        PrintText(Text::To);
        PutString(" ");
        PrintFiguresF("%7.*f", static_cast<int>(decimals), hi);
        PutString(" ");
        PrintText(Text::UnitMetres);

        int32_t typed = EnterKnownDistance(decimals, 200, 190);
        if (typed == KnownDistanceNone) return;
        if (measured == 0) continue;   // no distance, no velocity: ask again
        double known = typed / PowerOfTen(decimals);
        if (known < lo || known > hi) continue;
        double v = velocity * known / measured;
        if (v < VelocityMin() || v > VelocityMax()) continue;
        StoreVelocity(v);
        return;
    }
}

int32_t EnterKnownDistance(uint32_t decimals, int32_t x, int32_t y) {
    constexpr int32_t Most = 99999;
    SetNumericMode(1);
    const int32_t w = static_cast<int32_t>(CharWidth('0'));
    const int32_t n = static_cast<int32_t>(DigitCount(0, Most));
    const int32_t width = n * w + 1;
    InvertRect(x, y, width, FontHeight);
    SetInverseColours();

    DigitEntry entry{};
    int32_t result = KnownDistanceNone;
    for (bool show = true;;) {
        if (show) {
            // Blanked first: a shorter figure leaves the field's last column.
            FillRect(x, y, width, FontHeight, BackgroundColour);
            if (entry.typed) {
                GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                PrintFiguresF("%*.*f", static_cast<int>(n), static_cast<int>(decimals), entry.value / PowerOfTen(decimals));
            }
        }
        BlinkUntilKey(x + (n - 1) * w, y, w, FontHeight);
        KeyCode key = GetKey();
        const DigitKeyResult digit = ApplyDigitKey(entry, key, static_cast<uint32_t>(n - 2));   // a sixth digit is ignored
        show = digit == DigitKeyResult::Changed;
        if (digit != DigitKeyResult::Other) continue;
        if (key == KeyEnter) {
            if (entry.typed) result = entry.value;
            break;
        } else if (key == KeyEsc) {
            break;
        } else {
            show = false;
        }
    }
    InvertRect(x, y, width, FontHeight);
    SetNormalColours();
    SetNumericMode(0);
    if (result == KnownDistanceNone) return result;
    return result < 0 ? 0 : result > Most ? Most : result;
}

uint32_t DigitCount(int32_t min, int32_t max) {
    int64_t a = min < 0 ? -static_cast<int64_t>(min) : min;
    int64_t b = max < 0 ? -static_cast<int64_t>(max) : max;
    int64_t m = a > b ? a : b;
    uint32_t count = 3;
    for (int64_t limit = 10; m >= limit && count < 10; limit *= 10) ++count;
    return count;
}
