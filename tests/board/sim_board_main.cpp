// A simulated board to try the program on by hand: prints the serial line's
// device, then takes commands on standard input, one a line:
//   pin N 0|1        an input level on board pin N (D0-D13 = 0-13, A0-A5 = 14-19)
//   analog CH MV     millivolts on analog channel CH
//   show             the output pins (D2-D13, A0-A5), the PWM duty cycles and
//                    the simulated time
//   reset            the reset button
//   unplug           the board goes away
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "sim_board.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FIRMWARE.hex\n", argv[0]);
        return 2;
    }
    std::string error;
    auto board = simboard::Board::start(argv[1], error);
    if (!board) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", board->pty().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "pin") {
            int pin = 0, level = 0;
            in >> pin >> level;
            board->setPin(pin, level != 0);
        } else if (command == "analog") {
            int channel = 0, mv = 0;
            in >> channel >> mv;
            board->setAnalog(channel, mv);
        } else if (command == "show") {
            const auto o = board->outputs();
            for (int pin = 2; pin <= 19; ++pin) std::printf("%d", o.high(pin) ? 1 : 0);
            std::printf(" pwm3=%d pwm5=%d pwm6=%d pwm9=%d pwm10=%d pwm11=%d t=%.3f\n", o.duty(3), o.duty(5), o.duty(6),
                        o.duty(9), o.duty(10), o.duty(11), board->seconds());
            std::fflush(stdout);
        } else if (command == "reset") {
            board->reset();
        } else if (command == "unplug") {
            board->unplug();
        }
    }
    return 0;
}
