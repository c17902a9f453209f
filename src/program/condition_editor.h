#pragma once
// The condition half of the step editor: the kind column, the panels and the
// clicks on them, for the step the editor shows.

struct World;

// A click in the condition column or one of the keys T, D, A, S, J: the new
// kind starts from value 0 and mode 0.
void chooseConditionKind(World& w);
void drawConditionPanel(World& w);
// A click inside the condition panel.
void editConditionPanel(World& w);
// The "Uitleg over A/D/A.." page over the editor, which comes back as it was.
void showAdaHelp(World& w);
