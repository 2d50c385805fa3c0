// An estimate's 25 drawings: the shared drawing dialogs in the cabinet's form, and the CAD
// session of the ledger with its crash recovery.
#pragma once
#include "zumendlg.h"

ZumenRequest& TheZumenRequest();

// The ledger's CAD session on the request's estimate: 0 ran, -2 no CAD program, -3 the
// CAD folder does not match, -4 the menu install failed, 10 cancelled, 91..94 a request.
int RunZumenCadSession(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo,
                       const char* userFolder);
// After a run: when the CAD program left its crash flag, offers the backup it names for
// this drawing and clears the flag. 1 when the flag was set.
int TakeCadBackup(HWND owner, const char* cadFolder, const char* drawingPath);
