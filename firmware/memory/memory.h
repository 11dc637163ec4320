// The stored setups and results, for the power-on and the reset: the word
// store, the setup memory, the result memory, the browser and the power-on
// check.
#pragma once
#include "memory_state.h"
#include "nv_store.h"
#include "result_memory.h"
#include "results_check.h"
#include "setup_memory.h"
#include "stored_browser.h"
