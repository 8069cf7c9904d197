#pragma once

// The battle runner's screen mode: battles played through the whole client
// stack (the launched application, its client logic and in-process
// transport, the battle glue with its loading screen, the battle screen on
// automatic play, the result view's stand-in and scripted "winBattle"
// answers), frames stepped as fast as they run.
//
//   battle-runner --screen [--stage ID] [--seed N] [--games N] [--quiet]
//                 [--role ID] [--level N] [--resources DIR] [--snapshots DIR]
//
// --snapshots DIR writes a picture of the battle screen after each move of
// the first battle.
namespace runner {

bool wantsScreen(int argc, char** argv);
int runScreenMode(int argc, char** argv);

}  // namespace runner
