// The battery screens over a simulated charger that reports each case: the
// power-on check, the BATTERY MANAGER screen with its two modes, fast
// charging, regeneration, initialization and the missing-mains screens.
#include "battery_fixture.h"
#include "host.h"
#include "../../firmware/keypad/clock.h"
#include "../../firmware/keypad/keypad.h"
#include <string>
#include <vector>

namespace {

// A battery in place, the mains adapter plugged in and no fault. The cases add flags to this, as
// in Good | LevelUnknown, or use BatteryPresent or MainsPresent alone to take the other one away.
constexpr uint8_t Good = BatteryPresent | MainsPresent;

using Lines = std::vector<std::pair<int32_t, std::string>>;

// Each pair is the y of a line and its text, and ExpectCentred also wants the text centred at x
// 160. The level line at y 71 is left out because it starts at x 100, so the fast charging test
// checks it separately.
const Lines FastChargingLines = {{43, "BATTERY FAST CHARGING IS IN PROGRESS"},
                                 {87, "THE INSTRUMENT WILL BE SWITCHED OFF"},
                                 {109, "TO CHECK BATTERY LEVEL"},
                                 {120, "TURN ON THE INSTRUMENT"}};
// The discharge phase of a regeneration. No line here promises a switch-off, unlike the charge
// phase that follows it.
const Lines DischargeLines = {{54, "BATTERY REGENERATION IS IN PROGRESS"},
                              {76, "BATTERY WILL BE DISCHARGED"},
                              {98, "PLEASE WAIT"},
                              {109, "DO NOT DISCONNECT THE MAINS ADAPTER"}};
// The charge phase of a regeneration. Its last two lines are the same as those of plain fast
// charging, so the lines at 43, 65 and 87 are what tell the two screens apart.
const Lines RegenerationChargeLines = {{43, "BATTERY REGENERATION IS IN PROGRESS"},
                                       {65, "BATTERY WILL BE FAST CHARGED"},
                                       {87, "AND THE INSTRUMENT SWITCHED OFF"},
                                       {109, "TO CHECK BATTERY LEVEL"},
                                       {120, "TURN ON THE INSTRUMENT"}};
// The prompt only recommends the process. The lines for a running initialization are a separate
// table, so a test can tell whether F1 has really started it.
const Lines InitializationPromptLines = {
    {54, "BATTERY LEVEL IS UNKNOWN"}, {76, "A BATTERY INITIALIZATION"}, {98, "PROCESS IS RECOMMENDED"}};
const Lines InitializationLines = {{43, "BATTERY INITIALIZATION IS IN PROGRESS"},
                                   {65, "BATTERY WILL BE FAST CHARGED"},
                                   {87, "AND THE INSTRUMENT SWITCHED OFF"},
                                   {109, "CHARGING TIME: MAX. 2.5h"}};
// Shared by fast charging, regeneration and initialization when MainsPresent is not reported. The
// soft key differs: ABORT for the first two, SKIP for initialization.
const Lines MainsLines = {{76, "CHARGING VOLTAGE IS MISSING"}, {98, "CHECK THE MAINS ADAPTER"}};

// Adds to each shot the charger commands of the same moment, so that index i in shots, chargerAt,
// dischargeAt and powerDownsAt means the same snap. A test can then check that a screen is shown
// and that the command behind it was given.
struct Screens : BatteryTest {
    // The charger commands as they stood at each snap.
    std::vector<uint32_t> chargerAt, dischargeAt, powerDownsAt;

    // The base set-up installs its own onSnap, which records shots only, so Watch has to come
    // after it. No status is set here: a test that doesn't call Fresh(status) runs with the
    // simulated charger as the reset leaves it.
    void SetUp() override {
        BatteryTest::SetUp();
        Watch();
    }
    // Empties the three command lists and replaces the base class's onSnap. The new handler must
    // keep taking the shot itself, because nothing calls the old one any more.
    void Watch() {
        chargerAt.clear();
        dischargeAt.clear();
        powerDownsAt.clear();
        config.onSnap = [this](uint32_t n) {
            shots.push_back(Shot::Take());
            chargerAt.push_back(ChargerSimulation.lastChargerCommand);
            dischargeAt.push_back(ChargerSimulation.lastDischargeCommand);
            powerDownsAt.push_back(ChargerSimulation.powerDowns);
            // Runs last, after the shot and the commands are recorded. What atSnap changes at snap
            // 1 therefore can't show in shots[0], only in later snaps.
            if (atSnap) atSnap(n);
        };
    }
    // Hides the base class's Fresh() without arguments. It clears atSnap along with the shots, so
    // a test has to set atSnap after this call, and again for each new case.
    void Fresh(uint8_t status) {
        BatteryTest::Fresh();
        // The base Fresh has just put back the plain onSnap. Without this call the command lists
        // would stay empty and chargerAt[0] would read past the end.
        Watch();
        Charger(status);
    }
    // "CHARGING MODE:" is in none of the line tables above, while the words FAST CHARGING also
    // occur in the fast charging heading. Asking for both keeps that screen from passing as the
    // manager.
    static bool IsManager(const Shot& s) { return s.Has("CHARGING MODE:") && s.Has("FAST CHARGING"); }
};

TEST_F(Screens, TheManagerShowsTheLevelWithFastChargingHighlighted) {
    // Play is true only if the body returned in time, so this also checks that ESC leaves the
    // manager.
    ASSERT_TRUE(Play("wait:500 snap ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 1u);
    const Shot& s = shots[0];
    ExpectCentred(s, {{9, "BATTERY MANAGER"}}, "title");
    const Shot::Text* label = s.Find("BATTERY LEVEL: ");
    const Shot::Text* level = s.Find(">95%");
    ASSERT_TRUE(label && level);
    EXPECT_EQ(label->x, 100);
    EXPECT_EQ(label->y, 54);
    // The level is printed straight after the label, whose text ends in a space, so its x is the
    // label's x plus its width.
    EXPECT_EQ(level->x, label->x + label->w);
    EXPECT_EQ(level->y, 54);
    const Shot::Text* mode = s.Find("CHARGING MODE:");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->x, 100);
    EXPECT_EQ(mode->y, 87);
    EXPECT_TRUE(Highlighted(s, "FAST CHARGING", 109));
    EXPECT_FALSE(Highlighted(s, "REGENERATING", 120));
    EXPECT_TRUE(s.Has("REGENERATING"));
}

TEST_F(Screens, ARecommendedRegenerationOrARunningChargeKeepsTheModes) {
    struct Case {
        uint8_t status;
        const char* level;
    } cases[] = {{Good | RegenerationNeeded, "???"}, {Good | FastCharging, ">95%"}, {Good | StandardCharging, ">95%"}};
    for (const Case& c : cases) {
        Fresh(c.status);
        ASSERT_TRUE(Play("wait:500 snap ESC", [] { BatteryManagerScreen(); })) << int(c.status);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_TRUE(IsManager(shots[0])) << int(c.status);
        const Shot::Text* level = shots[0].Find(c.level);
        ASSERT_NE(level, nullptr) << int(c.status);
        EXPECT_EQ(level->y, 54) << int(c.status);
    }
}

// The choice stops at either end instead of wrapping: DOWN DOWN stays on regeneration, where a
// wrap would be back at fast charging.
TEST_F(Screens, UpAndDownChooseTheMode) {
    struct Case {
        const char* keys;
        int32_t held;   // a long-press host code put in the queue after the keys, or -1
        bool regeneration;
    } cases[] = {
        {"DOWN", -1, true},
        {"DOWN UP", -1, false},
        {"DOWN DOWN", -1, true},
        {"DOWN F2 RIGHT STO", -1, true},   // other keys keep the choice
        {"", 100 + 14, true},              // DOWN held
        {"DOWN", 100 + 6, false},          // UP held
    };
    for (const Case& c : cases) {
        Fresh(Good);
        // A held key can't be written in these scripts' key names, so its code goes into the queue
        // at the first snap. For example, 100 + 6 after DOWN moves the choice back up, which the
        // second snap 500 ms later must show.
        atSnap = [&c](uint32_t n) {
            if (n == 1 && c.held >= 0) PutKeyEvent(static_cast<uint32_t>(c.held));
        };
        ASSERT_TRUE(Play(std::string(c.keys) + " wait:500 snap wait:500 snap ESC", [] { BatteryManagerScreen(); }))
            << c.keys;
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(Highlighted(shots[1], "FAST CHARGING", 109), !c.regeneration) << c.keys << " " << c.held;
        EXPECT_EQ(Highlighted(shots[1], "REGENERATING", 120), c.regeneration) << c.keys << " " << c.held;
    }
}

TEST_F(Screens, TheManagerRedrawsItselfEveryTenSeconds) {
    // The status line is off here, so the only level on screen is the manager's.
    atSnap = [](uint32_t n) {
        // The level changes behind the manager's back, with no key and no call to
        // ReadBatteryStatus, so only a redraw of its own can bring it to the screen.
        if (n == 1) ChargerSimulation.level = 50;
    };
    // The snaps fall at 1000, 9500 and 10500 ms, on both sides of the ten-second redraw. The level
    // drops to 50 at the first one, so the second must still show ">95%" and the third " 50%".
    ASSERT_TRUE(Play("wait:1000 snap wait:8500 snap wait:1000 snap ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shots[1].Has(">95%")) << "redrawn before ten seconds";
    EXPECT_FALSE(shots[1].Has(" 50%"));
    EXPECT_TRUE(shots[2].Has(" 50%")) << "not redrawn after ten seconds";
    EXPECT_TRUE(IsManager(shots[2]));
}

TEST_F(Screens, HelpShowsTheBatteryPageAndEscReturns) {
    // DOWN comes first so that the choice is not the default one; otherwise a manager that started
    // afresh after the help page would pass too. The first ESC closes the page, the second the
    // manager.
    ASSERT_TRUE(Play("DOWN HELP wait:500 snap ESC wait:500 snap ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FALSE(IsManager(shots[0]));
    // The page's title at (90, 10) and its first line, word by word.
    const Shot::Text* title = shots[0].Find("BATTERY");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 90);
    EXPECT_EQ(title->y, 10);
    EXPECT_TRUE(shots[0].Has("MANAGER"));
    EXPECT_TRUE(shots[0].Has("charge"));
    EXPECT_TRUE(IsManager(shots[1]));
    EXPECT_TRUE(Highlighted(shots[1], "REGENERATING", 120)) << "the choice survives the help page";
}

// Each of these statuses takes the place of the mode choice, and the end of its screen also ends
// BatteryManagerScreen, with no ESC in the script. The two faults end by themselves: 500 + 2500 ms
// of script plus the 500 ms settle time leave room for their three seconds.
TEST_F(Screens, FaultsShowTheirScreenAndLeaveTheManager) {
    struct Case {
        const char* what;
        uint8_t status;
        const char* script;   // ends the screen
        Lines lines;
        std::vector<std::string> softKeys;
    } cases[] = {
        {"current fault", Good | CurrentFault, "wait:500 snap wait:2500", {{76, "BATTERY OR CHARGER ERROR"}}, {}},
        {"offset fault", Good | OffsetFault, "wait:500 snap wait:2500", {{76, "BATTERY OR CHARGER ERROR"}}, {}},
        {"no battery",
         MainsPresent,
         "wait:500 snap F2",
         {{54, "THERE IS NO BATTERY"}, {65, "IN THIS INSTRUMENT"}, {76, "PRESS ANY KEY"}},
         {}},
        {"unknown level", Good | LevelUnknown, "wait:500 snap F3", InitializationPromptLines, {"INITIAL", "SKIP"}},
    };
    for (const Case& c : cases) {
        Fresh(c.status);
        ASSERT_TRUE(Play(c.script, [] { BatteryManagerScreen(); })) << c.what;
        ASSERT_EQ(shots.size(), 1u) << c.what;
        ExpectCentred(shots[0], {{9, "BATTERY MANAGER"}}, c.what);
        ExpectCentred(shots[0], c.lines, c.what);
        for (const std::string& k : c.softKeys) EXPECT_TRUE(shots[0].Has(k)) << c.what << ": " << k;
        EXPECT_FALSE(IsManager(shots[0])) << c.what;
    }
}

TEST_F(Screens, AFaultShowsForThreeSecondsOrUntilAKeyThatStaysQueued) {
    Fresh(Good | CurrentFault);
    // The script and the settle time come to 2500 ms, less than the three seconds of the fault
    // screen, so the body must still be running and Play gives false.
    EXPECT_FALSE(Play("wait:2000", [] { BatteryManagerScreen(); }));
    Fresh(Good | CurrentFault);
    KeyCode next = KeyNone;
    uint64_t left = 0;
    ASSERT_TRUE(Play("wait:1000 F2", [&] {
        BatteryManagerScreen();
        // Taken before GetKey, so it tells when the manager returned. F2 comes at 1000 ms, and the
        // limit of 1100 leaves two 50-ms ticks.
        left = HeadlessNowMs();
        next = GetKey();
    }));
    EXPECT_LE(left, 1100u);
    EXPECT_EQ(next, KeyF2);

    // Without a battery any key leaves, and is used up.
    Fresh(MainsPresent);
    EXPECT_FALSE(Play("wait:20000", [] { BatteryManagerScreen(); }));
    Fresh(MainsPresent);
    // F2 leaves the screen and is consumed there, so the next key read is F4. On the fault screen
    // above, the key that ended it was still in the queue.
    ASSERT_TRUE(Play("F2 F4", [&] {
        BatteryManagerScreen();
        next = GetKey();
    }));
    EXPECT_EQ(next, KeyF4);
}

// The power-down is only counted by the simulation, so the program runs on. That lets the test see
// the same screen still up after it and the abort key still working.
TEST_F(Screens, FastChargingRunsUntilAbortOrEsc) {
    for (const char* key : {"F3", "ESC"}) {
        Fresh(Good);
        // The snaps are 500 ms and 8500 ms after ENTER: the count of power-downs goes from 0 to 1
        // in between. The key then aborts to the manager, and the last ESC leaves that.
        ASSERT_TRUE(Play(std::string("ENTER wait:500 snap wait:8000 snap ") + key + " wait:500 snap ESC",
                         [] { BatteryManagerScreen(); }))
            << key;
        ASSERT_EQ(shots.size(), 3u);
        ExpectCentred(shots[0], FastChargingLines, key);
        const Shot::Text* label = shots[0].Find("BATTERY LEVEL: ");
        const Shot::Text* level = shots[0].Find(">95%");
        ASSERT_TRUE(label && level) << key;
        EXPECT_EQ(label->x, 100) << key;
        EXPECT_EQ(label->y, 71) << key;
        EXPECT_EQ(level->x, label->x + label->w) << key;
        EXPECT_TRUE(shots[0].Has("ABORT")) << key;
        EXPECT_EQ(chargerAt[0], 70u) << key << ": fast charge started";
        EXPECT_EQ(powerDownsAt[0], 0u) << key;
        EXPECT_EQ(powerDownsAt[1], 1u) << key << ": eight seconds without a key";
        ExpectCentred(shots[1], FastChargingLines, key);
        EXPECT_TRUE(IsManager(shots[2])) << key;
        EXPECT_EQ(chargerAt[2], 76u) << key << ": charger back to normal";
    }
}

TEST_F(Screens, AMissingMainsAdapterHoldsChargingUntilItReturnsOrTheUserAborts) {
    // Fast charging, aborted on the mains screen.
    Fresh(BatteryPresent);
    // F3 leads back to the manager, not out of it, so ESC is needed as well. The charger gets
    // command 76 on this abort even though the mains screen was up.
    ASSERT_TRUE(Play("ENTER wait:500 snap F3 wait:500 snap ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[0], MainsLines, "fast charging");
    EXPECT_TRUE(shots[0].Has("ABORT"));
    EXPECT_TRUE(IsManager(shots[1]));
    EXPECT_EQ(chargerAt[1], 76u);

    // Fast charging, the adapter plugged in.
    Fresh(BatteryPresent);
    atSnap = [](uint32_t n) {
        // Only the simulated status changes. The mains screen has to read the charger again by
        // itself, without a key, to notice the adapter.
        if (n == 1) ChargerSimulation.status = Good;
    };
    ASSERT_TRUE(Play("ENTER wait:1000 snap wait:1000 snap F3 ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[0], MainsLines, "before the adapter");
    ExpectCentred(shots[1], FastChargingLines, "after the adapter");
    EXPECT_EQ(chargerAt[1], 70u);

    // Regeneration, left on the mains screen: nothing was started.
    Fresh(BatteryPresent);
    ASSERT_TRUE(Play("DOWN ENTER wait:500 snap ESC wait:500 snap ESC", [] { BatteryManagerScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[0], MainsLines, "regeneration");
    EXPECT_TRUE(IsManager(shots[1]));
    // Zero means that no command has been given since Fresh. Leaving regeneration here sends
    // nothing, whereas the abort of fast charging above sends 76.
    EXPECT_EQ(dischargeAt[1], 0u);
    EXPECT_EQ(chargerAt[1], 0u);
}

// A whole program run is used because the status line must be on before the regeneration, off
// during it and back after the abort. Both keys return to the manager and end the discharge:
// command 74 while it runs, 76 afterwards. The charger command stays 0, since the charge phase was
// never reached.
TEST_F(Screens, RegenerationDischargesUntilF3OrEscThenTheStatusLineIsBack) {
    for (const char* key : {"F3", "ESC"}) {
        Fresh(Good);
        Run(std::string("POWER wait:3000 UP UP UP ENTER wait:500 snap DOWN ENTER wait:60000 snap ") + key +
            " wait:1000 snap");
        ASSERT_EQ(shots.size(), 3u) << key;
        EXPECT_TRUE(IsManager(shots[0])) << key;
        EXPECT_TRUE(shots[0].StatusLine()) << key;
        ExpectCentred(shots[1], DischargeLines, key);
        EXPECT_TRUE(shots[1].Has("ABORT")) << key;
        EXPECT_FALSE(shots[1].StatusLine()) << key << ": no status line while discharging";
        EXPECT_EQ(dischargeAt[1], 74u) << key;
        EXPECT_TRUE(IsManager(shots[2])) << key;
        EXPECT_TRUE(shots[2].StatusLine()) << key;
        EXPECT_TRUE(shots[2].Has(">95%")) << key;
        EXPECT_EQ(dischargeAt[2], 76u) << key;
        EXPECT_EQ(chargerAt[2], 0u) << key << ": no charge was started";
    }
}

TEST_F(Screens, RegenerationFastChargesOnceTheDischargeHasEnded) {
    auto body = [] {
        // Play calls the screen directly, where the status line is off. It is switched on here so
        // that its absence during regeneration and its return afterwards mean something.
        SetStatusLineMode(1);
        BatteryManagerScreen();
    };
    // The charger reports the end at once.
    Fresh(Good);
    ChargerSimulation.dischargeEnds = true;
    // With the discharge over at once, the first snap at 500 ms already shows the charge phase,
    // and the second at 10500 ms finds one power-down. F3 then gives the manager with its status
    // line back.
    ASSERT_TRUE(Play("DOWN ENTER wait:500 snap wait:10000 snap F3 wait:500 snap ESC", body));
    ASSERT_EQ(shots.size(), 3u);
    ExpectCentred(shots[0], RegenerationChargeLines, "charge phase");
    EXPECT_TRUE(shots[0].Has("ABORT"));
    EXPECT_FALSE(shots[0].StatusLine());
    EXPECT_EQ(powerDownsAt[1], 1u) << "ten seconds without a key";
    EXPECT_TRUE(IsManager(shots[2]));
    EXPECT_TRUE(shots[2].StatusLine());
    EXPECT_EQ(chargerAt[2], 76u);

    // The end of one discharge does not end the next.
    Fresh(Good);
    ChargerSimulation.dischargeEnds = true;
    atSnap = [](uint32_t n) {
        // From here on the charger no longer reports an end. If the first end were still
        // remembered, the second regeneration would skip its discharge and show the charge lines
        // again.
        if (n == 1) ChargerSimulation.dischargeEnds = false;
    };
    // The second ENTER needs no DOWN before it, because the manager keeps regeneration chosen
    // after the abort.
    ASSERT_TRUE(Play("DOWN ENTER wait:500 snap F3 wait:500 ENTER wait:500 snap F3 wait:500 ESC", body));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[0], RegenerationChargeLines, "first regeneration");
    ExpectCentred(shots[1], DischargeLines, "second regeneration");

    // The discharge ends while the adapter is out: the mains screen, then
    // either the charge phase when it returns or the manager on ABORT.
    for (bool returns : {true, false}) {
        Fresh(Good);
        atSnap = [returns](uint32_t n) {
            // The adapter goes and the discharge ends at the same moment, after the first shot has
            // shown the discharge. The second snap, 1000 ms later, must then show the mains
            // screen, not the charge phase.
            if (n == 1) {
                ChargerSimulation.status = BatteryPresent;
                DischargeDone = true;   // what the charger side sets between two polls
            }
            if (n == 2 && returns) ChargerSimulation.status = Good;
        };
        // Both scripts take two more snaps, so the four shots and the checks on shots[3] hold
        // either way. With the adapter back, shots[2] is the charge phase and F3 comes after it;
        // otherwise F3 comes first and shots[2] is already the manager.
        const std::string after =
            returns ? "wait:1000 snap F3 wait:500 snap ESC" : "F3 wait:500 snap wait:500 snap ESC";
        ASSERT_TRUE(Play("DOWN ENTER wait:500 snap wait:1000 snap " + after, body));
        ASSERT_EQ(shots.size(), 4u);
        ExpectCentred(shots[0], DischargeLines, "discharging");
        ExpectCentred(shots[1], MainsLines, "discharged, no adapter");
        EXPECT_TRUE(shots[1].Has("ABORT"));
        EXPECT_FALSE(shots[1].StatusLine());
        if (returns) {
            ExpectCentred(shots[2], RegenerationChargeLines, "adapter back");
        } else {
            EXPECT_TRUE(IsManager(shots[2])) << "aborted";
            EXPECT_EQ(chargerAt[2], 76u);
        }
        EXPECT_TRUE(IsManager(shots[3]));
        EXPECT_TRUE(shots[3].StatusLine());
    }
}

TEST_F(Screens, InitializationRunsOnF1AndIsSkippedWithF3OrEsc) {
    // Only F1, F3 and ESC end the prompt; skipping starts nothing.
    Fresh(Good | LevelUnknown);
    // None of these keys may end the prompt, so the body is still running when the script is over
    // and Play gives false.
    EXPECT_FALSE(Play("ENTER F2 F4 UP HELP wait:1000", [] { InitializationScreen(); }));
    for (const char* key : {"F3", "ESC"}) {
        Fresh(Good | LevelUnknown);
        ASSERT_TRUE(Play(key, [] { InitializationScreen(); })) << key;
        EXPECT_EQ(ChargerSimulation.lastChargerCommand, 0u) << key;
    }

    Fresh(Good | LevelUnknown);
    // After F3 the script has 500 + 1500 ms and the settle time 500 ms more, so the interrupted
    // message must close by itself within 2500 ms, without a key.
    ASSERT_TRUE(Play("F1 wait:500 snap wait:8000 snap F3 wait:500 snap wait:1500", [] { InitializationScreen(); }));
    ASSERT_EQ(shots.size(), 3u);
    ExpectCentred(shots[0], InitializationLines, "initializing");
    EXPECT_TRUE(shots[0].Has("ABORT"));
    EXPECT_EQ(chargerAt[0], 70u);
    EXPECT_EQ(powerDownsAt[1], 1u) << "eight seconds without a key";
    ExpectCentred(shots[2], {{76, "BATTERY INITIALIZATION INTERRUPTED"}}, "aborted");
    EXPECT_EQ(chargerAt[2], 76u);
}

TEST_F(Screens, InitializationWaitsForTheMainsAdapter) {
    // F1 is ignored on the mains screen; F3 skips.
    Fresh(BatteryPresent | LevelUnknown);
    // The second F1 changes nothing and F3 ends the screen. The last charger command is still 0,
    // so F1 without the adapter has not started a charge.
    ASSERT_TRUE(Play("F1 wait:500 snap F1 wait:500 snap F3", [] { InitializationScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[0], MainsLines, "no adapter");
    EXPECT_TRUE(shots[0].Has("SKIP"));
    ExpectCentred(shots[1], MainsLines, "F1 again");
    EXPECT_EQ(ChargerSimulation.lastChargerCommand, 0u);

    // The adapter plugged in goes on as if F1 had been pressed.
    Fresh(BatteryPresent | LevelUnknown);
    atSnap = [](uint32_t n) {
        // LevelUnknown stays set, so only the adapter differs from before. The screen must find it
        // by reading the status again; the script presses no second F1.
        if (n == 1) ChargerSimulation.status = Good | LevelUnknown;
    };
    ASSERT_TRUE(Play("F1 wait:500 snap wait:1000 snap F3 wait:2500", [] { InitializationScreen(); }));
    ASSERT_EQ(shots.size(), 2u);
    ExpectCentred(shots[1], InitializationLines, "adapter back");
    EXPECT_EQ(chargerAt[1], 70u);
}

// Unlike in the manager, a missing battery needs no key here: its message closes by itself like
// the faults. LevelUnknown alone gives the prompt, but together with FastCharging it gives the
// running initialization with ABORT. Fast charging already reported by the charger is the one case
// where a command, 70, has been given by the snap.
TEST_F(Screens, ThePowerOnCheckShowsWhatTheChargerReports) {
    struct Case {
        const char* what;
        uint8_t status;
        const char* script;   // ends the check
        Lines lines;
        std::vector<std::string> softKeys;
        bool cleared;   // the screen is cleared first
        bool level;     // the level is shown
        uint32_t chargerAtSnap;
    } cases[] = {
        {"charger fault", Good | CurrentFault, "wait:500 snap wait:2500", {{76, "BATTERY OR CHARGER ERROR"}}, {},
         false, false, 0},
        {"offset fault", Good | OffsetFault, "wait:500 snap wait:2500", {{76, "BATTERY OR CHARGER ERROR"}}, {},
         false, false, 0},
        {"no battery", MainsPresent, "wait:500 snap wait:2500", {{76, "BATTERY NOT PRESENT"}}, {}, false, false, 0},
        {"unknown level", Good | LevelUnknown, "wait:500 snap F3", InitializationPromptLines, {"INITIAL", "SKIP"},
         true, false, 0},
        {"initialization running",
         Good | LevelUnknown | FastCharging,
         "wait:500 snap F3",
         {{43, "BATTERY INITIALIZATION IS IN PROGRESS"}, {87, "THE INSTRUMENT WILL BE SWITCHED OFF"}},
         {"ABORT"},
         true,
         false,
         0},
        {"fast charging", Good | FastCharging, "wait:500 snap F3", FastChargingLines, {"ABORT"}, true, true, 70},
        {"regeneration recommended",
         Good | RegenerationNeeded,
         "wait:500 snap F3",
         {{54, "BATTERY LEVEL IS UNKNOWN"},
          {76, "A BATTERY REGENERATION PROCESS"},
          {98, "INCLUDING DISCHARGING AND CHARGING"},
          {120, "IS RECOMMENDED"}},
         {"REGEN", "SKIP"},
         true,
         false,
         0},
    };
    for (const Case& c : cases) {
        Fresh(c.status);
        GotoXY(10, 200);
        // A marker left by whatever was on screen before. It survives under the fault and
        // no-battery messages and is gone under the prompts and progress screens, which is what
        // the cleared field checks.
        PutString("power-on screen");
        ASSERT_TRUE(Play(c.script, [] { PowerOnBatteryCheck(); })) << c.what;
        ASSERT_EQ(shots.size(), 1u) << c.what;
        ExpectCentred(shots[0], {{9, "BATTERY MANAGER"}}, c.what);
        ExpectCentred(shots[0], c.lines, c.what);
        for (const std::string& k : c.softKeys) EXPECT_TRUE(shots[0].Has(k)) << c.what << ": " << k;
        EXPECT_EQ(shots[0].Has("power-on screen"), !c.cleared) << c.what;
        EXPECT_EQ(shots[0].Has("BATTERY LEVEL: "), c.level) << c.what;
        EXPECT_EQ(chargerAt[0], c.chargerAtSnap) << c.what;
    }

    // A good battery: nothing at all.
    Fresh(Good);
    // With an empty script the check has only the settle time of 500 ms to return, so it can't
    // wait for a key or show a timed message.
    ASSERT_TRUE(Play("", [] { PowerOnBatteryCheck(); }));
    EXPECT_EQ(ScreenTextCount(), 0u);
}

TEST_F(Screens, TheRegenerationPromptStartsTheRegenerationOnF1) {
    Fresh(Good | RegenerationNeeded);
    // The script has no ESC, yet the body must end: aborting a regeneration started from this
    // prompt leaves the power-on check and does not open the manager.
    ASSERT_TRUE(Play("F1 wait:500 snap F3 wait:1000", [] { PowerOnBatteryCheck(); }));
    ASSERT_EQ(shots.size(), 1u);
    ExpectCentred(shots[0], DischargeLines, "regeneration");
    EXPECT_EQ(dischargeAt[0], 74u);
}

TEST_F(Screens, APowerOnWithAChargerFaultShowsItBeforeTheMainMenu) {
    atSnap = [](uint32_t n) {
        // The first snap comes before POWER, so the fault is set inside the run while the
        // instrument is still off, and the power-on check is the first to meet it.
        if (n == 1) ChargerSimulation.status = Good | OffsetFault;
    };
    // The second snap, 1500 ms after POWER, falls within the three seconds of the fault screen. By
    // the third, at 4500 ms, it has closed without a key and the main menu is up.
    Run("snap POWER wait:1500 snap wait:3000 snap");
    ASSERT_EQ(shots.size(), 3u);
    ExpectCentred(shots[1], {{9, "BATTERY MANAGER"}, {76, "BATTERY OR CHARGER ERROR"}}, "power-on check");
    EXPECT_TRUE(shots[2].Has("MAIN MENU"));
    EXPECT_TRUE(shots[2].Has("???")) << "the status line cannot show the level";
}

}  // namespace
