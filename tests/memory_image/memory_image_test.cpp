// Memory images: what an image holds, the warm start it gives, every
// refusal of the reader, writes cut off half-way, and the --memory option.
#include "../menu_tree/scenario.h"
#include "memory_image.h"
#include "file_lock.h"
#include "../support/memory_image_layouts.h"
#include "../headless/run_tool.h"
#include "../../firmware/firmware.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/params/params.h"
#include "../../firmware/retained_state.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The settings form from the main menu, LANGUAGE's list, FRENCH, and back.
const std::string ChooseFrench = "UP UP ENTER wait:300" + Repeat("DOWN", 5) + "ENTER wait:300" + Repeat("DOWN", 3) +
                                 "ENTER wait:300 ESC wait:300 ";

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Where a section's bytes start in a body.
size_t SectionOffset(const Bytes& body, const char* name) {
    size_t at = 0;
    while (at + MemoryImageNameBytes + 4 <= body.size()) {
        const size_t size = body[at + 24] | body[at + 25] << 8 | body[at + 26] << 16 | size_t{body[at + 27]} << 24;
        if (std::strncmp(reinterpret_cast<const char*>(&body[at]), name, MemoryImageNameBytes) == 0) return at + 28;
        at += 28 + size;
    }
    ADD_FAILURE() << "no section " << name;
    return 0;
}

// The header's CRC made to match it again, after a change a test made on
// purpose.
void Reheader(Bytes& image) {
    Put32(image, 24, MemoryImageCrc32(std::span<const uint8_t>(image.data(), 24)));
}

Bytes BodyOf(const Bytes& image) {
    Bytes body;
    std::string error;
    EXPECT_TRUE(CheckMemoryImage(image, &body, &error)) << error;
    return body;
}

void Apply(const Bytes& image) {
    Bytes body;
    std::string error;
    ASSERT_TRUE(CheckMemoryImage(image, &body, &error)) << error;
    ApplyMemoryImageBody(body);
}

Bytes Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void Spit(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An empty folder of the test's own.
std::string Folder() {
    std::string dir = ::testing::TempDir() + "/memory_image_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir + "'").c_str());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Twenty setups and a hundred results, made with the memory's own operations
// on a store set up by a power-on: setup i is named "SETUP i" and holds a
// CABLE TEMPERATURE of -i degrees; result r holds one trace chunk of its own.
void FillTheMemory() {
    HeadlessResetForNewRun({});
    ParamsInit(false);
    CheckSetupMemory();
    for (int32_t i = 0; i < SetupSlotCount; ++i) {
        std::snprintf(ParamTextBuffer(ParamIdSetupName), ParamTextCapacity, "SETUP %d", i);
        ParamSet(ParamIdCableTemperature, static_cast<uint32_t>(-10 * i));
        WriteSetup(i);
        SetupCount = i + 1;
    }
    for (int32_t r = 0; r < ResultEntryCount; ++r) {
        ASSERT_EQ(StartResult(false), StartStarted) << r;
        std::array<uint16_t, 40> chunk{};
        chunk[0] = chunk.size();
        chunk[1] = TagTrace;
        for (size_t w = 2; w < chunk.size(); ++w) chunk[w] = static_cast<uint16_t>(r * 1000 + w);
        ASSERT_TRUE(AppendChunk(chunk.data())) << r;
        SetResultState(ResultSaved);
    }
}

TEST(MemoryImage, TwentySetupsAndAHundredResultsComeBackAfterTheWarmStart) {
    FillTheMemory();
    const Bytes image = EncodeMemoryImage();
    const auto directory = ResultDirectory;
    const std::vector<uint16_t> words(NvStore.begin() + ResultAreaStart, NvStore.begin() + directory[99].end);

    Scenario s;
    s.config.onStart = [&] { Apply(image); };
    s.Run(PowerOn);
    EXPECT_EQ(s.End().Title(), TextIn(OptLanguageEnglish, Text::MainMenu));
    const int32_t percent = static_cast<int32_t>(ResultFreeWords() * 100 / ResultAreaWords);
    char mem[16];
    std::snprintf(mem, sizeof mem, "Mem:%3d%%", percent);
    EXPECT_LT(percent, 100);
    EXPECT_TRUE(s.End().Shows(mem)) << mem;   // the status line counts the loaded results

    ASSERT_EQ(SetupCount, SetupSlotCount);
    for (int32_t i = 0; i < SetupSlotCount; ++i) {
        LoadSetup(i, nullptr, nullptr);
        EXPECT_EQ(std::string(ParamTextBuffer(ParamIdSetupName)), "SETUP " + std::to_string(i));
        EXPECT_EQ(ParamFixedValue(ParamGet(ParamIdCableTemperature)), -10 * i) << i;
    }
    for (int32_t r = 0; r < ResultEntryCount; ++r) {
        EXPECT_EQ(ResultDirectory[r].state, ResultSaved) << r;
        EXPECT_EQ(ResultDirectory[r].start, directory[r].start) << r;
        EXPECT_EQ(ResultDirectory[r].end, directory[r].end) << r;
    }
    EXPECT_TRUE(std::equal(words.begin(), words.end(), NvStore.begin() + ResultAreaStart));
}

TEST(MemoryImage, ThePowerOnChecksRepairWhatAnImageGetsWrong) {
    struct Case {
        const char* what;
        std::function<void()> damage;   // on the memory before it is saved
        int32_t resultsLeft;
        int32_t setupsLeft;
    } cases[] = {
        {"a chunk length of 513 in result 40", [] { NvStore[ResultDirectory[40].start] = 513; }, 40, 20},
        {"result 0 not at the start of the area", [] { ResultDirectory[0].start += 1; }, 0, 20},
        {"result 70 still being written", [] { ResultDirectory[70].state = ResultUnsaved; }, 70, 20},
        {"a directory past the end of the store", [] { ResultDirectory[99].end = NvStoreWords + 5; }, 99, 20},
        {"a setup count of 77", [] { SetupCount = 77; }, 100, 0},
    };
    for (const Case& c : cases) {
        FillTheMemory();
        c.damage();
        const Bytes image = EncodeMemoryImage();
        Scenario s;
        s.config.onStart = [&] { Apply(image); };
        s.Run(PowerOn);
        EXPECT_EQ(s.End().Title(), TextIn(OptLanguageEnglish, Text::MainMenu)) << c.what;
        int32_t results = 0;
        while (results < ResultEntryCount && ResultDirectory[results].state == ResultSaved) ++results;
        EXPECT_EQ(results, c.resultsLeft) << c.what;
        for (int32_t r = results; r < ResultEntryCount; ++r) EXPECT_EQ(ResultDirectory[r].state, ResultEmpty) << c.what;
        EXPECT_EQ(SetupCount, c.setupsLeft) << c.what;
    }
}

TEST(MemoryImage, LiveSettingsParkedWhenTheImageWasSavedComeBack) {
    // Saved while a list screen had parked the live settings and loaded a
    // stored setup's: the power-on puts the live ones back.
    FillTheMemory();
    ParamSet(ParamIdCable, OptCableLoaded);   // live: CABLE LOADED
    ParamsInit(false);
    SaveScratch();
    LoadSetup(3, nullptr, nullptr);
    ASSERT_EQ(ParamGet(ParamIdCable), OptCableNonLoaded);
    const Bytes image = EncodeMemoryImage();

    Scenario s;
    s.config.onStart = [&] { Apply(image); };
    s.Run(PowerOn);
    EXPECT_EQ(ParamGet(ParamIdCable), OptCableLoaded);
    EXPECT_EQ(ScratchMarker, 0u);
    EXPECT_EQ(SetupCount, SetupSlotCount);
}

TEST(MemoryImage, RoundTripGivesBackEveryRegion) {
    HeadlessResetForNewRun({});
    ParamsInit(false);
    ParamSet(ParamIdCableTemperature, static_cast<uint32_t>(-125));   // a negative Fixed value
    std::snprintf(ParamTextBuffer(ParamIdOperatorsName), ParamTextCapacity, "%s", "\xC4gypten 15 ch");
    const Bytes image = EncodeMemoryImage();

    FirmwareResetForNewRun();
    Apply(image);
    EXPECT_EQ(EncodeMemoryImage(), image);
    EXPECT_EQ(ParamFixedValue(ParamGet(ParamIdCableTemperature)), -125);
    EXPECT_STREQ(ParamTextBuffer(ParamIdOperatorsName), "\xC4gypten 15 ch");

    // Cleared: zero as at program start, so the next power-on is cold.
    ClearRetainedState();
    FirmwareResetForNewRun();
    const Bytes zero = EncodeMemoryImage();
    ParamsInit(false);
    ClearRetainedState();
    EXPECT_EQ(EncodeMemoryImage(), zero);
}

TEST(MemoryImage, TheImageHasNoPaddingAndFixedByteOrder) {
    // The same content gives the same bytes, whatever the records' padding held.
    HeadlessResetForNewRun({});
    ParamsInit(false);
    const Bytes a = EncodeMemoryImage();
    std::memset(reinterpret_cast<uint8_t*>(&ParamStore[0]) + offsetof(ParamRecord, flags) + 2, 0xAB,
                sizeof(ParamRecord) - offsetof(ParamRecord, flags) - 2);
    EXPECT_EQ(EncodeMemoryImage(), a);
    // The layout opens the body with the first record that holds a value,
    // its id little-endian; the word store lies as words, low byte first.
    const Bytes body = BodyOf(a);
    const size_t layout = SectionOffset(body, "ParamLayout");
    EXPECT_EQ(layout, 28u);
    EXPECT_EQ(body[layout] | body[layout + 1] << 8 | body[layout + 2] << 16 | body[layout + 3] << 24,
              static_cast<int>(ParamIdResultName));
    EXPECT_EQ(std::string(a.begin(), a.begin() + 8), "ZOLMARMI");
    NvStore[5] = 0x1234;
    const Bytes words = BodyOf(EncodeMemoryImage());
    EXPECT_EQ(words[SectionOffset(words, "NvStore") + 10], 0x34);
    EXPECT_EQ(words[SectionOffset(words, "NvStore") + 11], 0x12);
    // Deflated, the empty word store takes little room.
    EXPECT_LT(a.size(), 16u * 1024);
}

TEST(MemoryImage, LoadedImageGivesAWarmStartEvenFromAnotherBuild) {
    Scenario first;
    first.Run(PowerOn + ChooseFrench + PowerOff);
    // Written by a build of another date and time.
    std::memcpy(StoredBuildStamp.data(), "Jan  1 2000 00:00:00", sizeof StoredBuildStamp);
    const Bytes image = EncodeMemoryImage();

    // On a German PC: the image's language is the user's choice and stays.
    Scenario s;
    s.config.pcLanguage = PcGerman;
    s.config.onStart = [&] { Apply(image); };
    s.Run(PowerOn);
    EXPECT_EQ(s.End().Title(), TextIn(OptLanguageFrench, Text::MainMenu));
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageFrench);
}

TEST(MemoryImage, ImageOfAStoreNeverSetUpGivesAColdStart) {
    // An image saved before the first power-on: zero values must not be kept
    // as if they were settings.
    HeadlessResetForNewRun({});
    const Bytes image = EncodeMemoryImage();
    Scenario s;
    s.config.pcLanguage = PcGerman;
    s.config.onStart = [&] { Apply(image); };
    s.Run(PowerOn);
    EXPECT_EQ(s.End().Title(), TextIn(OptLanguageGerman, Text::MainMenu));   // a fresh memory follows the PC
    EXPECT_EQ(ParamGet(ParamIdPowerOffTime), OptOffTime15Min);   // the default, not the first option
    EXPECT_EQ(ParamGet(ParamIdKeyBeep), 1u);
}

// The committed image of format version 1 (tests/memory_image/images/).
const std::string Version1Image = std::string(ZOLMAR_SOURCE_DIR) + "/tests/memory_image/images/version1-course.img";

// The body of an image with its sections changed, as an image again.
Bytes Repacked(const Bytes& image, const std::function<void(std::vector<MemoryImageSection>&)>& change) {
    std::vector<MemoryImageSection> sections;
    EXPECT_TRUE(SplitMemoryImageBody(BodyOf(image), &sections));
    change(sections);
    return PackMemoryImage(JoinMemoryImageBody(sections));
}

MemoryImageSection& SectionNamed(std::vector<MemoryImageSection>& sections, const std::string& name) {
    for (MemoryImageSection& s : sections)
        if (s.name == name) return s;
    ADD_FAILURE() << "no section " << name;
    return sections.front();
}

TEST(MemoryImage, EveryDamagedImageIsRefusedWithItsCause) {
    HeadlessResetForNewRun({});
    ParamsInit(false);
    const Bytes good = EncodeMemoryImage();
    const Bytes old = Slurp(Version1Image);
    const size_t header = MemoryImageHeaderBytes;
    const size_t total = good.size();
    struct Case {
        const char* what;
        const Bytes* image;
        std::function<void(Bytes&)> change;
        std::string says;
    };
    auto cut = [](size_t n) { return [n](Bytes& b) { b.resize(n); }; };
    auto sections = [&good](std::function<void(std::vector<MemoryImageSection>&)> change) {
        return [&good, change](Bytes& b) { b = Repacked(good, change); };
    };
    const Case cases[] = {
        {"empty", &good, cut(0), "is empty"},
        {"bad magic", &good, [](Bytes& b) { b[3] = 'X'; }, "is not a memory image"},
        {"a text file", &good, [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, "is not a memory image"},
        {"cut inside the magic", &good, cut(5), "is not a memory image"},
        {"an unknown version", &good, [](Bytes& b) { Put32(b, 8, 3); }, "format version 3; this program reads versions 1 and 2"},
        {"a changed header field", &good, [](Bytes& b) { b[12] ^= 1; }, "is damaged (its header does not match its CRC-32)"},
        {"a changed header CRC", &good, [](Bytes& b) { b[27] ^= 1; }, "is damaged (its header does not match its CRC-32)"},
        {"a changed byte in the body", &good, [](Bytes& b) { b[b.size() - 20] ^= 0x40; }, "is damaged (its body"},
        {"a wrong body CRC", &good, [](Bytes& b) { b[20] ^= 1; Reheader(b); }, "is damaged (its body does not match its CRC-32)"},
        {"a wrong body size", &good, [](Bytes& b) { b[12] ^= 1; Reheader(b); }, "is damaged"},
        {"an impossible body size", &good, [](Bytes& b) { Put32(b, 12, 0x7fffffff); Reheader(b); }, "impossible size"},
        {"an impossible deflated size", &good, [](Bytes& b) { Put32(b, 16, 0x7fffffff); Reheader(b); }, "impossible size"},
        {"a body of sections that do not hold together", &good,
         [](Bytes& b) { b = PackMemoryImage(Bytes(100, 7)); }, "is damaged (its body does not hold together)"},
        {"a word store of another size", &good,
         sections([](auto& s) { SectionNamed(s, "NvStore").bytes.resize(1000); }),
         "another memory layout ('NvStore' of 1000 bytes where this program has 524288)"},
        {"no result directory", &good,
         sections([](auto& s) { std::erase_if(s, [](const auto& x) { return x.name == "ResultDirectory"; }); }),
         "another memory layout (it has no 'ResultDirectory')"},
        {"no parameter layout", &good,
         sections([](auto& s) { std::erase_if(s, [](const auto& x) { return x.name == "ParamLayout"; }); }),
         "another memory layout (it has no 'ParamLayout')"},
        {"a section twice", &good, sections([](auto& s) { s.push_back(s.back()); }), "is damaged (it holds 'ScratchMarker' twice)"},
        {"a layout cut inside a record", &good, sections([](auto& s) { SectionNamed(s, "ParamLayout").bytes.pop_back(); }),
         "is damaged (its parameter layout is not whole)"},
        {"a value too few", &good, sections([](auto& s) { SectionNamed(s, "ParamValues").bytes.resize(8); }),
         "is damaged (its parameter values do not match its layout)"},
        {"a text too few", &good, sections([](auto& s) { SectionNamed(s, "ParamTexts").bytes.resize(16); }),
         "is damaged (its parameter values do not match its layout)"},
        {"cut after the version", &good, cut(12), "is truncated (12 of 28 bytes)"},
        {"cut in the header", &good, cut(20), "is truncated (20 of 28 bytes)"},
        {"cut after the header", &good, cut(header), "is truncated (28 of"},
        {"cut in the body", &good, cut(header + 10), "is truncated"},
        {"one byte short", &good, cut(total - 1), "is truncated (" + std::to_string(total - 1) + " of " + std::to_string(total)},
        {"one byte too many", &good, [](Bytes& b) { b.push_back(0); }, "is longer than its header says"},
        // Version 1: its header's table of regions and its layout key. A
        // header changed on its own is damage; another layout is a header
        // that agrees with its body.
        {"version 1: another region count", &old, [](Bytes& b) { Put32(b, 16, 8); },
         "is damaged (its header does not hold together)"},
        {"version 1: a region of another size", &old, [](Bytes& b) { Put32(b, 20 + 24, 99); },
         "is damaged (its header does not hold together)"},
        {"version 1: a flipped byte behind a region's name", &old, [](Bytes& b) { b[20 + 3 * 28 + 10] ^= 0x10; },
         "is damaged (its header does not hold together)"},
        {"version 1: a region name no writer makes", &old, [](Bytes& b) { b[20 + 3 * 28 + 2] = 0x01; },
         "is damaged (its header does not hold together)"},
        {"version 1: a region of another name", &old, [](Bytes& b) { b[20] = 'Q'; },
         "another memory layout (region 1 is 'QaramStore'"},
        {"version 1: a last region of another size, with a body to match", &old,
         [](Bytes& b) {
             const size_t v1Header = 224;
             Bytes body(600000);
             uLongf size = body.size();
             ASSERT_EQ(uncompress(body.data(), &size, b.data() + v1Header, b.size() - v1Header), Z_OK);
             body.resize(size);
             body.insert(body.end(), 4, 0);
             uLongf n = compressBound(body.size());
             Bytes packed(n);
             compress2(packed.data(), &n, body.data(), body.size(), 9);
             Put32(b, 20 + 6 * 28 + 24, 8);
             b.resize(v1Header);
             b.insert(b.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(n));
             Put32(b, v1Header - 8, static_cast<uint32_t>(n));
             Put32(b, v1Header - 4, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
         },
         "was made for another memory layout (region 7 is 'ScratchMarker' of 8 bytes"},
        {"version 1: a layout key of other records", &old, [](Bytes& b) { b[12] ^= 1; },
         "is damaged (its parameter records do not match its layout key)"},
        {"version 1: a changed byte in the body", &old, [](Bytes& b) { b[b.size() - 20] ^= 0x40; }, "is damaged"},
        {"version 1: cut in the region table", &old, cut(30), "is truncated (30 of 224 bytes)"},
        {"version 1: cut in the body", &old, cut(300), "is truncated (300 of " + std::to_string(old.size())},
    };
    for (const Case& c : cases) {
        Bytes image = *c.image;
        c.change(image);
        Bytes body;
        std::string error;
        EXPECT_FALSE(CheckMemoryImage(image, &body, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(MemoryImageFile, MissingFolderAndRefusedFilesAreToldApartAndLeftAlone) {
    std::string dir = Folder();
    HeadlessResetForNewRun({});
    Bytes body;
    std::string error;
    EXPECT_EQ(ReadMemoryImageFile(dir + "/none.img", &body, &error), MemoryImageRead::Missing);
    EXPECT_EQ(ReadMemoryImageFile(dir, &body, &error), MemoryImageRead::Refused);
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;

    Bytes damaged = EncodeMemoryImage();
    damaged.back() ^= 1;
    Spit(dir + "/bad.img", damaged);
    EXPECT_EQ(ReadMemoryImageFile(dir + "/bad.img", &body, &error), MemoryImageRead::Refused);
    EXPECT_EQ(error, "'" + dir + "/bad.img' is damaged (its body does not match its CRC-32)");
    EXPECT_EQ(Slurp(dir + "/bad.img"), damaged);

    // A huge file is refused without being read whole.
    {
        damaged.back() ^= 1;
        std::ofstream f(dir + "/huge.img", std::ios::binary);
        f.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
        f.seekp(1 << 30);
        f.put(0);
    }
    EXPECT_EQ(ReadMemoryImageFile(dir + "/huge.img", &body, &error), MemoryImageRead::Refused);
    EXPECT_NE(error.find("is longer than its header says"), std::string::npos) << error;
}

// A process id no process has any more: a child that has ended.
pid_t EndedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(MemoryImageFile, AWriteCutOffAtAnyStepLeavesTheOldImageAndTheNextWriteCleansUp) {
    std::string dir = Folder();
    std::string path = dir + "/course.img";
    HeadlessResetForNewRun({});
    ParamsInit(false);
    std::string error;
    ASSERT_TRUE(WriteMemoryImageFile(path, &error)) << error;
    const Bytes old = Slurp(path);
    ParamSet(ParamIdCable, OptCableLoaded);   // CABLE LOADED: the new image differs
    const Bytes next = EncodeMemoryImage();
    ASSERT_NE(old, next);

    // What a crash leaves behind at each step of the write: the temporary
    // created, written part-way, written whole but not yet renamed.
    const size_t steps[] = {0, next.size() / 3, next.size()};
    const std::string live = "." + std::string("course.img") + ".tmp" + std::to_string(getppid()) + "-0";
    for (size_t written : steps) {
        std::string stale = ".course.img.tmp" + std::to_string(EndedProcess()) + "-0";
        Spit(dir + "/" + stale, Bytes(next.begin(), next.begin() + static_cast<ptrdiff_t>(written)));
        Spit(dir + "/" + live, {1, 2, 3});   // another running program's write in progress

        Bytes body;
        ASSERT_EQ(ReadMemoryImageFile(path, &body, &error), MemoryImageRead::Loaded) << written << ": " << error;
        EXPECT_EQ(Slurp(path), old) << written;

        ASSERT_TRUE(WriteMemoryImageFile(path, &error)) << error;
        EXPECT_EQ(Slurp(path), next) << written;
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{live, "course.img"})) << written;
        Spit(path, old);
    }
}

// ---- settings kept by id: images of other parameter tables ----

Kept* Named(std::vector<Kept>& records, uint32_t id) {
    for (Kept& k : records)
        if (k.s.id == id) return &k;
    ADD_FAILURE() << "no record " << id;
    return &records.front();
}

// The retained state as this program would write it now, record by id.
std::map<uint32_t, Kept> SettingsNow() {
    std::vector<MemoryImageSection> sections;
    EXPECT_TRUE(SplitMemoryImageBody(EncodeMemoryImageBody(), &sections));
    std::map<uint32_t, Kept> byId;
    for (const Kept& k : SettingsOf(sections)) byId.emplace(k.s.id, k);
    return byId;
}

// The stored results as this program would write them now: the directory
// and the result area of the word store.
Bytes ResultsNow() {
    std::vector<MemoryImageSection> sections;
    EXPECT_TRUE(SplitMemoryImageBody(EncodeMemoryImageBody(), &sections));
    Bytes results = SectionNamed(sections, "ResultDirectory").bytes;
    const Bytes& store = SectionNamed(sections, "NvStore").bytes;
    results.insert(results.end(), store.begin() + 2 * ResultAreaStart, store.end());
    return results;
}

void ApplyBody(const Bytes& body) {
    HeadlessResetForNewRun({});
    ApplyMemoryImageBody(body);
}

// On, the stored setups from the main menu (RCL, F2) and the first one
// recalled: COURSE, the only complete setup of the image, on its TDR screen.
const std::string RecallTheSetup = PowerOn + "RCL wait:300 F2 wait:500 ENTER wait:500";

TEST(Version1Image, LoadsWithEverythingItHolds) {
    // Read as a file, as the programs read it.
    Bytes body;
    std::string error;
    ASSERT_EQ(ReadMemoryImageFile(Version1Image, &body, &error), MemoryImageRead::Loaded) << error;
    Scenario s;
    s.config.pcLanguage = PcEnglish;
    s.config.onStart = [&] { ApplyMemoryImageBody(body); };
    s.Run(PowerOn + "RCL wait:300 F1 wait:500");
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageGerman);   // as the image was left
    for (const char* name : {"OPEN END", "TWO PAIRS", "WET JOINT"}) EXPECT_TRUE(s.End().Shows(name)) << name;
    EXPECT_EQ(SetupCount, 3);
    const char* names[] = {"A2Y 040", "COURSE", "A02Y 050"};
    for (int32_t i = 0; i < SetupCount; ++i) {
        LoadSetup(i, nullptr, nullptr);
        EXPECT_STREQ(ParamTextBuffer(ParamIdSetupName), names[i]) << i;
    }

    // Written again, the image is one of version 2 with the same content
    // but for the stamp of the build that adopted it.
    ApplyBody(body);
    Bytes again = EncodeMemoryImageBody();
    EXPECT_EQ(again.size(), body.size());
    for (Bytes* b : {&body, &again})
        std::fill_n(b->begin() + static_cast<ptrdiff_t>(SectionOffset(*b, "StoredBuildStamp")), StoredBuildStamp.size(), 0);
    EXPECT_TRUE(again == body);
    EXPECT_EQ(LittleEndian32(EncodeMemoryImage().data() + 8), MemoryImageVersion);
}

// A record id no parameter table of this program has.
constexpr uint32_t UnknownRecord = 9999;

TEST(MemoryImageMigration, EveryStoredSetupAndResultArrivesById) {
    const Bytes base = BodyOf(Slurp(Version1Image));
    ApplyBody(base);
    const std::map<uint32_t, Kept> before = SettingsNow();
    const Bytes results = ResultsNow();
    Scenario first;
    first.config.onStart = [&] { ApplyMemoryImageBody(base); };
    first.Run(RecallTheSetup);
    const std::map<uint32_t, Kept> recalled = SettingsNow();
    ASSERT_EQ(first.End().TextAt(5, 9), TextIn(OptLanguageGerman, ParamIdMode));
    ASSERT_EQ(ParamGet(ParamIdLanguage), OptLanguageGerman);
    ASSERT_STRNE(ParamTextBuffer(ParamIdCableType), "");

    const std::vector<uint16_t> emptyText(16, 0);
    struct Case {
        const char* what;
        std::function<void(std::vector<Kept>&, std::vector<MemoryImageSection>&)> edit;
        // Records that arrive otherwise: what the image gives them before
        // the power-on (live value or text, words in every slot), and their
        // live value after the setup is recalled.
        std::vector<std::pair<uint32_t, std::function<void(const Kept&, const Kept&)>>> changed;
        bool german = true;   // the screens after the recall as the image left them
    } cases[] = {
        {"an earlier table without CABLE TYPE",
         [](auto& r, auto&) { std::erase_if(r, [](const Kept& k) { return k.s.id == ParamIdCableType; }); },
         {{ParamIdCableType, [&](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.text, Bytes(16, 0));
               for (const auto& slot : now.slots) EXPECT_EQ(slot, emptyText);
               EXPECT_EQ(after.text[0], 0);   // the factory default: empty
           }}},
         true},
        // Defaults that are not zero: a record the image lacks must not
        // arrive zeroed, live or in a slot, nor after the warm start.
        {"an earlier table without KEY BEEP (on) and CABLE TEMPERATURE (8.0)",
         [](auto& r, auto&) {
             std::erase_if(r, [](const Kept& k) { return k.s.id == ParamIdKeyBeep || k.s.id == ParamIdCableTemperature; });
         },
         {{ParamIdKeyBeep, [](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.value, 1u);
               for (const auto& slot : now.slots) EXPECT_EQ(slot, std::vector<uint16_t>{1});
               EXPECT_EQ(after.value, 1u);   // the instrument's own: kept live over the recall
           }},
          {ParamIdCableTemperature, [](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.value, 80u);
               for (const auto& slot : now.slots) EXPECT_EQ(slot, std::vector<uint16_t>{80});
               EXPECT_EQ(after.value, 80u);   // the setup's own: from the recalled slot
           }}},
         true},
        {"a later table with a record this one lacks",
         [](auto& r, auto&) {
             Kept k{{UnknownRecord, 1, 1}, 7, {}, std::vector<std::vector<uint16_t>>(ScratchSlot + 1, {7})};
             r.insert(r.begin() + 3, k);
         },
         {}, true},
        {"LANGUAGE and CABLE TYPE swapped",
         [](auto& r, auto&) { std::iter_swap(Named(r, ParamIdLanguage), Named(r, ParamIdCableType)); }, {}, true},
        {"wider limits than today's",
         [](auto& r, auto&) {
             for (auto [id, value] : {std::pair{ParamIdSmooth, 999u}, {ParamIdCableDiameter, 2000u}}) {
                 Named(r, id)->value = value;
                 for (auto& slot : Named(r, id)->slots) slot[0] = static_cast<uint16_t>(value);
             }
         },
         {{ParamIdSmooth, [](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.value, 999u);
               EXPECT_EQ(after.value, OptSmooth10);   // not an option: the first one
           }},
          {ParamIdCableDiameter, [](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.value, 2000u);
               EXPECT_EQ(after.value, 999u);   // clamped to today's maximum
           }}},
         true},
        {"LANGUAGE of another type",
         [](auto& r, auto&) { Named(r, ParamIdLanguage)->s.type = 1; },
         {{ParamIdLanguage, [](const Kept& now, const Kept& after) {
               EXPECT_EQ(now.value, OptLanguageEnglish);   // the factory default
               EXPECT_EQ(after.value, OptLanguageEnglish);
           }}},
         false},
        {"a section this program does not know",
         [](auto&, auto& sections) { sections.insert(sections.begin() + 1, {"BatteryLog", Bytes(10, 0xEE)}); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MemoryImageSection> sections;
        ASSERT_TRUE(SplitMemoryImageBody(base, &sections));
        std::vector<Kept> records = SettingsOf(sections);
        c.edit(records, sections);
        PutSettings(sections, records);
        Bytes body;
        std::string error;
        ASSERT_TRUE(CheckMemoryImage(PackMemoryImage(JoinMemoryImageBody(sections)), &body, &error)) << error;

        // Taken over: each record of this build in the live store and in
        // every slot, rewritten in this build's layout.
        ApplyBody(body);
        const std::map<uint32_t, Kept> now = SettingsNow();
        EXPECT_EQ(ResultsNow(), results);
        ASSERT_EQ(now.size(), before.size());
        auto changed = [&c](uint32_t id) {
            return std::any_of(c.changed.begin(), c.changed.end(), [id](const auto& x) { return x.first == id; });
        };
        for (const auto& [id, k] : before) {
            if (changed(id)) continue;
            EXPECT_EQ(now.at(id).value, k.value) << id;
            EXPECT_EQ(now.at(id).text, k.text) << id;
            EXPECT_EQ(now.at(id).slots, k.slots) << id;
        }

        // On, and the setup recalled from the browser.
        Scenario s;
        s.config.onStart = [&] { ApplyMemoryImageBody(body); };
        s.Run(RecallTheSetup);
        const std::map<uint32_t, Kept> after = SettingsNow();
        for (const auto& [id, check] : c.changed) check(now.at(id), after.at(id));
        for (const auto& [id, k] : recalled) {
            if (changed(id)) continue;
            EXPECT_EQ(after.at(id).value, k.value) << id;
            EXPECT_EQ(after.at(id).text, k.text) << id;
        }
        // The TDR screen of the recalled setup, in the image's language.
        EXPECT_EQ(s.End().TextAt(5, 9), TextIn(c.german ? OptLanguageGerman : OptLanguageEnglish, ParamIdMode));
    }
}

// ---- the option of zolmar-headless ----

using RunResult = ToolResult;

RunResult RunTool(const std::vector<std::string>& args) { return RunProgram(ZOLMAR_HEADLESS_EXE, args); }

TEST(HeadlessMemoryOption, AMissingImageIsMadeAtTheEndAndTheNextRunStartsWarm) {
    std::string dir = Folder();
    std::string path = dir + "/course.img";
    const std::string clock = "2026-12-18 10:00:00";
    RunResult first = RunTool({"--memory", path, "--clock", clock, "--locale", "C", "--keys", PowerOn + ChooseFrench});
    ASSERT_EQ(first.status, 0) << first.err;
    Bytes image = Slurp(path);
    ASSERT_TRUE(CheckMemoryImage(image, nullptr, nullptr));

    RunResult second = RunTool({"--memory", path, "--clock", clock, "--locale", "de_DE.UTF-8", "--keys", PowerOn, "--screen-text"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("\"text\":\"" + TextIn(OptLanguageFrench, Text::MainMenu) + "\""), std::string::npos) << second.out;
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"course.img"});
}

TEST(HeadlessMemoryOption, ARefusedImageStopsTheRunAndStaysAsItWas) {
    std::string dir = Folder();
    std::string path = dir + "/damaged.img";
    HeadlessResetForNewRun({});
    Bytes damaged = EncodeMemoryImage();
    damaged.resize(damaged.size() - 10);
    Spit(path, damaged);
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {{path, "is truncated"}, {dir, "is a folder"}, {dir + "/no/such/folder.img", "cannot write"}};
    for (const Case& c : cases) {
        RunResult r = RunTool({"--memory", c.path, "--keys", "POWER wait:3000"});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Slurp(path), damaged);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"damaged.img"});
}

// ---- keeping the image: one program, nothing written over it, links,
// permissions, repairs, signals ----

const std::string Clock = "2026-12-18 10:00:00";

// An image of a memory set up by one power-on, made by the tool.
Bytes MakeImage(const std::string& path) {
    RunResult r = RunTool({"--memory", path, "--clock", Clock, "--keys", PowerOn});
    EXPECT_EQ(r.status, 0) << r.err;
    return Slurp(path);
}

// Whether the image at path powers on with the main menu in French.
bool StartsInFrench(const std::string& path) {
    RunResult r = RunTool({"--memory", path, "--clock", Clock, "--locale", "C", "--keys", PowerOn, "--screen-text"});
    return r.status == 0 && r.out.find("\"text\":\"" + TextIn(OptLanguageFrench, 402) + "\"") != std::string::npos;
}

TEST(HeadlessMemoryOption, AnImageThatCannotBeKeptIsRefusedBeforeTheRun) {
    std::string dir = Folder();
    const std::string image = dir + "/course.img";
    const Bytes kept = MakeImage(image);
    Spit(dir + "/linked.img", kept);
    ASSERT_EQ(link((dir + "/linked.img").c_str(), (dir + "/other-name.img").c_str()), 0);
    Spit(dir + "/read-only.img", kept);
    chmod((dir + "/read-only.img").c_str(), 0444);
    mkfifo((dir + "/fifo.img").c_str(), 0644);
    ASSERT_EQ(symlink("course.img", (dir + "/link.img").c_str()), 0);
    Spit(dir + "/on.dat", {0, 2, 0, 0, 0});
    mkdir((dir + "/snaps").c_str(), 0755);
    const std::vector<std::string> before = Entries(dir);

    FileLock held;   // as another program holding the image would
    std::string holder;
    ASSERT_EQ(LockFile(image, held, holder), LockResult::Taken) << holder;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--memory", image}, "memory image '" + image + "' is in use by zolmar (process " + std::to_string(getpid()) + ")"},
        {{"--memory", dir + "/link.img"}, "is in use by"},
        {{"--memory", dir + "/fifo.img"}, "is not a regular file"},   // and does not block
        {{"--memory", dir + "/linked.img"}, "it has 2 hard links"},
        {{"--memory", dir + "/read-only.img"}, "it is read-only"},
        {{"--memory", ""}, "--memory needs a file name"},
        {{"--memory", dir + "/new.img", "--png", dir + "/new.img"}, "--memory and --png name the same file"},
        {{"--memory", dir + "/x/../new.img", "--gif", dir + "/new.img"}, "cannot write"},
        {{"--memory", dir + "/new.img", "--keys", "POWER", "--write-movie", dir + "/./new.img"},
         "--memory and --write-movie name the same file"},
        {{"--movie", dir + "/on.dat", "--png", dir + "/link-to-movie.png", "--gif", dir + "/link-to-movie.png"},
         "--png and --gif name the same file"},
        {{"--movie", dir + "/on.dat", "--write-movie", dir + "/on.dat", "--keys", "POWER"}, "--write-movie"},
        {{"--keys", "POWER snap wait:100 snap", "--snap-dir", dir + "/snaps", "--png", dir + "/snaps/002.png"},
         "--png names the file"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    UnlockFile(held);
    EXPECT_EQ(Slurp(image), kept);
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(Entries(dir + "/snaps"), std::vector<std::string>{});

    // The same file under two names, once the first is let go: the image is
    // refused as an output of the same run.
    RunResult same = RunTool({"--memory", image, "--png", dir + "/link.img"});
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("name the same file"), std::string::npos) << same.err;
    EXPECT_EQ(Slurp(image), kept);
}

// In a sticky folder (/tmp) a file of another user cannot be replaced: found
// at the start, not at the end of the run.
TEST(HeadlessMemoryOption, AnotherUsersImageInAStickyFolderIsRefusedAtTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as another user";
    std::string dir = Folder();
    chmod(dir.c_str(), 01777);
    const std::string image = dir + "/theirs.img";
    const Bytes kept = MakeImage(image);
    chmod(image.c_str(), 0666);
    RunResult r = RunProgram(ZOLMAR_HEADLESS_EXE, {"--memory", image, "--keys", "POWER"}, ChildOptions{0, 65534});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("belongs to another user"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(image), kept);
}

TEST(HeadlessMemoryOption, ALinkToASharedImageUpdatesTheSharedImage) {
    std::string dir = Folder();
    mkdir((dir + "/shared").c_str(), 0755);
    const std::string shared = dir + "/shared/course.img", mine = dir + "/mine.img";
    MakeImage(shared);
    ASSERT_EQ(symlink("shared/course.img", mine.c_str()), 0);
    RunResult r = RunTool({"--memory", mine, "--clock", Clock, "--locale", "C", "--keys", PowerOn + ChooseFrench});
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st{};
    ASSERT_EQ(lstat(mine.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_TRUE(StartsInFrench(shared));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"mine.img", "shared"}));
    EXPECT_EQ(Entries(dir + "/shared"), std::vector<std::string>{"course.img"});
}

TEST(HeadlessMemoryOption, ARepairedImageIsKeptAsItWasBesideIt) {
    std::string dir = Folder();
    const std::string image = dir + "/course.img";
    FillTheMemory();
    for (int32_t r = 3; r < ResultEntryCount; ++r) ResultDirectory[static_cast<size_t>(r)].state = ResultEmpty;
    ResultDirectory[0].end = ResultDirectory[0].start;   // a zero-length entry 0, the CRC right
    std::string error;
    ASSERT_TRUE(WriteMemoryImageFile(image, &error)) << error;
    const Bytes loaded = Slurp(image);

    RunResult r = RunTool({"--memory", image, "--clock", Clock, "--keys", PowerOn});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("'" + image + "' does not hold up"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kept as '" + image + ".bak'"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Slurp(image + ".bak"), loaded);
    Apply(Slurp(image));
    EXPECT_EQ(ResultDirectory[0].state, ResultEmpty);   // what the power-on check made of it

    RunResult again = RunTool({"--memory", image, "--clock", Clock, "--keys", PowerOn});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");   // told once
    EXPECT_EQ(Slurp(image + ".bak"), loaded);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"course.img", "course.img.bak"}));
}

TEST(HeadlessMemoryOption, AShutdownSignalWritesTheImageBeforeTheEnd) {
    std::string dir = Folder();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        const std::string image = dir + "/signal-" + std::to_string(sig) + ".img";
        StartedProgram p = StartProgram(ZOLMAR_HEADLESS_EXE, {"--memory", image, "--clock", Clock, "--locale", "C",
                                                              "--keys", PowerOn + ChooseFrench + "wait:800000000"});
        // The lock shows the run has started; the French choice takes a
        // few milliseconds of its virtual time.
        const std::string lock = dir + "/.signal-" + std::to_string(sig) + ".img.lock";
        for (int i = 0; i < 1000 && access(lock.c_str(), F_OK) != 0; ++i) usleep(10000);
        usleep(500000);
        kill(p.pid, sig);
        RunResult r = FinishProgram(p);
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_TRUE(StartsInFrench(image)) << sig;
        EXPECT_NE(access(lock.c_str(), F_OK), 0) << sig;
    }
}

// A file size limit stands in for a full disk: the image's write fails like
// any other, the old image stays, no temporary is left.
TEST(HeadlessMemoryOption, AWriteOverTheFileSizeLimitLeavesTheOldImage) {
    std::string dir = Folder();
    const std::string image = dir + "/course.img";
    const Bytes kept = MakeImage(image);
    ASSERT_GT(kept.size(), 1024u);
    RunResult r = RunProgram(ZOLMAR_HEADLESS_EXE, {"--memory", image, "--keys", PowerOn + ChooseFrench}, 1024);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("write failed: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(image), kept);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"course.img"});
}

// ---- the demonstration's image, made by scripts/demo-memory.sh ----

const std::string DemoImage = std::string(ZOLMAR_SOURCE_DIR) + "/resources/demo-memory.img";
const std::string StaleDemo = " (run scripts/demo-memory.sh to make it again)";

// The texts the tool printed at x, from row y on, top to bottom.
std::vector<std::string> TextsAt(const std::string& screenText, int32_t x, int32_t fromY) {
    std::vector<std::pair<int32_t, std::string>> rows;
    std::istringstream lines(screenText);
    for (std::string line; std::getline(lines, line);) {
        int32_t lx = 0, ly = 0;
        const size_t text = line.find("\"text\":\"");
        if (std::sscanf(line.c_str(), "{\"x\":%d,\"y\":%d", &lx, &ly) != 2 || text == std::string::npos) continue;
        if (lx == x && ly >= fromY && ly < 214) rows.emplace_back(ly, line.substr(text + 8, line.rfind('"') - text - 8));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (const auto& r : rows) texts.push_back(r.second);
    return texts;
}

// A copy of the image loaded by the tool: the first power-on is a warm start
// (English, as the image was made, though the PC's locale is German) and the
// browsers list what the key script stored, in the order it was stored, each
// date-time whole (none of these has three narrow 1s to make room for it).
TEST(DemoImage, LoadsWithTheStoredResultsAndSetups) {
    struct Case {
        const char* keys;   // after the main menu's RCL
        const char* title;
        std::vector<std::string> names, second, times;   // the columns
    } cases[] = {
        {"F1", "STORED WAVEFORMS", {"GOOD PAIR", "OPEN END", "TWO PAIRS", "WET JOINT"},
         {"L2 CONTINUOUS", "L1 CONTINUOUS", "L1 & L2", "L1 LONG TIME"},
         {"18/12/2026-09:00:09", "18/12/2026-09:00:22", "18/12/2026-09:00:46", "18/12/2026-09:00:59"}},
        {"F2", "STORED SETUPS", {"COURSE"}, {"L1 CONTINUOUS"}, {"18/12/2026-09:00:31"}},
        {"F3", "STORED V/2 VALUES", {"A2Y 040", "A02Y 050"}, {"NON-LOADED", "NON-LOADED"},
         {"18/12/2026-09:00:26", "18/12/2026-09:00:50"}},
    };
    ASSERT_TRUE(CheckMemoryImage(Slurp(DemoImage), nullptr, nullptr)) << DemoImage << StaleDemo;
    const std::string dir = Folder();
    for (const Case& c : cases) {
        Spit(dir + "/course.img", Slurp(DemoImage));
        RunResult r = RunTool({"--memory", dir + "/course.img", "--locale", "de_DE.UTF-8", "--keys",
                               PowerOn + " RCL wait:300 " + c.keys + " wait:500", "--screen-text"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(TextsAt(r.out, 1, 9).front(), c.title) << c.keys;
        EXPECT_EQ(TextsAt(r.out, BrowserNameX, 35), c.names) << c.keys;
        EXPECT_EQ(TextsAt(r.out, BrowserChoiceX, 35), c.second) << c.keys;
        EXPECT_EQ(TextsAt(r.out, BrowserTimeX, 35), c.times) << c.keys;
    }
    // A recalled result is the TDR screen of the stored measurement.
    Spit(dir + "/course.img", Slurp(DemoImage));
    RunResult r = RunTool({"--memory", dir + "/course.img", "--keys", PowerOn + " RCL wait:300 F1 wait:500 DOWN DOWN ENTER wait:1000",
                           "--screen-text"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* shown : {"TWO PAIRS", "MEMORY", "A02Y"})
        EXPECT_NE(r.out.find(std::string("\"text\":\"") + shown + "\""), std::string::npos) << shown << "\n" << r.out;
}

// The command makes the committed image again. Not to the byte: the image
// holds the build stamp of the program that made it (StoredBuildStamp), and
// zlib need not deflate alike in every version; every other byte of the body
// must be the same.
TEST(DemoImage, TheCommandMakesItAgain) {
    const std::string dir = Folder();
    setenv("ZOLMAR_HEADLESS", ZOLMAR_HEADLESS_EXE, 1);
    RunResult r = RunProgram("/bin/bash", {std::string(ZOLMAR_SOURCE_DIR) + "/scripts/demo-memory.sh", dir + "/again.img"});
    unsetenv("ZOLMAR_HEADLESS");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"again.img"});   // no temporary left

    Bytes committed = BodyOf(Slurp(DemoImage)), again = BodyOf(Slurp(dir + "/again.img"));
    ASSERT_EQ(committed.size(), again.size()) << StaleDemo;
    for (Bytes* body : {&committed, &again}) {
        const size_t stamp = SectionOffset(*body, "StoredBuildStamp");
        EXPECT_NE((*body)[stamp], 0);   // set up: the power-on after loading is a warm start
        std::fill_n(body->begin() + static_cast<std::ptrdiff_t>(stamp), StoredBuildStamp.size(), 0);
    }
    EXPECT_TRUE(committed == again) << DemoImage << " differs from what the command makes" << StaleDemo;
}

}  // namespace
