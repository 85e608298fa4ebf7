#pragma once
// The printed rows of the message channels (CMSG, IMSG), the J1939 channels
// (JAIN, JGAS, JDIN, JDGN, JAOUT, JDOUT) and the SMS channels (SMSOUT, SMSIN):
// each draws the whole row after its name cell, lists included, but not the
// closing line.

namespace vexa {

class TChannel;
class TRowPrinter;

void PrintCmsg(TRowPrinter& row, const TChannel& channel);
void PrintImsg(TRowPrinter& row, const TChannel& channel);
void PrintJain(TRowPrinter& row, const TChannel& channel);
void PrintJgas(TRowPrinter& row, const TChannel& channel);
void PrintJdin(TRowPrinter& row, const TChannel& channel);
void PrintJdgn(TRowPrinter& row, const TChannel& channel);
void PrintJaout(TRowPrinter& row, const TChannel& channel);
void PrintJdout(TRowPrinter& row, const TChannel& channel);
void PrintSmsOut(TRowPrinter& row, const TChannel& channel);
void PrintSmsIn(TRowPrinter& row, const TChannel& channel);

} // namespace vexa
