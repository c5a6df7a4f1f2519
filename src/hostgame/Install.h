#pragma once
// I and U on the main menu: the add-on's entry in the host game's 3RDPARTY.DAT and FLUSHKO.BAT.
void InstallAddon();
void UninstallAddon();
