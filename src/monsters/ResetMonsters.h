#pragma once
// R on the main menu: rewrite BENEMY.DAT with the built-in default monster set.
void ResetMonsterData();
