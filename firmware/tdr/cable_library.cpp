// The cable library: tables, list screen and taking a cable over.
#include "cable_library.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../keypad/keypad.h"
#include "../menus/paged_list.h"
#include "../params/option_tables.h"
#include "../params/params.h"
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// clang-format off
constexpr auto NonLoadedCables = std::to_array<CableRecord>({
    // name      diameter  V/2    R20    C    Cgnd  insulation
    {"A2YFg",    0.35f,    95.5f, 185,   48,  48,   OptCableInsulationVollPeGefuellt},
    {"A2Y",      0.35f,    100.5f, 185,  44,  48,   OptCableInsulationVollPe},
    {"A2YFg",    0.4f,     93,    138,   49,  48,   OptCableInsulationVollPeGefuellt},
    {"A2Y",      0.4f,     96,    138,   49,  48,   OptCableInsulationVollPe},
    {"APWEL",    0.4f,     112,   138,   40,  48,   OptCableInsulationPapierLagen},
    {"APML",     0.4f,     112,   138,   40,  48,   OptCableInsulationPapierLagen},
    {"APWEB",    0.4f,     105,   138,   40,  48,   OptCableInsulationPapierBuendel},
    {"A02Y",     0.5f,     104.5f, 90,   41,  48,   OptCableInsulationZellPe},
    {"A02YSF",   0.5f,     103.5f, 90,   41,  48,   OptCableInsulationFoamSkinPeGefuellt},
    {"A2YT",     0.6f,     104,   61.5f, 41,  48,   OptCableInsulationVollPeTragseilkabel},
    {"A02YSF",   0.6f,     101,   61.5f, 41,  48,   OptCableInsulationFoamSkinPeGefuellt},
    {"APWEB",    0.6f,     100,   61.5f, 41,  48,   OptCableInsulationPapierBuendel},
    {"APWEL",    0.6f,     102,   61.5f, 37,  48,   OptCableInsulationPapierLagen},
    {"APML",     0.6f,     102,   61.5f, 37,  48,   OptCableInsulationPapierLagen},
    {"A02Y",     0.8f,     103,   33,    41,  48,   OptCableInsulationZellPe},
    {"APWE",     0.8f,     106.5f, 33,   40,  48,   OptCableInsulationPapierLagen},
    {"A02Y",     0.9f,     106,   27.5f, 34,  48,   OptCableInsulationZellPe},
    {"APWE",     1.2f,     105,   20,    40,  48,   OptCableInsulationPapierLagen},
    {},
});
// clang-format on
static_assert(NonLoadedCables.size() == 18 + 1);

// The table holds nothing but its terminator, so CableCount gives 0 and RunCableLibrary shows the
// headings without rows. A cable added here has to stand before the empty record.
constexpr std::array<CableRecord, 1> LoadedCables = {{{}}};

// The non-loaded table has to stay first, because CurrentCableTable falls back on entry 0 when
// CABLE matches neither kind.
constexpr std::array<CableTable, 2> CableTables = {{
    {OptCableNonLoaded, Text::StandardNonLoadedCuCables, NonLoadedCables.data()},
    {OptCableLoaded, Text::StandardLoadedCuCables, LoadedCables.data()},
}};

constexpr int32_t NameX = 10;
constexpr int32_t DiameterX = 100;
constexpr int32_t VelocityX = 220;
constexpr int32_t HeadingY = 41;
constexpr int32_t RowsTop = 55;
constexpr int32_t RowPitch = 11;
constexpr int32_t RowsPerPage = 15;

void MoveTo(int32_t x, int32_t y) { GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

// "[unit]" after a blank.
void PrintUnitInBrackets(TextId unit) {
    PutString(" [");
    PrintText(unit);
    PutString("]");
}

void DrawHeadings(const CableTable& table) {
    ClearScreen();
    MoveTo(160, 10);
    PrintTextCentred(Text::CableLibrary);
    MoveTo(5, 24);
    PrintText(table.title);
    MoveTo(NameX, HeadingY);
    PrintText(Text::Type);
    MoveTo(DiameterX, HeadingY);
    PrintText(Text::Diameter);
    PrintUnitInBrackets(Text::UnitMm);
    MoveTo(VelocityX, HeadingY);
    // The option's value serves as the text id of its name too, so it can be printed directly as
    // the column heading.
    const uint32_t unit = ParamGet(ParamIdPvUnit);
    PrintText(unit);
    if (unit == OptPvUnitVHalf) PrintUnitInBrackets(Text::UnitMPerUs);
}

void DrawRow(const CableRecord& cable, int32_t y) {
    MoveTo(NameX, y);
    // The precision stops the read at the end of the name field, even if all ten characters were
    // used and no zero followed.
    PrintF("%.*s", CableNameLength, cable.name);
    MoveTo(DiameterX, y);
    PrintFiguresF("%6.2f", static_cast<double>(cable.diameter));
    MoveTo(VelocityX, y);
    // VOP in percent of the speed of light, 300 m/us: V/2 x 2 / 3.
    const double half = cable.halfVelocity;
    // The 0.5 mm A02Y with 104.5 m/us shows as 69.7 under VOP; with any other unit the V/2 figure
    // is printed unchanged.
    PrintFiguresF("%6.1f", ParamGet(ParamIdPvUnit) == OptPvUnitVop ? half * 2 / 3 : half);
}

void DrawPage(const CableTable& table, int32_t count, PagedList& list) {
    DrawHeadings(table);
    int32_t shown = 0;
    for (; shown < RowsPerPage && list.first + shown < count; ++shown)
        DrawRow(table.records[list.first + shown], PagedListRowTop(list, shown));
    // Index of the first record after this page, turned into -1 when there is none. With 18
    // cables, a page from record 0 gives 15, which is passed on; a page from record 15 draws three
    // rows and gives 18, which is not.
    const int32_t after = list.first + shown;
    PagedListShowPage(list, shown, after < count ? after : -1);
    PagedListDrawPageKeys(list);
}

// Adding a half before floor rounds to the nearest tenth, so 61.5 becomes 615. The value must not
// be negative, since converting a negative result to unsigned is undefined.
uint32_t RoundedTenths(float value) { return static_cast<uint32_t>(std::floor(value * 10.0 + 0.5)); }

}  // namespace

const CableTable& CurrentCableTable() {
    const uint32_t kind = ParamGet(ParamIdCable);
    for (const CableTable& t : CableTables)
        if (t.cableKind == kind) return t;
    return CableTables[0];
}

// The empty name is the one thing that ends the count, so a table without that last record would
// be read past its end.
int32_t CableCount(const CableTable& table) {
    int32_t n = 0;
    while (table.records[n].name[0] != 0) ++n;
    return n;
}

bool RunCableLibrary() {
    const CableTable& table = CurrentCableTable();
    const int32_t count = CableCount(table);
    // An empty table is dealt with before a list exists, so ENTER cannot hand the terminating
    // record to TakeCable; ESC is the one key that leaves.
    if (count == 0) {
        DrawHeadings(table);
        while (GetKey() != KeyEsc) {
        }
        return false;
    }
    PagedList list = PagedListAt(0, RowsTop, LcdWidth, RowPitch, RowsPerPage);
    DrawPage(table, count, list);
    for (;;) {
        const KeyCode key = GetKey();
        if (key == KeyEnter) {
            // The cursor counts from the top of the page, so first 15 and cursor 2 take record 17,
            // the last non-loaded cable.
            TakeCable(table.records[list.first + list.cursor]);
            return true;
        }
        if (key == KeyEsc) return false;
        switch (PagedListKey(list, key, true)) {
        case PagedListMove::Redraw: DrawPage(table, count, list); break;
        case PagedListMove::Moved: PagedListDrawPageKeys(list); break;
        case PagedListMove::None: break;
        }
    }
}

void TakeCable(const CableRecord& cable) {
    if (char* type = ParamTextBuffer(ParamIdCableType))
        std::snprintf(type, ParamTextCapacity, "%.*s", CableNameLength, cable.name);
    // Stored in hundredths of a millimetre. 0.35f lies slightly below 0.35, so times 100 it is
    // just under 35; the added half makes floor give 35 where plain truncation would give 34.
    ParamSet(ParamIdCableDiameter, static_cast<uint32_t>(std::floor(cable.diameter * 100.0 + 0.5)));
    ParamSet(ParamIdCableResistance20C, RoundedTenths(cable.resistance20));
    ParamSet(ParamIdCableCapacitance, RoundedTenths(cable.capacitance));
    ParamSet(ParamIdCableGndCapac, RoundedTenths(cable.groundCapacitance));
    ParamSet(ParamIdCableInsulation, cable.insulation);
    // Every value of the tables is a whole number of tenths.
    const ParamId half = ParamGet(ParamIdCable) == OptCableLoaded ? ParamIdVHalfLoaded : ParamIdVHalf;
    // The cast truncates, which loses nothing here because each V/2 in the tables is a whole or
    // half number that float holds exactly: 95.5 gives 955. A new value such as 100.1 has no exact
    // float form and would need rounding.
    ParamSet(half, static_cast<uint32_t>(static_cast<int32_t>(cable.halfVelocity * 10.0)));
    // The revalidation derives the other velocities from V/2 only while V/2
    // is the unit; the user's unit comes back afterwards.
    const uint32_t unit = ParamGet(ParamIdPvUnit);
    ParamSet(ParamIdPvUnit, OptPvUnitVHalf);
    // This has to follow the last of the cable's values, so that what is derived from them belongs
    // to the new cable as a whole.
    ParamsInit(false);
    ParamSet(ParamIdPvUnit, unit);
}
