// Shared set-up for the memory tests: a fresh program run with the parameter
// store built and both memories empty, key scripts played against firmware
// calls, stored results made to order, and what the screen shows.
#pragma once
#include "support/support.h"
#include "../../firmware/memory/memory_invariants.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/firmware.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/params/param_ids.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct MemoryTest : ::testing::Test {
    HeadlessConfig config;

    void SetUp() override { Fresh(); }

    void Fresh() {
        config.settleMs = 1000;
        config.onSnap = nullptr;
        support::FreshRun(config);
        SetClockFromPc();
        InitDisplay();
        ParamsInit(false);
        CheckSetupMemory();
        EmptySetups(false);
        EmptyResults(false);
    }

    // Runs body while the script plays; true when body returned before the
    // script and the settle time were over. POWER reaches the firmware as a
    // single key; with switchOff, as switching off sends it (POWER, then
    // POWER/ESC pairs).
    bool Play(const std::string& script, const std::function<void()>& body, bool switchOff = false) {
        config.powerIsAKey = !switchOff;
        return support::Play(config, script, body);
    }

    // A whole power cycle as the run loop makes it: on, the main menu, off.
    void PowerCycle() {
        ASSERT_TRUE(Play("wait:3000 POWER", [] { FirmwarePowerOn(); }, true));
    }

    // ---- parameters ----

    static std::string TextOf(ParamId id) {
        const char* text = ParamTextBuffer(id);
        return text ? std::string(text, strnlen(text, ParamTextCapacity)) : std::string();
    }
    static void SetTextOf(ParamId id, const std::string& text) {
        char* buffer = ParamTextBuffer(id);
        std::memset(buffer, 0, ParamTextCapacity);
        std::memcpy(buffer, text.data(), std::min(text.size(), size_t{ParamTextCapacity - 1}));
    }
    static int32_t FixedOf(ParamId id) { return ParamFixedValue(ParamGet(id)); }

    // ---- results ----

    // A Saved result named name in MODE mode, with one trace chunk of
    // traceWords words after its settings.
    static void AddResult(const std::string& name, uint32_t mode = OptModeL1Continuous, int32_t traceWords = 102) {
        SetTextOf(ParamIdResultName, name);
        ParamSet(ParamIdMode, mode);
        ParamsInit(false);
        ASSERT_EQ(StartResult(false), StartStarted);
        std::vector<uint16_t> chunk(static_cast<size_t>(traceWords), 0);
        chunk[0] = static_cast<uint16_t>(traceWords);
        chunk[1] = TagTrace;
        for (size_t i = 2; i < chunk.size(); ++i) chunk[i] = static_cast<uint16_t>(i + ResultDirectory[static_cast<size_t>(CurrentResult)].start);
        ASSERT_TRUE(AppendChunk(chunk.data()));
        SetResultState(ResultSaved);
    }
    static int32_t ResultCount() {
        int32_t n = 0;
        while (n < ResultEntryCount && ResultDirectory[static_cast<size_t>(n)].state != ResultEmpty) ++n;
        return n;
    }
    // The RESULT NAME stored in result i (read without touching the live store).
    static std::string StoredResultName(int32_t i) {
        const uint32_t start = ResultDirectory[static_cast<size_t>(i)].start;
        std::string name;
        // The first entry of a ParamChunk is RESULT NAME: code, count 16, bytes.
        for (uint32_t b = 0; b < ParamTextCapacity && NvStore[start + 4 + b] != 0; ++b)
            name += static_cast<char>(NvStore[start + 4 + b] & 0xFF);
        return name;
    }
    static std::vector<std::string> StoredResultNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < ResultCount(); ++i) names.push_back(StoredResultName(i));
        return names;
    }

    // ---- setups ----

    // Setup names in list order, read from the slots.
    static std::vector<std::string> SetupNames() {
        std::vector<std::string> names;
        WriteSetup(ScratchSlot);
        for (int32_t i = 0; i < SetupCount; ++i) {
            LoadSetup(i, nullptr, nullptr);
            names.push_back(TextOf(ParamIdSetupName));
        }
        LoadSetup(ScratchSlot, nullptr, nullptr);
        return names;
    }
    // Stores the live settings under name as the next setup, without dialog.
    static void AddSetup(const std::string& name) {
        SetTextOf(ParamIdSetupName, name);
        WriteSetup(SetupCount);
        ++SetupCount;
    }

    // ---- screen ----

    static std::string TextAt(int32_t x, int32_t y) { return support::TextAt(x, y); }
    static bool OnScreen(const std::string& utf8) { return support::OnScreen(utf8); }
    static std::string Text(TextId id) {
        char bytes[256];
        GetText(bytes, sizeof bytes, id);
        return CodePageToUtf8(bytes, LanguageSlot());
    }
};
