#pragma once
// Ctrl+Z in a terminal (SIGTSTP) stops the process: with the card's outputs
// on, a motor would run with nothing in control. At the next poll after the
// signal the outputs are switched off, then the process stops as the
// terminal asked; once it is continued (SIGCONT) the outputs the program
// last wrote are put back and the run goes on. SIGSTOP cannot be caught: it
// stops the process as it is.

#include <functional>

namespace platform {

class Host;

class Suspension {
public:
    // From now until the end of its life. One at a time.
    Suspension(Host& host, std::function<void()> switchOff, std::function<void()> putBack);
    ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

private:
    Host& host_;
};

}  // namespace platform
