// The application-framework layer: our own subset of the Windows application
// framework, written from what the client expects of it.
#pragma once

#include "platform/afx/AfxCore.h"    // CObject, run-time classes, diagnostics
#include "platform/afx/AfxString.h"  // CString (code page 949), CStringW
#include "platform/afx/AfxColl.h"    // CArray, CList, CMap and the typed/pointer forms
#include "platform/afx/AfxFile.h"    // CFile
#include "platform/afx/AfxMt.h"      // critical sections, events, locks, threads
#include "platform/afx/AfxWin.h"     // command targets, windows, frames, applications
