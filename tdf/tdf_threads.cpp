// Thread and trigger records: TI, NT, DA, ET, GA and GS.
#include "tdf.h"

void TDF::readTI(char*, bool*) {}
TDFObject* TDF::readNT(char*, bool*) { return nullptr; }
TDFObject* TDF::readDA(char*, bool*) { return nullptr; }
TDFObject* TDF::readET(char*, bool*) { return nullptr; }
TDFObject* TDF::readGA(char*, bool*) { return nullptr; }
TDFObject* TDF::readGS(char*, bool*) { return nullptr; }
