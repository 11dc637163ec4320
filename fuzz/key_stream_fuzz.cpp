// Fuzz target: arbitrary bytes as a key stream on a switched-on instrument,
// at most twenty virtual seconds of it, then one POWER press and its check.
// Inputs are kept short, and each starts where the instrument, switched on,
// is about to show the main menu (the power-on runs once per process), so
// that a process runs a few hundred a second; the long waits past the
// automatic power-off are the monkey's.
#include "fuzz_targets.h"
#include "drive.h"

std::string KeyStreamFuzzOne(const uint8_t* data, size_t size) {
    constexpr uint64_t MaxStreamMs = 20 * 1000;
    static const bool powerOnKept = HeadlessKeepPowerOn(SwitchedOnConfig());
    HeadlessConfig config = SwitchedOnConfig();
    config.fromKeptPowerOn = powerOnKept;
    std::vector<ScriptStep> stream = KeyBytesToScript(data, size, MaxStreamMs);
    config.script.insert(config.script.end(), stream.begin(), stream.end());
    return RunAndCheckPowerPress(config);
}

ZOLMAR_LIBFUZZER_ENTRY(KeyStreamFuzzOne)
