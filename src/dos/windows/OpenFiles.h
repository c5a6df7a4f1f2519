// The files this process holds open through its record files: an open that shares nothing
// fails on those as on another program's, so the look for other holders must know them.
#pragma once
#include "dos/windows/WindowsCalls.h"

void NoteOpenFile(HANDLE handle, int change);  // +1 opened, -1 closed
bool ThisProcessHolds(const FileIdentity& file);
