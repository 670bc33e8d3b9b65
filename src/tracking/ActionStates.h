#pragma once

// Which job commands are enabled; About and Exit always are.
struct ActionStates
{
    bool selectDocument = true;
    bool enterSize = false;
    bool enterTime = false;
    bool start = false;
    bool pause = false;
    bool stop = false;
    bool report = false;

    bool operator==(const ActionStates&) const = default;
};
