// The list of earlier senders or recipients under a box of the order form (the customer, the
// sender's phones, "Deliver to"). It opens only on Down, with its first entry chosen, so that a
// clerk who types and clicks into the next box never chooses by accident; Up and Down move in
// it, Return or a click chooses, typing on narrows it, Escape or a click outside closes it and
// keeps what was typed. The entries are the order form's to give (EarlierParties).
#pragma once

#include "modules/earlierparties.h"

#include <QObject>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace forms {

class PartyList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartyList)

public:
    explicit PartyList(QLineEdit* box);

    // The entries the list shows from now on; an open list with none left closes.
    void setOffers(const QList<EarlierParties::Offer>& offers);
    const QList<EarlierParties::Offer>& offers() const { return m_offers; }
    // Opens the list under the box with its first entry chosen; false when there is none.
    bool open();
    bool isOpen() const;

signals:
    void chosen(const EarlierParties::Party& party);

private:
    QLineEdit* m_box;
    QCompleter* m_completer;
    QStringListModel* m_model;
    QList<EarlierParties::Offer> m_offers;
};

} // namespace forms
