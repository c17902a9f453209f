#pragma once
// The action half of the step editor: the kind column, the panels and the
// clicks on them, for the step the editor shows.

struct World;

// A click in the action column or one of the keys G, I, O, ., R: the new
// kind starts from value 0 (the increments and the robot program stay).
void chooseActionKind(World& w);
// With the setting `directOutput` on, the digital and analog panels also put
// their value on the card.
void drawActionPanel(World& w);
// A click inside the action panel.
void editActionPanel(World& w);
// The robot program of a ROBOTARM action, from the load dialog; leaving the
// dialog leaves the step without an action.
void chooseRobotProgram(World& w);
