// Host game integration: the add-on's entry in LORD's 3RDPARTY.DAT and its FLUSHKO.BAT.
// Install.cpp: the I and U dialogues; InstallFiles.cpp: what install and uninstall do to
// the files, without the screen; AddonList.cpp: reading and changing the add-on list;
// StartBatch.cpp: the batch file that starts the add-on.
#pragma once

// I on the main menu: adds the entry (creating the list when the operator agrees) and
// writes FLUSHKO.BAT. Every outcome is reported on screen; the main menu is restored.
void InstallAddon();
// U on the main menu: takes the entry out of the list and erases FLUSHKO.BAT.
void UninstallAddon();
