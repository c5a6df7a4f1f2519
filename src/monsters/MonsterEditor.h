#pragma once
// M on the main menu: browse and edit BENEMY.DAT level by level.
void MonsterEditor();
