// The call list of the Reminders window, for the paper run: one block for each reminder in the
// list's order (the date with its weekday, the occasion, the sender and the sender's phones, the
// recipient, what was sent last time and its total) with an empty line for the call's outcome.
// It prints in Verdana 10 points below the page header and never starts a page of its own.
#pragma once

#include "modules/printout.h"
#include "modules/reminders.h"

#include <QLocale>

Printout callListPrintout(
    const QList<reminders::Reminder>& list, const QDate& from, int days, const QLocale& locale);

void printCallList(platform::PrintSurface& target, const QList<reminders::Reminder>& list, const QDate& from,
    int days, const QLocale& locale);
