// The settings form engine: a screen built from nothing but a title and an
// IdList of ParamIds.
//
// Every listed record brings its own label, value display, editor, help text
// and access rule, so a new form needs no code of its own: it is a list.
// Records that are Action or Group buttons go to the soft keys F1..F4 in list
// order; Hidden records and unknown ids take no place at all; every other
// record is a row (a Placeholder row is empty and cannot be chosen). Values
// are changed in the store as the user edits them: a caller that needs undo
// keeps its own copy.
#pragma once
#include <cstdint>
#include "params.h"
#include "../display/text_table.h"
#include "../keypad/keypad.h"

// Result flags of FormRun, ParamEdit and ChoicePicker.
constexpr uint32_t FormCloseRequest = 0xFF;   // an action's nonzero low byte closes the form
constexpr uint32_t FormValueChanged = 0x100;
constexpr uint32_t FormRedrawNeeded = 0x200;  // never seen by callers of FormRun
constexpr uint32_t FormSaved = 0x1000;        // SAVE and OK

// Mode bit of FormRun: ESC does not close the form, only a button or POWER.
constexpr uint32_t FormModeNoEsc = 8;

// Layout: 17 rows of 11 pixels from y = 35, labels at x = 10, values at 170.
constexpr int32_t FormRowsShown = 17;
constexpr int32_t FormRowPitch = 11;
constexpr int32_t FormFirstRowTop = 35;
constexpr int32_t FormLabelX = 10;
constexpr int32_t FormValueX = 170;
constexpr uint32_t FormReadOnlyColour = 12;

// Runs the form until ESC (unless FormModeNoEsc), POWER or a closing action.
// Answers the accumulated flags after ESC; after a closing action the flags
// with the action's result ORed in, minus 1 (SAVE leaves FormSaved, CANCEL
// 0, each with FormValueChanged if something was edited); 0 after POWER.
int32_t FormRun(TextId title, const uint32_t* rows, uint32_t mode);

// Edits the record at index, whose value is shown at (x, y), in answer to
// LEFT, RIGHT or ENTER: LEFT and RIGHT step a Choice, ENTER opens the
// editor of the record's type. Answers FormValueChanged when the value
// changed and FormRedrawNeeded when the caller must redraw its screen;
// otherwise the value has been reprinted in place.
int32_t ParamEdit(int32_t index, int32_t x, int32_t y, KeyCode key);
// ParamEdit on the record of id; 0 for an unknown id.
int32_t ParamEditById(ParamId id, int32_t x, int32_t y, KeyCode key);

// The record index of the n-th (from 0) entry of the list that is a row
// (buttons false) or a button (buttons true); -1 when there is none.
int32_t FormRow(const uint32_t* rows, int32_t n, bool buttons);

// The pop-up list of the Choice record at index, opened over its value at
// (x, y). Always asks for a redraw; FormValueChanged when ENTER chose an
// option.
int32_t ChoicePicker(int32_t index, int32_t x, int32_t y);

// The main menu's SETTINGS item: the GENERAL SETTINGS form. Answers 0.
int32_t SettingsOperation(TextId id);
