#pragma once

struct World;

// 500 Hz then 2000 Hz, one clock tick each, when the attention signal is on.
void attentionTones(World& w);
// The same two tones whatever the attention signal holds.
void soundAttentionTones(World& w);
void drawNoticeFrame(World& w);
void notReadyNotice(World& w);
// Ends the run on "J" or "j"; returns otherwise.
void exitQuestion(World& w);
