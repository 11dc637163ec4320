// Setup slots, the ScratchSlot and the interactive save.
#include "setup_memory.h"
#include "nv_store.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../host_ops.h"
#include "../keypad/keypad.h"
#include "../menus/boxes.h"
#include "../params/forms.h"
#include "../params/param_ids.h"
#include "../params/params.h"
#include <cstring>

// Copies the values of the live parameter store into fixed-size slots and back. WriteSetup and
// LoadSetup walk the records in the same order and advance by the same word counts, so
// ComputeSetupSlotWords must run first and the record layout must not change in between. The slot
// behind the stored setups parks the live settings: SaveScratch fills it, and RestoreScratch
// brings them back once. SaveSetup relies on this, because it compares names by loading each
// stored setup into the live store.
int32_t SetupCount = 0;
// Equals ScratchMarkerSet while the ScratchSlot holds parked settings. There is one such slot, so
// a second SaveScratch replaces the first copy.
uint32_t ScratchMarker = 0;
uint32_t SetupSlotWords = 0;

namespace {

// Even a store of nothing but Text records fits: the overflow check below
// guards a layout that cannot be built with these record types.
static_assert(ParamCount * SetupSlotWordsOf(ParamType::Text) * (ScratchSlot + 1) <= SetupAreaWords);

// ScratchSlot itself is a valid slot number, although SetupCount never includes it.
bool SlotValid(int32_t n) { return n >= 0 && n <= ScratchSlot; }

bool Listed(const uint32_t* list, uint32_t id) { return IdListIndexOf(list, id) >= 0; }

}  // namespace

void ComputeSetupSlotWords() {
    uint32_t words = 0;
    for (size_t i = 0; i < ParamCount && ParamStore[i].id != 0; ++i) words += SetupSlotWordsOf(ParamRecordType(ParamStore[i]));
    SetupSlotWords = words;
    // Slots are numbered from 0, so ScratchSlot + 1 of them have to fit.
    if (words * (ScratchSlot + 1) <= SetupAreaWords) return;
    SetupSlotWords = 0;   // nothing may write past the setup area
    MessageBox(Text::SoftwareError, Text::ParmemOverflow);
    for (;;) {   // the firmware stops here until the power goes
        KeyLookMayWait(NoTickWake);
        IdleStep();
    }
}

void CheckSetupMemory() {
    ComputeSetupSlotWords();
    if (SetupCount < 0 || SetupCount > SetupSlotCount) SetupCount = 0;
}

// With 100 words to a slot, slot 3 starts 300 words behind SetupAreaStart.
uint32_t SetupSlotAddress(int32_t n) { return SetupAreaStart + static_cast<uint32_t>(n) * SetupSlotWords; }

void WriteSetup(int32_t n) {
    if (!SlotValid(n)) return;
    uint32_t p = SetupSlotAddress(n);
    for (size_t i = 0; i < ParamCount && ParamStore[i].id != 0; ++i) {
        const ParamRecord& r = ParamStore[i];
        const ParamType type = ParamRecordType(r);
        if (type == ParamType::Text) {
            const char* text = ParamTextBufferAt(static_cast<int32_t>(i));
            // Two characters share a word, the first in the low byte: "AB" becomes 0x4241. Without
            // a buffer the words keep their old contents, but the position still moves on.
            for (uint32_t b = 0; text && b < ParamTextCapacity; b += 2)
                NvStore[p + b / 2] = static_cast<uint16_t>(static_cast<uint8_t>(text[b]) |
                                                           static_cast<uint8_t>(text[b + 1]) << 8);
        } else if (type == ParamType::DateTime) {
            NvStore[p] = static_cast<uint16_t>(r.value);
            NvStore[p + 1] = static_cast<uint16_t>(r.value >> 16);
        } else if (SetupSlotWordsOf(type) == 1) {
            NvStore[p] = static_cast<uint16_t>(r.value);
        }
        p += SetupSlotWordsOf(type);
    }
}

void LoadSetup(int32_t n, const uint32_t* includeList, const uint32_t* excludeList) {
    if (!SlotValid(n)) return;
    uint32_t p = SetupSlotAddress(n);
    for (size_t i = 0; i < ParamCount && ParamStore[i].id != 0; ++i) {
        ParamRecord& r = ParamStore[i];
        const ParamType type = ParamRecordType(r);
        const uint32_t words = SetupSlotWordsOf(type);
        // A record in both lists is left alone: the exclude list wins.
        const bool take = (!includeList || Listed(includeList, r.id)) && !(excludeList && Listed(excludeList, r.id));
        if (take && type == ParamType::Text) {
            if (char* text = ParamTextBufferAt(static_cast<int32_t>(i))) {
                for (uint32_t b = 0; b < ParamTextCapacity; b += 2) {
                    text[b] = static_cast<char>(NvStore[p + b / 2] & 0xFF);
                    text[b + 1] = static_cast<char>(NvStore[p + b / 2] >> 8);
                }
            }
        } else if (take && type == ParamType::DateTime) {
            r.value = NvStore[p] | uint32_t{NvStore[p + 1]} << 16;
        } else if (take && words == 1) {
            r.value = NvStore[p];   // a Fixed value gets its sign back from the validation
        }
        // Records that are not taken are stepped over too, or every later value would be read from
        // the wrong place.
        p += words;
    }
    ParamsInit(false);
}

void SaveScratch() {
    // The copy is complete before the marker says so.
    WriteSetup(ScratchSlot);
    ScratchMarker = ScratchMarkerSet;
}

void RestoreScratch() {
    if (ScratchMarker != ScratchMarkerSet) return;
    LoadSetup(ScratchSlot, nullptr, nullptr);
    ScratchMarker = 0;
}

void SaveSetup() {
    if (SetupCount >= SetupSlotCount) {
        MessageBox(Text::SetupMemoryFull, Text::DeleteSomeSetups);
        return;
    }
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(Text::SaveSetupTitle);
    GotoXY(10, 30);
    PrintText(ParamIdSetupName);
    if ((ParamEditById(ParamIdSetupName, 170, 30, KeyEnter) & FormValueChanged) == 0) return;

    // Parks the live settings with the newly entered name, since the loop below overwrites the
    // live store.
    SaveScratch();
    // The name needs its own copy because every LoadSetup replaces the text buffer.
    char name[ParamTextCapacity] = {};
    if (const char* text = ParamTextBuffer(ParamIdSetupName)) std::memcpy(name, text, sizeof name);
    for (int32_t i = 0; i < SetupCount; ++i) {
        LoadSetup(i, nullptr, nullptr);
        const char* text = ParamTextBuffer(ParamIdSetupName);
        if (!text || std::strncmp(text, name, sizeof name) != 0) continue;
        if (!ConfirmBox(Text::SaveSetupTitle, Text::ReplaceSetupQuestion)) {
            RestoreScratch();
            return;
        }
        // Later setups move down one slot, which frees the place the new one is written to; the
        // ScratchSlot lies above them and stays as it is.
        DeleteSetup(i, false);
        break;
    }
    // Must come before WriteSetup, which would otherwise store the setup loaded last. The time is
    // set afterwards, as restoring would undo it.
    RestoreScratch();
    ParamSet(ParamIdTime, GetRtcSeconds());
    // The slot is filled before the count takes it in.
    WriteSetup(SetupCount);
    ++SetupCount;
}

int32_t SaveSetupOperation(uint32_t) {
    SaveSetup();
    return 0;
}

bool DeleteSetup(int32_t i, bool confirm) {
    if (i < 0 || i >= SetupCount) return false;
    if (confirm && !ConfirmBox(Text::Delete, Text::DeleteSetupQuestion)) return false;
    // With 5 setups, deleting number 1 moves 3 slots down from slot 2; the last setup needs no
    // move.
    if (i < SetupCount - 1)
        NvMove(SetupSlotAddress(i), SetupSlotAddress(i + 1),
               static_cast<int32_t>(static_cast<uint32_t>(SetupCount - i - 1) * SetupSlotWords));
    --SetupCount;
    return true;
}

bool EmptySetups(bool confirm) {
    if (confirm && !ConfirmBox(Text::Empty, Text::EmptySetupsQuestion)) return false;
    SetupCount = 0;
    // When asked for by the user, the parked copy stays: the browser calls this with confirm true
    // while the live settings are still in the ScratchSlot.
    if (!confirm) ScratchMarker = 0;
    return true;
}
