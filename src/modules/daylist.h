// The orders of one day, as the Deliveries window lists them and its printouts print them, made
// from the order index's entries: the orders delivered on that day, or taken on it, in the order
// of their time (a time that does not read as one after the others, ties by the file's name), an
// order without a delivery address as a pickup, a wired-out order apart from both; the count and
// the sum of the totals, also by contact type (a total read by its leading number, one that is not
// a number counted as such), the contact types and occasions named as the form names them
// (orderfile/shopwords.h); and the files that could not be read or whose date is not a date. No
// widgets: the window shows what this returns.
#pragma once

#include "modules/orderindex.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace daylist {

enum class Choice { DeliveriesOn, OrdersTakenOn };

struct Row
{
    orderindex::Entry order;
    // The time as the file holds it; readable when it reads as a time.
    QString time;
    bool timeReadable = false;
    bool pickup = false;
    // Made and delivered by the other florist: no stop and no ticket of ours.
    bool wiredOut = false;
    // "Pickup" for a pickup; "Wired out: " and the other florist's name and city for a wired-out
    // order.
    QString address;
    // The recipient's phones, home before work.
    QString phone;
    // The first item, with "+N more" for the others.
    QString items;
    QString occasion;
    QString contactType;
    double total = 0;
    bool totalIsNumber = false;
};

struct Totals
{
    // The contact type's caption; empty for the whole day.
    QString contactType;
    int count = 0;
    double sum = 0;
    // The orders whose total is not a number, by their file's name.
    QStringList notNumbers;
};

struct Problem
{
    QString fileName;
    QString reason;
};

struct Day
{
    Choice choice = Choice::DeliveriesOn;
    QDate date;
    QList<Row> rows;
    Totals totals;
    QList<Totals> byContactType;
    // The rows that are deliveries of ours, pickups and wired-out orders.
    int deliveries = 0;
    int pickups = 0;
    int wiredOut = 0;
    // The files that could not be read, then the orders whose date (delivery or order date, as
    // chosen) is not a date.
    QList<Problem> unreadable;
    QList<Problem> notADate;
};

Day listDay(const QList<orderindex::Entry>& entries, const QList<orderindex::Unreadable>& unreadable,
    Choice choice, const QDate& date);
// The same from what the index keeps: only the day's own orders are looked at.
Day listDay(const orderindex::Store& store, Choice choice, const QDate& date);

// Whether a total reads as a number at all ("45.00", "-3", ".5"; not "", "N/A" or "$45").
bool isNumberText(const QString& text);

} // namespace daylist
