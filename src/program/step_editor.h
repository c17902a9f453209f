#pragma once

struct World;

// "STAP VOOR STAP": one step of the program at a time, its condition above
// and its action below; returns when the user leaves with U or "U I T.".
void runStepEditor(World& w);
// The letters that end the editor's wait for a choice.
inline constexpr const char* editorHotkeys = "UVERTDASJGIO.R";
// Both panels and kind marks of the current step, after the outputs are
// switched off.
void showStep(World& w);
// Puts the mark of a kind over its cell of the kind columns with xor, so a
// second put removes it; kind 0 has none.
void xorKindMark(World& w, float kind);
