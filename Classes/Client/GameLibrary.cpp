// Entry points of the game's shared library.
