#pragma once
// The framework's COM unit. Its initialization chains the COM start-up onto InitProc, so the
// application object's Initialize starts COM on the main thread after the procedures chained
// before it; its finalization ends the start-up it made.

#include "platform/framework/Forms.h"

// The concurrency model of that start-up (a COINIT_ value); -1 asks CoInitialize for the
// single-threaded apartment.
extern int CoInitFlags;

void InitializeComObjUnit();
void FinalizeComObjUnit();
