// POWER pressed at every point of saving, deleting and emptying: the host
// switches the instrument off from inside the operation's key waits. The
// next power-on must find the result directory holding, the live settings
// back, and no setup lost but the one being replaced.
#include "memory_fixture.h"
#include "../../firmware/keypad/keypad.h"
#include <sstream>

namespace {

struct PowerLoss : MemoryTest {
    // The script with POWER after its first k steps.
    static std::string CutAt(const std::string& script, size_t k, size_t& steps) {
        std::istringstream in(script);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        steps = tokens.size();
        std::string out;
        for (size_t i = 0; i < tokens.size() && i < k; ++i) out += tokens[i] + " ";
        return out + "POWER";
    }

    // For every cut of the script: set up, run body while the cut script
    // plays with POWER as switching off sends it, power on again, check.
    void EveryCut(const std::string& script, const std::function<void()>& setUp, const std::function<void()>& body,
                  const std::function<void(bool whole)>& check) {
        size_t steps = 0;
        CutAt(script, 0, steps);
        for (size_t k = 0; k <= steps; ++k) {
            const std::string cut = CutAt(script, k, steps);
            SCOPED_TRACE("POWER after: " + cut);
            Fresh();
            setUp();
            ParamSet(ParamIdMode, OptModeL1AndL2);   // the live settings to get back
            ASSERT_TRUE(Play(cut, body, true)) << "the operation did not end when switched off";
            PowerCycle();
            EXPECT_EQ(ResultDirectoryProblem(true), "");
            EXPECT_EQ(ScratchMarker, 0u);
            EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1AndL2);
            check(k == steps);   // whole: the operation ran to its end before POWER
        }
    }

    static void SetupsAB() {
        ParamSet(ParamIdMode, OptModeXtalk);
        AddSetup("A");
        AddSetup("B");
    }
    static void ThreeResults() {
        for (const char* name : {"R0", "R1", "R2"}) AddResult(name, name[1] == '1' ? OptModeXtalk : OptModeL1Continuous);
    }
    static bool IsXtalk() { return ParamGet(ParamIdMode) == OptModeXtalk; }
    static int32_t BrowseResults(BrowseFilter filter = nullptr) {
        static constexpr BrowserColumn columns[] = {{ParamIdResultName, 1}, {0, 0}};
        return StoredBrowser(BrowseKind::Results, BrowseMode::Pick, filter, columns, 0);
    }
    static int32_t BrowseSetups(BrowseFilter filter = nullptr) {
        static constexpr BrowserColumn columns[] = {{ParamIdSetupName, 1}, {0, 0}};
        return StoredBrowser(BrowseKind::Setups, BrowseMode::Pick, filter, columns, 0);
    }
};

TEST_F(PowerLoss, SavingASetupOverOneOfTheSameName) {
    EveryCut("2 wait:800 ENTER wait:300 F3 wait:300", SetupsAB, [] {
        SetTextOf(ParamIdSetupName, "");
        SaveSetup();
    }, [](bool whole) {
        const std::vector<std::string> names = SetupNames();
        EXPECT_TRUE(names == (std::vector<std::string>{"A", "B"}) || names == (std::vector<std::string>{"B", "A"}));
        if (whole) {
            EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
        }
    });
}

TEST_F(PowerLoss, DeletingAndEmptyingSetupsInTheBrowser) {
    EveryCut("DOWN F2 wait:300 F3 wait:300 F1 wait:300 F3 wait:300", SetupsAB, [] { BrowseSetups(); },
             [](bool whole) {
                 const std::vector<std::string> names = SetupNames();
                 EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"A"} ||
                             names == (std::vector<std::string>{"A", "B"}));
                 if (whole) {
            EXPECT_TRUE(names.empty());
        }
             });
}

TEST_F(PowerLoss, EmptyingSetupsWithAFilter) {
    EveryCut("F1 wait:300 F3 wait:300", SetupsAB, [] { BrowseSetups(IsXtalk); },
             [](bool whole) { EXPECT_TRUE(SetupCount == 0 || (!whole && SetupCount == 2)) << SetupCount; });
}

TEST_F(PowerLoss, DeletingAndEmptyingResultsInTheBrowser) {
    EveryCut("DOWN F2 wait:300 F3 wait:300 F1 wait:300 F3 wait:300", ThreeResults, [] { BrowseResults(); },
             [](bool whole) {
                 const std::vector<std::string> names = StoredResultNames();
                 EXPECT_TRUE(names.empty() || names == (std::vector<std::string>{"R0", "R2"}) ||
                             names == (std::vector<std::string>{"R0", "R1", "R2"}));
                 if (whole) {
            EXPECT_TRUE(names.empty());
        }
             });
}

TEST_F(PowerLoss, EmptyingResultsWithAFilter) {
    EveryCut("F1 wait:300 F3 wait:300", ThreeResults, [] { BrowseResults(IsXtalk); }, [](bool whole) {
        const std::vector<std::string> names = StoredResultNames();
        EXPECT_TRUE(names == (std::vector<std::string>{"R0", "R2"}) || names == (std::vector<std::string>{"R0", "R1", "R2"}));
        if (whole) {
            EXPECT_EQ(names, (std::vector<std::string>{"R0", "R2"}));
        }
    });
}

TEST_F(PowerLoss, StartingAResultIntoAFullMemory) {
    // One result of chunks that leaves 1000 words free.
    const auto fill = [] {
        uint32_t p = ResultAreaStart;
        for (uint32_t left = ResultAreaWords - 1000; left > 0;) {
            const uint32_t n = left >= 512 + 2 ? 512 : left;
            NvStore[p] = static_cast<uint16_t>(n);
            NvStore[p + 1] = TagTrace;
            p += n;
            left -= n;
        }
        ResultDirectory[0] = {ResultSaved, ResultAreaStart, p};
    };
    EveryCut("wait:300 F3", fill, [] { StartResult(true); }, [](bool) {
        EXPECT_EQ(ResultCount(), 1);
        EXPECT_EQ(ResultFreeWords(), 1000);
    });
}

TEST_F(PowerLoss, AResultBeingWrittenIsDroppedAtTheNextPowerOn) {
    EveryCut("wait:300", ThreeResults, [] {
        ASSERT_EQ(StartResult(false), StartStarted);
        GetKey();   // the measurement runs until a key
    }, [](bool) { EXPECT_EQ(ResultCount(), 3); });
}

}  // namespace
