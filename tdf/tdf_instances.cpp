// Instance and message records: NI, CI, DI, MC, ME and MR.
#include "tdf.h"

TDFObject* TDF::readNI(char*, bool*, TDF::ModelChangment*) { return nullptr; }
TDFObject* TDF::readCI(char*, bool*) { return nullptr; }
TDFObject* TDF::readDI(char*, bool*) { return nullptr; }
TDFObject* TDF::readMC(char*, bool*) { return nullptr; }
TDFObject* TDF::readME(char*, bool*) { return nullptr; }
TDFObject* TDF::readMR(char*, bool*) { return nullptr; }
