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
    // Where the order is ("Out 1:20 PM JD", "Taken"), or that its status file cannot be read. A
    // cancelled order is listed, but left out of the counts, the sums, the route sheet and the
    // tickets.
    orderstatus::Status status = orderstatus::Status::Taken;
    QList<orderstatus::Line> statusLines;
    QString statusText;
    bool cancelled = false;
    // Still to make or to deliver by the shop: taken, made, out or come back, neither cancelled
    // nor wired out.
    bool stillToDo = false;
};

struct Totals
{
    // The contact type's caption; empty for the whole day.
    QString contactType;
    int count = 0;
    double sum = 0;
    // The orders whose total is not a number, by their file's name.
    QStringList notNumbers;
    // The cancelled orders, counted apart and in no sum.
    int cancelled = 0;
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
    // The listed orders whose status file cannot be read, and why.
    QList<Problem> statusUnreadable;
};

// notYetDelivered lists only the orders still to make or to deliver (Row::stillToDo).
Day listDay(const QList<orderindex::Entry>& entries, const QList<orderindex::Unreadable>& unreadable,
    Choice choice, const QDate& date, bool notYetDelivered = false);
// The same from what the index keeps: only the day's own orders are looked at.
Day listDay(const orderindex::Store& store, Choice choice, const QDate& date, bool notYetDelivered = false);

// What the shop must not forget, over every order of the folder, as of today: the orders of the
// last 14 days before today not marked delivered, picked up or cancelled (by the delivery date, or
// the order date where that is not a date; orders wired out left out), and the wired-in orders
// marked delivered within the last 14 days with no confirmation to the sending florist after it.
// Each list oldest first. Only the orders found are made entries of.
struct Reminders
{
    QList<orderindex::Entry> undelivered;
    QList<orderindex::Entry> unconfirmed;
};
constexpr int ReminderDays = 14;
Reminders remindersOf(const orderindex::Store& store, const QDate& today);
// The day an order is due: its delivery date, or its order date when that is not a date.
std::optional<QDate> dueDate(const orderindex::Entry& e);

// Whether a total reads as a number at all ("45.00", "-3", ".5"; not "", "N/A" or "$45").
bool isNumberText(const QString& text);

} // namespace daylist
