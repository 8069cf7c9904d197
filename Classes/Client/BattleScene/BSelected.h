#pragma once

// Passed by the battle screen to the board view's touch operations in place
// of a plain touch while the target selection waits for a gem: the touch
// then picks a skill target instead of a gem to swap. It carries nothing.
class BSelected {};
