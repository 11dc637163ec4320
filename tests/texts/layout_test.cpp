// The texts fit the places the screens give them, in every language, with
// the real fonts: soft-key labels, form and menu columns, the TDR and
// velocity screens, and every rich text (help pages, message bodies, the
// main-menu captions) laid out by the renderer above the soft-key bars,
// clear of its pictures and without losing a character.
#include "headless.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/pictures.h"
#include "../../firmware/display/rich_text.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/display/texts/text_data.h"
#include "../../firmware/params/option_tables.h"
#include "support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The values are the names in the language table, which are themselves text ids. A test selects
// one by storing it in the fixture's language member.
const std::vector<int32_t> Selectable = support::AllLanguages();
// First pixel row of the soft-key bars. A text's bottom edge is y + h, one row past its last, so
// it may equal 227 but not exceed it.
constexpr int32_t SoftKeyTop = 227;

// CurrentLanguage points at the fixture's own member, so a test switches language by plain
// assignment, and the next width, lookup or rendering follows it. The member dies with the
// fixture, which is why TearDown resets the text table before that happens.
struct Layout : ::testing::Test {
    int32_t language = int32_t(LanguageTable[0].name);
    void SetUp() override {
        // The reset comes first so that state left by an earlier test is gone before the display
        // is set up and the language pointer is placed.
        HeadlessResetForNewRun(HeadlessConfig{});
        InitDisplay();
        CurrentLanguage = &language;
    }
    void TearDown() override { TextTableResetForNewRun(); }
};

// One spot on a screen and the texts that can appear there. The width limit is inclusive and
// covers text and suffix together. Rows without a suffix get the empty default, which adds no
// characters to the measured text.
struct Place {
    const char* what;
    uint32_t font;
    int32_t maxWidth;            // pixels
    std::vector<TextId> ids;
    const char* suffix = "";     // printed right after the text
};

// Most limits follow from the coordinates in the description: a menu item at x 125 may take 194
// pixels and so ends by 319, and the V/2 bar from 40 to 280 is 241 pixels wide. The VOP bar is not
// symmetric about 160. It reaches 125 pixels to the left but only 117 to the right, so its limit
// is 236 and not its full 243. A text shown in several places is listed in several rows, as
// EnterKnownDistance is with 318 and 214, and must meet the tightest. When a screen coordinate
// moves, its row here must move too.
const Place Places[] = {
    {"soft-key label", 2, 77,
     {Text::Meas, Text::Start, Text::Pulse, Text::Gain, Text::VHalf, Text::Zoom, Text::Vop, Text::VopLoaded,
         Text::VHalfLoaded, Text::Edit, Text::User, Text::Std, Text::Abort, Text::Initial, Text::Skip, Text::Regen,
         Text::Cursor, Text::CurMar, Text::CableLabel, Text::EditKey, Text::Waveform, Text::SaveSetup, Text::Delete,
         Text::Empty, Text::Setup, Text::Yes, Text::No, Text::Save, Text::Cancel, Text::Ok, Text::PgUp, Text::PgDn,
         Text::SignToggle}},
    {"form label before the value column at 170", 2, 158,
     {Text::MeasuringMode, Text::PvUnit, Text::SetupType, Text::CableType, Text::CableDiameter, Text::CableResistance,
         Text::CableTemperature, Text::CableLength, Text::CableCapacitance, Text::CableGndCapac,
         Text::CableResistance20C, Text::CableConductor, Text::CableInsulation, Text::UseTavil, Text::Z,
         Text::Upgrade, Text::DateTime, Text::OperatorsName, Text::KeyBeep, Text::SaveWarning, Text::PowerOffTime,
         Text::LightOffTime, Text::LowBattBeep, Text::LoadFactoryDefaults, Text::Language, Text::Time,
         Text::ResultName, Text::SetupName, Text::StartTime, Text::Duration, Text::SerialNumber,
         Text::SoftwareVersion, Text::SlaveSerialNum, Text::SlaveSwVersion, Text::ServiceFunction, Text::SlaveType,
         Text::ActiveBridge}},
    {"ABOUT label before the value column at 180", 2, 168, {Text::DeviceType, Text::AboutSoftwareVersion,
        Text::CalibrationDate, Text::AboutSerialNumber, Text::InternalId, Text::CpuCardNumber, Text::IfCardNumber,
        Text::ChargerVersion, Text::BootVersion}},
    {"main-menu item at x 125", 2, 194, {Text::ModeL1Continuous, Text::ModeL1LongTime, Text::ModeXtalk,
        Text::ModeL1AndMemory, Text::ModeL1MinusMemory, Text::ModeL2Continuous, Text::ModeL2LongTime,
        Text::ModeL1AndL2, Text::ModeL1MinusL2, Text::ModeL1Individual, Text::ModeL2Individual, Text::HelpMenu,
        Text::Settings, Text::BatteryManagerItem, Text::StatusAndOptions, Text::PcControl}},
    {"main-menu cable kind from x 2, left of the bar at 120", 2, 117, {Text::CableLoaded, Text::CableNonLoaded}},
    {"help-menu item at x 90", 2, 229,
     {Text::BatteryManagerItem, Text::SinglePairTest, Text::XtalkLocation, Text::TypicalWaveforms,
         Text::PropagationVelocity, Text::Short, Text::Open, Text::Mismatch, Text::SplitAndResplit, Text::Joints,
         Text::Tapping, Text::Loadcoil, Text::OpenSheath, Text::WetSection, Text::CapacitanceNetwork,
         Text::PairComparison, Text::ComparisonToMemory, Text::LooseContact, Text::PcControl}},
    {"option in the value column", 2, 148,
     {Text::MeasuringModeTdr, Text::MeasuringModeDcVoltage, Text::MeasuringModeAcVoltage,
         Text::MeasuringModeLoopResistance, Text::MeasuringModeInsulation, Text::MeasuringModeCapacitance,
         Text::MeasuringModeResistiveBalance, Text::MeasuringModeCapacitiveBalance, Text::MeasuringModeRfl3Wire,
         Text::MeasuringModeRfl4Wire, Text::MeasuringModeRflSeparatePair, Text::MeasuringModeOpenLocation,
         Text::MeasuringModeLongitudinalBalance, Text::MeasuringModeNoise, Text::MeasuringModePowerInfluence,
         Text::MeasuringModeSignalLevel, Text::MeasuringModeAttenuation, Text::MeasuringModeReturnLoss,
         Text::MeasuringModeImpedance, Text::MeasuringModeLoadCoilDetection, Text::MeasuringModeSpectrum,
         Text::MeasuringModeDcCurrent, Text::MeasuringModeToneGenerator, Text::MeasuringModeAutoTest,
         Text::MeasuringModePairIdentification, Text::MeasuringModeDataTransfer, Text::SlaveTypeNone,
         Text::ModeL1Continuous, Text::ModeL1LongTime, Text::ModeXtalk, Text::ModeL1AndMemory,
         Text::ModeL1MinusMemory, Text::ModeL2Continuous, Text::ModeL2LongTime, Text::ModeL1AndL2,
         Text::ModeL1MinusL2, Text::ModeL1Individual, Text::ModeL2Individual, Text::CableLoaded, Text::CableNonLoaded,
         Text::SetupTypeSetup, Text::SetupTypePropVelocity, Text::SetupTypeCable, Text::Off,
         Text::CableInsulationPaper, Text::OffTimeOff, Text::LanguageEnglish, Text::LanguageRussian,
         Text::LanguageGerman, Text::LanguageFrench, Text::MeasuringModeSoakTest, Text::ActiveBridgeNoiseProtected,
         Text::ActiveBridgeHighSensitivity, Text::MeasuringModeBridge, Text::MeasuringModeRflKnownLength,
         Text::MeasuringModeRflHighResistance}},
    {"centred title or line", 2, 318,
     {Text::BatteryOrChargerError, Text::BatteryNotPresent, Text::ThereIsNoBattery, Text::InThisInstrument,
         Text::PressAnyKey, Text::BatteryLevelUnknown, Text::ABatteryInitialization, Text::InitProcessRecommended,
         Text::BatteryLevelUnknownRegen, Text::ABatteryRegenerationProcess, Text::IncludingDischargingAndCharging,
         Text::RegenIsRecommended, Text::BatteryInitInProgress, Text::WillBeFastCharged, Text::AndSwitchedOff,
         Text::ChargingTimeMax, Text::BatteryInitInterrupted, Text::RegenerationInProgress, Text::WillBeDischarged,
         Text::PleaseWait, Text::DoNotDisconnectAdapter, Text::RegenerationInProgressCharging,
         Text::WillBeFastChargedRegen, Text::AndSwitchedOffRegen, Text::ToCheckBatteryLevel,
         Text::TurnOnTheInstrument, Text::BatteryInitInProgressCharging, Text::FastChargingInProgress,
         Text::WillBeSwitchedOff, Text::ToCheckBatteryLevelFast, Text::TurnOnTheInstrumentFast,
         Text::BatteryManagerTitle, Text::ChargingVoltageMissing, Text::CheckTheMainsAdapter,
         Text::BatteryManagerHelpTitle, Text::UnderConstruction, Text::CableLibrary, Text::HalfPropagationVelocity,
         Text::EnterKnownDistance, Text::VelocityOfPropagation, Text::StoreToMemory, Text::RecallFromMemory,
         Text::MainMenu, Text::GeneralSettings, Text::LoadFactoryDefaults, Text::StoredResults, Text::StoredSetups,
         Text::SaveResult, Text::SaveSetupTitle, Text::BatteryManager, Text::ResultMemoryFull, Text::SetupMemoryFull,
         Text::About, Text::SoftwareError}},
    {"browser title and cable-table title", 2, 314, {Text::StoredWaveforms, Text::StoredVHalfValues,
        Text::StoredVopValues, Text::StandardNonLoadedCuCables, Text::StandardLoadedCuCables}},
    {"title at x 50", 2, 269, {Text::CalculationByKnownDistance}},
    {"RANGE label right of the overview box", 2, 55, {Text::Range}, ":"},
    {"SMOOTH label right of the overview box", 2, 63, {Text::Smooth}, ":"},
    {"read-out label between 204 and 268", 2, 62, {Text::CursorReadout, Text::MarkerReadout, Text::CurMarReadout}},
    {"measuring status", 2, 120, {Text::MeasStatus, Text::ReadyStatus, Text::Memory}},
    {"battery screen label at x 100 before the level", 2, 180, {Text::BatteryLevel, Text::ChargingMode,
        Text::FastCharging, Text::Regenerating}},
    // The velocity formulas: labels end at x 38 (V/2) and 32 (VOP) inside
    // the frames starting at x 8 and 2; the V/2 bar is x 40..280 under text
    // centred at 160, the VOP bar x 35..277 under text centred at 160; the
    // units start at 284 and 280 and stop before the frame's edge at 317.
    {"V/2 label inside the formula frame", 2, 29, {Text::VHalfEquals}},
    {"VOP label inside the formula frame", 2, 29, {Text::VopEquals}},
    {"numerator over the V/2 fraction bar", 2, 241, {Text::WaveVelocityInCable}},
    {"numerator and denominator at the VOP fraction bar", 2, 236, {Text::WaveVelocityInCable,
        Text::LightVelocityInSpace}},
    {"unit right of the V/2 fraction", 2, 32, {Text::FormulaMPerUs}},
    {"factor right of the VOP fraction", 2, 35, {Text::Times100Percent}},
    {"line centred between the distance-scale values", 2, 214, {Text::EnterKnownDistance}},
    // The TDR fields edited in place: every option inside its highlight.
    {"ZOOM value", 2, 46, {Text::Zoom2x5, Text::Zoom5x, Text::Off}},
    {"GAIN value", 2, 35, {Text::Gain6dB, Text::Gain0dB, Text::Gain30dB, Text::Gain60dB, Text::Gain12dB,
        Text::Gain18dB, Text::Gain24dB, Text::Gain36dB, Text::Gain42dB, Text::Gain48dB, Text::Gain54dB,
        Text::Gain66dB, Text::Gain72dB, Text::Gain78dB, Text::Gain84dB, Text::Gain90dB}},
    {"PULSE value", 2, 46, {Text::Pulse10ns, Text::Pulse100ns, Text::Pulse1us, Text::Pulse330us, Text::Pulse6ns,
        Text::Pulse30ns, Text::Pulse60ns, Text::Pulse300ns, Text::Pulse600ns, Text::Pulse3us, Text::Pulse6us,
        Text::Pulse3ns}},
    {"RANGE value", 2, 50, {Text::Range16m, Text::Range32m, Text::Range64m, Text::Range160m, Text::Range320m,
        Text::Range640m, Text::Range1600m, Text::Range3200m, Text::Range6400m, Text::Range16000m, Text::Range32000m}},
    {"SMOOTH value", 2, 46, {Text::Off, Text::Smooth1, Text::Smooth2, Text::Smooth3, Text::Smooth4, Text::Smooth5,
        Text::Smooth6, Text::Smooth7, Text::Smooth8, Text::Smooth9, Text::Smooth10}},
    {"caption over F3 and F4", 2, 158, {Text::CalculationBy, Text::KnownDistance}},
    {"label ending at x 132", 2, 130, {Text::ActualValue}},
    {"label ending at x 150", 2, 148, {Text::Acceptable}},
    {"label ending at x 195", 2, 193, {Text::CursorMarker, Text::DistanceToCursor}},
    {"caption inside the USER STORED bracket", 2, 95, {Text::UserStored}},
    {"caption over F4", 2, 77, {Text::Standard}},
    {"invalid-time notice over a date field", 2, 148, {Text::InvalidTime}},
    {"self-test line at x 10", 2, 308, {Text::SelfTest, Text::CpuOk, Text::MemoryOk}},
    {"cable-library column heading", 2, 88, {Text::Type}},
    {"browser heading before the column at 140", 2, 138, {Text::ResultName, Text::SetupName}},
    {"browser heading between 140 and 222", 2, 80, {Text::Mode, Text::Cable}},
    {"browser heading from 222", 2, 97, {Text::Time, Text::StartTime}},
};

TEST_F(Layout, OneLineTextsFitTheirPlaces) {
    for (const Place& place : Places) {
        // Widths are measured in the selected font, so it has to be set before the texts of this
        // place are measured.
        SelectFont(place.font);
        for (int32_t lang : Selectable) {
            // TextWidth takes an id and looks the text up in the current language, so this
            // assignment must come before the measuring loop.
            language = lang;
            for (TextId id : place.ids) {
                // The suffix is printed directly after the text and shares its room: for RANGE,
                // the word and its colon together may take 55 pixels.
                const uint32_t width = TextWidth(id) + StringWidth(place.suffix);
                EXPECT_LE(int32_t(width), place.maxWidth)
                    << "text " << id << " in " << lang << " (" << place.what << "): \""
                    << CodePageToUtf8(TextPointer(id), LanguageSlot()) << "\"";
            }
        }
    }
}

// The TDR screen's mode line from x 5: "MODE: " and the mode, and with a
// recalled or reference waveform "  NAME: " and a RESULT NAME of its full 15
// characters.
TEST_F(Layout, TdrModeLineHoldsAResultName) {
    // The fixture does not choose a font, so the test selects the one it measures with.
    SelectFont(2);
    // Fifteen times W, a wide letter in proportional fonts, stands for a name that fills its
    // field.
    const uint32_t name = StringWidth("WWWWWWWWWWWWWWW");
    for (int32_t lang : Selectable) {
        language = lang;
        for (const MeasuringModeRow& row : MeasuringModeTable) {
            const TextId mode = row.option;
            // A nonzero titleSecond means the line is put together from the L1 prefix and a second
            // text instead of the option's own text. The width has to be added up the same way,
            // because the two forms can differ in length.
            const uint32_t shown = row.titleSecond != 0 ? TextWidth(Text::L1AndPrefix) + TextWidth(row.titleSecond) : TextWidth(mode);
            const uint32_t width = TextWidth(Text::Mode) + StringWidth(": ") + shown + StringWidth("  ") + TextWidth(Text::Name) +
                                   StringWidth(": ") + name;
            // The line starts at x 5 on a screen 320 pixels wide, which leaves 315 for the label,
            // mode, separators and name together.
            EXPECT_LE(5 + int32_t(width), 320) << "mode " << mode << " in " << lang;
        }
    }
}

// Checks the two status-line items that depend on the language, the battery label with its level
// and the memory figure, against the space between their fixed x positions.
TEST_F(Layout, StatusLineFitsFontZero) {
    SelectFont(0);
    for (int32_t lang : Selectable) {
        language = lang;
        // "Batt:" at 225, then the level, up to the memory figure at 275 (or
        // no wider than the English, which the layout takes as given).
        language = int32_t(LanguageTable[0].name);
        // The English width has to be taken while English is the current language, so the language
        // is switched before this line and switched back after it. Without the switch back, the
        // checks below would measure English in each round.
        const int32_t english = int32_t(TextWidth(Text::BatteryLabel));
        language = lang;
        // From 225 to 275 there are 50 pixels. If the English label with the level is already
        // wider than that, its width becomes the limit, so a translation may be as wide as the
        // English but no wider. The level is measured as \">95%\".
        EXPECT_LE(int32_t(TextWidth(Text::BatteryLabel) + StringWidth(">95%")), std::max(50, english + int32_t(StringWidth(">95%"))))
            << lang;
        // The memory text is a printf format, so it is copied out and filled in before it is
        // measured. GetText gets the buffer size and cuts a longer format to 15 characters and a
        // terminator.
        char format[16], line[32];
        GetText(format, sizeof format, Text::MemoryUsage);
        // The conversion in the text is for a long, hence 100L. A value of 100 fills its three
        // digits, the widest a percentage gets.
        std::snprintf(line, sizeof line, format, 100L);
        // The figure starts at x 275, which leaves 45 pixels to the right edge at 320.
        EXPECT_LE(int32_t(StringWidth(line)), 45) << lang << ": " << line;
        // The Latin set of font 0 is not in Windows-1252 order above 127.
        if (LanguageOfSlot(LanguageSlot()).codePage != CodePage::Cyrillic) {
            // Outside the Cyrillic code page only bytes below 128 are accepted here. The cast
            // matters: where char is signed, a byte such as 0xC4 would be negative and pass the
            // comparison.
            for (TextId id : {Text::BatteryLabel, Text::MemoryUsage})
                for (const char* p = TextPointer(id); *p; ++p) EXPECT_LT(uint8_t(*p), 128) << id << " in " << lang;
        }
    }
}

// Bytes the renderer prints as glyphs: words and aligned lines, without the
// layout codes, their arguments and the spaces.
size_t PrintedBytes(const char* t) {
    // Walks the text as a small parser. For \"\\v010\\t090BATTERY MANAGER\\n\" it skips \\v with
    // its three digits and the tab with its three digits, counts 14 letters, and ignores the space
    // and the newline. The result is compared with the nonblank bytes the renderer recorded, so a
    // layout code added to the renderer needs a branch here as well.
    size_t n = 0;
    // The loop header does not advance i. The code byte is consumed on the next line, and each
    // branch then steps over its own arguments.
    for (size_t i = 0; t[i];) {
        const auto c = uint8_t(t[i++]);
        if (c == 8) {
            // A picture command has three fields, two ended by commas and the last by a semicolon,
            // as in \"\\b111,5,20;\". Nothing in it is counted.
            int fields = 0, wanted = 3;
            while (fields < wanted && t[i]) {
                const char term = fields + 1 == wanted ? ';' : ',';
                std::string field;
                while (t[i]) {
                    const char ch = t[i++];
                    if (ch == term) break;
                    field += ch;
                    // A field also ends after seven characters without a terminator, and the
                    // character after it then starts the next field.
                    if (field.size() == 7) break;
                }
                // A first field of xln or yln marks a command with four fields. Raising wanted
                // here moves the semicolon from the third field to the fourth, so the last
                // argument is not counted as text.
                if (fields == 0 && (field == "xln" || field == "yln")) wanted = 4;
                ++fields;
            }
        } else if (c == 9) {
            // The test of t[i] comes first because strchr also finds the terminating zero of its
            // search string, and a tab at the end of the text would then be taken for an alignment
            // code.
            if (t[i] && std::strchr("cClL", t[i])) {
                // The lower-case letters carry a three-character column, the capitals none. In
                // \"\\tc160AB C\\n\" the c and 160 are skipped and three bytes are counted, while
                // in \"\\tCAB C\\n\" counting starts right after the C.
                const bool column = t[i] == 'c' || t[i] == 'l';
                size_t start = i + 1 + (column ? 3 : 0);
                i = start;
                // The aligned text runs to the end of its line. The newline itself is left for the
                // outer loop, which passes over it as byte 10.
                while (t[i] && t[i] != '\n') {
                    if (t[i] != ' ') ++n;
                    ++i;
                }
            } else {
                // A tab without an alignment letter is followed by a three-character column. Here
                // and in the branches below, the test of t[i] stops a cut-off code from running
                // past the end of the text.
                for (int k = 0; k < 3 && t[i]; ++k) ++i;
            }
        } else if (c == 11 || c == 13) {
            for (int k = 0; k < 3 && t[i]; ++k) ++i;
        } else if (c == 12) {
            if (t[i]) ++i;
        } else if (c != 10 && c != 32) {
            // Bytes below 32 that are not layout codes count as well, as do those above 127. The
            // texts use one byte per character, so bytes and characters agree.
            ++n;
        }
    }
    return n;
}

// Pixels, with the right and bottom edges x + w and y + h just outside the rectangle.
struct Rect { int32_t x, y, w, h; };

// Finds the room taken by the pictures a text places, by reading its picture commands rather than
// the screen.
std::vector<Rect> Pictures(const char* t) {
    std::vector<Rect> out;
    for (const char* p = std::strchr(t, '\b'); p; p = std::strchr(p + 1, '\b')) {
        unsigned id = 0, a = 0, b = 0;
        // Line commands start with xln or yln, which %u does not accept, so they give fewer than
        // three values and are skipped.
        if (std::sscanf(p + 1, "%u,%u,%u;", &id, &a, &b) != 3) continue;
        const uint8_t* image = FindImage(id);
        if (!image) continue;
        // The horizontal argument counts steps of 8 pixels, the vertical one single pixels:
        // \"\\b111,5,20;\" puts the picture at x 40, y 20. An image starts with its width and
        // height as 16-bit values, low byte first, so the bytes 44 and 1 mean 300.
        out.push_back({int32_t(a * 8), int32_t(b), image[0] | image[1] << 8, image[2] | image[3] << 8});
    }
    return out;
}

// Touching edges do not overlap: a picture at x 40 that is 100 wide ends at 140, and a text
// starting at 140 is clear of it.
bool Overlap(const Rect& r, const ScreenTextEntry& e) {
    return e.x < r.x + r.w && r.x < e.x + e.w && e.y < r.y + r.h && r.y < e.y + e.h;
}

// Picks out the texts that contain a layout code, using the language current at the call. The
// screen test calls it once, before its language loop, so the same ids are rendered in each
// language.
std::vector<TextId> RichTexts() {
    std::vector<TextId> ids;
    for (TextId id = 0; id < TextRange2First + TextRange2Count; ++id) {
        // The loop runs straight through the gaps between the id ranges, and this skips the ids
        // that lie in them.
        if (!TextIdExists(id)) continue;
        if (std::strpbrk(TextPointer(id), "\t\n\v\r")) ids.push_back(id);
    }
    return ids;
}

// Message bodies without layout codes are rich texts all the same.
constexpr TextId PlainMessageBodies[] = {Text::LanguageHelp, Text::BatteryManagerHelp, Text::DeleteSomeSetups,
                                          Text::PcControlHelp, Text::LightOffTimeHelp, Text::LoadDemoResultsHelp,
                                          Text::AboutHelp};

// Renders each rich text in each language and checks the recorded entries, not the pixels: an
// entry must end above the soft keys, stay off the pictures unless it is a picture label, and the
// nonblank bytes must add up to what the text contains.
TEST_F(Layout, RichTextsStayOnTheScreen) {
    std::vector<TextId> ids = RichTexts();
    ids.insert(ids.end(), std::begin(PlainMessageBodies), std::end(PlainMessageBodies));
    // Guards against a pass on an almost empty list, should the search for layout codes stop
    // finding texts.
    ASSERT_GE(ids.size(), 40u);
    for (int32_t lang : Selectable) {
        language = lang;
        for (TextId id : ids) {
            ClearScreen();
            // The record of printed text is cleared along with the screen, since entries from the
            // previous text would otherwise be counted with this one.
            ScreenTextClear();
            RenderRichText(id);
            const std::string name = "text " + std::to_string(id) + " in " + std::to_string(lang);
            const std::vector<Rect> pictures = Pictures(TextPointer(id));
            size_t printed = 0, labels = 0;
            for (size_t i = 0; i < ScreenTextCount(); ++i) {
                const ScreenTextEntry& e = ScreenTextAt(i);
                size_t bytes = 0;
                // Spaces are left out because PrintedBytes leaves them out too; the two counts are
                // only comparable that way.
                for (char b : e.bytes) bytes += b != ' ';
                if (e.bytes.find_first_not_of(' ') == std::string::npos) continue;
                const std::string word = CodePageToUtf8(e.bytes, LanguageSlot());
                EXPECT_LE(e.y + e.h, SoftKeyTop) << name << ": \"" << word << "\" runs into the soft keys";
                // A picture's own labels stand on it (PictureLabelsFitTheirRoom).
                const bool label = e.font == Font6x9 && std::any_of(pictures.begin(), pictures.end(),
                                                                    [&](const Rect& r) { return Overlap(r, e); });
                (label ? labels : printed) += bytes;
                // Labels are expected to overlap their picture, so they skip the overlap check.
                // Their bytes are summed apart because they come from the picture's label list and
                // not from the text.
                if (label) continue;
                for (const Rect& r : pictures)
                    EXPECT_FALSE(Overlap(r, e)) << name << ": \"" << word << "\" lies on the picture";
            }
            // Equality catches both directions: a smaller sum means dropped characters, a larger
            // one characters printed twice. A body word in the label font that lay on a picture
            // would be counted as a label and show up here as missing.
            EXPECT_EQ(printed, PrintedBytes(TextPointer(id))) << name << ": characters dropped or covered";
            // Holds both ways: a text with pictures must yield at least one label, and a text
            // without pictures none.
            EXPECT_EQ(labels > 0, !pictures.empty()) << name << ": its picture without labels";
        }
    }
}

// Every help picture leaves room for its labels: in every language each
// label lies inside its picture, in cells where the picture has no ink, and
// apart from the picture's other labels.
TEST_F(Layout, PictureLabelsFitTheirRoom) {
    // A row with id 0 ends the table.
    for (const ImageTableEntry* picture = ImageTable; picture->id != 0; ++picture) {
        const Rect frame{0, 0, picture->image[0] | picture->image[1] << 8, picture->image[2] | picture->image[3] << 8};
        ClearScreen();
        // Drawn at the origin, so screen coordinates are also coordinates within the picture.
        DrawImage(picture->image, 0, 0);
        // The set pixels are saved before any label is drawn, since the label run below clears the
        // screen and draws picture and labels together. Pixel x, y is stored at y * width + x.
        std::vector<bool> ink(size_t(frame.w * frame.h));
        for (int32_t y = 0; y < frame.h; ++y)
            for (int32_t x = 0; x < frame.w; ++x) ink[size_t(y * frame.w + x)] = GetPixel(x, y) != 0;
        size_t expected = 0;
        // The label list also ends with a zero row. The sum is the number of labels belonging to
        // this picture and is the same for each language.
        for (const PictureLabel* l = PictureLabels; l->picture != 0; ++l) expected += l->picture == picture->id;
        for (int32_t lang : Selectable) {
            language = lang;
            ClearScreen();
            ScreenTextClear();
            // Builds a text that is nothing but a picture command, such as \"\\b101,0,0;\", so
            // that the renderer places the labels itself, at the same origin as the saved pixels.
            const std::string command = "\b" + std::to_string(picture->id) + ",0,0;";
            RenderRichTextBytes(command.c_str());
            const std::string name = "picture " + std::to_string(picture->id) + " in " + std::to_string(lang);
            std::vector<ScreenTextEntry> labels;
            for (size_t i = 0; i < ScreenTextCount(); ++i)
                if (!ScreenTextAt(i).bytes.empty()) labels.push_back(ScreenTextAt(i));
            EXPECT_EQ(labels.size(), expected) << name;
            for (size_t i = 0; i < labels.size(); ++i) {
                const ScreenTextEntry& e = labels[i];
                const std::string word = name + ": \"" + CodePageToUtf8(e.bytes, LanguageSlot()) + "\"";
                EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.x + e.w <= frame.w && e.y + e.h <= frame.h) << word << " leaves its picture";
                int32_t covered = 0;
                // The label's box is clipped to the picture first. The check above reports a label
                // that sticks out but does not stop the test, and without clipping the index would
                // leave the ink array or land in a neighbouring row.
                for (int32_t y = std::max(e.y, 0); y < std::min(e.y + e.h, frame.h); ++y)
                    for (int32_t x = std::max(e.x, 0); x < std::min(e.x + e.w, frame.w); ++x)
                        covered += ink[size_t(y * frame.w + x)];
                EXPECT_EQ(covered, 0) << word << " covers the drawing";
                // Starting at i + 1 compares each pair of labels once and never a label with
                // itself.
                for (size_t j = i + 1; j < labels.size(); ++j) {
                    const ScreenTextEntry& o = labels[j];
                    EXPECT_FALSE(e.x < o.x + o.w && o.x < e.x + e.w && e.y < o.y + o.h && o.y < e.y + e.h)
                        << word << " meets \"" << CodePageToUtf8(o.bytes, LanguageSlot()) << "\"";
                }
            }
        }
    }
}

// The captions are right-aligned against the vertical bars, so a longer translation grows to the
// left. The test fixes the right edge, limits the left one and checks the bars themselves.
TEST_F(Layout, MainMenuCaptionsEndAtTheirBars) {
    for (int32_t lang : Selectable) {
        language = lang;
        ClearScreen();
        ScreenTextClear();
        RenderRichText(Text::MainMenuLayout);
        // A wrong count ends the test at once, as the remaining checks assume the menu's seven
        // captions.
        ASSERT_EQ(ScreenTextCount(), 7u) << lang;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            EXPECT_GT(e.x, 0) << lang << ": " << CodePageToUtf8(e.bytes, LanguageSlot());
            // The edge 115 is exclusive: the last caption pixel is at 114 at most, and five
            // columns stay free before the bar at 120.
            EXPECT_EQ(e.x + e.w, 115) << lang << ": " << CodePageToUtf8(e.bytes, LanguageSlot());
        }
        for (int32_t y = 27; y <= 221; ++y) {
            // Four bars, rows 27 to 95, 101 to 133, 139 to 159 and 165 to 221, with gaps of five
            // rows between them. Rows in the gaps must be blank, so a bar that is too long fails
            // as well as one that is too short.
            const bool bar = (y <= 95) || (y >= 101 && y <= 133) || (y >= 139 && y <= 159) || y >= 165;
            EXPECT_EQ(GetPixel(120, y), bar ? 1u : 0u) << y;
            EXPECT_EQ(GetPixel(121, y), bar ? 1u : 0u) << y;
        }
    }
}

}  // namespace
