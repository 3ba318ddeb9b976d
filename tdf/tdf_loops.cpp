// Loop, synchronisation, action, note and glyph records: LS, LE, SA, SY, AC, NO and GL.
#include "tdf.h"

TDFObject* TDF::readLS(char*, bool*) { return nullptr; }
TDFObject* TDF::readLE(char*, bool*) { return nullptr; }
TDFObject* TDF::readSA(char*, bool*) { return nullptr; }
TDFObject* TDF::readSY(char*, bool*) { return nullptr; }
TDFObject* TDF::readAC(char*, bool*) { return nullptr; }
void TDF::readNO(char*) {}
void TDF::readGL(char*) {}
