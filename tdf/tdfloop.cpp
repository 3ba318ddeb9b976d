// Loop starts and loop ends.
#include "tdfloop.h"

TDFLoopStart::TDFLoopStart() { type_ = TDF_LOOP_START; }

TDFLoopStart* TDFLoopStart::toLoopStart() { return this; }

TDFLoopEnd::TDFLoopEnd() { type_ = TDF_LOOP_END; }

TDFLoopEnd* TDFLoopEnd::toLoopEnd() { return this; }
