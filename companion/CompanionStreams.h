#pragma once
// The three streams a companion command is run with: its input, its data out and its messages.
// They are only borrowed; whoever runs the command keeps them open.

#include <iosfwd>

struct CompanionStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};
