#pragma once
// Everything that lives for the whole run, in one record. Screens are free
// functions of it; every test builds a fresh one.

#include "display/display.h"
#include "model/dialog_state.h"
#include "model/robot_arm.h"
#include "model/settings.h"
#include "model/step_program.h"
#include "platform/devices/card.h"
#include "platform/devices/lpt.h"
#include "platform/files/drives.h"
#include "platform/host/host.h"
#include "ui/drives.h"
#include "ui/image_slots.h"
#include "ui/pointer.h"

// The step-by-step editor's marks and choice, kept between visits.
struct EditorState {
    float shownConditionKind = 0;
    float shownActionKind = 0;
    int selectedIncrement = 1;
};

// The direct control screen's outputs and needles, kept between visits.
struct DirectControlState {
    double outputNeedle = 125, drawnOutputNeedle = 125;
    int outputByte = 0;
    std::array<int, 8> outputState{};
    double inputNeedle = 0;
    int lastAnalogIn = 0;
    int inputByte = 0, drawnInputByte = 0;
};

// The simulation's switches and inputs; zero between simulations.
struct SimulatedInputs {
    std::array<int, 8> switchOn{};
    int simDigitalIn = 0;
    int simAnalogIn = 0;
};

struct World {
    World(platform::Host& host, platform::Card& card, platform::Lpt& lpt, platform::Drives& drives)
        : host(host), card(card), lpt(lpt), drives(drives), display(host) {}

    platform::Host& host;
    platform::Card& card;
    platform::Lpt& lpt;
    platform::Drives& drives;

    display::Display display;
    Settings settings;
    PointerState pointer;
    StepProgram program;
    RobotProgram robotProgram;
    RobotArm arm;
    RobotImages robotImages;
    ImageStore images;
    DriveState drive;
    DiskDialogState disk;
    EditorState editor;
    DirectControlState direct;
    SimulatedInputs sim;
    int menuColumn = 0, menuRow = 0;
    // The files of the programs as they were last loaded or saved ("" none
    // yet): a program whose file would differ now is not saved.
    std::string savedStepText, savedRobotText;
    std::string commandLine;  // the DOS argument given at start
};
