// Reference screens: whole screens, reached by a key script at a fixed clock,
// compared pixel by pixel with the reviewed PNGs in reference/.
//
// On a mismatch the test writes NAME.actual.png, NAME.diff.png (differing
// pixels red over a faded copy of the expected screen) and NAME.expected.png
// into $ZOLMAR_SCREEN_DIFF_DIR, or the test's temporary folder, and names
// them in the failure.
//
// A test never writes a reference. After a deliberate change, look at the
// actual PNG and, if it is right, write the references with
//     ZOLMAR_UPDATE_REFERENCES=1 build/tests/test_screens
// (every screen, or one with --gtest_filter), then look at each one again
// before committing it.
#include "headless.h"
#include "memory_image.h"
#include "png_io.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/params/param_ids.h"
#include "../../firmware/params/params.h"
#include <cstring>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Screen {
    const char* name;         // reference/NAME.png
    uint32_t pcLanguage;      // as the PC locale gives it
    const char* keys;
    // Screens no menu leads to yet: after the keys, open runs as firmware
    // code while openKeys play.
    void (*open)() = nullptr;
    const char* openKeys = "";
    // The memory the run starts with: a memory image below the source
    // folder (nullptr: an empty memory).
    const char* memory = nullptr;
};

// Three stored results, one of them unnamed, listed by the browser.
void OpenResultsBrowser() {
    struct Stored {
        const char* name;
        uint32_t mode;
    };
    for (const Stored& s : {Stored{"PAIR 12", OptModeL1Continuous}, Stored{"", OptModeXtalk}, Stored{"CABLE A2Y", OptModeL1AndL2}}) {
        char* name = ParamTextBuffer(ParamIdResultName);
        std::strncpy(name, s.name, ParamTextCapacity - 1);
        ParamSet(ParamIdMode, s.mode);
        ParamsInit(false);
        StartResult(false);
        SetResultState(ResultSaved);
    }
    ParamSet(ParamIdMode, OptModeL1Continuous);
    ParamRunAction(ParamFind(ParamIdStoredResults));
}

void OpenSaveSetup() {
    ParamTextBuffer(ParamIdSetupName)[0] = 0;
    SaveSetup();
}

// The main menu is up 1.1 s after POWER. UP from its first item wraps round
// to the last: STATUS & OPTIONS (ABOUT), SETTINGS, BATTERY MANAGER, PC
// CONTROL, HELP MENU.
constexpr Screen Screens[] = {
    {"main_menu_en", 0x09, "POWER wait:2000"},
    {"main_menu_de", 0x07, "POWER wait:2000"},
    {"main_menu_ru", 0x19, "POWER wait:2000"},
    {"main_menu_fr", 0x0C, "POWER wait:2000"},
    {"general_settings", 0x09, "POWER wait:2000 UP UP ENTER"},
    {"help_short", 0x09, "POWER wait:2000 UP UP UP UP UP ENTER DOWN DOWN DOWN DOWN DOWN ENTER ENTER"},
    {"about", 0x09, "POWER wait:2000 UP ENTER"},
    {"battery_manager", 0x09, "POWER wait:2000 UP UP UP ENTER"},
    // RCL in the main menu opens the TDR screen's recall page; F4 there the
    // cable library. STO needs a measured trace to offer the waveform.
    {"recall_page_en", 0x09, "POWER wait:2000 RCL wait:500"},
    {"recall_page_de", 0x07, "POWER wait:2000 RCL wait:500"},
    {"recall_page_ru", 0x19, "POWER wait:2000 RCL wait:500"},
    {"recall_page_fr", 0x0C, "POWER wait:2000 RCL wait:500"},
    {"store_page", 0x09, "POWER wait:2000 DOWN DOWN ENTER wait:500 START wait:1000 START wait:300 STO wait:500"},
    {"cable_library_en", 0x09, "POWER wait:2000 RCL F4 wait:500"},
    {"cable_library_de", 0x07, "POWER wait:2000 RCL F4 wait:500"},
    {"cable_library_ru", 0x19, "POWER wait:2000 RCL F4 wait:500"},
    {"cable_library_fr", 0x0C, "POWER wait:2000 RCL F4 wait:500"},
    {"cable_library_last_page", 0x09, "POWER wait:2000 RCL F4 F4 DOWN wait:500"},
    {"stored_results_en", 0x09, "POWER wait:2000", OpenResultsBrowser, "DOWN"},
    {"stored_results_de", 0x07, "POWER wait:2000", OpenResultsBrowser, "DOWN"},
    {"stored_results_ru", 0x19, "POWER wait:2000", OpenResultsBrowser, "DOWN"},
    {"stored_results_fr", 0x0C, "POWER wait:2000", OpenResultsBrowser, "DOWN"},
    {"save_setup_en", 0x09, "POWER wait:2000", OpenSaveSetup, "7 7 wait:800 2"},
    {"save_setup_de", 0x07, "POWER wait:2000", OpenSaveSetup, "7 7 wait:800 2"},
    {"save_setup_ru", 0x19, "POWER wait:2000", OpenSaveSetup, "7 7 wait:800 2"},
    {"save_setup_fr", 0x0C, "POWER wait:2000", OpenSaveSetup, "7 7 wait:800 2"},
    // The comparison modes on the demonstration's memory, measuring against
    // the first reference offered (its good pair, stored in L2 CONTINUOUS).
    {"l1_and_memory_demo", 0x09, "POWER wait:2000 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:500 ENTER wait:500 START wait:1500",
     nullptr, "", "resources/demo-memory.img"},
    {"l1_minus_memory_demo", 0x09,
     "POWER wait:2000 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:500 ENTER wait:500 START wait:1500", nullptr, "",
     "resources/demo-memory.img"},
};

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

std::string ReferencePath(const Screen& screen) {
    return std::string(ZOLMAR_SOURCE_DIR) + "/tests/screens/reference/" + screen.name + ".png";
}

std::string OutputDir() {
    const char* dir = std::getenv("ZOLMAR_SCREEN_DIFF_DIR");
    std::string out = dir && *dir ? dir : ::testing::TempDir();
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

bool UpdatingReferences() {
    const char* v = std::getenv("ZOLMAR_UPDATE_REFERENCES");
    return v && std::string(v) == "1";
}

// Differing pixels red, equal ones a faded grey of the expected picture.
RgbImage DiffImage(const RgbImage& expected, const RgbImage& actual) {
    RgbImage diff = expected;
    for (size_t i = 0; i < diff.rgb.size(); i += 3) {
        bool same = std::equal(&expected.rgb[i], &expected.rgb[i] + 3, &actual.rgb[i]);
        uint8_t grey = static_cast<uint8_t>(160 + (expected.rgb[i] + expected.rgb[i + 1] + expected.rgb[i + 2]) / 12);
        diff.rgb[i] = same ? grey : 255;
        diff.rgb[i + 1] = same ? grey : 0;
        diff.rgb[i + 2] = same ? grey : 0;
    }
    return diff;
}

struct ReferenceScreen : ::testing::TestWithParam<Screen> {};

TEST_P(ReferenceScreen, MatchesTheReviewedPicture) {
    const Screen& screen = GetParam();
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.pcLanguage = screen.pcLanguage;
    std::string error;
    ASSERT_TRUE(ParseScript(screen.keys, config.script, error)) << error;
    if (screen.memory) {
        std::vector<uint8_t> body;
        const std::string image = std::string(ZOLMAR_SOURCE_DIR) + "/" + screen.memory;
        ASSERT_EQ(ReadMemoryImageFile(image, &body, &error), MemoryImageRead::Loaded) << error;
        config.onStart = [body] { ApplyMemoryImageBody(body); };
    }
    HeadlessRun(config);
    if (screen.open) {
        config.script.clear();
        ASSERT_TRUE(ParseScript(screen.openKeys, config.script, error)) << error;
        HeadlessCall(screen.open, config);
    }

    if (UpdatingReferences()) {
        ASSERT_TRUE(WriteLcdPng(ReferencePath(screen), error)) << error;
        GTEST_SKIP() << "wrote " << ReferencePath(screen) << ": look at it before committing it";
    }

    // The actual screen as zolmar-headless --png writes it.
    const std::string base = OutputDir() + "/" + screen.name;
    const std::string actualPath = base + ".actual.png";
    ASSERT_TRUE(WriteLcdPng(actualPath, error)) << error;
    RgbImage actual, expected;
    ASSERT_TRUE(ReadRgbPng(actualPath, actual, error)) << error;
    if (!ReadRgbPng(ReferencePath(screen), expected, error))
        FAIL() << error << "\nactual screen: " << actualPath
               << "\nlook at it; if it is right, write the reference with ZOLMAR_UPDATE_REFERENCES=1";
    ASSERT_EQ(expected.width, actual.width) << ReferencePath(screen);
    ASSERT_EQ(expected.height, actual.height) << ReferencePath(screen);

    size_t differing = 0;
    uint32_t left = actual.width, top = actual.height, right = 0, bottom = 0;
    for (uint32_t y = 0; y < actual.height; ++y) {
        for (uint32_t x = 0; x < actual.width; ++x) {
            size_t i = (static_cast<size_t>(y) * actual.width + x) * 3;
            if (std::equal(&expected.rgb[i], &expected.rgb[i] + 3, &actual.rgb[i])) continue;
            ++differing;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0) {
        std::remove(actualPath.c_str());
        return;
    }
    const std::string diffPath = base + ".diff.png", expectedPath = base + ".expected.png";
    EXPECT_TRUE(WriteRgbPng(diffPath, DiffImage(expected, actual), error)) << error;
    EXPECT_TRUE(WriteRgbPng(expectedPath, expected, error)) << error;
    ADD_FAILURE() << differing << " pixels differ from " << ReferencePath(screen) << ", within x " << left << ".."
                  << right << ", y " << top << ".." << bottom << "\n  actual:   " << actualPath
                  << "\n  diff:     " << diffPath << "\n  expected: " << expectedPath;
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceScreen, ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
