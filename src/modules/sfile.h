// The order check behind "checkinfo" and the order file writer behind "Proccess order". Both
// read the order form's controls through frmmain at the moment of the command.
#pragma once

namespace Sfile {

// The fixed chain of field tests: the first empty required field is named and gets the focus.
void CheckOrderInfo();
void CheckWireInfo();
void CheckDiscountAmount();

// Writes the order as a text file into the current directory.
void WriteOrderFile();

} // namespace Sfile
