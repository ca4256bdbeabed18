#include "shell/driver.h"

#include "shell/title_screen.h"

namespace shell {

void runProgram(const ProgramStart& start, BattleRunner runBattle) {
    // The title is shown once per run; battles return to the menu, not to the title.
    runTitleScreen();
    runMenu(runBattle, start);
}

}  // namespace shell
