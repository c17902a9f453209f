// The command line: the arguments are the input split at NUL bytes.
#include <cstdlib>

#include "platform/setup/run_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    std::string error;
    if (!platform::parseRunOptions(args, error) && error.empty()) std::abort();
    return 0;
}
