#pragma once

// The payload of a queued turn change: the role that acts next and the round.
struct ProssChangeTurn {
    int roleId = 0;
    int round = 0;
};
