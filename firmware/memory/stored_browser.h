// The one list screen for choosing among stored items: stored results, or
// stored setups (measuring setups and velocities alike).
//
// Each item's settings are loaded into the live store to evaluate the filter
// and print the columns, so one piece of printing and filtering code serves
// both kinds. The live settings are parked in the ScratchSlot for the time
// of the call and come back on leaving, except that picking a result applies
// that result's settings.
#pragma once
#include <cstdint>
#include "../display/text_table.h"

enum class BrowseKind { Results, Setups };
enum class BrowseMode : uint32_t {
    PickOnly = 1,   // ENTER picks; no EMPTY or DELETE
    Pick = 3,       // F1 EMPTY and F2 DELETE offered as well
};

// Evaluated while the candidate's settings are in the live store.
using BrowseFilter = bool (*)();

struct BrowserColumn {
    uint32_t id;   // ParamId; 0 ends a column list
    uint32_t x;
};

// Where the stored-item lists put their three columns, in the list font: a
// name of 15 characters takes at most 90 pixels, the longest translation of
// a mode 102, and a date-time up to 106 (the font's digits are 6 wide, all
// but its narrow 1), so from x 214 the last digit of any date-time is on the
// screen.
constexpr uint32_t BrowserNameX = 1, BrowserChoiceX = 95, BrowserTimeX = 214;

// Answers.
constexpr int32_t BrowseLeft = 0;          // ESC
constexpr int32_t BrowsePicked = 0x1000;   // Results; Setups add the setup's index

// titleId 0 is "STORED RESULTS" or "STORED SETUPS". For Results, a pick
// makes the item CurrentResult and applies its settings; for Setups the
// live settings are the caller's and it loads the setup itself.
int32_t StoredBrowser(BrowseKind kind, BrowseMode mode, BrowseFilter filter, const BrowserColumn* columns,
                      TextId titleId);

// The shorter text used in column headings and Choice values, or id itself.
TextId ShortLabel(TextId id);

// The records a setup loaded for the list (or for measuring) leaves alone.
const uint32_t* BrowseExcludeList();

// The operations of the STORED RESULTS and STORED SETUPS records: the list
// of the kind; a picked setup is loaded as a measuring setup. Answer 0.
int32_t StoredResultsOperation(uint32_t argument);
int32_t StoredSetupsOperation(uint32_t argument);
