#pragma once

#include <string>

struct World;

// 500 Hz then 2000 Hz, one clock tick each, when the attention signal is on.
void attentionTones(World& w);
// The same two tones whatever the attention signal holds.
void soundAttentionTones(World& w);
void drawNoticeFrame(World& w);
// The wide notice with two buttons to click: its frame in `frameColour`, the
// title, the hint, the button texts, and each button in its colour.
void drawChoiceNotice(World& w, int frameColour, const std::string& title, const char* buttonTexts, int firstColour,
                      int secondColour);
// The button that holds the pointer: 1 the first, 2 the second, 0 none.
int choiceButtonAt(float x, float y);
void notReadyNotice(World& w);
// Ends the run on "J" or "j"; returns otherwise.
void exitQuestion(World& w);
