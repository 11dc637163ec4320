// LOAD FACTORY DEFAULTS: every setting back to its default and an immediate
// restart, as the instrument does after such a reset. Stored setups and
// results are left alone: the stamp still matches, so the power-on that
// follows is a warm start and keeps the defaults loaded here.
#include "params.h"
#include "../host_ops.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"

int32_t LoadFactoryDefaults(uint32_t) {
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(ParamIdLoadFactoryDefaults);
    ParamsInit(true);
    DelayMs(1000);           // the heading stays up for a second
    // The host queues POWER: the form that ran us redraws, reads it and
    // unwinds to the power-on, which follows without waiting for the key.
    RequestRestart();
    return 0;
}
